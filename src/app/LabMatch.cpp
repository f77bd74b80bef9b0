/*
 * Plays one seeded match without a window and carries its record to JSON and back. PlayLabMatch
 * resets the data folder, random state and input, then steps a fresh engine under the autopilot
 * while a MatchTally gathers the record from match events and from a look after each frame. ToJson
 * writes the record in the worker and MatchRecordFromJson reads it in the lab, so their field
 * names and types must stay in step. The listener, data path, random state and input are shared by
 * the whole process, so matches in it must run one after another.
 */
#include "app/LabMatch.h"

#include "app/Autopilot.h"
#include "app/FrameRunner.h"
#include "app/LabMatchTally.h"
#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "game/events/MatchEvents.h"
#include "game/match/MatchNames.h"
#include "persistence/DataFolder.h"

#include <algorithm>
#include <climits>
#include <cstdint>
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
        // The listener keeps a reference to the tally, so the tally must outlive this object.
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
        // Clears what an earlier run may have left under the same path, so the match starts
        // without old saves. Errors are ignored here and in the creation; the constructor does not
        // report them.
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

// Compares with the same ToString names that ToJson writes, so a reason can be read back only if
// it is listed in kEndReasons.
std::optional<Reason> ParseEndReason(std::string_view name) {
    for (const Reason reason : kEndReasons) {
        if (name == Skater::ToString(reason)) {
            return reason;
        }
    }
    return std::nullopt;
}

// Depends on its two arguments alone, so the lab can recompute a worker's seed and a failed match
// can be replayed. The sum is unsigned and wraps modulo 2^64; index 0 already adds one step.
uint64_t LabMatchSeed(uint64_t labSeed, int index) {
    // SplitMix64 on the lab seed's Weyl sequence: the step is odd, so distinct indices give
    // distinct inputs, and the mixer is a bijection, so distinct seeds.
    uint64_t z = labSeed + (static_cast<uint64_t>(index) + 1) * 0x9E3779B97F4A7C15ull;
    // Both the xor with a right shift and the multiplication by an odd constant can be undone
    // modulo 2^64, which is what makes the mixer a bijection.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

MatchRecord PlayLabMatch(int index, uint64_t seed, const std::string& dataFolder, double timeCap) {
    MatchRecord record;
    record.index = index;
    record.seed = seed;
    // Declared first and so destroyed last: the folder exists until the engine has gone.
    const ScratchFolder save(dataFolder + "/match-" + std::to_string(index));
    Brimwick::DataFolder::SetPath(save.Path());
    // Seeded before the engine is built and the scene starts, so their random draws already come
    // from this match's seed.
    engine::Random::InitState(seed);
    engine::Platform::Instance().GetInput().Clear(); // nothing held over from the last match

    engine::Engine engine;
    MatchTally tally(record);
    const ListeningTally listening(tally); // stops before the engine and its objects go
    RegisterScenes(engine);
    Autopilot autopilot;
    // Comes after the listener and the scenes are set up: "Game" must be registered by then, and
    // events sent during the start are counted.
    engine.Start("Game");
    HeadlessRunner runner(engine, std::nullopt);
    runner.SetInputSource([&](engine::InputState& input) { autopilot.BeforeFrame(input); });
    runner.SetObserver([&] { tally.AfterFrame(GameMaster::Instance()); });
    // The cap is measured on the engine's clock, not in real time: at 1/60 second a frame, a cap
    // of 600 is reached after about 36000 steps. After a cap or a quit, the record is returned as
    // far as the tally has filled it.
    while (!tally.ResultCame() && engine.Clock().unscaledTime < timeCap &&
           !engine.QuitRequested()) {
        runner.Step();
    }
    engine.SendQuit();
    return record;
}

nlohmann::ordered_json ToJson(const MatchRecord& record) {
    // The ordered type keeps the fields in the order they are added here, so lines have a fixed
    // layout.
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
    // Driven by the same table as the reader, so a counter added to kCountFields is both written
    // and required.
    for (const CountField& field : kCountFields) {
        counts[field.name] = record.counts.*field.member;
    }
    line["counts"] = std::move(counts);
    return line;
}

namespace {

// One field of a worker's record, of the type asked for; false with `error` naming it.
bool ReadField(const nlohmann::json& object, const char* name, nlohmann::json::value_t type,
               const nlohmann::json*& out, std::string& error) {
    const auto found = object.find(name);
    if (found == object.end()) {
        error = std::string("no field \"") + name + "\"";
        return false;
    }
    // A float field also takes whole numbers. An integer field takes both of the library's integer
    // kinds, as it parses 5 as unsigned and -5 as signed. Other types must match exactly, so a
    // seed of -5 is refused.
    const bool fits =
        type == nlohmann::json::value_t::number_float
            ? found->is_number()
            : (type == nlohmann::json::value_t::number_integer ? found->is_number_integer()
                                                               : found->type() == type);
    if (!fits) {
        error = std::string("field \"") + name + "\" has the wrong type";
        return false;
    }
    // Points into `object`, so it is valid only while that document lives and is unchanged.
    out = &*found;
    return true;
}

bool ReadInt(const nlohmann::json& object, const char* name, int& out, std::string& error) {
    const nlohmann::json* value = nullptr;
    if (!ReadField(object, name, nlohmann::json::value_t::number_integer, value, error)) {
        return false;
    }
    // Values above INT64_MAX are clamped before the cast. Otherwise 18446744073709551615 would
    // turn into -1 and pass the range check below; clamped, it is refused.
    const int64_t wide =
        value->is_number_unsigned()
            ? static_cast<int64_t>(std::min<uint64_t>(value->get<uint64_t>(), INT64_MAX))
            : value->get<int64_t>();
    if (wide < INT_MIN || wide > INT_MAX) {
        error = std::string("field \"") + name + "\" is out of range";
        return false;
    }
    out = static_cast<int>(wide);
    return true;
}

bool ReadDouble(const nlohmann::json& object, const char* name, double& out, std::string& error) {
    const nlohmann::json* value = nullptr;
    if (!ReadField(object, name, nlohmann::json::value_t::number_float, value, error)) {
        return false;
    }
    out = value->get<double>();
    return true;
}

bool ReadBool(const nlohmann::json& object, const char* name, bool& out, std::string& error) {
    const nlohmann::json* value = nullptr;
    if (!ReadField(object, name, nlohmann::json::value_t::boolean, value, error)) {
        return false;
    }
    out = value->get<bool>();
    return true;
}

} // namespace

std::optional<MatchRecord> MatchRecordFromJson(const std::string& line, std::string& error) {
    engine::JsonFault fault;
    const std::optional<nlohmann::json> json = engine::ParseJsonDocument(line, fault);
    if (!json || !json->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    MatchRecord record;
    const nlohmann::json* seed = nullptr;
    const nlohmann::json* reason = nullptr;
    const nlohmann::json* counts = nullptr;
    // The chain stops at the first field that fails, so `error` names that one. Fields not asked
    // for are ignored.
    if (!ReadInt(*json, "index", record.index, error) ||
        !ReadField(*json, "seed", nlohmann::json::value_t::number_unsigned, seed, error) ||
        !ReadBool(*json, "finished", record.finished, error) ||
        !ReadBool(*json, "won", record.won, error) ||
        !ReadField(*json, "reason", nlohmann::json::value_t::string, reason, error) ||
        !ReadDouble(*json, "playerScore", record.playerScore, error) ||
        !ReadDouble(*json, "winnerScore", record.winnerScore, error) ||
        !ReadInt(*json, "winnerId", record.winnerId, error) ||
        !ReadDouble(*json, "seconds", record.seconds, error) ||
        !ReadField(*json, "counts", nlohmann::json::value_t::object, counts, error)) {
        return std::nullopt;
    }
    record.seed = seed->get<uint64_t>();
    // In an unfinished record the reason must still be a string, but its name is not checked and
    // the record keeps its default reason.
    if (record.finished) {
        const std::string name = reason->get<std::string>();
        const std::optional<Reason> parsed = ParseEndReason(name);
        if (!parsed) {
            error = "unknown end reason \"" + name + "\"";
            return std::nullopt;
        }
        record.reason = *parsed;
    }
    for (const CountField& field : kCountFields) {
        if (!ReadInt(*counts, field.name, record.counts.*field.member, error)) {
            return std::nullopt;
        }
    }
    return record;
}

} // namespace app
