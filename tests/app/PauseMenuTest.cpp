#include "game/pause/PauseMenu.h"

#include "TempFolder.h"
#include "app/FrameRunner.h"
#include "app/Scenes.h"
#include "app/TraceWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/DataFolder.h"
#include "persistence/LocalSaveData.h"
#include "util/LocalizeTextManager.h"
#include "util/SystemLanguage.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Skater::PauseMenu;

// Headless matches driven by an input script, with the save and the trace in a folder of
// their own.
class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Brimwick::DataFolder::SetPath(m_folder.Path());
        engine::Platform::Instance().GetInput().Clear();
        BaseSystem::DeviceLanguage::SetOverride(BaseSystem::SystemLanguage::English);
        engine::Log::SetMinimumLevel(engine::Log::Level::Warning);
    }
    void TearDown() override {
        BaseSystem::DeviceLanguage::SetOverride(std::nullopt);
        engine::Log::SetMinimumLevel(engine::Log::Level::Info);
    }

    // Plays `seconds` of the match with `script`; `during` sees every frame.
    void Play(const std::string& script, double seconds,
              const std::function<void(engine::Engine&)>& during = {}) {
        engine::Random::InitState(5);
        std::string error;
        auto parsed = engine::InputScript::Parse(script, "script", error);
        ASSERT_TRUE(parsed) << error;
        engine::Engine engine;
        app::RegisterScenes(engine);
        engine.Start("Game");
        app::TraceWriter trace;
        ASSERT_TRUE(trace.Open(m_folder.File("trace.jsonl")));
        app::HeadlessRunner runner(engine, std::move(parsed));
        runner.SetObserver([&] {
            trace.WriteFrame();
            if (during) {
                during(engine);
            }
        });
        runner.Run(static_cast<int64_t>(seconds * 60.0));
        engine.SendQuit();
    }

    // The trace's frame lines.
    std::vector<nlohmann::json> Frames() const {
        std::vector<nlohmann::json> frames;
        std::ifstream file(m_folder.File("trace.jsonl"));
        for (std::string line; std::getline(file, line);) {
            auto json = nlohmann::json::parse(line);
            if (json.contains("skaters")) {
                frames.push_back(std::move(json));
            }
        }
        return frames;
    }

    // What a later start finds in the save file.
    template <class Read> void ReadSaveLater(const Read& read) {
        engine::Engine engine;
        app::RegisterScenes(engine);
        engine.Start("Empty");
        read(*Brimwick::LocalSaveData::Instance());
    }

    TempFolder m_folder;
};

// The first click starts the match at 1 s; Esc pauses it at 3 s; the sound slider goes down
// two steps; Esc resumes at 5 s.
constexpr const char* kPauseScript = R"(
1.0 mouse 0 down 360 300
1.1 mouse 0 up 360 300
3.0 key down escape
3.05 key up escape
3.5 key down down
3.55 key up down
3.6 key down left
3.65 key up left
3.7 key down left
3.75 key up left
5.0 key down escape
5.05 key up escape
)";

TEST_F(PauseMenuTest, AKeyPausesTheWholeMatchUntilItResumesAndTheVolumeReachesTheSave) {
    std::vector<bool> paused;
    Play(kPauseScript, 7.0, [&](engine::Engine& engine) { paused.push_back(engine.IsPaused()); });
    const std::vector<nlohmann::json> frames = Frames();
    ASSERT_EQ(frames.size(), paused.size());
    // The paused frames, and the frame before the first of them.
    size_t first = 0;
    while (first < paused.size() && !paused[first]) {
        ++first;
    }
    size_t end = first;
    while (end < paused.size() && paused[end]) {
        ++end;
    }
    ASSERT_GT(first, 0u);
    ASSERT_LT(end, paused.size());
    const nlohmann::json& before = frames[first - 1];
    EXPECT_NEAR(before["t"].get<double>(), 3.0, 0.02);
    EXPECT_GT(before["clock"].get<double>(), 30.0); // the match runs
    EXPECT_NEAR(frames[end]["t"].get<double>(), 5.0, 0.05);
    for (size_t i = first; i < end; ++i) {
        EXPECT_EQ(frames[i]["clock"], before["clock"]) << "frame " << i;
        EXPECT_EQ(frames[i]["skaters"], before["skaters"]) << "frame " << i;
        EXPECT_GT(frames[i]["t"].get<double>(), frames[i - 1]["t"].get<double>());
    }
    // Play goes on after the menu closes.
    EXPECT_LT(frames.back()["clock"].get<double>(), before["clock"].get<double>() - 1.5);
    ReadSaveLater([](const Brimwick::LocalSaveData& store) {
        EXPECT_FLOAT_EQ(store.GetFloat("SNDSFX", -1.0f), 0.8f);
        EXPECT_FLOAT_EQ(store.GetFloat("SNDBGM", -1.0f), 0.6f); // untouched, stored alongside
    });
}

// A match that is never paused plays exactly as before: the menu is there, but it only
// watches.
TEST_F(PauseMenuTest, AMatchWithoutAPauseIsTheSameAsOneWithThePauseLinesRemoved) {
    const std::string plain = "1.0 mouse 0 down 360 300\n1.1 mouse 0 up 360 300\n";
    Play(plain, 3.0);
    const auto a = Frames();
    Play(plain + "2.9 key down enter\n2.95 key up enter\n", 3.0); // enter alone opens nothing
    const auto b = Frames();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i], b[i]) << "frame " << i;
    }
}

// Each way in opens the menu and each way out closes it; the key, button or click that did it
// never reaches the game (the match does not start on a menu key or a pad's Start).
TEST_F(PauseMenuTest, EveryWayInAndOutOfTheMenu) {
    struct Case {
        const char* name;
        std::string open;
        std::string close;
    };
    const std::vector<Case> cases = {
        {"P, then P", "1.0 key down p\n1.05 key up p\n", "2.0 key down p\n2.05 key up p\n"},
        {"pad Start, then pad B", "1.0 pad 0 down start\n1.05 pad 0 up start\n",
         "2.0 pad 0 down b\n2.05 pad 0 up b\n"},
        {"focus lost, then Resume with enter", "1.0 focus lost\n",
         "2.0 key down enter\n2.05 key up enter\n"},
    };
    for (const Case& c : cases) {
        bool openedAtOne = false;
        bool startedWhileOpen = false;
        Play(c.open + c.close, 2.5, [&](engine::Engine& engine) {
            const double t = engine.Clock().unscaledTime;
            if (t > 1.2 && t < 1.9) {
                openedAtOne = openedAtOne || PauseMenu::Instance()->IsOpen();
                startedWhileOpen = startedWhileOpen || engine.Clock().time > 1.3;
            }
        });
        EXPECT_TRUE(openedAtOne) << c.name;
        EXPECT_FALSE(startedWhileOpen) << c.name;
        const auto frames = Frames();
        EXPECT_EQ(frames.back()["clock"], 0.0) << c.name << ": the match never started";
        EXPECT_FALSE(frames.back()["skaters"].empty());
    }
}

// The pause button shows once the start view has gone (its title sits there); a press on it
// pauses the match without touching the stick, and a click on Resume goes on.
TEST_F(PauseMenuTest, ThePauseButtonPausesTheRunningMatch) {
    std::vector<bool> paused;
    std::vector<bool> button;
    Play(R"(
1.0 mouse 0 down 360 300
1.1 mouse 0 up 360 300
2.0 mouse 0 down 74 1040
2.05 mouse 0 up 74 1040
3.0 mouse 0 down 360 890
3.05 mouse 0 up 360 890
)",
         4.0, [&](engine::Engine& engine) {
             paused.push_back(engine.IsPaused());
             button.push_back(PauseMenu::Instance()->View().pauseButton->ActiveInHierarchy());
         });
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), paused.size());
    const nlohmann::json* before = nullptr;
    for (size_t i = 0; i < frames.size(); ++i) {
        const double t = frames[i]["t"].get<double>();
        if (t < 0.9) {
            EXPECT_FALSE(button[i]) << "the button over the start view at " << t;
        } else if (t > 1.3 && t < 1.99) {
            EXPECT_TRUE(button[i]) << t;
            EXPECT_FALSE(paused[i]) << t;
            before = &frames[i];
        } else if (t > 2.0 && t < 3.04) {
            EXPECT_TRUE(paused[i]) << t;
            EXPECT_FALSE(button[i]) << "the button under the open menu at " << t;
            ASSERT_NE(before, nullptr);
            EXPECT_EQ(frames[i]["clock"], (*before)["clock"]) << t;
            EXPECT_FALSE(frames[i]["skaters"][0]["touching"].get<bool>()) << t;
        } else if (t > 3.1) {
            EXPECT_FALSE(paused[i]) << t;
        }
    }
    EXPECT_LT(frames.back()["clock"].get<double>(), (*before)["clock"].get<double>() - 0.8);
}

// Space chooses as it is let go, so choosing Resume with it leaves nothing held: the player's
// skater neither touches the stick nor jumps after the menu closes.
TEST_F(PauseMenuTest, ResumingWithSpaceDoesNotJump) {
    std::vector<bool> paused;
    Play(R"(
1.0 mouse 0 down 360 300
1.1 mouse 0 up 360 300
2.0 key down escape
2.05 key up escape
2.5 key down space
2.8 key up space
)",
         4.0, [&](engine::Engine& engine) { paused.push_back(engine.IsPaused()); });
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), paused.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const double t = frames[i]["t"].get<double>();
        if (t > 2.1 && t < 2.79) {
            EXPECT_TRUE(paused[i]) << "held space chose at " << t;
        }
        if (t > 2.85) {
            EXPECT_FALSE(paused[i]) << t;
            EXPECT_FALSE(frames[i]["skaters"][0]["touching"].get<bool>()) << t;
        }
    }
    // The click that started the match jumped; nothing after the menu may.
    int resumedFrame = 0;
    for (const nlohmann::json& frame : frames) {
        if (resumedFrame == 0 && frame["t"].get<double>() > 2.8) {
            resumedFrame = frame["frame"].get<int>();
        }
    }
    std::ifstream file(m_folder.File("trace.jsonl"));
    for (std::string line; std::getline(file, line);) {
        const auto json = nlohmann::json::parse(line);
        if (json.value("event", "") == "jump" && json.value("id", -1) == 0 &&
            json["frame"].get<int>() >= resumedFrame) {
            ADD_FAILURE() << "the player jumped after the menu: " << line;
        }
    }
}

// Quit, the last item (up from the first), ends the run there; what was changed is saved.
TEST_F(PauseMenuTest, QuitEndsTheRunAndKeepsTheChanges) {
    Play(R"(
1.0 key down escape
1.05 key up escape
1.1 key down down
1.15 key up down
1.2 key down down
1.25 key up down
1.3 key down left
1.35 key up left
1.4 key down up
1.42 key up up
1.44 key down up
1.46 key up up
1.48 key down up
1.5 key up up
1.6 key down enter
1.65 key up enter
)",
         5.0);
    const auto frames = Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_NEAR(frames.back()["t"].get<double>(), 1.65, 0.02);
    ReadSaveLater([](const Brimwick::LocalSaveData& store) {
        EXPECT_FLOAT_EQ(store.GetFloat("SNDBGM", -1.0f), 0.5f);
    });
}

// A volume slider follows the pointer from its press, across and beyond its track's ends.
TEST_F(PauseMenuTest, ASliderFollowsThePointer) {
    std::vector<float> music;
    engine::Rect track;
    // The music row's track lies across about x 120 to 470 at y 611 on a 720 x 1280 screen.
    Play(R"(
1.0 key down escape
1.05 key up escape
1.2 mouse 0 down 100 611
1.3 mouse move 900 611
1.4 mouse move 295 611
1.5 mouse 0 up 295 611
)",
         1.6, [&](engine::Engine& engine) {
             const double t = engine.Clock().unscaledTime;
             track = PauseMenu::Instance()->View().rows[2].track->ScreenRect();
             if (t > 1.25 && t < 1.6 &&
                 (music.empty() || music.back() != PauseMenu::Instance()->MusicVolume())) {
                 music.push_back(PauseMenu::Instance()->MusicVolume());
             }
         });
    ASSERT_EQ(music.size(), 3u);
    EXPECT_EQ(music[0], 0.0f);
    EXPECT_EQ(music[1], 1.0f);
    EXPECT_NEAR(music[2], (295.0f - track.x) / track.width, 0.006f); // to the hundredth
    EXPECT_NEAR(music[2], 0.5f, 0.1f);
    EXPECT_EQ(PauseMenu::Instance(), nullptr); // gone with its engine
}

// Language: Japanese picked in the menu goes to the save (LANG) and into every text at once,
// the match's labels included; the next start comes up in Japanese.
TEST_F(PauseMenuTest, TheLanguagePickedIsAppliedAndRemembered) {
    std::string resumeText;
    std::string scoreLabel;
    BaseSystem::SystemLanguage language = BaseSystem::SystemLanguage::Unknown;
    Play(R"(
1.0 key down escape
1.05 key up escape
1.2 key down up
1.25 key up up
1.3 key down up
1.35 key up up
1.4 key down up
1.45 key up up
1.5 key down enter
1.55 key up enter
2.0 key down escape
2.05 key up escape
)",
         2.5, [&](engine::Engine&) {
             const PauseMenu& menu = *PauseMenu::Instance();
             resumeText = menu.View().rows[0].label->GetText();
             if (auto* rank = engine::GameObject::Find("MatchCanvas/SafeArea/PlayerScore/Rank")) {
                 scoreLabel = rank->GetComponent<engine::Text>()->GetText();
             }
         });
    EXPECT_EQ(resumeText, "つづける");
    EXPECT_EQ(scoreLabel, "スコア");
    ReadSaveLater([](const Brimwick::LocalSaveData& store) {
        EXPECT_EQ(store.GetString("LANG", ""), "Japanese");
    });
    // A later start without a language on its command line takes the saved one.
    BaseSystem::DeviceLanguage::SetOverride(std::nullopt);
    Play("", 0.2, [&](engine::Engine&) {
        language = BaseSystem::LocalizeTextManager::Instance()->Language();
    });
    EXPECT_EQ(language, BaseSystem::SystemLanguage::Japanese);
}

} // namespace
