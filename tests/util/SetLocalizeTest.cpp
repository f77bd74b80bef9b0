/*
 * Checks that a label with a text id keeps its designed text until the manager has a table, then
 * takes the translation or an error text. The fixture prepares a small English table; each test
 * decides when the manager is created.
 */
#include "util/SetLocalize.h"

#include "TempFolder.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "util/LocalizeTextManager.h"

#include <gtest/gtest.h>

using BaseSystem::DeviceLanguage;
using BaseSystem::LocalizeTextManager;
using BaseSystem::SetLocalize;

class SetLocalizeTest : public EngineTest {
protected:
    SetLocalizeTest() {
        // The table covers a line break written as <br> and a key with an empty value.
        assets.Write("Text/TextKTV52_English", "HELLO,Hello<br>there\nBLANK,\n");
        engine::Resources::SetAssetRoot(assets.Path());
        DeviceLanguage::SetOverride(BaseSystem::SystemLanguage::English);
    }
    ~SetLocalizeTest() override {
        DeviceLanguage::SetOverride(std::nullopt);
        engine::Resources::SetAssetRoot("");
    }
    engine::Text& Label(const std::string& key) {
        engine::GameObject* object = engine::GameObject::Create("Label " + key);
        auto* label = object->AddComponent<engine::Text>();
        // This placeholder shows whether the component has touched the label yet.
        label->SetText("as designed");
        object->AddComponent<SetLocalize>()->SetTextId(key);
        return *label;
    }
    TempFolder assets;
};

TEST_F(SetLocalizeTest, LabelsTakeTheirTextOnceTheManagerIsReady) {
    engine::Text& hello = Label("HELLO");
    engine::Text& blank = Label("BLANK");
    engine::Text& missing = Label("MISSING");
    Frames(3);
    EXPECT_EQ(hello.GetText(), "as designed") << "no manager yet: the label keeps waiting";

    LocalizeTextManager::Create();
    Frames(2);
    EXPECT_EQ(hello.GetText(), "Hello\nthere");
    // An empty value is treated like a missing key.
    EXPECT_EQ(blank.GetText(), "* error *");
    EXPECT_EQ(missing.GetText(), "* error *");
}

TEST_F(SetLocalizeTest, AManagerWithoutATableLeavesLabelsAsTheyAre) {
    // Replaces the fixture's root before the manager starts, so its load fails and it never
    // becomes ready.
    engine::Resources::SetAssetRoot(assets.File("nowhere"));
    LocalizeTextManager::Create();
    engine::Text& hello = Label("HELLO");
    Frames(5);
    EXPECT_EQ(hello.GetText(), "as designed");
}
