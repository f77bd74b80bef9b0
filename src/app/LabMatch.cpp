#include "app/LabMatch.h"

#include "app/Autopilot.h"
#include "app/FrameRunner.h"
#include "app/LabMatchTally.h"
#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "game/events/MatchEvents.h"
#include "game/match/MatchNames.h"
#include "persistence/DataFolder.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace app {
namespace {

using Reason = MatchRecord::Reason;
using Skater::GameMaster;

// The tally hears the match's events while this lives.
class ListeningTally {
public:
    explicit ListeningTally(MatchTally& tally) {
        Skater::MatchEvents::SetListener([&tally](const nlohmann::json& event) {
            tally.Count(event, engine::Time::UnscaledTime());
        });
    }
    ~ListeningTally() { Skater::MatchEvents::SetListener({}); }
    ListeningTally(const ListeningTally&) = delete;
    ListeningTally& operator=(const ListeningTally&) = delete;
};

// A folder that exists, empty, while it lives.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string path) : m_path(std::move(path)) {
        Remove();
        std::error_code ignored;
        std::filesystem::create_directories(m_path, ignored);
    }
    ~ScratchFolder() { Remove(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    void Remove() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string m_path;
};

} // namespace

std::optional<Reason> ParseEndReason(std::string_view name) {
    for (const Reason reason : kEndReasons) {
        if (name == Skater::ToString(reason)) {
            return reason;
        }
    }
    return std::nullopt;
}

uint64_t LabMatchSeed(uint64_t labSeed, int index) {
    // SplitMix64 on the lab seed's Weyl sequence: the step is odd, so distinct indices give
    // distinct inputs, and the mixer is a bijection, so distinct seeds.
    uint64_t z = labSeed + (static_cast<uint64_t>(index) + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

MatchRecord PlayLabMatch(int index, uint64_t seed, const std::string& dataFolder, double timeCap) {
    MatchRecord record;
    record.index = index;
    record.seed = seed;
    const ScratchFolder save(dataFolder + "/match-" + std::to_string(index));
    Brimwick::DataFolder::SetPath(save.Path());
    engine::Random::InitState(seed);
    engine::Platform::Instance().GetInput().Clear(); // nothing held over from the last match

    engine::Engine engine;
    MatchTally tally(record);
    const ListeningTally listening(tally); // stops before the engine and its objects go
    RegisterScenes(engine);
    Autopilot autopilot;
    engine.Start("Game");
    HeadlessRunner runner(engine, std::nullopt);
    runner.SetInputSource([&](engine::InputState& input) { autopilot.BeforeFrame(input); });
    runner.SetObserver([&] { tally.AfterFrame(GameMaster::Instance()); });
    while (!tally.ResultCame() && engine.Clock().unscaledTime < timeCap &&
           !engine.QuitRequested()) {
        runner.Step();
    }
    engine.SendQuit();
    return record;
}

nlohmann::ordered_json ToJson(const MatchRecord& record) {
    nlohmann::ordered_json line;
    line["index"] = record.index;
    line["seed"] = record.seed;
    line["finished"] = record.finished;
    line["won"] = record.won;
    line["reason"] = Skater::ToString(record.reason);
    line["playerScore"] = record.playerScore;
    line["winnerScore"] = record.winnerScore;
    line["winnerId"] = record.winnerId;
    line["seconds"] = record.seconds;
    nlohmann::ordered_json counts;
    for (const CountField& field : kCountFields) {
        counts[field.name] = record.counts.*field.member;
    }
    line["counts"] = std::move(counts);
    return line;
}

std::optional<MatchRecord> MatchRecordFromJson(const std::string& line, std::string& error) {
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    try {
        MatchRecord record;
        record.index = json.at("index").get<int>();
        record.seed = json.at("seed").get<uint64_t>();
        record.finished = json.at("finished").get<bool>();
        record.won = json.at("won").get<bool>();
        const std::string reason = json.at("reason").get<std::string>();
        if (record.finished) {
            const std::optional<Reason> parsed = ParseEndReason(reason);
            if (!parsed) {
                error = "unknown end reason \"" + reason + "\"";
                return std::nullopt;
            }
            record.reason = *parsed;
        }
        record.playerScore = json.at("playerScore").get<double>();
        record.winnerScore = json.at("winnerScore").get<double>();
        record.winnerId = json.at("winnerId").get<int>();
        record.seconds = json.at("seconds").get<double>();
        const nlohmann::json& counts = json.at("counts");
        for (const CountField& field : kCountFields) {
            record.counts.*field.member = counts.at(field.name).get<int>();
        }
        return record;
    } catch (const nlohmann::json::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
}

} // namespace app
