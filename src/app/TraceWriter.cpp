/*
 * Builds the trace's JSON lines from the live game state and writes them to a file. TraceFrameLine
 * reads the match, clock, fade and skaters afresh at each call; WriteFrame writes that line and
 * TraceStateHash hashes it, so a change to a field, its order or its rounding also changes the
 * hashes. Event lines come in between, through a listener that Open installs and Close removes.
 */
#include "app/TraceWriter.h"

#include "base_system/FadeManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/events/MatchEvents.h"
#include "game/match/ClockUI.h"
#include "game/match/GameMaster.h"
#include "game/match/MatchNames.h"
#include "game/rivals/ControlRival.h"
#include "game/skater/CharaSkater.h"
#include "game/skater/VirtualInput.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace app {
namespace {

using Skater::CharaSkater;
using Skater::GameMaster;

// Rounded so the trace stays readable and stable across compilers' last-digit printing.
double Round(double v) {
    // Keeps five decimals: 1.2345678 becomes 1.23457.
    return std::round(v * 1e5) / 1e5;
}

// One line of JSON; a string that is not UTF-8 is written with replacement characters rather
// than stopping the run.
std::string Dump(const nlohmann::ordered_json& value) {
    // The indent of -1 keeps the object on one line, which the line-by-line format depends on.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::json RoundedVec(const engine::Vector3& v) {
    return nlohmann::json::array({Round(v.x), Round(v.y), Round(v.z)});
}

} // namespace

bool TraceWriter::Open(const std::string& path) {
    if (!m_file.Open(path, "w")) {
        return false;
    }
    // Installed only once the file is open. The listener holds `this`, so the writer must stay at
    // its address until Close removes it.
    Skater::MatchEvents::SetListener([this](const nlohmann::json& event) {
        // {"frame":..,"event":..,...}: the frame and the event's name first, as documented.
        nlohmann::ordered_json line;
        line["frame"] = engine::Time::FrameCount();
        line["event"] = event.value("event", "");
        for (const auto& [key, value] : event.items()) {
            // Already written above. The plain json type sorts its keys by name, so copying them
            // alone would not put the event's name first.
            if (key != "event") {
                line[key] = value;
            }
        }
        WriteLine(Dump(line));
    });
    return true;
}

TraceWriter::~TraceWriter() {
    Close();
}

bool TraceWriter::Close() {
    if (m_file.IsOpen()) {
        // The listener goes before the file, so no later event reaches a closed trace or a
        // destroyed writer.
        Skater::MatchEvents::SetListener({});
        // Buffered text may reach the disk only now, so closing can fail even when every write
        // seemed to work.
        if (!m_file.Close()) {
            ReportWriteFailure();
        }
    }
    // Also false for a write that failed earlier in the run. A second call, such as the
    // destructor's, finds the file closed and only repeats the answer.
    return !m_writeFailure.Reported();
}

void TraceWriter::WriteLine(std::string line) {
    line += '\n';
    if (!m_file.Write(line)) {
        ReportWriteFailure();
    }
}

void TraceWriter::ReportWriteFailure() {
    m_writeFailure.ReportOnce(m_file, [](const std::string& why) {
        engine::Log::Warning("trace: " + why + "; the run goes on");
    });
}

void TraceWriter::WriteFrame() {
    // Checked here so that no frame line is built when there is no trace.
    if (m_file.IsOpen()) {
        WriteLine(TraceFrameLine());
    }
}

uint64_t TraceStateHash() {
    // 64-bit FNV-1a: stable across builds and machines, unlike std::hash.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : TraceFrameLine()) {
        // The cast matters where char is signed: byte 0xC3 would otherwise widen with its upper
        // bits set and give another hash. The product wraps at 64 bits by design.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

std::string TraceFrameLine() {
    // Fields in the documented order (ordered_json keeps insertion order).
    nlohmann::ordered_json frame;
    frame["frame"] = engine::Time::FrameCount();
    frame["t"] = Round(engine::Time::UnscaledTime());
    // Null when there is no match; the fields below then take fixed defaults, so each frame line
    // has the same top-level fields.
    const GameMaster* master = GameMaster::Instance();
    frame["mode"] = master != nullptr ? Skater::ToString(master->GetPlayingMode()) : "None";
    frame["reason"] = master != nullptr ? Skater::ToString(master->GetGameOverReason()) : "Playing";
    double clock = 0.0;
    if (master != nullptr && master->GetClockUI() != nullptr) {
        // A clock that has run slightly past its end, say to -0.01, is written as 0.
        clock = std::max(0.0f, master->GetClockUI()->GetTime());
    }
    frame["clock"] = Round(clock);
    const auto* fade = BaseSystem::FadeManager::instance;
    frame["fade"] = Round(fade != nullptr ? fade->GetOpacity() : 0.0);
    frame["rink"] = Round(master != nullptr ? master->SkatingRinkRadius() : 0.0);
    frame["scene"] = engine::Engine::Instance().ActiveScene().Name();
    nlohmann::ordered_json skaters = nlohmann::ordered_json::array();
    if (master != nullptr) {
        std::vector<const CharaSkater*> byId;
        for (const CharaSkater* skater : master->GetAllSkaterList()) {
            if (skater != nullptr) { // destroyed since the match last sorted its list
                byId.push_back(skater);
            }
        }
        // Sorted by id so that the order of the match's list affects neither the line nor its
        // hash.
        std::sort(byId.begin(), byId.end(), [](const CharaSkater* a, const CharaSkater* b) {
            return a->GetId() < b->GetId();
        });
        for (const CharaSkater* skater : byId) {
            const auto* body = skater->GetComponent<engine::Rigidbody>();
            const Skater::VirtualInput* input = skater->GetVirtualInput();
            nlohmann::ordered_json entry;
            entry["id"] = skater->GetId();
            entry["state"] = Skater::ToString(skater->GetState());
            entry["p"] = RoundedVec(skater->GetTransform().Position());
            entry["v"] = RoundedVec(body != nullptr ? body->Velocity() : engine::Vector3(0.0f));
            entry["score"] = Round(skater->Score());
            entry["ground"] = skater->IsOnGround();
            entry["touching"] = input != nullptr && input->IsTouching;
            entry["dir"] =
                input != nullptr
                    ? nlohmann::json::array({Round(input->Direction.x), Round(input->Direction.y)})
                    : nlohmann::json::array({0.0, 0.0});
            // Only skaters with this component have the two fields; the others leave them out.
            if (const auto* rival = skater->GetComponent<Skater::ControlRival>()) {
                entry["action"] = Skater::ToString(rival->GetCurrentAction());
                entry["power"] = Round(rival->GetPower());
            }
            skaters.push_back(std::move(entry));
        }
    }
    // Without a match this is an empty array.
    frame["skaters"] = std::move(skaters);
    return Dump(frame);
}

} // namespace app
