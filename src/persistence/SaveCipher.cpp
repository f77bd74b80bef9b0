/*
 * Encrypts and decrypts byte buffers with AES-128-CBC and converts between bytes and Base64 text.
 * Both cipher directions go through RunCipher, which checks the sizes before it calls OpenSSL.
 * DecryptBase64Text chains the reading side: Base64Decode, then AesDecrypt, then the trimming of
 * NULs. A failure comes back as an empty optional with the reason in `error`, and no state is kept
 * between calls.
 */
#include "persistence/SaveCipher.h"

#include <algorithm>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>

namespace Brimwick {
namespace {

// One constant covers three checks: the AES block, the AES-128 key and the CBC vector are each 16
// bytes.
constexpr size_t kAesBlockSize = 16;

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Reports the oldest queued OpenSSL error and clears the rest, so that a later failure cannot pick
// up a stale one. With nothing queued the text is `what` alone.
std::string OpenSslError(std::string_view what) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return std::string(what);
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    return std::string(what) + ": " + text;
}

std::optional<Bytes> RunCipher(std::span<const uint8_t> input, std::string_view key,
                               std::string_view iv, bool encrypt, std::string& error) {
    // OpenSSL takes the key and the vector as bare pointers and reads 16 bytes from each, so a
    // shorter view has to be refused before the calls below.
    if (key.size() != kAesBlockSize) {
        error = "the key is not 16 bytes";
        return std::nullopt;
    }
    if (iv.size() != kAesBlockSize) {
        error =
            "the initialisation vector is " + std::to_string(iv.size()) + " bytes instead of 16";
        return std::nullopt;
    }
    // Only decryption refuses empty input: encrypting nothing still gives one block of padding, so
    // real ciphertext is at least 16 bytes long.
    if (!encrypt && input.empty()) {
        error = "the ciphertext is empty";
        return std::nullopt;
    }
    if (!encrypt && input.size() % kAesBlockSize != 0) {
        error = "the ciphertext is not a whole number of blocks";
        return std::nullopt;
    }
    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) {
        error = OpenSslError("cannot make a cipher context");
        return std::nullopt;
    }
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keyBytes, ivBytes,
                          encrypt ? 1 : 0) != 1) {
        error = OpenSslError("cannot set up AES-128-CBC");
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough. For 20 bytes of plaintext the
    // buffer is 36 bytes and the ciphertext takes 32 of them.
    Bytes output(input.size() + kAesBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        error = OpenSslError(encrypt ? "encryption failed" : "decryption failed");
        return std::nullopt;
    }
    int finalWritten = 0;
    // The final call handles the block that the update held back: it adds the padding when
    // encrypting, and checks and strips it when decrypting. Decrypting 32 bytes that hold 20 of
    // plaintext gives 16 from the update and 4 from here, hence the resize to the sum.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        error = OpenSslError(encrypt ? "encryption failed" : "bad padding (wrong key or data)");
        return std::nullopt;
    }
    output.resize(static_cast<size_t>(written + finalWritten));
    return output;
}

// Gives 0 to 63 for a character of the alphabet and -1 for anything else, "=" included.
// Base64Decode uses only the sign, to reject characters.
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
    // Trims from both ends and keeps inner NULs: the bytes 0, 'a', 0, 'b', 0 become 'a', 0, 'b'.
    // When every byte is zero, or there are none, `first` is the end while `last.base()` is the
    // beginning, which is no valid range, so that case returns an empty string separately.
    const auto first = std::find_if(plain->begin(), plain->end(), [](uint8_t b) { return b != 0; });
    const auto last =
        std::find_if(plain->rbegin(), plain->rend(), [](uint8_t b) { return b != 0; });
    return first == plain->end() ? std::string() : std::string(first, last.base());
}

std::string Base64Encode(std::span<const uint8_t> data) {
    // Every started group of 3 bytes becomes 4 characters: 5 bytes need 8, plus one for the NUL,
    // which the resize below cuts off again.
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0'); // EVP writes a final NUL
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                       static_cast<int>(data.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::optional<Bytes> Base64Decode(std::string_view text, std::string& error) {
    if (text.size() % 4 != 0) {
        error = "the Base64 text is not a multiple of 4 characters long";
        return std::nullopt;
    }
    // At most two "=" count as padding; a third is left to the alphabet check below, which rejects
    // it. For "QQ==" the decoder reports 3 bytes, and taking off the padding of 2 leaves the 1
    // real byte.
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    // This check makes the decoding strict, because EVP_DecodeBlock by itself skips white space
    // around the text.
    for (size_t i = 0; i + padding < text.size(); ++i) {
        if (Base64Value(text[i]) < 0) {
            error = "the Base64 text has a character outside its alphabet at " + std::to_string(i);
            return std::nullopt;
        }
    }
    // Empty text is valid and decodes to no bytes; in DecryptBase64Text it is AesDecrypt that then
    // refuses it.
    if (text.empty()) {
        return Bytes{};
    }
    Bytes data(text.size() / 4 * 3);
    const int length =
        EVP_DecodeBlock(data.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (length < 0) {
        error = OpenSslError("bad Base64 text");
        return std::nullopt;
    }
    // EVP_DecodeBlock counts the padding as data bytes.
    data.resize(static_cast<size_t>(length) - padding);
    return data;
}

} // namespace Brimwick
