#pragma once

#include "persistence/SaveCipher.h"

#include <cstddef>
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

// Why `key` and `value` cannot be one line "key=value" of the plaintext, or nothing when they
// can: the line format has no escapes, so neither may hold "=" or a line break (line feed or
// carriage return), and a NUL could be stripped as padding when the file is decoded.
std::optional<std::string> EntryProblem(std::string_view key, std::string_view value);

// The largest save file a load accepts; the store never writes a larger one.
inline constexpr size_t MAX_SAVE_FILE_BYTES = 1 << 20;
// The size of the save file of a plaintext of `plainBytes` bytes.
size_t SaveFileSize(size_t plainBytes);

} // namespace Brimwick
