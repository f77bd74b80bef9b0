/*
 * Runs the game on missing or malformed data and checks that built-in defaults carry it. The
 * helper folders redirect the global asset root and the save path to per-process temporary
 * directories, so a test sees just the files it writes. One test reads tuning values through
 * broken, missing and mistyped JSON; the other drives a whole match, frame by frame, with an empty
 * asset folder.
 */
#include "base_system/InitializeSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Input.h"
#include "game/match/GameMaster.h"
#include "game/scene/GameScene.h"
#include "game/scene/Tuning.h"
#include "game/skater/CharaSkater.h"
#include "persistence/DataFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

// An asset folder of the test's own, holding only the files a test writes into it.
class AssetFolder {
public:
    // The Tuning subfolder is made up front because an ofstream does not create directories. The
    // previous root is kept before it is replaced, since it is process-wide and the destructor has
    // to put it back for later tests.
    AssetFolder()
        : m_root(std::filesystem::temp_directory_path() /
                 ("skater-assets-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_root / "Tuning");
        m_previous = engine::Resources::AssetRoot();
        engine::Resources::SetAssetRoot(m_root.string());
    }
    ~AssetFolder() {
        engine::Resources::SetAssetRoot(m_previous);
        // The error_code overload reports a failed removal through its argument instead of
        // throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(m_root / relative) << text;
    }

    // A data folder of the test's own for the save store, removed at the end.
    class Scoped {
    public:
        Scoped()
            : m_path(std::filesystem::temp_directory_path() /
                     ("skater-data-" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(m_path);
            Brimwick::DataFolder::SetPath(m_path.string());
        }
        ~Scoped() {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }

    private:
        std::filesystem::path m_path;
    };

private:
    std::filesystem::path m_root;
    std::string m_previous;
};

} // namespace

TEST(TuningTest, BrokenOrMistypedValuesKeepTheDefaults) {
    const AssetFolder assets;
    engine::Log::SetMinimumLevel(engine::Log::Level::Error);
    assets.Write("Tuning/Broken.json", "{ \"speed\": 3, ");
    assets.Write("Tuning/Mixed.json",
                 R"({"speed": "fast", "count": 2.5, "gain": 4, "inner": {"speed": 7}})");
    // Each case starts from 1.0, so a result of 1.0 means the read left the variable alone. In
    // Mixed, speed is a string and stays 1.0, while gain is the whole number 4 and still reads as
    // the float 4.0.
    struct Case {
        const char* file;
        const char* key;
        float expected;
    };
    const Case cases[] = {
        {"Broken", "speed", 1.0f},
        {"Missing", "speed", 1.0f},
        {"Mixed", "speed", 1.0f},
        {"Mixed", "gain", 4.0f},
    };
    for (const Case& c : cases) {
        float value = 1.0f;
        Skater::Tuning::Load(c.file).Read(c.key, value);
        EXPECT_FLOAT_EQ(value, c.expected) << c.file << " " << c.key;
    }
    int count = 9;
    Skater::Tuning::Load("Mixed").Read("count", count);
    EXPECT_EQ(count, 9) << "a fraction is not a whole number";
    float inner = 1.0f;
    // The outer speed is a string, so 7 can come just from the nested object.
    Skater::Tuning::Load("Mixed").Section("inner").Read("speed", inner);
    EXPECT_FLOAT_EQ(inner, 7.0f);
    engine::Log::SetMinimumLevel(engine::Log::Level::Info);
}

TEST(MissingAssetsTest, WithoutAnyAssetFileAMatchStillPlaysToItsResult) {
    const AssetFolder assets; // no clips, no controller, no tuning, no text tables
    // Declared before the engine, so both folders outlive it: locals are destroyed in reverse
    // order.
    const AssetFolder::Scoped data;
    engine::Log::SetMinimumLevel(engine::Log::Level::Error);
    engine::Platform::Instance().SetScreenSize(720, 1280);
    engine::Platform::Instance().GetInput().Clear();
    engine::Platform::Instance().SetKind(engine::PlatformKind::TouchDevice);
    engine::Engine engine;
    engine.AddStartupHook(&BaseSystem::InitializeSystem::RuntimeInitializeApplication);
    engine.RegisterScene("Game", &Skater::BuildGameScene);
    engine.Start("Game");
    // Steps one frame of 1/60 s. The touch is set between the input's BeginFrame and the engine's
    // RunFrame, so the frame being run is the one that sees it.
    auto frame = [&](std::optional<engine::TouchPhase> phase = std::nullopt) {
        engine::InputState& input = engine::Platform::Instance().GetInput();
        input.BeginFrame(1.0f / 60.0f);
        if (phase) {
            input.SetTouch(0, *phase, {360.0f, 400.0f});
        }
        engine.RunFrame(1.0f / 60.0f);
    };
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    // One second after the start, a tap spread over two frames; the player's skater is expected to
    // be skating right after it.
    frame(engine::TouchPhase::Began);
    frame(engine::TouchPhase::Ended);
    auto* master = Skater::GameMaster::Instance();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->GetPlayerSkater()->GetState(), Skater::CharaSkater::State::Skating);
    EXPECT_FLOAT_EQ(master->GetPlayerSkater()->m_skatingMaxSpeed, 14.0f)
        << "class defaults without a tuning file";
    // At most 2460 frames, or 41 s, so a match that never ends fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 60 * 41 && master->IsPlaying(); ++i) {
        frame();
    }
    EXPECT_EQ(master->GetGameOverReason(), Skater::GameMaster::GameOverReason::TimeOut);
    engine::Log::SetMinimumLevel(engine::Log::Level::Info);
}
