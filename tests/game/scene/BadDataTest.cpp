/*
 * Feeds the tuning reader and whole matches with asset folders that are broken, incomplete or
 * empty, and checks that defaults stay in force and that the log names the file and key at fault.
 * Each test first points the asset root at an AssetFolder of its own, writes the JSON it needs,
 * and only then loads. The tests that play a match also hold a Scoped data folder and start the
 * "Game" scene on an engine of their own. The asset root, the log level and the animation cache
 * are shared by the whole process, so a test has to set them up before its engine starts.
 */
#include "LogCapture.h"
#include "base_system/InitializeSystem.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/platform/Input.h"
#include "game/MatchFixture.h"
#include "game/match/GameMaster.h"
#include "game/scene/GameScene.h"
#include "game/scene/Tuning.h"
#include "game/skater/CharaSkater.h"
#include "persistence/DataFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// An asset folder of the test's own, holding only the files a test writes into it.
class AssetFolder {
public:
    // The process id keeps test processes running side by side apart. Within one process each
    // instance gets the same path, so only one may live at a time.
    AssetFolder()
        : m_root(std::filesystem::temp_directory_path() /
                 ("skater-assets-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_root / "Tuning");
        // Read before the next line replaces it, because the destructor has to put this value
        // back.
        m_previous = engine::Resources::AssetRoot();
        engine::Resources::SetAssetRoot(m_root.string());
    }
    // The old root returns before the files go, so the resources never point at a deleted folder.
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    ~AssetFolder() {
        engine::Resources::SetAssetRoot(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next load. The parent folder must exist already; the constructor makes only the root and
    // "Tuning".
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(m_root / relative) << text;
    }

    // A data folder of the test's own for the save store, removed at the end.
    class Scoped {
    public:
        // Declare it before the engine: locals are destroyed in reverse order, so the engine is
        // gone before its data folder is removed.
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

TEST(TuningTest, BrokenMistypedOrOutOfRangeValuesKeepTheDefaultsWithAWarning) {
    const AssetFolder assets;
    // The text is 14 characters long and ends after the comma, so the parser gives up at column
    // 15, one past the end.
    assets.Write("Tuning/Broken.json", "{ \"speed\": 3, ");
    // 1e400 is too large even for a double, which fails the whole document: the valid gain of 2 is
    // lost too and reads as the default 1.
    assets.Write("Tuning/Overflow.json", R"({"gain": 2, "speed": 1e400})");
    // The large integers are picked to wrap: 4294967297 is 2^32 + 1 and would be 1 in 32 bits,
    // 18446744073709551615 is 2^64 - 1 and would be -1 if taken as signed.
    assets.Write("Tuning/Mixed.json",
                 R"({"speed": "fast", "count": 2.5, "gain": 4, "huge": 1e39, "low": -26,
                     "many": 4294967297, "few": -1, "none": 0, "huger": 18446744073709551615,
                     "edge": 10, "inner": {"speed": 7, "far": 11}})");
    struct Case {
        const char* file;
        const char* key;
        float expected;
        const char* warning; // the whole line; empty: none
    };
    // Every row is read with the range 0 to 10, limits included: "edge" is exactly 10 and is
    // accepted. A bad value costs only its own key, so "gain" still reads 4 from the file that
    // holds the faulty ones.
    const Case cases[] = {
        {"Broken", "speed", 1.0f,
         "Tuning/Broken.json: (document): not valid JSON at line 1, column 15; using the default "
         "tuning"},
        {"Overflow", "gain", 1.0f,
         "Tuning/Overflow.json: speed: number overflow parsing '1e400'; using the default tuning"},
        {"Missing", "speed", 1.0f, ""},
        {"Mixed", "speed", 1.0f,
         "Tuning/Mixed.json: speed: expected a number from 0 to 10; keeping the default 1"},
        {"Mixed", "gain", 4.0f, ""},
        {"Mixed", "edge", 10.0f, ""},
        // Finite as a double, not as a float: narrowed it would be infinite.
        {"Mixed", "huge", 1.0f,
         "Tuning/Mixed.json: huge: 1e+39 is outside 0 to 10; keeping the default 1"},
        {"Mixed", "low", 1.0f,
         "Tuning/Mixed.json: low: -26 is outside 0 to 10; keeping the default 1"},
    };
    for (const Case& c : cases) {
        // Opened before the load and anew for each row, so warnings from loading and from reading
        // both count, and none carries over.
        LogCapture log;
        float value = 1.0f;
        Skater::Tuning::Load(c.file).Read(c.key, value, {0.0f, 10.0f});
        EXPECT_FLOAT_EQ(value, c.expected) << c.file << " " << c.key;
        if (*c.warning == '\0') {
            // The message is evaluated only when the check fails, which means there is at least
            // one line and front() is valid.
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        } else {
            ASSERT_EQ(log.lines.size(), 1u) << c.file << " " << c.key;
            EXPECT_EQ(log.lines[0], c.warning);
        }
    }

    const Skater::Tuning mixed = Skater::Tuning::Load("Mixed");
    // Opened after the load, so the list compared below holds only what the reads report.
    LogCapture log;
    int count = 3;
    mixed.Read("count", count, {0, 8});
    EXPECT_EQ(count, 3) << "a fraction is not a whole number";
    mixed.Read("many", count, {0, 8});
    EXPECT_EQ(count, 3) << "2^32 + 1 is not 1";
    mixed.Read("few", count, {0, 8});
    EXPECT_EQ(count, 3);
    // The lower limit is 1 here, so that 0 falls just outside it.
    mixed.Read("none", count, {1, 8});
    EXPECT_EQ(count, 3);
    mixed.Read("huger", count, {0, 8});
    EXPECT_EQ(count, 3);
    mixed.Read("edge", count, {0, 10});
    EXPECT_EQ(count, 10);
    // One line for each of the five refused reads, in the order of the calls; the accepted "edge"
    // adds none.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "Tuning/Mixed.json: count: expected a whole number from 0 to 8; "
                  "keeping the default 3",
                  "Tuning/Mixed.json: many: 4294967297 is outside 0 to 8; keeping the "
                  "default 3",
                  "Tuning/Mixed.json: few: -1 is outside 0 to 8; keeping the default 3",
                  "Tuning/Mixed.json: none: 0 is outside 1 to 8; keeping the default 3",
                  "Tuning/Mixed.json: huger: 18446744073709551615 is outside 0 to 8; keeping "
                  "the default 3"}));

    float inner = 1.0f;
    mixed.Section("inner").Read("speed", inner, {0.0f, 10.0f});
    EXPECT_FLOAT_EQ(inner, 7.0f);
    // The "default" is whatever the variable holds on entry: the read before left 7 there, so the
    // warning says 7 and not the initial 1. The key is reported with its section, as "inner.far".
    mixed.Section("inner").Read("far", inner, {0.0f, 10.0f});
    EXPECT_FLOAT_EQ(inner, 7.0f);
    EXPECT_EQ(log.lines.back(),
              "Tuning/Mixed.json: inner.far: 11 is outside 0 to 10; keeping the default 7");
}

// A rink of 1e39 m (infinite as a float) lost the ice; a negative one lost every match at once.
TEST(TuningTest, AnOutOfRangeRinkRadiusPlaysOnTheDefaultRink) {
    for (const char* radius : {"1e39", "-26", "0"}) {
        SCOPED_TRACE(radius);
        const AssetFolder assets;
        const AssetFolder::Scoped data;
        assets.Write("Tuning/Game.json", std::string(R"({"rinkRadius": )") + radius + "}");
        LogCapture log;
        // The capture must still receive warnings at this level, as the checks after the run look
        // for one.
        engine::Log::SetMinimumLevel(engine::Log::Level::Error);
        engine::Engine engine;
        PrepareMatch(engine);
        engine.Start("Game");
        // At 60 frames a second this is 4 s, enough for a match that is lost at once to show up in
        // IsPlaying().
        for (int i = 0; i < 240; ++i) {
            RunMatchFrame(engine);
        }
        // Restored ahead of the ASSERT, which leaves the function on failure and would otherwise
        // keep later tests at the Error level.
        engine::Log::SetMinimumLevel(engine::Log::Level::Info);
        const auto* master = Skater::GameMaster::Instance();
        ASSERT_NE(master, nullptr);
        EXPECT_FLOAT_EQ(master->SkatingRinkRadius(), 26.0f);
        EXPECT_TRUE(master->IsPlaying());
        EXPECT_TRUE(log.Contains(std::string("Tuning/Game.json: rinkRadius: ")))
            << "the warning names the file and the key";
        EXPECT_TRUE(log.Contains("is outside 24 to 60; keeping the default 26"));
    }
}

// Each of the eight skaters reads Skater.json: a fault in it used to be logged eight times,
// and a misspelt key was ignored without a word.
TEST(TuningTest, AMatchNamesEachUnknownKeyAndEachFaultOnce) {
    const AssetFolder assets;
    const AssetFolder::Scoped data;
    assets.Write("Tuning/Game.json", R"({"rinkRadius": 30, "gates": 3,
                                         "camera": {"fieldOfView": 60, "fov": 70}})");
    // Holds one fault of each kind: an unknown key in a known section, a known key of the wrong
    // type, and an unknown section. The last is reported as a whole, without a line for the "mass"
    // inside it.
    assets.Write("Tuning/Skater.json", R"({"skater": {"m_joystickForce": 12, "m_jumpForce": 1},
                                           "body": {"mass": "heavy", "drag": 0.5},
                                           "bodies": {"mass": 2}})");
    LogCapture log;
    {
        // The engine lives in an inner block, so lines logged while it shuts down are captured as
        // well.
        engine::Engine engine;
        PrepareMatch(engine);
        engine.Start("Game");
        for (int i = 0; i < 240; ++i) {
            RunMatchFrame(engine);
        }
        const auto* master = Skater::GameMaster::Instance();
        ASSERT_NE(master, nullptr);
        ASSERT_EQ(master->GetAllSkaterList().size(), 8u);
        for (const auto& skater : master->GetAllSkaterList()) {
            ASSERT_NE(skater.Get(), nullptr);
            // The faulty "mass" in the same file does not discard this value, unlike a syntax
            // error, which drops the whole document.
            EXPECT_FLOAT_EQ(skater.Get()->m_joystickForce, 12.0f) << "known keys still apply";
        }
        EXPECT_FLOAT_EQ(master->SkatingRinkRadius(), 30.0f);
    }
    std::vector<std::string> tuningLines;
    for (const std::string& line : log.lines) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that drops the match's other log lines.
        if (line.rfind("Tuning/", 0) == 0) {
            tuningLines.push_back(line);
        }
    }
    // The comparison includes the order: within Skater.json the mistyped value comes first, then
    // the unknown keys in alphabetical order.
    EXPECT_EQ(tuningLines,
              (std::vector<std::string>{
                  "Tuning/Game.json: camera.fov: unknown key; it is ignored",
                  "Tuning/Game.json: gates: unknown key; it is ignored",
                  "Tuning/Skater.json: body.mass: expected a number from 0.1 to 10; keeping the "
                  "default 1",
                  "Tuning/Skater.json: bodies: unknown key; it is ignored",
                  "Tuning/Skater.json: skater.m_jumpForce: unknown key; it is ignored"}));
}

// A section's key holding a plain value is a fault of its own, reported once for all readers.
TEST(TuningTest, ASectionThatIsNotAnObjectWarnsOnceAndKeepsItsDefaults) {
    const AssetFolder assets;
    assets.Write("Tuning/Flat.json", R"({"body": 4})");
    const Skater::Tuning tuning = Skater::Tuning::Load("Flat");
    LogCapture log;
    // All eight passes share one Tuning, as the single warning is expected across its readers.
    // "body" must not turn up as an unknown key either, since it has been asked for as a section.
    for (int reader = 0; reader < 8; ++reader) {
        float mass = 1.0f;
        tuning.Section("body").Read("mass", mass, {0.1f, 10.0f});
        EXPECT_FLOAT_EQ(mass, 1.0f);
        tuning.WarnUnknownKeys();
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Tuning/Flat.json: body: expected a section (a JSON object); "
                             "keeping the defaults of its keys"}));
}

TEST(MissingAssetsTest, WithoutAnyAssetFileAMatchStillPlaysToItsResult) {
    const AssetFolder assets; // no clips, no controller, no tuning, no text tables
    const AssetFolder::Scoped data;
    engine::AnimationLibrary::ClearCache(); // what earlier tests of this process loaded
    engine::Log::SetMinimumLevel(engine::Log::Level::Error);
    engine::Platform::Instance().SetKind(engine::PlatformKind::TouchDevice);
    // A seed of its own, so the run does not depend on what earlier tests drew.
    engine::Random::InitState(1);
    engine::Engine engine;
    PrepareMatch(engine);
    // Opened after PrepareMatch, so only errors from the start of the scene onwards are counted.
    LogCapture log;
    engine.Start("Game");
    // Eight skaters share the one missing controller: it is named once, not once a skater.
    const auto controllerErrors =
        std::count_if(log.errors.begin(), log.errors.end(), [](const std::string& line) {
            return line.find("Skater.controller") != std::string::npos;
        });
    EXPECT_EQ(controllerErrors, 1);
    // Runs one frame; without a phase it leaves the input untouched, which is how the player stays
    // idle.
    auto frame = [&](std::optional<engine::TouchPhase> phase = std::nullopt) {
        RunMatchFrame(engine, [&](engine::InputState& input) {
            if (phase) {
                input.SetTouch(0, *phase, {360.0f, 400.0f});
            }
        });
    };
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    // Press and release go into separate frames, so the game sees both phases of the tap.
    frame(engine::TouchPhase::Began);
    frame(engine::TouchPhase::Ended);
    auto* master = Skater::GameMaster::Instance();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->GetPlayerSkater()->GetState(), Skater::CharaSkater::State::Skating);
    EXPECT_FLOAT_EQ(master->GetPlayerSkater()->m_skatingMaxSpeed, 14.0f)
        << "class defaults without a tuning file";
    // 60 * 41 frames are 41 s, one more than the match's 40 s, so a match that never ends fails
    // the check below instead of hanging the test.
    for (int i = 0; i < 60 * 41 && master->IsPlaying(); ++i) {
        frame();
    }
    // The idle player either lasts to the time-out or is knocked out on the way: either way
    // the match has reached its result.
    const auto reason = master->GetGameOverReason();
    EXPECT_TRUE(reason == Skater::GameMaster::GameOverReason::TimeOut ||
                reason == Skater::GameMaster::GameOverReason::PlayerDead)
        << static_cast<int>(reason);
    engine::Log::SetMinimumLevel(engine::Log::Level::Info);
}
