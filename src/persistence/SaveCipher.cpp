/*
 * Guards the cipher backend: keys, vectors and encoded text are checked here first, so bad input
 * comes back as nothing with a reason in `error`. Encryption and decryption share one checked path
 * and differ in a flag. DecryptBase64Text chains decoding, decryption and the trimming of NULs,
 * and stops at the first step that fails. No state is kept between calls.
 */
#include "persistence/SaveCipher.h"

#include "persistence/CipherBackend.h"

#include <algorithm>

namespace Brimwick {
namespace {

using CipherBackend::kAesBlockSize;

std::optional<Bytes> RunCipher(std::span<const uint8_t> input, std::string_view key,
                               std::string_view iv, bool encrypt, std::string& error) {
    if (key.size() != kAesBlockSize) {
        error = "the key is not 16 bytes";
        return std::nullopt;
    }
    if (iv.size() != kAesBlockSize) {
        error =
            "the initialisation vector is " + std::to_string(iv.size()) + " bytes instead of 16";
        return std::nullopt;
    }
    // Empty input is refused for decryption alone: encrypting nothing still yields one block, made
    // of padding.
    if (!encrypt && input.empty()) {
        error = "the ciphertext is empty";
        return std::nullopt;
    }
    if (!encrypt && input.size() % kAesBlockSize != 0) {
        error = "the ciphertext is not a whole number of blocks";
        return std::nullopt;
    }
    // A span of fixed extent does not check the length it is given, so the two size checks above
    // must come first.
    const auto bytes = [](std::string_view text) {
        return std::span<const uint8_t, kAesBlockSize>(
            reinterpret_cast<const uint8_t*>(text.data()), kAesBlockSize);
    };
    return CipherBackend::AesCbc(input, bytes(key), bytes(iv), encrypt, error);
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

} // namespace

std::optional<Bytes> AesEncrypt(std::span<const uint8_t> plain, std::string_view key,
                                std::string_view iv, std::string& error) {
    return RunCipher(plain, key, iv, true, error);
}

std::optional<Bytes> AesDecrypt(std::span<const uint8_t> cipher, std::string_view key,
                                std::string_view iv, std::string& error) {
    return RunCipher(cipher, key, iv, false, error);
}

std::optional<std::string> DecryptBase64Text(std::string_view base64, std::string_view key,
                                             std::string_view iv, std::string& error) {
    const std::optional<Bytes> cipher = Base64Decode(base64, error);
    if (!cipher) {
        return std::nullopt;
    }
    const std::optional<Bytes> plain = AesDecrypt(*cipher, key, iv, error);
    if (!plain) {
        return std::nullopt;
    }
    // For the bytes 0 0 a 0 b 0, `first` is at index 2 and `last.base()` at index 5, one past b,
    // so the inner zero stays. An all-zero plaintext must return early, since `first` would then
    // lie after `last.base()`.
    const auto first = std::find_if(plain->begin(), plain->end(), [](uint8_t b) { return b != 0; });
    const auto last =
        std::find_if(plain->rbegin(), plain->rend(), [](uint8_t b) { return b != 0; });
    return first == plain->end() ? std::string() : std::string(first, last.base());
}

std::string Base64Encode(std::span<const uint8_t> data) {
    return CipherBackend::Base64Encode(data);
}

std::optional<Bytes> Base64Decode(std::string_view text, std::string& error) {
    if (text.size() % 4 != 0) {
        error = "the Base64 text is not a multiple of 4 characters long";
        return std::nullopt;
    }
    // At most two characters count as padding: "QQ==" gives 2, while "Q===" leaves a "=" at index
    // 1 for the alphabet check to refuse.
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    // mbedtls itself accepts line breaks in the text; this check refuses them.
    for (size_t i = 0; i + padding < text.size(); ++i) {
        if (Base64Value(text[i]) < 0) {
            error = "the Base64 text has a character outside its alphabet at " + std::to_string(i);
            return std::nullopt;
        }
    }
    return CipherBackend::Base64Decode(text, error);
}

} // namespace Brimwick
