// libFuzzer target: the save-file loader. The first byte picks the mode: the rest is either a
// whole save file (it must decode or be refused without a crash) or a plaintext that must come
// back unchanged through encryption, the file layout and decoding.
#include "persistence/SaveFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kKey = "Tq7Lm2Wd9Zr4Kx8N";
constexpr std::string_view kIv = "0123456789abcdef";

void LoadFile(std::span<const uint8_t> file) {
    std::string error;
    if (const auto text = Brimwick::DecodeSaveFile(file, kKey, error)) {
        size_t entries = 0;
        Brimwick::ForEachSaveEntry(*text, [&](std::string_view, std::string_view) { ++entries; });
    } else if (error.empty()) {
        std::abort(); // a refusal always says why
    }
}

void RoundTrip(std::span<const uint8_t> plain) {
    std::string error;
    const auto cipher = Brimwick::AesEncrypt(plain, kKey, kIv, error);
    if (!cipher) {
        std::abort();
    }
    const Brimwick::Bytes file = Brimwick::BuildSaveFile(kIv, Brimwick::Base64Encode(*cipher));
    const auto text = Brimwick::DecodeSaveFile(file, kKey, error);
    // Decoding drops NULs at both ends, and only those.
    std::string_view expected(reinterpret_cast<const char*>(plain.data()), plain.size());
    while (!expected.empty() && expected.front() == '\0') {
        expected.remove_prefix(1);
    }
    while (!expected.empty() && expected.back() == '\0') {
        expected.remove_suffix(1);
    }
    if (!text || *text != expected) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        LoadFile(rest);
    } else {
        RoundTrip(rest);
    }
    return 0;
}
