// The store never loses a save it could read: unreadable and old-version files are kept aside,
// every save keeps the previous good file as a backup, the line format refuses what it cannot
// hold, and the temporary file is never a way to write somewhere else.
#include "LogCapture.h"
#include "SaveStoreFixture.h"
#include "persistence/DurableFile.h"
#include "persistence/SaveFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

using Brimwick::LocalSaveData;

namespace {

const std::string kIv = "0123456789abcdef";

// A save file of `plain` as the store writes it, with the store's key (or another).
std::string SaveOf(const std::string& plain, const std::string& key = LocalSaveData::EncryptKey()) {
    return SaveFileBytes(kIv, EvpEncryptBase64(plain, key, kIv));
}

const std::string kForeignKey = "AAAAAAAAAAAAAAAA";

} // namespace

class SaveSafetyTest : public SaveStoreTest {
protected:
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(std::filesystem::symlink_status(folder.File(name)));
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder.File(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A new run that finds `bytes` as its save file.
    LocalSaveData& StartWith(const std::string& bytes) {
        ShutDown();
        WriteSaveFile(bytes);
        return *LocalSaveData::Create();
    }
};

TEST_F(SaveSafetyTest, AnUnreadableFileIsKeptAsideBeforeItIsReplaced) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"another key", SaveOf("DVK=2020/09/07\nSTDT=9\n", kForeignKey)},
        {"truncated", SaveOf("DVK=2020/09/07\nSTDT=9\n").substr(0, 30)},
        {"foreign", "PK\x03\x04 a zip archive, not a save"},
    };
    // Each later unreadable file goes to the next free number; none replaces an earlier one.
    const char* aside[] = {"where.bytes.unreadable", "where.bytes.unreadable.1",
                           "where.bytes.unreadable.2"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        LogCapture log;
        LocalSaveData& store = StartWith(cases[i].bytes);
        EXPECT_FALSE(store.HasKey("STDT"));
        store.SetInt("STDT", 1);
        store.Save();
        ASSERT_TRUE(Exists(aside[i]));
        EXPECT_EQ(Read(aside[i]), cases[i].bytes);
        EXPECT_TRUE(log.Contains(folder.File(aside[i]))) << "the log says where it went";
        for (size_t j = 0; j < i; ++j) {
            EXPECT_EQ(Read(aside[j]), cases[j].bytes) << aside[j] << " was overwritten";
        }
    }
    EXPECT_EQ(Restart().GetInt("STDT", 0), 1) << "the new save is in place";
}

TEST_F(SaveSafetyTest, AFileOfAnotherDataVersionIsKeptAsACopy) {
    const std::string old = SaveOf("DVK=2019/01/01\nSTDT=4\n");
    LocalSaveData& store = StartWith(old);
    EXPECT_FALSE(store.HasKey("STDT"));
    ASSERT_TRUE(Exists("where.bytes.v2019-01-01"));
    EXPECT_EQ(Read("where.bytes.v2019-01-01"), old);

    // A second reset of the same version keeps both copies; a file without a version too.
    const std::string older = SaveOf("DVK=2019/01/01\nSTDT=5\n");
    StartWith(older);
    EXPECT_EQ(Read("where.bytes.v2019-01-01"), old);
    EXPECT_EQ(Read("where.bytes.v2019-01-01.1"), older);
    const std::string unversioned = SaveOf("STDT=6\n");
    StartWith(unversioned);
    EXPECT_EQ(Read("where.bytes.vnone"), unversioned);
}

TEST_F(SaveSafetyTest, KeysAndValuesTheLineFormatCannotHoldAreRefused) {
    const struct {
        std::string key;
        std::string value;
    } refused[] = {
        {"A=B", "1"},
        {"NAME", "a=b"},
        {"NA\nME", "1"},
        {"NAME", "skater\nDVK=1999/01/01"}, // once wiped every entry at the next load
        {"NA\rME", "1"},
        {"NAME", "skater\r"},
        {std::string("\0NAME", 5), "1"},
        {"NAME", std::string("skater\0", 7)},
    };
    LocalSaveData& store = Restart();
    store.SetString("NAME", "skater");
    store.SetInt("STDT", 3);
    for (const auto& entry : refused) {
        SCOPED_TRACE(testing::PrintToString(entry.key) + " = " +
                     testing::PrintToString(entry.value));
        LogCapture log;
        store.SetString(entry.key, entry.value);
        EXPECT_EQ(store.GetString("NAME", ""), "skater") << "the old value stays";
        EXPECT_FALSE(store.HasKey(entry.key) && entry.key != "NAME");
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("LocalSaveData.SetString : "), std::string::npos);
    }
    LocalSaveData& reloaded = Restart();
    EXPECT_EQ(reloaded.GetString("NAME", ""), "skater");
    EXPECT_EQ(reloaded.GetInt("STDT", 0), 3);
    EXPECT_EQ(reloaded.GetString("DVK", ""), "2020/09/07");
}

TEST_F(SaveSafetyTest, EachSaveKeepsThePreviousGoodFileAsABackup) {
    LocalSaveData* store = &Restart();
    store->SetInt("STDT", 1);
    store->Save();
    const std::string first = ReadSaveFile();
    store->SetInt("STDT", 2);
    store->Save();
    ASSERT_TRUE(Exists("where.bytes.bak"));
    EXPECT_EQ(Read("where.bytes.bak"), first);

    // A damaged main file: the backup loads, and the damaged file is kept aside.
    LogCapture log;
    store = &StartWith("damaged");
    EXPECT_EQ(store->GetInt("STDT", 0), 1);
    EXPECT_FALSE(store->IsFirstOpen());
    EXPECT_TRUE(log.Contains("loading the backup"));
    store->Save();
    EXPECT_EQ(Read("where.bytes.unreadable"), "damaged");
    EXPECT_EQ(Read("where.bytes.bak"), first) << "the damaged file is no backup";

    // No main file (a crash between two steps, or a player's mistake): the backup loads.
    ShutDown();
    store = &Restart();
    store->SetInt("STDT", 7);
    store->Save();
    store->SetInt("STDT", 8);
    ShutDown();
    std::filesystem::remove(SavePath());
    store = LocalSaveData::Create();
    EXPECT_EQ(store->GetInt("STDT", 0), 7);
    EXPECT_FALSE(store->IsFirstOpen());
}

TEST_F(SaveSafetyTest, WithTheWrongKeyBothTheFileAndItsBackupAreKeptAside) {
    const std::string main = SaveOf("DVK=2020/09/07\nSTDT=2\n", kForeignKey);
    const std::string backup = SaveOf("DVK=2020/09/07\nSTDT=11\n", kForeignKey);
    for (const std::string* file : {&main, &backup}) {
        // Now and then a wrong key gives valid padding and text with no version entry: such a
        // file is kept as a copy of another version instead.
        std::string error;
        ASSERT_FALSE(Brimwick::DecodeSaveFile(
            std::span(reinterpret_cast<const uint8_t*>(file->data()), file->size()),
            LocalSaveData::EncryptKey(), error));
    }
    folder.Write("where.bytes.bak", backup);
    LocalSaveData* store = &StartWith(main);
    EXPECT_FALSE(store->HasKey("STDT"));
    for (int save = 0; save < 3; ++save) { // later saves replace the backup
        store->SetInt("N", save);
        store->Save();
    }
    EXPECT_EQ(Read("where.bytes.unreadable"), main);
    EXPECT_EQ(Read("where.bytes.bak.unreadable"), backup);
}

TEST_F(SaveSafetyTest, ABackupThatCannotBeReadIsKeptAsideWhateverTheMainFileIs) {
    // The backup may be the only copy that some key can read: over several runs and saves, it
    // ends up aside, never replaced.
    const std::string foreign = SaveOf("DVK=2020/09/07\nSTDT=4\n", kForeignKey);
    const std::string damaged = SaveOf("DVK=2020/09/07\nSTDT=4\n").substr(0, 30);
    const std::string huge = SaveFileBytes(kIv, std::string(1 << 21, 'A'));
    const struct {
        const char* name;
        const std::string& backup;
        bool withMainFile;
    } cases[] = {
        {"another key, no main file", foreign, false},
        {"another key, a good main file", foreign, true},
        {"damaged, no main file", damaged, false},
        {"oversized, a good main file", huge, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShutDown();
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        if (c.withMainFile) {
            WriteSaveFile(SaveOf("DVK=2020/09/07\nSTDT=1\n"));
        }
        folder.Write("where.bytes.bak", c.backup);
        for (int run = 0; run < 3; ++run) {
            LocalSaveData& store = Restart();
            store.SetInt("RUN", run);
            store.Save();
        }
        ShutDown();
        EXPECT_EQ(Read("where.bytes.bak.unreadable"), c.backup);
        EXPECT_FALSE(Exists("where.bytes.bak.unreadable.1"));
        EXPECT_EQ(Restart().GetInt("RUN", -1), 2);
    }
}

TEST_F(SaveSafetyTest, AFifoAtTheSaveNameIsUnreadableAndDoesNotHangTheLoad) {
    ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0);
    LogCapture log;
    LocalSaveData& store = Restart(); // a blocking open would wait here for ever
    EXPECT_TRUE(log.Contains("not a regular file"));
    store.SetInt("STDT", 3);
    store.Save();
    EXPECT_TRUE(std::filesystem::is_fifo(folder.File("where.bytes.unreadable")));
    EXPECT_EQ(Restart().GetInt("STDT", 0), 3);
}

TEST_F(SaveSafetyTest, DeletingTheSaveAlsoDeletesItsBackup) {
    LocalSaveData& store = Restart();
    store.SetInt("STDT", 1);
    store.Save();
    store.SetInt("STDT", 2);
    store.Save();
    ASSERT_TRUE(Exists("where.bytes.bak"));
    LocalSaveData::DeleteFile();
    EXPECT_FALSE(Exists("where.bytes"));
    EXPECT_FALSE(Exists("where.bytes.bak"));
    ShutDown();
    EXPECT_TRUE(LocalSaveData::Create()->IsFirstOpen());
}

TEST_F(SaveSafetyTest, APlantedLinkAtTheTemporaryNameIsNeverWrittenThrough) {
    LocalSaveData& store = Restart();
    folder.Write("victim", "precious");
    std::filesystem::create_symlink(folder.File("victim"), SavePath() + ".tmp");
    store.SetInt("STDT", 5);
    store.Save();
    EXPECT_EQ(Read("victim"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(SavePath()));
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(Restart().GetInt("STDT", 0), 5);
}

TEST_F(SaveSafetyTest, AStaleTemporaryFileIsRemovedAtLoad) {
    Restart().SetInt("STDT", 5);
    ShutDown();
    folder.Write("where.bytes.tmp", "half a save from a crash");
    LocalSaveData& store = *LocalSaveData::Create();
    EXPECT_FALSE(Exists("where.bytes.tmp"));
    EXPECT_EQ(store.GetInt("STDT", 0), 5);
}

TEST_F(SaveSafetyTest, AnOversizedFileIsRefusedAndKeptAside) {
    // A valid header and a payload past the 1 MB cap.
    const std::string huge = SaveFileBytes(kIv, std::string(1 << 21, 'A'));
    LogCapture log;
    LocalSaveData& store = StartWith(huge);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("larger than"), std::string::npos) << log.errors[0];
    store.Save();
    EXPECT_EQ(Read("where.bytes.unreadable"), huge);
    EXPECT_LT(std::filesystem::file_size(SavePath()), 1u << 20);
}

TEST(DurableFileTest, AFileWhoseSizeIsNotKnownUpFrontIsReadWholeUpToTheCap) {
    // Files under /proc report a size of 0 and are read in growing steps, like a file that
    // grew after it was measured.
    const Brimwick::FileRead whole = Brimwick::ReadFileUpTo("/proc/self/status", 1 << 20);
    ASSERT_EQ(whole.status, Brimwick::FileRead::Status::Read) << whole.error;
    const std::string text(whole.bytes.begin(), whole.bytes.end());
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;
    EXPECT_GT(text.size(), 64u);
    const Brimwick::FileRead capped = Brimwick::ReadFileUpTo("/proc/self/status", 64);
    EXPECT_EQ(capped.status, Brimwick::FileRead::Status::TooLarge);
    EXPECT_TRUE(capped.bytes.empty());
}

TEST_F(SaveSafetyTest, AnEntryThatWouldMakeTheFileTooLargeIsRefused) {
    LocalSaveData& store = Restart();
    store.SetString("NAME", "skater");
    LogCapture log;
    store.SetString("BIG", std::string(1 << 20, 'x'));
    EXPECT_FALSE(store.HasKey("BIG"));
    ASSERT_EQ(log.errors.size(), 1u);
    store.SetString("BIG", std::string(100000, 'x')); // well below the cap
    EXPECT_TRUE(store.HasKey("BIG"));
    EXPECT_EQ(Restart().GetString("BIG", "").size(), 100000u);
}
