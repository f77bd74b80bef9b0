#include "app/LabMatch.h"

#include "app/Autopilot.h"
#include "app/FrameRunner.h"
#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "game/events/MatchEvents.h"
#include "game/match/MatchNames.h"
#include "game/skater/CharaSkater.h"
#include "persistence/DataFolder.h"

#include <filesystem>

namespace app {
namespace {

using Reason = MatchRecord::Reason;
using Skater::CharaSkater;
using Skater::GameMaster;

constexpr int kPlayerId = 0;

// Listens to the match's events while it lives and fills the record; after each frame it
// notes the player's score (the player may be gone by the result) and, once the result came,
// the winner.
class MatchWatcher {
public:
    explicit MatchWatcher(MatchRecord& record) : m_record(record) {
        Skater::MatchEvents::SetListener([this](const nlohmann::json& event) { Count(event); });
    }
    ~MatchWatcher() { Skater::MatchEvents::SetListener({}); }
    MatchWatcher(const MatchWatcher&) = delete;
    MatchWatcher& operator=(const MatchWatcher&) = delete;

    bool ResultCame() const { return m_record.finished; }

    void AfterFrame() {
        const GameMaster* master = GameMaster::Instance();
        if (master == nullptr) {
            return;
        }
        if (const CharaSkater* player = master->GetPlayerSkater()) {
            m_record.playerScore = player->Score();
        }
        if (!m_record.finished) {
            return;
        }
        if (m_record.won) {
            m_record.winnerId = kPlayerId;
            m_record.winnerScore = m_record.playerScore;
            return;
        }
        for (const engine::Ref<CharaSkater>& skater : master->GetAllSkaterList()) {
            if (const CharaSkater* top = skater.Get()) { // the first live one leads
                m_record.winnerId = top->GetId();
                m_record.winnerScore = top->Score();
                return;
            }
        }
    }

private:
    void Count(const nlohmann::json& event) {
        const std::string name = event.value("event", "");
        MatchCounts& counts = m_record.counts;
        const auto isPlayer = [&](const char* field) {
            return event.value(field, -1) == kPlayerId;
        };
        if (name == "start") {
            m_startTime = engine::Time::UnscaledTime();
        } else if (name == "jump") {
            ++counts.jumps;
            counts.jumpsByPlayer += isPlayer("id");
        } else if (name == "knockdown") {
            ++counts.knockdowns;
            counts.knockdownsByPlayer += isPlayer("attacker");
            counts.knockdownsOfPlayer += isPlayer("id");
        } else if (name == "steal") {
            ++counts.steals;
            counts.stealsByPlayer += isPlayer("to");
            counts.stealsFromPlayer += isPlayer("from");
        } else if (name == "gate") {
            ++counts.gates;
            counts.gatesByPlayer += isPlayer("id");
        } else if (name == "result" && !m_record.finished) {
            const GameMaster* master = GameMaster::Instance();
            m_record.finished = true;
            m_record.won = event.value("won", false);
            m_record.reason = master != nullptr ? master->GetGameOverReason() : Reason::Playing;
            m_record.seconds = engine::Time::UnscaledTime() - m_startTime;
        }
    }

    MatchRecord& m_record;
    double m_startTime = 0.0;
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

std::optional<Reason> ParseReason(const std::string& name) {
    for (const Reason reason : kEndReasons) {
        if (name == Skater::ToString(reason)) {
            return reason;
        }
    }
    return std::nullopt;
}

} // namespace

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

    MatchWatcher watcher(record);
    engine::Engine engine;
    RegisterScenes(engine);
    Autopilot autopilot;
    engine.Start("Game");
    HeadlessRunner runner(engine, std::nullopt);
    runner.SetInputSource([&](engine::InputState& input) { autopilot.BeforeFrame(input); });
    runner.SetObserver([&] { watcher.AfterFrame(); });
    while (!watcher.ResultCame() && engine.Clock().unscaledTime < timeCap &&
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
            const std::optional<Reason> parsed = ParseReason(reason);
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
