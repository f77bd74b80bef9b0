/*
 * Gives the store save files that are each damaged in one way, with no backup to fall back on, and
 * follows them through a load and a save. The load must leave only the version entry and log one
 * error; the save must keep the damaged bytes in a copy and write a file that decrypts again.
 * DamagedFiles derives its cases from one valid file, laid out as vector length, vector, payload
 * length and Base64 payload. The last test calls the parser alone.
 */
#include "LogCapture.h"
#include "SaveStoreFixture.h"
#include "persistence/SaveFile.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>

using Brimwick::LocalSaveData;

namespace {

const std::string kIv = "0123456789abcdef";
const std::string kPlain = "DVK=2020/09/07\nSTAGE=3\n";

// The 23 bytes of text pad to 32, which makes 44 Base64 characters, so the fixed positions edited
// in DamagedFiles lie inside the payload.
std::string ValidPayload() {
    return EvpEncryptBase64(kPlain, LocalSaveData::EncryptKey(), kIv);
}

struct Damage {
    const char* name;
    std::string bytes;
};

// The cases go from the outer layout inwards: lengths, then Base64, then block size, key and
// padding. The 20 characters of "not whole blocks" decode to 15 bytes, one short of a block. "bad
// padding" is exactly 16 bytes encrypted without padding, so its final zero byte stands where a
// padding count belongs.
std::vector<Damage> DamagedFiles() {
    const std::string payload = ValidPayload();
    const std::string valid = SaveFileBytes(kIv, payload);
    std::string badCharacter = payload;
    badCharacter[5] = '*';
    std::string lineBreak = payload;
    lineBreak.insert(8, "\n");
    std::string padded = payload; // "=" in the middle of the text
    padded[4] = '=';
    return {
        {"empty file", ""},
        {"shorter than a length", "abc"},
        {"negative ivLength",
         Int32Le(-1) + kIv + Int32Le(static_cast<int32_t>(payload.size())) + payload},
        {"huge ivLength", Int32Le(INT_MAX) + kIv},
        {"vector of 15 bytes",
         Int32Le(15) + kIv.substr(0, 15) + Int32Le(static_cast<int32_t>(payload.size())) + payload},
        {"no dataLength", Int32Le(16) + kIv},
        {"negative dataLength", Int32Le(16) + kIv + Int32Le(INT_MIN) + payload},
        {"huge dataLength", Int32Le(16) + kIv + Int32Le(INT_MAX) + payload},
        {"truncated payload", valid.substr(0, valid.size() - 10)},
        {"empty payload", SaveFileBytes(kIv, "")},
        {"character outside Base64", SaveFileBytes(kIv, badCharacter)},
        {"line break in Base64", SaveFileBytes(kIv, lineBreak)},
        {"padding inside Base64", SaveFileBytes(kIv, padded)},
        {"not whole blocks", SaveFileBytes(kIv, "QUJDREVGR0hJSktMTU5P")},
        {"wrong key", SaveFileBytes(kIv, EvpEncryptBase64(kPlain, "AAAAAAAAAAAAAAAA", kIv))},
        {"bad padding",
         SaveFileBytes(kIv, EvpEncryptBase64(std::string("DVK=2020/09/07\n\0", 16),
                                             LocalSaveData::EncryptKey(), kIv, false))},
    };
}

} // namespace

TEST_F(SaveStoreTest, DamagedFilesWithoutABackupLoadAsTheVersionEntryAndAreMovedAside) {
    // The undamaged file loads, so each case below fails for its damage alone.
    WriteSaveFile(SaveFileBytes(kIv, ValidPayload()));
    ASSERT_EQ(Restart().GetInt("STAGE", 0), 3);

    for (const Damage& damage : DamagedFiles()) {
        SCOPED_TRACE(damage.name);
        // Shutting down comes first because a store with unsaved changes writes them then, which
        // would replace the damaged file. The backup left by the previous round must go too, or
        // the store would load that instead.
        ShutDown();
        std::filesystem::remove(SavePath() + ".bak");
        WriteSaveFile(damage.bytes);
        LogCapture log;
        LocalSaveData& store = *LocalSaveData::Create();
        EXPECT_FALSE(store.HasKey("STAGE"));
        EXPECT_EQ(store.GetString("DVK", ""), "2020/09/07");
        // A damaged file still counts as an earlier run, unlike a missing one.
        EXPECT_FALSE(store.IsFirstOpen());
        // The version entry exists only in memory so far, which gives the Save below something to
        // write.
        EXPECT_TRUE(store.HasPendingChanges());
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(log.errors[0].rfind("LocalSaveData.Load : ", 0), 0u) << log.errors[0];

        LogCapture saveLog;
        store.Save();
        // "... kept the unreadable <file> as <copy>; rename it back ..."
        std::string copy;
        for (const std::string& line : saveLog.lines) {
            // The name starts four characters after the position of " as " and ends before the
            // next semicolon.
            if (const size_t as = line.find(" as ");
                line.find("kept the unreadable") != std::string::npos) {
                copy = line.substr(as + 4, line.find(';', as) - as - 4);
            }
        }
        std::ifstream kept(copy, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damage.bytes) << copy;

        std::string error;
        // Reads the replacement file back through the parser and the cipher; the exact text shows
        // that nothing of the damaged save was carried over.
        const std::string repaired = ReadSaveFile();
        const auto bytes =
            std::span(reinterpret_cast<const uint8_t*>(repaired.data()), repaired.size());
        const auto fields = Brimwick::ParseSaveFile(bytes, error);
        ASSERT_TRUE(fields) << error;
        std::string text;
        EXPECT_TRUE(LocalSaveData::DecryptAesBase64(fields->payload, fields->iv, text, error));
        EXPECT_EQ(text, "DVK=2020/09/07\n");
    }
}

TEST(SaveFileFields, BytesAfterThePayloadAreIgnored) {
    std::string error;
    // The stored payload length is 4, so the parser takes "QUJD" and leaves the eight bytes after
    // it.
    const std::string bytes = SaveFileBytes(kIv, "QUJD") + "trailing";
    const auto fields = Brimwick::ParseSaveFile(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
    ASSERT_TRUE(fields) << error;
    EXPECT_EQ(fields->iv, kIv);
    EXPECT_EQ(fields->payload, "QUJD");
}
