/*
 * Provides AES-128-CBC, Base64 and random bytes through OpenSSL's libcrypto. AesCbc follows the
 * EVP order of init, update and final, and leaves the padding to the library. The Base64 functions
 * size their buffers for the largest result and then cut them to what was written. Failures take
 * their detail from OpenSSL's error queue, which is emptied afterwards so that a later failure
 * does not report an old cause.
 */
#include "persistence/CipherBackend.h"

#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Brimwick::CipherBackend {
namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

std::string OpenSslError(std::string_view what) {
    // This takes the oldest queued error, the first one recorded; the rest are dropped.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return std::string(what);
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    return std::string(what) + ": " + text;
}

} // namespace

std::optional<Bytes> AesCbc(std::span<const uint8_t> input, std::span<const uint8_t, 16> key,
                            std::span<const uint8_t, 16> iv, bool encrypt, std::string& error) {
    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) {
        error = OpenSslError("cannot make a cipher context");
        return std::nullopt;
    }
    // EVP applies PKCS#7 padding by default, so nothing here adds or strips it.
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                          encrypt ? 1 : 0) != 1) {
        error = OpenSslError("cannot set up AES-128-CBC");
        return std::nullopt;
    }
    // The spare block holds the padding: encrypting 16 bytes writes 16 in the update and 16 more
    // in the final step, 32 in all.
    Bytes output(input.size() + kAesBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        error = OpenSslError(encrypt ? "encryption failed" : "decryption failed");
        return std::nullopt;
    }
    int finalWritten = 0;
    // When decrypting, the update holds back the last block, and this step checks its padding and
    // writes what is left of it. It must write after the `written` bytes already there.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        error = OpenSslError(encrypt ? "encryption failed" : "bad padding (wrong key or data)");
        return std::nullopt;
    }
    output.resize(static_cast<size_t>(written + finalWritten));
    return output;
}

std::string Base64Encode(std::span<const uint8_t> data) {
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0'); // EVP writes a final NUL
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                       static_cast<int>(data.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::optional<Bytes> Base64Decode(std::string_view text, std::string& error) {
    // Without this return, `text.size() - 1` below would wrap around for empty text.
    if (text.empty()) {
        return Bytes{};
    }
    // For "QQ==" the padding is 2 and EVP_DecodeBlock returns 3, which leaves 1 byte of data.
    size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=') {
        ++padding;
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

bool RandomBytes(std::span<uint8_t> bytes, std::string& error) {
    // RAND_bytes reports failure as 0 or -1, so anything but 1 is an error.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        error =
            "the cryptographic generator failed (error " + std::to_string(ERR_get_error()) + ")";
        ERR_clear_error();
        return false;
    }
    return true;
}

} // namespace Brimwick::CipherBackend
