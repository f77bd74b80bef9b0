/*
 * Lays out and reads the bytes of a save file, and splits its decrypted text into entries. On the
 * way in, DecodeSaveFile runs ParseSaveFile and hands both fields to the cipher code; the text it
 * returns is in the form that ForEachSaveEntry walks. On the way out, BuildSaveFile joins a vector
 * and a payload that are already prepared, while EntryProblem and SaveFileSize let a caller test
 * entries and size beforehand.
 */
#include "persistence/SaveFile.h"

#include <algorithm>
#include <cstdint>

namespace Brimwick {
namespace {

// Writes the lowest byte first by shifting, so the result does not depend on the machine's byte
// order: 300 becomes 2C 01 00 00 in hexadecimal.
void AppendInt32(Bytes& out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(bits >> shift));
    }
}

// Reads a little-endian int32 at `offset`, then that many bytes after it.
bool ReadField(std::span<const uint8_t> file, size_t& offset, std::string& field,
               std::string_view name, std::string& error) {
    // `offset` moves only after a check against the bytes left, so it never passes the file's size
    // and this unsigned subtraction cannot wrap.
    if (file.size() - offset < 4) {
        error = "the file ends before " + std::string(name);
        return false;
    }
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<uint32_t>(file[offset + static_cast<size_t>(i)]) << (8 * i);
    }
    offset += 4;
    const auto length = static_cast<int32_t>(bits);
    // Tested before the cast to size_t, which would turn -1 into a huge count and report it as
    // running past the end. A length of 0 is accepted and gives an empty field.
    if (length < 0) {
        error = std::string(name) + " is negative (" + std::to_string(length) + ")";
        return false;
    }
    if (static_cast<size_t>(length) > file.size() - offset) {
        error =
            std::string(name) + " (" + std::to_string(length) + ") runs past the end of the file";
        return false;
    }
    field.assign(reinterpret_cast<const char*>(file.data() + offset), static_cast<size_t>(length));
    offset += static_cast<size_t>(length);
    return true;
}

} // namespace

Bytes BuildSaveFile(std::string_view iv, std::string_view payload) {
    Bytes file;
    // The 8 bytes are the two length fields. A 16-byte vector and a 24-byte payload make 48 bytes,
    // the size that SaveFileSize gives for 10 bytes of plaintext.
    file.reserve(8 + iv.size() + payload.size());
    AppendInt32(file, static_cast<int32_t>(iv.size()));
    file.insert(file.end(), iv.begin(), iv.end());
    AppendInt32(file, static_cast<int32_t>(payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

std::optional<SaveFileFields> ParseSaveFile(std::span<const uint8_t> file, std::string& error) {
    SaveFileFields fields;
    size_t offset = 0;
    // The order matters: the second read starts where the first left `offset`, and `||` skips it
    // when the first fails.
    if (!ReadField(file, offset, fields.iv, "ivLength", error) ||
        !ReadField(file, offset, fields.payload, "dataLength", error)) {
        return std::nullopt;
    }
    return fields;
}

std::optional<std::string> DecodeSaveFile(std::span<const uint8_t> file, std::string_view key,
                                          std::string& error) {
    const std::optional<SaveFileFields> fields = ParseSaveFile(file, error);
    if (!fields) {
        return std::nullopt;
    }
    return DecryptBase64Text(fields->payload, key, fields->iv, error);
}

void ForEachSaveEntry(
    std::string_view text,
    const std::function<void(std::string_view key, std::string_view value)>& entry) {
    size_t from = 0;
    while (from < text.size()) {
        // The last line may lack a line feed; find then gives npos and min cuts it to the text's
        // end. `from` becomes one past the size, which ends the loop.
        const size_t end = std::min(text.find('\n', from), text.size());
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos &&
            line.find('=', equals + 1) == std::string_view::npos) {
            // "a=" gives an empty value and "=1" an empty key; both are passed on. The views point
            // into `text`, so a callback that keeps them longer than `text` lives must copy them.
            entry(line.substr(0, equals), line.substr(equals + 1));
        }
    }
}

std::optional<std::string> EntryProblem(std::string_view key, std::string_view value) {
    const auto problemIn = [](std::string_view text) -> const char* {
        for (const char c : text) {
            switch (c) {
            case '=':
                return "an \"=\"";
            case '\n':
                return "a line feed";
            case '\r':
                return "a carriage return";
            case '\0':
                return "a NUL character";
            default:
                break;
            }
        }
        return nullptr;
    };
    // The key is checked first, so the message about the value can quote a key already known to
    // hold none of these characters. The value itself is never quoted.
    if (const char* problem = problemIn(key)) {
        return std::string("the key holds ") + problem;
    }
    if (const char* problem = problemIn(value)) {
        return "the value of \"" + std::string(key) + "\" holds " + problem;
    }
    return std::nullopt;
}

size_t SaveFileSize(size_t plainBytes) {
    constexpr size_t kBlock = 16;
    // Plaintext that fills its blocks exactly still gains a whole one: 15 bytes give 16, but 16
    // give 32. As Base64 those become 24 and 44 characters.
    const size_t cipherBytes = (plainBytes / kBlock + 1) * kBlock; // PKCS#7 always pads
    const size_t base64Bytes = (cipherBytes + 2) / 3 * 4;
    return 4 + kBlock + 4 + base64Bytes;
}

} // namespace Brimwick
