#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwick {

using Bytes = std::vector<uint8_t>;

// AES-128-CBC with PKCS#7 padding (see CipherBackend.h). `key` and `iv` must be 16 bytes each; the
// functions return nothing (and say why in `error`) for anything else.
std::optional<Bytes> AesEncrypt(std::span<const uint8_t> plain, std::string_view key,
                                std::string_view iv, std::string& error);
std::optional<Bytes> AesDecrypt(std::span<const uint8_t> cipher, std::string_view key,
                                std::string_view iv, std::string& error);

// Base64 text of AES ciphertext back to its plaintext, with NUL characters removed from both
// ends.
std::optional<std::string> DecryptBase64Text(std::string_view base64, std::string_view key,
                                             std::string_view iv, std::string& error);

// Standard Base64 with "=" padding and no line breaks.
std::string Base64Encode(std::span<const uint8_t> data);
// Strict decoding: the length a multiple of 4, only the alphabet, "=" only as final padding.
std::optional<Bytes> Base64Decode(std::string_view text, std::string& error);

} // namespace Brimwick
