#pragma once

#include "app/CommandLine.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputRecording.h"

#include <cstdint>
#include <functional>
#include <string>

namespace app {

// The run's recording: the whole run into the file --record names, or each match from its load
// into the data folder's last-match.txt (a window run's default), so that a player's last
// match can be played again. Such a match plays on a seed of its own from its load, so that its
// recording starts from a known state.
class RunRecording {
public:
    explicit RunRecording(const Options& options);

    // Starts recording the run into `path` on the platform's screen as it is now (a window's
    // once it has opened). False when the file cannot be written.
    bool OpenFile(const std::string& path, uint64_t seed, const std::string& scene, bool realClock);
    // From now on each match that loads is recorded into `folder`/last-match.txt.
    void RecordMatchesInto(const std::string& folder) { m_matchFolder = folder; }
    // Called as a match scene starts to load.
    void MatchLoading();

    void Observe(const engine::InputEvent& event) { m_recorder.Observe(event); }
    // After each frame: its events, the screen's size when it changed, and once a second a
    // check line with `stateHash()`.
    void AfterFrame(const engine::TimeState& clock, const std::function<uint64_t()>& stateHash);
    // Ends the recording; false when the file --record names did not get all of it.
    bool Finish();

private:
    engine::InputRecorder m_recorder;
    engine::RecordingHeader m_header;
    std::string m_matchFolder; // empty: matches are not recorded one by one
    bool m_loadEndsAFrame = false;
    bool m_askedFor = false; // the recording is the one --record names
};

} // namespace app
