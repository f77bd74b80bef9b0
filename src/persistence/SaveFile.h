#pragma once

#include "persistence/SaveCipher.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Brimwick {

// The two fields of a save file: a little-endian signed 32-bit length and that many bytes of
// the initialisation vector, then a length and that many bytes of Base64 payload.
struct SaveFileFields {
    std::string iv;
    std::string payload;
};

Bytes BuildSaveFile(std::string_view iv, std::string_view payload);
// Reads the fields without reading past `file`'s end; nothing (and why in `error`) for a
// negative or oversized length or a file that ends early. Bytes after the payload are ignored.
std::optional<SaveFileFields> ParseSaveFile(std::span<const uint8_t> file, std::string& error);

// The whole file, or nothing (and why in `error`).
std::optional<Bytes> ReadWholeFile(const std::string& path, std::string& error);
// Writes `path` so that it never holds a torn file: the bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over `path`.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string& error);

} // namespace Brimwick
