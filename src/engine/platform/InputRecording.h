#pragma once

#include "engine/core/OutputFile.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a recording needs besides its events to play the run again. Written as the file's first
// line, a comment to the input script parser:
//   # skater-recording 2 seed=123 screen=720x1280 pass=touch scene=Title
// The first number is the version of the simulation that played it: another version plays the
// same input to other results, so its recordings are refused.
struct RecordingHeader {
    int version = 0;
    uint64_t seed = 0;
    int screenWidth = 720;
    int screenHeight = 1280;
    bool touch = false; // the touch pass instead of the mouse pass
    std::string scene;  // the scene the run starts with
    // The engine's clock when that scene loaded, for a match recorded from a later load than
    // the run's first ("clock=FRAME,TIME,UNSCALED,REALTIME,FIXED,DELTA,UNSCALEDDELTA,SMOOTH,
    // SCALE,ACCUMULATOR"; older recordings lack the physics accumulator): its replay starts on
    // the same clock, and so steps physics in the same phase.
    std::optional<TimeState> clock;
};

std::string FormatRecordingHeader(const RecordingHeader& header);
// One input script line for `event`, with its time and values written so that they read back
// to the same double and floats.
std::string FormatInputEvent(const InputEvent& event);

// One frame of a run on the real clock (a window's): what the engine's clock was given. A
// recording of such a run holds a "# frame DELTA REALTIME" line for each frame, before its
// events, so that its replay runs the same frames; one without them ran at a fixed frame time.
// A window that was resized before a frame writes "# screen WIDTH HEIGHT" just before that
// frame's line: the game's screen from that frame on.
struct RecordedFrame {
    float deltaTime = 0.0f;
    double realtimeSinceStartup = 0.0;
    int screenWidth = 0; // 0: the screen did not change before this frame
    int screenHeight = 0;
};

// A recording checks itself: about once a second of play it holds
//   # check FRAME EVENTS HASH
// with the hash of the game's state after that frame ran and the number of event lines since
// the last check, and, once the run closed it, "# end EVENTS" with the number of all its event
// lines. A line lost, added or changed shows as a count or a state that differs.
struct RecordingCheck {
    uint64_t frame = 0;
    uint64_t stateHash = 0;
    int line = 0; // where the check line is in the file
};

// A recording read back: its header, its events as an input script, its frames, if any, and
// its checks.
struct Recording {
    RecordingHeader header;
    InputScript script;
    std::vector<RecordedFrame> frames;
    std::vector<RecordingCheck> checks;
    bool ended = false; // it has its end line (a run that was stopped leaves none)

    // Reads a recording of simulation version `version`; one of another version is refused.
    // On failure returns nothing and sets `error` to "FILE:LINE: reason".
    static std::optional<Recording> Parse(std::string_view text, const std::string& fileName,
                                          int version, std::string& error);
    static std::optional<Recording> Load(const std::string& path, int version, std::string& error);
};

// Writes a recording as the run reads its input: the events a frame's input brought, stamped
// with that frame's clock time once it ran, flushed at each frame so a run that stops early
// still leaves a recording of what it played. Events the input script cannot express (the
// middle mouse button, a finger that moves without having begun) are left out.
class InputRecorder {
public:
    // Starts (or replaces) the recording at `path`; false when it cannot be written.
    // `realClock`: the run's frames vary, so each frame's clock is written too.
    bool Open(const std::string& path, const RecordingHeader& header, bool realClock,
              OutputFile::Place place = OutputFile::Place::Named);
    bool IsOpen() const { return m_file.IsOpen(); }
    // Writes the end line and closes the file; false when some of it did not reach the file.
    bool Close();
    // True once a write failed (the run goes on; the recording is not whole).
    bool WriteFailed() const { return m_writeFailure.Reported(); }

    // Writes what `input` holds (fingers and mouse buttons down, the mouse's place, keys and pad
    // buttons down, pad sticks off centre, a tilt), stamped `time`: a recording that starts
    // from a later load begins with it, and its replay applies it before its first frame.
    void WriteHeld(const InputState& input, double time);
    void Observe(const InputEvent& event);
    // Writes the events seen since the last frame with the time of the frame `clock` ran, and,
    // on the real clock, the game's screen size when it changed before that frame.
    void EndFrame(const TimeState& clock, int screenWidth = 0, int screenHeight = 0);
    // Whether the frame just ended should be followed by a check line (one a second of play).
    bool CheckDue(const TimeState& clock) const;
    // Writes the check line of the frame `clock` ran, with the hash of the state it left.
    void WriteCheck(const TimeState& clock, uint64_t stateHash);

private:
    void Write(std::string_view text);
    void WriteEvents(std::string_view lines, int count);
    void ReportWriteFailure();

    OutputFile m_file;
    WriteFailureNotice m_writeFailure;
    std::vector<InputEvent> m_pending;
    bool m_realClock = false;
    std::array<bool, InputScript::kMaxFingers> m_fingerDown{};
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_eventLines = 0;
    int m_eventLinesSinceCheck = 0;
    std::optional<double> m_nextCheckTime;
};

} // namespace engine
