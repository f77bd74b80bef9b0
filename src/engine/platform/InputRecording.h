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
//   # skater-recording 1 seed=123 screen=720x1280 pass=touch scene=Title
struct RecordingHeader {
    static constexpr int kVersion = 1;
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
struct RecordedFrame {
    float deltaTime = 0.0f;
    double realtimeSinceStartup = 0.0;
};

// A recording read back: its header, its events as an input script and its frames, if any.
struct Recording {
    RecordingHeader header;
    InputScript script;
    std::vector<RecordedFrame> frames;

    // On failure returns nothing and sets `error` to "FILE:LINE: reason".
    static std::optional<Recording> Parse(std::string_view text, const std::string& fileName,
                                          std::string& error);
    static std::optional<Recording> Load(const std::string& path, std::string& error);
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
    void Close();

    // Writes what `input` holds (fingers and mouse buttons down, the mouse's place, keys and pad
    // buttons down, pad sticks off centre, a tilt), stamped `time`: a recording that starts
    // from a later load begins with it, and its replay applies it before its first frame.
    void WriteHeld(const InputState& input, double time);
    void Observe(const InputEvent& event);
    // Writes the events seen since the last frame with the time of the frame `clock` ran.
    void EndFrame(const TimeState& clock);

private:
    void Write(std::string_view text);
    void ReportWriteFailure();

    OutputFile m_file;
    WriteFailureNotice m_writeFailure;
    std::vector<InputEvent> m_pending;
    bool m_realClock = false;
    std::array<bool, InputScript::kMaxFingers> m_fingerDown{};
};

} // namespace engine
