#pragma once

#include "app/Autopilot.h"
#include "app/FrameRunner.h"
#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "persistence/DataFolder.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench {

// What a match benchmark sets once: a data folder of its own (the player's is never touched),
// removed at the end, warnings only in the log, the screen's size and the generator's seed.
class BenchSettings {
public:
    BenchSettings(const std::string& name, uint64_t seed, int screenWidth = 720,
                  int screenHeight = 1280)
        : m_folder(std::filesystem::temp_directory_path() /
                   (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_folder);
        Brimwick::DataFolder::SetPath(m_folder.string());
        engine::Log::SetMinimumLevel(engine::Log::Level::Warning);
        engine::Platform::Instance().SetScreenSize(screenWidth, screenHeight);
        engine::Random::InitState(seed);
    }
    ~BenchSettings() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    BenchSettings(const BenchSettings&) = delete;
    BenchSettings& operator=(const BenchSettings&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

// The match scene, started, with a headless runner and the bot (which reports nowhere).
// `LetTheBotPlay` hands it the player's input; a benchmark with input of its own sets the
// runner's source instead.
class BotMatch {
public:
    BotMatch() : m_runner(m_engine, std::nullopt), m_bot(m_quiet) {
        app::RegisterScenes(m_engine);
        m_engine.Start("Game");
    }
    ~BotMatch() {
        if (m_quiet != nullptr) {
            std::fclose(m_quiet);
        }
    }
    BotMatch(const BotMatch&) = delete;
    BotMatch& operator=(const BotMatch&) = delete;

    void LetTheBotPlay() {
        m_runner.SetInputSource([this](engine::InputState& input) { m_bot.BeforeFrame(input); });
        m_runner.SetObserver([this] { m_bot.AfterFrame(); });
    }

    engine::Engine& Engine() { return m_engine; }
    app::HeadlessRunner& Runner() { return m_runner; }
    app::Autopilot& Bot() { return m_bot; }

private:
    FILE* m_quiet = std::fopen("/dev/null", "w");
    engine::Engine m_engine;
    app::HeadlessRunner m_runner;
    app::Autopilot m_bot;
};

} // namespace bench
