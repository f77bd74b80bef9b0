#pragma once

#include "persistence/SaveCipher.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Brimwick::CipherBackend {

// The cryptographic library under the save cipher: OpenSSL on the desktop, mbedtls in the
// browser (OpenSSL's high-level layer would add more than a megabyte to the page). Both give
// the same bytes, so a save moves between them and opens with the stock `openssl` command.
// Callers check the sizes: `key` and `iv` are 16 bytes, a ciphertext whole blocks.

inline constexpr size_t kAesBlockSize = 16;

// AES-128-CBC with PKCS#7 padding; a decryption whose padding is wrong fails with `error`.
std::optional<Bytes> AesCbc(std::span<const uint8_t> input, std::span<const uint8_t, 16> key,
                            std::span<const uint8_t, 16> iv, bool encrypt, std::string& error);

// Standard Base64 with "=" padding and no line breaks.
std::string Base64Encode(std::span<const uint8_t> data);
// `text` has been checked: a multiple of 4 characters of the alphabet, "=" only at its end.
std::optional<Bytes> Base64Decode(std::string_view text, std::string& error);

// Fills `bytes` from the system's cryptographic generator.
bool RandomBytes(std::span<uint8_t> bytes, std::string& error);

} // namespace Brimwick::CipherBackend
