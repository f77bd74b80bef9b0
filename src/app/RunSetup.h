#pragma once

#include "app/CommandLine.h"
#include "engine/core/Time.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/InputScript.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// What a run plays, as its command line (and a replay's recording) asks.
struct RunSetup {
    Options options; // a replay's with its recording's seed, screen, pass and scene
    std::optional<engine::InputScript> script;
    // A replay's: the frames of a window run, the clock of a later match's load, and the
    // checks of the state the recording holds.
    std::vector<engine::RecordedFrame> recordedFrames;
    std::optional<engine::TimeState> recordedClock;
    std::vector<engine::RecordingCheck> checks;
};

// Reads the files the command line names (a recording, an input script) and applies the
// run's process-wide settings: the log file, the random seed, the language, the data folder,
// the platform's screen and kind. On failure prints one line on stderr and returns nothing;
// the run then ends with exit code 2.
std::optional<RunSetup> SetUpRun(const Options& commandLine);

} // namespace app
