/*
 * Gives save-store tests a clean data folder, a fixed random seed and helpers to look at the store
 * from outside. A test writes or reads the raw save file, calls Restart to make the store load it,
 * and calls ShutDown to make the store write it. The free functions build and check such files by
 * a second route, through EVP or the openssl tool, so that expected bytes don't come from the code
 * under test.
 */
#pragma once

#include "TempFolder.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/Random.h"
#include "persistence/DataFolder.h"
#include "persistence/LocalSaveData.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <openssl/evp.h>
#include <string>
#include <vector>

// An engine whose persistent data folder is a fresh temporary folder.
class SaveStoreTest : public EngineTest {
protected:
    SaveStoreTest() {
        // The folder member is built before this body runs, so its path is ready. It has to be set
        // before a store is created, and the fixed seed makes random draws repeat from run to run.
        Brimwick::DataFolder::SetPath(folder.Path());
        engine::Random::InitState(1234);
    }

    std::string SavePath() const { return folder.File("where.bytes"); }
    std::string ReadSaveFile() const {
        // A missing file gives an empty string, the same as an empty file, so a test that must
        // tell them apart needs another check.
        std::ifstream in(SavePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteSaveFile(const std::string& bytes) const { folder.Write("where.bytes", bytes); }

    // Ends the store as the end of a run does: destroyed, it saves.
    void ShutDown() {
        if (Brimwick::LocalSaveData* old = Brimwick::LocalSaveData::Instance()) {
            // The frame after Destroy lets the destruction, and with it the save, take place
            // before the caller reads the file. With no store alive, neither happens.
            engine::Destroy(&old->GetGameObject());
            Frames(1);
        }
    }
    // The store as a new run of the game finds it.
    Brimwick::LocalSaveData& Restart() {
        // The old store must be gone first: its save on destruction is what the new one then
        // finds.
        ShutDown();
        return *Brimwick::LocalSaveData::Create();
    }

    TempFolder folder;
};

// The save file layout, built by hand: little-endian int32 lengths before each field.
inline std::string Int32Le(int32_t value) {
    // Shifting the unsigned form keeps negative values well defined: 258 gives 02 01 00 00 and -1
    // gives four FF bytes.
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
            static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
}
inline std::string SaveFileBytes(const std::string& iv, const std::string& payload) {
    // A 16-byte iv and a 32-byte payload give 4 + 16 + 4 + 32 = 56 bytes. An empty field still
    // writes its zero length.
    return Int32Le(static_cast<int32_t>(iv.size())) + iv +
           Int32Le(static_cast<int32_t>(payload.size())) + payload;
}

// AES-128-CBC straight through EVP, Base64 encoded, independent of the store's own code.
inline std::string EvpEncryptBase64(const std::string& plain, const std::string& key,
                                    const std::string& iv, bool padding = true) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    // EVP takes bare pointers here, so key and iv must each hold at least 16 bytes.
    EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    // Without padding, the plain text must be a multiple of 16 bytes long.
    EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);
    // Padding adds 1 to 16 bytes, so one extra block is enough room.
    std::vector<unsigned char> cipher(plain.size() + 16);
    int length = 0;
    int finalLength = 0;
    EVP_EncryptUpdate(context.get(), cipher.data(), &length,
                      reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(context.get(), cipher.data() + length, &finalLength);
    // Four characters for every three bytes begun, plus the zero that EVP_EncodeBlock appends: 32
    // bytes need 45, and the resize trims them to 44.
    std::string base64(4 * ((length + finalLength + 2) / 3) + 1, '\0');
    base64.resize(static_cast<size_t>(EVP_EncodeBlock(
        reinterpret_cast<unsigned char*>(base64.data()), cipher.data(), length + finalLength)));
    return base64;
}

inline std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // Read as unsigned, a byte above 0x7F can't turn into a negative index.
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 0xF];
    }
    return hex;
}

// Runs the openssl command-line tool on `input`; returns its output, or nothing on failure.
inline std::optional<std::string> RunOpenSsl(const std::string& arguments, const std::string& input,
                                             const TempFolder& folder) {
    folder.Write("openssl.in", input);
    const std::string command = "openssl enc " + arguments + " -in " + folder.File("openssl.in") +
                                " -out " + folder.File("openssl.out") + " 2>/dev/null";
    // The shell's status is nonzero when the tool is absent as well as when it fails, so both give
    // nullopt. An empty string means it ran and wrote nothing.
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    std::ifstream in(folder.File("openssl.out"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
