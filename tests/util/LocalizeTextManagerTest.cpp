/*
 * Checks how the text table for a language is chosen, loaded and looked up, and how language names
 * are parsed. Most tests point the asset root at a temporary folder, write small tables there and
 * drive the manager through its single instance, either by creating it under a forced device
 * language or by calling Setup directly. The asset root and the language override are global, so
 * the fixture puts both back after each test. An asynchronous load needs a frame to finish, so
 * readiness depends on the order of Setup and Frames.
 */
#include "util/LocalizeTextManager.h"

#include "LogCapture.h"
#include "TempFolder.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>
#include <set>

using BaseSystem::DeviceLanguage;
using BaseSystem::LocalizeTextManager;
using BaseSystem::SystemLanguage;

class LocalizeTextManagerTest : public EngineTest {
protected:
    ~LocalizeTextManagerTest() override {
        DeviceLanguage::SetOverride(std::nullopt);
        engine::Resources::SetAssetRoot(""); // back to the default root
    }
    // The manager after its first run on a device set to `language`.
    LocalizeTextManager& StartOn(SystemLanguage language) {
        // The override has to be in place before the manager exists, because its first run picks
        // the table from the device language.
        DeviceLanguage::SetOverride(language);
        LocalizeTextManager::Create();
        Frames(1);
        return *LocalizeTextManager::Instance();
    }
    void UseAssets(const TempFolder& folder) { engine::Resources::SetAssetRoot(folder.Path()); }
};

TEST_F(LocalizeTextManagerTest, JapaneseDevicesGetJapaneseAndOthersEnglish) {
    const struct {
        SystemLanguage device;
        SystemLanguage table;
        const char* score;
    } cases[] = {
        {SystemLanguage::Japanese, SystemLanguage::Japanese, "スコア"},
        {SystemLanguage::English, SystemLanguage::English, "Score"},
        {SystemLanguage::French, SystemLanguage::English, "Score"},
        {SystemLanguage::Unknown, SystemLanguage::English, "Score"},
    };
    // Each pass needs a fresh manager, so it ends by destroying the current one and running a
    // frame, after which Instance() must be null.
    for (const auto& c : cases) {
        LocalizeTextManager& manager = StartOn(c.device);
        ASSERT_TRUE(manager.IsReady()) << BaseSystem::LanguageName(c.device);
        EXPECT_EQ(manager.Language(), c.table);
        ASSERT_NE(manager.Get("SCORE"), nullptr);
        EXPECT_EQ(*manager.Get("SCORE"), c.score);
        // An unknown key gives a null pointer, not an empty string, so callers must test the
        // result before dereferencing it.
        EXPECT_EQ(manager.Get("NO_SUCH_KEY"), nullptr);
        engine::Destroy(&manager.GetGameObject());
        Frames(1);
        ASSERT_EQ(LocalizeTextManager::Instance(), nullptr);
    }
}

TEST_F(LocalizeTextManagerTest, BothTablesHoldTheSameKeys) {
    std::set<std::string> keys[2];
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::Japanese};
    for (int i = 0; i < 2; ++i) {
        // No temporary root is set here, so this reads the tables under the default asset root.
        const auto text = engine::Resources::LoadText(LocalizeTextManager::TablePath(languages[i]));
        ASSERT_TRUE(text);
        BaseSystem::TextBox box;
        // ParseTextTable returns something truthy on failure, hence the inverted check.
        ASSERT_FALSE(BaseSystem::ParseTextTable(*text, box));
        for (const auto& [key, value] : box) {
            EXPECT_FALSE(value.empty()) << key;
            keys[i].insert(key);
        }
    }
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_TRUE(keys[0].contains("RANK_1") && keys[0].contains("YOU_WIN") &&
                keys[0].contains("TUTORIAL_HINT"));
}

TEST_F(LocalizeTextManagerTest, SetupOfTheLoadedLanguageStartsNothing) {
    TempFolder assets;
    assets.Write("Text/TextKTV52_English", "A,first\n");
    UseAssets(assets);
    LocalizeTextManager& manager = StartOn(SystemLanguage::English);
    ASSERT_TRUE(manager.IsReady());

    // The file on disk now holds other keys. If either Setup call below read it again, "B" would
    // be found.
    assets.Write("Text/TextKTV52_English", "B,second\n");
    manager.Setup(SystemLanguage::English, false);
    manager.Setup(SystemLanguage::German, false); // no table of its own: English as well
    EXPECT_EQ(manager.Get("B"), nullptr);

    assets.Write("Text/TextKTV52_Japanese", "C,third\n");
    // Japanese uses a different table from the loaded one, so this call does load. With false as
    // the second argument the text is there on return, without a frame in between.
    manager.Setup(SystemLanguage::Japanese, false);
    EXPECT_EQ(manager.Language(), SystemLanguage::Japanese);
    EXPECT_NE(manager.Get("C"), nullptr);
}

TEST_F(LocalizeTextManagerTest, AsyncSetupIsReadyInALaterFrame) {
    TempFolder assets;
    assets.Write("Text/TextKTV52_Japanese", "A,あ\n");
    UseAssets(assets);
    LocalizeTextManager::Create();
    LocalizeTextManager& manager = *LocalizeTextManager::Instance();
    manager.Setup(SystemLanguage::Japanese, true);
    // After an asynchronous Setup the language already reports the requested value while the text
    // is still pending. Code that reads text must wait for IsReady, not for Language.
    EXPECT_FALSE(manager.IsReady());
    EXPECT_EQ(manager.Language(), SystemLanguage::Japanese);
    Frames(1);
    EXPECT_TRUE(manager.IsReady());
    EXPECT_EQ(*manager.Get("A"), "あ");
}

TEST_F(LocalizeTextManagerTest, MissingOrBrokenTablesLeaveTheManagerNotReady) {
    TempFolder assets;
    // The key "A" appears twice, which makes the whole table invalid; neither value is kept as a
    // fallback.
    assets.Write("Text/TextKTV52_Japanese", "A,1\nA,2\n");
    UseAssets(assets);

    // The capture starts before the manager does, so that it sees messages from the first load.
    LogCapture log;
    EXPECT_FALSE(StartOn(SystemLanguage::English).IsReady());
    EXPECT_TRUE(log.Contains("no text table at Text/TextKTV52_English"));

    LocalizeTextManager& manager = *LocalizeTextManager::Instance();
    manager.Setup(SystemLanguage::Japanese, false);
    EXPECT_FALSE(manager.IsReady());
    EXPECT_TRUE(log.Contains("TextKTV52_Japanese:2: the key \"A\""));
}

TEST(SystemLanguage, ParsesNamesCodesAndLocales) {
    using BaseSystem::ParseLanguage;
    EXPECT_EQ(ParseLanguage("Japanese"), SystemLanguage::Japanese);
    EXPECT_EQ(ParseLanguage("japanese"), SystemLanguage::Japanese);
    EXPECT_EQ(ParseLanguage("ja"), SystemLanguage::Japanese);
    // Only the language part counts: region and encoding are ignored, and both "_" and "-" end it.
    // The "C" locale and an empty string name no language and give nullopt.
    EXPECT_EQ(ParseLanguage("ja_JP.UTF-8"), SystemLanguage::Japanese);
    EXPECT_EQ(ParseLanguage("fr-CA"), SystemLanguage::French);
    EXPECT_EQ(ParseLanguage("C"), std::nullopt);
    EXPECT_EQ(ParseLanguage(""), std::nullopt);
    EXPECT_EQ(BaseSystem::LanguageName(SystemLanguage::English), "English");
}
