/*
 * Pins down the save file's byte format, the moments at which the store writes it, and the
 * handling of the key. Setters change entries in memory and mark them pending; Save, losing focus
 * or quitting then writes them, and Restart loads them again. Files are taken apart by a small
 * parser and the openssl tool, so a matching mistake in the store's own reader and writer cannot
 * hide.
 */
#include "LogCapture.h"
#include "SaveStoreFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using Brimwick::LocalSaveData;

namespace {

// The file is a 4-byte length, the vector, another 4-byte length and the base64 payload. The
// lengths are kept as the file states them, so that tests can compare them with the real sizes.
struct ParsedFile {
    int32_t ivLength = 0;
    std::string iv;
    int32_t dataLength = 0;
    std::string payload;
};

int32_t ReadInt32Le(const std::string& bytes, size_t offset) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The cast to unsigned char stops sign extension: a byte 0x80 would otherwise become
        // 0xFFFFFF80 and overwrite the higher bytes.
        bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

// Expects a complete file. With a 16-byte vector the second length is at offset 20 and the payload
// starts at 24. The payload is everything left, not dataLength bytes, so surplus bytes show up as
// a mismatch.
ParsedFile ParseByHand(const std::string& bytes) {
    ParsedFile file;
    file.ivLength = ReadInt32Le(bytes, 0);
    file.iv = bytes.substr(4, static_cast<size_t>(file.ivLength));
    file.dataLength = ReadInt32Le(bytes, 4 + file.iv.size());
    file.payload = bytes.substr(8 + file.iv.size());
    return file;
}

std::string KeyHex() {
    return Hex(LocalSaveData::EncryptKey());
}

} // namespace

class LocalSaveDataTest : public SaveStoreTest {
protected:
    // The plaintext of the save file on disk, decrypted by the openssl tool.
    std::optional<std::string> DecodeWithOpenSsl() {
        const ParsedFile file = ParseByHand(ReadSaveFile());
        // The tool takes key and vector in hex; -a -A makes it read the payload as base64 on a
        // single line.
        return RunOpenSsl("-d -aes-128-cbc -a -A -K " + KeyHex() + " -iv " + Hex(file.iv),
                          file.payload, folder);
    }
};

TEST_F(LocalSaveDataTest, FirstRunWritesAVersionFileInTheDocumentedFormat) {
    LocalSaveData& store = Restart();
    EXPECT_TRUE(store.IsFirstOpen());
    EXPECT_EQ(store.GetInt("STDT", 0), 0);
    // The test has not called Save: the first run wrote the file by itself.
    EXPECT_FALSE(store.HasPendingChanges());

    const std::string bytes = ReadSaveFile();
    const ParsedFile file = ParseByHand(bytes);
    EXPECT_EQ(file.ivLength, 16);
    EXPECT_EQ(file.iv.find_first_not_of(LocalSaveData::PasswordChars), std::string::npos);
    EXPECT_EQ(file.dataLength, static_cast<int32_t>(file.payload.size()));
    EXPECT_EQ(bytes.size(), 8 + 16 + file.payload.size());
    EXPECT_EQ(file.payload.find('\n'), std::string::npos);
    EXPECT_EQ(DecodeWithOpenSsl(), "DVK=2020/09/07\n");
}

TEST_F(LocalSaveDataTest, ReadsAFileMadeByTheOpenSslTool) {
    // CBC needs a vector of exactly one 16-byte block.
    const std::string iv = "abcdefghij012345";
    const auto payload = RunOpenSsl("-aes-128-cbc -a -A -K " + KeyHex() + " -iv " + Hex(iv),
                                    "DVK=2020/09/07\nSTDT=7\nNAME=skater on ice\n", folder);
    ASSERT_TRUE(payload);
    WriteSaveFile(SaveFileBytes(iv, *payload));

    LocalSaveData& store = Restart();
    EXPECT_FALSE(store.IsFirstOpen());
    EXPECT_EQ(store.GetInt("STDT", 0), 7);
    EXPECT_EQ(store.GetString("NAME", ""), "skater on ice");
    // The first save event after start-up always writes.
    EXPECT_TRUE(store.HasPendingChanges());
}

TEST_F(LocalSaveDataTest, EntriesSurviveARestart) {
    // The floats are compared exactly below, so their text must carry enough digits to restore
    // them: 0.1f and a third are rounded values, and 3.4e38f lies just under the largest float.
    const float floats[] = {0.1f, -2.5e-8f, 3.4e38f, 1.0f / 3.0f, 16777216.0f};
    {
        LocalSaveData& store = Restart();
        store.SetInt("INT", 5);
        for (size_t i = 0; i < std::size(floats); ++i) {
            store.SetFloat("F" + std::to_string(i), floats[i]);
        }
        store.SetString("", "empty key");
        store.SetString("EMPTY", "");
        store.SetString("NAME", "not a number");
        store.SetString("TEXT", "ice, \"rink\" & 7\t\xC3\xA9");
        EXPECT_EQ(store.GetString("INT", ""), "5");
    }
    LocalSaveData& store = Restart();
    EXPECT_EQ(store.GetInt("INT", 0), 5);
    for (size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_EQ(store.GetFloat("F" + std::to_string(i), 0.0f), floats[i]) << i;
    }
    EXPECT_EQ(store.GetString("", "-"), "empty key");
    EXPECT_TRUE(store.HasKey("EMPTY"));
    // The fallback is -3 because a 0 could also come from parsing the text as a number.
    EXPECT_EQ(store.GetInt("NAME", -3), -3);
    EXPECT_EQ(store.GetString("TEXT", ""), "ice, \"rink\" & 7\t\xC3\xA9");
    EXPECT_EQ(store.GetInt("MISSING", 11), 11);
}

TEST_F(LocalSaveDataTest, WritesOnlyAtSaveEventsWithPendingChanges) {
    LocalSaveData& store = Restart();
    const auto exists = [&] { return std::filesystem::exists(SavePath()); };

    // With the file gone, its return shows that a write took place.
    LocalSaveData::DeleteFile();
    EXPECT_FALSE(exists());
    engine.SetFocus(false);
    EXPECT_FALSE(exists()) << "nothing changed, so nothing is written";
    EXPECT_TRUE(store.HasKey("DVK")) << "deleting the file leaves the entries";

    store.SetInt("A", 1);
    engine.SetFocus(true);
    EXPECT_FALSE(exists()) << "regaining focus writes nothing";
    engine.SetFocus(false);
    EXPECT_TRUE(exists());

    LocalSaveData::DeleteFile();
    LocalSaveData::DeleteFile(); // a missing file is no error
    store.DeleteKey("absent");
    store.Save();
    EXPECT_FALSE(exists()) << "deleting an absent key changes nothing";

    store.SetInt("A", 1); // the same value still counts as a change
    engine.SendQuit();
    EXPECT_TRUE(exists());
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));
}

TEST_F(LocalSaveDataTest, EverySaveUsesAFreshVector) {
    LocalSaveData& store = Restart();
    store.SetString("K", "v");
    store.Save();
    const std::string first = ReadSaveFile();
    const auto firstPlain = DecodeWithOpenSsl();
    // Save skips the write when nothing is pending, so the same value is set again to force a
    // second file with equal plaintext.
    store.SetString("K", "v");
    store.Save();
    EXPECT_NE(ReadSaveFile(), first);
    EXPECT_EQ(DecodeWithOpenSsl(), firstPlain);
}

TEST_F(LocalSaveDataTest, AnEmptyStoreIsOnePaddingBlock) {
    LocalSaveData& store = Restart();
    store.DeleteAll();
    store.Save();
    const ParsedFile file = ParseByHand(ReadSaveFile());
    EXPECT_EQ(file.ivLength, 16);
    // Padding turns empty text into one 16-byte block, and base64 turns 16 bytes into 6 groups of
    // 4 characters, 24 in all.
    EXPECT_EQ(file.dataLength, 24);
    EXPECT_EQ(DecodeWithOpenSsl(), "");
}

TEST_F(LocalSaveDataTest, AnotherDataVersionResetsAndRewritesAtOnce) {
    const std::string iv = "0123456789abcdef";
    WriteSaveFile(SaveFileBytes(
        iv, EvpEncryptBase64("DVK=2019/01/01\nSTDT=4\n", LocalSaveData::EncryptKey(), iv)));
    LogCapture log;
    LocalSaveData& store = Restart();
    EXPECT_FALSE(store.HasKey("STDT"));
    EXPECT_EQ(store.GetString("DVK", ""), "2020/09/07");
    // A file was there, so the reset does not count as a first run.
    EXPECT_FALSE(store.IsFirstOpen());
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(DecodeWithOpenSsl(), "DVK=2020/09/07\n");
    EXPECT_TRUE(log.Contains("version error !! Reset(2019/01/01 : 2020/09/07"));
}

TEST_F(LocalSaveDataTest, AFailedWriteKeepsTheOldFileAndStaysPending) {
    LocalSaveData& store = Restart();
    const std::string before = ReadSaveFile();
    std::filesystem::create_directory(SavePath() + ".tmp"); // the temporary cannot be made

    LogCapture log;
    store.SetInt("A", 1);
    store.Save();
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(ReadSaveFile(), before);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("LocalSaveData.Save : cannot create"), std::string::npos);

    std::filesystem::remove(SavePath() + ".tmp");
    // The change from the failed attempt is still pending, so this Save writes it without another
    // SetInt.
    store.Save();
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(Restart().GetInt("A", 0), 1);
}

TEST_F(LocalSaveDataTest, TheKeyIsASettingAndNeverLogged) {
    // A key is exactly 16 printable ASCII characters, space included. The last two settings have
    // the right length and fail by their final byte alone.
    const struct {
        const char* setting;
        const char* key; // nullptr: refused
    } cases[] = {
        {nullptr, "Tq7Lm2Wd9Zr4Kx8N"},
        {"0123456789ABCDEF", "0123456789ABCDEF"},
        {"0123456789 !~{}/", "0123456789 !~{}/"},
        {"", nullptr},
        {"short", nullptr},
        {"0123456789ABCDEFG", nullptr},
        {"0123456789ABCDE\xC3", nullptr},
        {"0123456789ABCDE\t", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting != nullptr ? c.setting : "unset");
        std::string error;
        const std::optional<std::string> key = LocalSaveData::KeyFromSetting(c.setting, error);
        if (c.key == nullptr) {
            EXPECT_FALSE(key) << "a bad setting never falls back to the built-in key";
            EXPECT_NE(error.find("SKATER_SAVE_KEY"), std::string::npos);
            EXPECT_EQ(error.find('\n'), std::string::npos);
        } else {
            EXPECT_EQ(key, c.key);
            EXPECT_EQ(error, "");
        }
        // An empty string is found in any text, so it has to be skipped. The case "short" also
        // keeps that word out of the error message.
        if (c.setting != nullptr && *c.setting != '\0') {
            EXPECT_EQ(error.find(c.setting), std::string::npos) << "the setting is a secret";
        }
    }

    LogCapture log;
    Restart().SetString("A", "1");
    Restart();
    // On an empty log the check for the key would pass without proving anything.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_FALSE(log.Contains(LocalSaveData::EncryptKey()));
    EXPECT_TRUE(log.Contains("Load [A]1")) << "entries are logged as they load";
}

TEST_F(LocalSaveDataTest, PasswordsUseTheWholeAlphabetEvenlyAndLeaveTheSimulationStreamAlone) {
    engine::Random::InitState(7);
    const uint32_t untouched = engine::Random::NextBits();
    // Seeding again rewinds the stream, so the next draw equals `untouched` only if CreatePassword
    // took nothing from it.
    engine::Random::InitState(7);
    std::string error;
    const std::optional<std::string> first = LocalSaveData::CreatePassword(16, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(engine::Random::NextBits(), untouched) << "the vector drew from the simulation";
    EXPECT_EQ(first->size(), 16u);
    EXPECT_NE(LocalSaveData::CreatePassword(16, error), first);
    EXPECT_EQ(LocalSaveData::CreatePassword(0, error), "");

    // 62 characters from bytes: without rejecting the top bytes the first 8 would come up
    // 5 times in 256 and the rest 4 times, 25% more often.
    const std::optional<std::string> many = LocalSaveData::CreatePassword(62 * 2000, error);
    ASSERT_TRUE(many) << error;
    std::map<char, int> counts;
    for (const char c : *many) {
        counts[c]++;
    }
    // Each character must have come up before the loop below, since indexing the map would add a
    // missing one with count 0.
    ASSERT_EQ(counts.size(), LocalSaveData::PasswordChars.size());
    int low = 0, high = 0;
    for (size_t i = 0; i < LocalSaveData::PasswordChars.size(); ++i) {
        (i < 8 ? low : high) += counts[LocalSaveData::PasswordChars[i]];
    }
    // Each character is expected about 2000 times. The uneven draw would give a ratio of 5 / 4 =
    // 1.25, far outside the 0.08 allowed, while chance moves it by about 0.01.
    const double lowMean = low / 8.0, highMean = high / 54.0;
    EXPECT_NEAR(lowMean / highMean, 1.0, 0.08);
}
