/*
 * Provides AES-128-CBC, Base64 and random bytes through mbedtls and the system's getentropy.
 * AesCbc does in one call what mbedtls leaves to its user: it pads a copy of the input, runs the
 * cipher over whole blocks, then checks and strips the padding when decrypting. Each call sets up
 * its own key schedule, so calls share no state. Failures carry the library's error number or the
 * system's message in `error`.
 */
#include "persistence/CipherBackend.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mbedtls/aes.h>
#include <mbedtls/base64.h>
#include <sys/random.h>

namespace Brimwick::CipherBackend {
namespace {

// Frees the key schedule however the call ends.
class AesContext {
public:
    AesContext() { mbedtls_aes_init(&m_context); }
    ~AesContext() { mbedtls_aes_free(&m_context); }
    // One owner for each key schedule, so it is freed once.
    AesContext(const AesContext&) = delete;
    AesContext& operator=(const AesContext&) = delete;
    mbedtls_aes_context* Get() { return &m_context; }

private:
    mbedtls_aes_context m_context;
};

std::string MbedTlsError(std::string_view what, int code) {
    return std::string(what) + " (mbedtls error " + std::to_string(code) + ")";
}

} // namespace

std::optional<Bytes> AesCbc(std::span<const uint8_t> input, std::span<const uint8_t, 16> key,
                            std::span<const uint8_t, 16> iv, bool encrypt, std::string& error) {
    AesContext context;
    // CBC decryption runs the inverse cipher, which needs its own key schedule. The 128 is in
    // bits, for the 16 bytes of `key`.
    const int keyed = encrypt ? mbedtls_aes_setkey_enc(context.Get(), key.data(), 128)
                              : mbedtls_aes_setkey_dec(context.Get(), key.data(), 128);
    if (keyed != 0) {
        error = MbedTlsError("cannot set up AES-128-CBC", keyed);
        return std::nullopt;
    }
    // mbedtls' AES works on whole blocks: the PKCS#7 padding (1 to 16 bytes, each the count)
    // is added before encrypting and checked and dropped after decrypting, as OpenSSL does.
    Bytes buffer(input.begin(), input.end());
    if (encrypt) {
        // 20 bytes get 12 bytes of padding and become 32. 16 bytes get a full block of 16 and also
        // become 32, so there is padding to remove even when the input already fills its blocks.
        const size_t padding = kAesBlockSize - input.size() % kAesBlockSize;
        buffer.insert(buffer.end(), padding, static_cast<uint8_t>(padding));
    }
    // mbedtls overwrites the vector as it moves from block to block, so it works on a copy and the
    // caller's `iv` stays as it was.
    unsigned char chain[kAesBlockSize];
    std::memcpy(chain, iv.data(), kAesBlockSize);
    Bytes output(buffer.size());
    const int run =
        mbedtls_aes_crypt_cbc(context.Get(), encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT,
                              buffer.size(), chain, buffer.data(), output.data());
    if (run != 0) {
        error = MbedTlsError(encrypt ? "encryption failed" : "decryption failed", run);
        return std::nullopt;
    }
    if (!encrypt) {
        // The last byte says how many to drop: if it is 12, the last 12 bytes must all be 12. A
        // count of 0, as for empty output, or above 16 is refused before the loop can index with
        // it.
        const size_t padding = output.empty() ? 0 : output.back();
        bool padded = padding >= 1 && padding <= kAesBlockSize && padding <= output.size();
        for (size_t i = 0; padded && i < padding; ++i) {
            padded = output[output.size() - 1 - i] == padding;
        }
        if (!padded) {
            error = "bad padding (wrong key or data)";
            return std::nullopt;
        }
        output.resize(output.size() - padding);
    }
    return output;
}

std::string Base64Encode(std::span<const uint8_t> data) {
    // Each group of 3 bytes, the last one perhaps partial, gives 4 characters: 16 bytes make 6
    // groups, so 24 characters and the NUL. `length` leaves the NUL out, and the resize drops it.
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0'); // mbedtls writes a final NUL
    size_t length = 0;
    mbedtls_base64_encode(reinterpret_cast<unsigned char*>(text.data()), text.size(), &length,
                          data.data(), data.size());
    text.resize(length);
    return text;
}

std::optional<Bytes> Base64Decode(std::string_view text, std::string& error) {
    // Room for the text as if it had no padding: "QQ==" reserves 3 bytes, and `length` then cuts
    // them to 1.
    Bytes data(text.size() / 4 * 3);
    size_t length = 0;
    const int decoded =
        mbedtls_base64_decode(data.data(), data.size(), &length,
                              reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (decoded != 0) {
        error = MbedTlsError("bad Base64 text", decoded);
        return std::nullopt;
    }
    data.resize(length);
    return data;
}

bool RandomBytes(std::span<uint8_t> bytes, std::string& error) {
    // getentropy gives at most 256 bytes a call; in a browser it reads crypto.getRandomValues.
    for (size_t done = 0; done < bytes.size();) {
        const size_t count = std::min<size_t>(bytes.size() - done, 256);
        if (getentropy(bytes.data() + done, count) != 0) {
            error = std::string("the cryptographic generator failed: ") + std::strerror(errno);
            return false;
        }
        // getentropy fills the whole request or fails, so `done` moves by the full count: 600
        // bytes take calls of 256, 256 and 88.
        done += count;
    }
    return true;
}

} // namespace Brimwick::CipherBackend
