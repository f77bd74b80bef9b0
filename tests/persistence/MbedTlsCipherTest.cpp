/*
 * Holds the CipherBackend functions to OpenSSL's results: AES-128-CBC both ways, the refusal of
 * bad padding, and Base64 both ways, plus a check that random bytes fill a long buffer. Pattern
 * supplies repeatable input and OpenSslCbc the reference bytes, under the same key and vector that
 * the backend is given, so results can be compared byte for byte. The tests share only constants
 * and can run in any order.
 */
#include "persistence/CipherBackend.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

using Brimwick::Bytes;
namespace Cipher = Brimwick::CipherBackend;

constexpr std::array<uint8_t, 16> kKey{0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37,
                                       0x38, 0x39, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66};
constexpr std::array<uint8_t, 16> kIv{0xf0, 0x0d, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc,
                                      0xde, 0xf0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};

// The cast wraps at 256, so index 7 gives 270 and is stored as 14. Since 37 is odd, values repeat
// only after 256 bytes, and neighbouring cipher blocks never hold the same input.
Bytes Pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    return bytes;
}

// OpenSSL's AES-128-CBC, the desktop's; `pad` false for raw blocks.
Bytes OpenSslCbc(const Bytes& input, bool encrypt, bool pad = true) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(context, EVP_aes_128_cbc(), nullptr, kKey.data(), kIv.data(),
                      encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(context, pad ? 1 : 0);
    // Padding adds 1 to 16 bytes, so one spare block is always enough: 16 bytes of input become
    // 32.
    Bytes output(input.size() + 16);
    int written = 0;
    int last = 0;
    EVP_CipherUpdate(context, output.data(), &written, input.data(),
                     static_cast<int>(input.size()));
    // The final call appends after what the update wrote; when encrypting with padding, the last
    // block comes from here.
    EVP_CipherFinal_ex(context, output.data() + written, &last);
    EVP_CIPHER_CTX_free(context);
    output.resize(static_cast<size_t>(written + last));
    return output;
}

TEST(MbedTlsCipher, GivesOpenSslsBytesBothWaysForEveryPaddingLength) {
    // Sizes lie on and around block edges: 15 bytes pad to 16, while 0 and 16 each gain a whole
    // block of padding.
    for (const size_t size : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
        SCOPED_TRACE(size);
        const Bytes plain = Pattern(size);
        std::string error;
        const auto cipher = Cipher::AesCbc(plain, kKey, kIv, true, error);
        ASSERT_TRUE(cipher) << error;
        EXPECT_EQ(*cipher, OpenSslCbc(plain, true));
        const auto back = Cipher::AesCbc(OpenSslCbc(plain, true), kKey, kIv, false, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, plain);
    }
}

TEST(MbedTlsCipher, RefusesBadPadding) {
    // Raw blocks whose last bytes are no PKCS#7 padding: 0, more than a block, inconsistent.
    Bytes zero(16, 7);
    zero.back() = 0;
    Bytes tooLong(16, 17);
    Bytes mixed(16, 3);
    // The last byte claims three bytes of padding, but they now read 3, 2, 3.
    mixed[14] = 2;
    for (const Bytes& plain : {zero, tooLong, mixed}) {
        std::string error;
        EXPECT_FALSE(Cipher::AesCbc(OpenSslCbc(plain, true, false), kKey, kIv, false, error));
        EXPECT_NE(error.find("padding"), std::string::npos) << error;
    }
}

TEST(MbedTlsCipher, Base64MatchesOpenSsl) {
    for (const size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 64u, 100u}) {
        SCOPED_TRACE(size);
        const Bytes data = Pattern(size);
        // Four characters for each started group of three bytes, plus room for the terminating NUL
        // that EVP_EncodeBlock writes but does not count: size 4 reserves 9 and is cut to 8.
        std::string expected(4 * ((size + 2) / 3) + 1, '\0');
        expected.resize(
            static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()),
                                                data.data(), static_cast<int>(size))));
        EXPECT_EQ(Cipher::Base64Encode(data), expected);
        std::string error;
        const auto decoded = Cipher::Base64Decode(expected, error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(*decoded, data);
    }
}

TEST(MbedTlsCipher, RandomBytesFillMoreThanOneDraw) {
    // Starts as zeros, so a stretch the generator never reached would still be all zero below.
    Bytes bytes(600, 0);
    std::string error;
    ASSERT_TRUE(Cipher::RandomBytes(bytes, error)) << error;
    // 600 bytes of a working generator: each third has non-zero bytes.
    for (size_t third = 0; third < 3; ++third) {
        EXPECT_TRUE(std::any_of(bytes.begin() + static_cast<long>(third * 200),
                                bytes.begin() + static_cast<long>(third * 200 + 200),
                                [](uint8_t b) { return b != 0; }));
    }
}

} // namespace
