#pragma once

#include "persistence/SaveCipher.h"

#include <functional>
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

// The plaintext of a save file's bytes, or nothing (and why in `error`) for a file that cannot
// be read, decoded or decrypted with `key`.
std::optional<std::string> DecodeSaveFile(std::span<const uint8_t> file, std::string_view key,
                                          std::string& error);
// Calls `entry` for every line of the plaintext that is exactly "key=value"; lines with no
// "=" or with more than one are skipped.
void ForEachSaveEntry(
    std::string_view text,
    const std::function<void(std::string_view key, std::string_view value)>& entry);

// The whole file, or nothing (and why in `error`).
std::optional<Bytes> ReadWholeFile(const std::string& path, std::string& error);
// Writes `path` so that it never holds a torn file: the bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over `path`.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string& error);

} // namespace Brimwick
