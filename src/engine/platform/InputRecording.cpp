/*
 * Writes a run's input as a text file and reads it back. The file is an input script whose extra
 * lines (header, frame, screen, check, end) are # comments, so Recording::Parse walks those itself
 * and then gives the same text to InputScript::Parse for the events. InputRecorder expects Open
 * first, WriteHeld if input is already held, then for each frame Observe calls, EndFrame and, when
 * CheckDue says so, WriteCheck, and last Close. Check and end lines carry event-line counts that
 * reading recounts, so writer and reader must agree on what an event line is.
 */
#include "engine/platform/InputRecording.h"

#include "engine/core/Log.h"
#include "engine/platform/InputNames.h"
#include "engine/platform/ScriptFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view kMagic = "# skater-recording";
// The trailing space belongs to these prefixes: "# frames" stays an ordinary comment, and what
// follows the prefix is the first field. EndFrame, WriteCheck and Close spell some of them out in
// their own literals, so both places change together.
constexpr std::string_view kFrameLine = "# frame ";
constexpr std::string_view kScreenLine = "# screen ";
constexpr std::string_view kCheckLine = "# check ";
constexpr std::string_view kEndLine = "# end ";

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Canceled:
        return "cancelled";
    }
    return "stationary";
}

// Succeeds only when the whole text is the number: "12x" stops at the x and fails, though `out`
// may already hold 12. Empty text, a leading blank or plus sign and a value too big for Number
// fail too.
template <class Number> bool ToNumber(std::string_view text, Number& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc{} && result.ptr == end;
}

// "720x1280" splits at index 3 into 720 and 1280. Both sides must lie in 1 to 16384; a failure can
// leave one of them already written.
bool ToScreenSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    return x != std::string_view::npos && ToNumber(text.substr(0, x), width) &&
           ToNumber(text.substr(x + 1), height) && width > 0 && height > 0 && width <= 16384 &&
           height <= 16384;
}

bool ParseFrameLine(std::string_view line, RecordedFrame& frame, std::string& reason) {
    const std::vector<std::string_view> words = SplitWords(line.substr(kFrameLine.size()));
    double delta = 0.0;
    // from_chars also reads "inf" and "nan", hence the isfinite tests. The delta is read as a
    // double and held to 0 to 1e6 before it is narrowed to float.
    if (words.size() != 2 || !ToNumber(words[0], delta) || !std::isfinite(delta) || delta < 0.0 ||
        delta > 1e6 || !ToNumber(words[1], frame.realtimeSinceStartup) ||
        !std::isfinite(frame.realtimeSinceStartup)) {
        reason = "expected \"# frame DELTA REALTIME\" with a delta >= 0";
        return false;
    }
    frame.deltaTime = static_cast<float>(delta);
    return true;
}

bool StartsWith(std::string_view line, std::string_view start) {
    return line.substr(0, start.size()) == start;
}

// An input line: anything but a blank line or a comment.
bool IsEventLine(std::string_view line) {
    // Has to match what InputScript::Parse takes for an event, as the counts depend on it: "0.5
    // key down p # jump" is one, an indented "# note" is not.
    const std::vector<std::string_view> words = SplitWords(line);
    return !words.empty() && words[0][0] != '#';
}

// "# screen WIDTH HEIGHT": the game's screen from the next frame on.
bool ParseScreenLine(std::string_view line, std::pair<int, int>& size) {
    const std::vector<std::string_view> words = SplitWords(line.substr(kScreenLine.size()));
    auto& [width, height] = size;
    return words.size() == 2 && ToNumber(words[0], width) && ToNumber(words[1], height) &&
           width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

// "# check FRAME EVENTS HASH", the hash in 16 hex digits.
bool ParseCheckLine(std::string_view line, RecordingCheck& check, int& events) {
    const std::vector<std::string_view> words = SplitWords(line.substr(kCheckLine.size()));
    // WriteCheck pads the hash to 16 digits, so a hash of another length was not written by it. An
    // event count of 0 is fine: no input came in that stretch.
    if (words.size() != 3 || words[2].size() != 16 || !ToNumber(words[0], check.frame) ||
        !ToNumber(words[1], events) || events < 0) {
        return false;
    }
    const char* end = words[2].data() + words[2].size();
    const auto result = std::from_chars(words[2].data(), end, check.stateHash, 16);
    return result.ec == std::errc{} && result.ptr == end;
}

// Splits the text at commas and reads field 0 as the frame count, 1 to 4 as doubles, 5 to 8 as
// floats and 9 as the accumulator. On failure `clock` may be partly filled; ParseHeaderLine then
// refuses the whole header.
bool ParseClock(std::string_view text, TimeState& clock) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        fields.push_back(
            text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    // The tenth field, the physics accumulator, came later; without it it reads 0.
    if ((fields.size() != 9 && fields.size() != 10) || !ToNumber(fields[0], clock.frameCount)) {
        return false;
    }
    if (fields.size() == 10 &&
        (!ToNumber(fields[9], clock.fixedAccumulator) || !std::isfinite(clock.fixedAccumulator) ||
         clock.fixedAccumulator < 0.0 || clock.fixedAccumulator > 1e6)) {
        return false;
    }
    // The order of both arrays is the order in which FormatRecordingHeader prints the fields; a
    // swap on one side alone would load values into the wrong members.
    double* doubles[] = {&clock.time, &clock.unscaledTime, &clock.realtimeSinceStartup,
                         &clock.fixedTime};
    float* floats[] = {&clock.deltaTime, &clock.unscaledDeltaTime, &clock.smoothDeltaTime,
                       &clock.timeScale};
    // Each pass reads one double and one float. For i = 2 those are field 3, realtimeSinceStartup,
    // and field 7, smoothDeltaTime.
    for (size_t i = 0; i < 4; ++i) {
        if (!ToNumber(fields[1 + i], *doubles[i]) || !std::isfinite(*doubles[i])) {
            return false;
        }
        double value = 0.0;
        if (!ToNumber(fields[5 + i], value) || !std::isfinite(value) || std::abs(value) > 1e6) {
            return false;
        }
        *floats[i] = static_cast<float>(value);
    }
    return true;
}

// Reads the header line's fields; on failure `reason` says which field is wrong.
bool ParseHeaderLine(std::string_view line, RecordingHeader& header, std::string& reason) {
    if (line.substr(0, kMagic.size()) != kMagic) {
        reason =
            "not a recording: the first line must be \"" + std::string(kMagic) + " VERSION ...\"";
        return false;
    }
    const std::vector<std::string_view> words = SplitWords(line.substr(kMagic.size()));
    int version = 0;
    if (words.empty() || !ToNumber(words[0], version)) {
        reason = "the header has no version number";
        return false;
    }
    // On entry header.version holds the version the caller plays, set by Recording::Parse; the
    // file's number is compared with it and not stored.
    if (version != header.version) {
        reason = "a recording of simulation version " + std::string(words[0]) +
                 "; this build plays version " + std::to_string(header.version);
        return false;
    }
    // Marks seed, screen, pass and scene, in the order of `names` below. These four must appear;
    // clock has no mark because it may be absent. A repeated field overwrites the earlier one.
    bool seen[4] = {};
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        const size_t equals = word.find('=');
        const std::string_view key = word.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : word.substr(equals + 1);
        // A word without "=" has itself as key and an empty value. A known key then counts as a
        // bad field, other words as unknown.
        bool good = equals != std::string_view::npos;
        if (key == "seed") {
            good = good && ToNumber(value, header.seed);
            seen[0] = true;
        } else if (key == "screen") {
            good = good && ToScreenSize(value, header.screenWidth, header.screenHeight);
            seen[1] = true;
        } else if (key == "pass") {
            good = good && (value == "touch" || value == "mouse");
            header.touch = value == "touch";
            seen[2] = true;
        } else if (key == "clock") {
            header.clock.emplace();
            good = good && ParseClock(value, *header.clock);
        } else if (key == "scene") {
            good = good && !value.empty();
            header.scene = std::string(value);
            seen[3] = true;
        } else {
            reason = "unknown header field \"" + std::string(word) + "\"";
            return false;
        }
        if (!good) {
            reason = "bad header field \"" + std::string(word) + "\"";
            return false;
        }
    }
    const char* names[4] = {"seed", "screen", "pass", "scene"};
    for (int i = 0; i < 4; ++i) {
        if (!seen[i]) {
            reason = std::string("the header has no ") + names[i] + "=";
            return false;
        }
    }
    return true;
}

} // namespace

std::string FormatRecordingHeader(const RecordingHeader& header) {
    // The scene is written as it is, so it must be a single non-empty word for ParseHeaderLine to
    // read it back.
    std::string text = std::string(kMagic) + " " + std::to_string(header.version) +
                       " seed=" + std::to_string(header.seed) +
                       " screen=" + std::to_string(header.screenWidth) + "x" +
                       std::to_string(header.screenHeight) +
                       " pass=" + (header.touch ? "touch" : "mouse") + " scene=" + header.scene;
    if (header.clock) {
        const TimeState& c = *header.clock;
        char clock[300];
        // Longest case: 7 characters for " clock=", 20 for the frame count, five doubles of 24,
        // four floats of 15 and 9 commas make 216, which fits in 300.
        std::snprintf(
            clock, sizeof clock, " clock=%llu,%.17g,%.17g,%.17g,%.17g,%.9g,%.9g,%.9g,%.9g,%.17g",
            static_cast<unsigned long long>(c.frameCount), c.time, c.unscaledTime,
            c.realtimeSinceStartup, c.fixedTime, static_cast<double>(c.deltaTime),
            static_cast<double>(c.unscaledDeltaTime), static_cast<double>(c.smoothDeltaTime),
            static_cast<double>(c.timeScale), c.fixedAccumulator);
        text += clock;
    }
    return text + "\n";
}

// Gives exactly one line with its newline at the end, which WriteHeld relies on to count events.
// `event.control` must be a valid index of the name table for its kind.
std::string FormatInputEvent(const InputEvent& event) {
    // 17 significant digits read back to the same double, 9 to the same float.
    char text[160];
    const double x = event.value.x;
    const double y = event.value.y;
    const double z = event.value.z;
    switch (event.kind) {
    case InputEvent::Kind::Touch:
        std::snprintf(text, sizeof text, "%.17g touch %d %s %.9g %.9g\n", event.time, event.id,
                      PhaseName(event.phase), x, y);
        break;
    case InputEvent::Kind::MouseButton:
        std::snprintf(text, sizeof text, "%.17g mouse %d %s %.9g %.9g\n", event.time, event.id,
                      event.down ? "down" : "up", x, y);
        break;
    case InputEvent::Kind::MouseMove:
        std::snprintf(text, sizeof text, "%.17g mouse move %.9g %.9g\n", event.time, x, y);
        break;
    case InputEvent::Kind::Scroll:
        std::snprintf(text, sizeof text, "%.17g scroll %.9g\n", event.time, x);
        break;
    case InputEvent::Kind::Accel:
        std::snprintf(text, sizeof text, "%.17g accel %.9g %.9g %.9g\n", event.time, x, y, z);
        break;
    case InputEvent::Kind::Key:
        std::snprintf(text, sizeof text, "%.17g key %s %s\n", event.time,
                      event.down ? "down" : "up",
                      ControlKeyName(static_cast<ControlKey>(event.control)).data());
        break;
    case InputEvent::Kind::PadAxis:
        std::snprintf(text, sizeof text, "%.17g pad %d axis %s %.9g\n", event.time, event.id,
                      PadAxisName(static_cast<PadAxis>(event.control)).data(), x);
        break;
    case InputEvent::Kind::PadButton:
        std::snprintf(text, sizeof text, "%.17g pad %d %s %s\n", event.time, event.id,
                      event.down ? "down" : "up",
                      PadButtonName(static_cast<PadButton>(event.control)).data());
        break;
    }
    return text;
}

// Two passes over the same text: the loop here reads the # lines and counts events, then
// InputScript::Parse checks the events themselves. An error in a # line is therefore reported
// before one in an earlier event line.
std::optional<Recording> Recording::Parse(std::string_view text, const std::string& fileName,
                                          int version, std::string& error) {
    Recording recording;
    recording.header.version = version;
    std::string reason;
    const std::string_view first = text.substr(0, text.find('\n'));
    if (!ParseHeaderLine(first, recording.header, reason)) {
        error = fileName + ":1: " + reason;
        return std::nullopt;
    }
    const auto fail = [&](int line, const std::string& why) {
        error = fileName + ":" + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    int lineNumber = 0;
    int events = 0;
    int eventsSinceCheck = 0;
    int endLine = 0;
    std::optional<std::pair<int, int>> resize; // a screen line waiting for its frame
    for (size_t pos = 0; pos < text.size();) {
        const size_t newline = text.find('\n', pos);
        const std::string_view line = text.substr(
            pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        pos = newline == std::string_view::npos ? text.size() : newline + 1;
        ++lineNumber;
        // Blank lines may follow the end line, but nothing else, not even a comment.
        if (endLine > 0 && !SplitWords(line).empty()) {
            return fail(lineNumber, "a line after the end line of line " + std::to_string(endLine));
        }
        if (IsEventLine(line)) {
            ++events;
            ++eventsSinceCheck;
        } else if (StartsWith(line, kFrameLine)) {
            RecordedFrame frame;
            if (!ParseFrameLine(line, frame, reason)) {
                return fail(lineNumber, reason);
            }
            // exchange hands the waiting size to this frame and empties `resize` in one step, so
            // later frames keep 0 and a new screen line is allowed again.
            if (resize) {
                std::tie(frame.screenWidth, frame.screenHeight) = *std::exchange(resize, {});
            }
            recording.frames.push_back(frame);
        } else if (StartsWith(line, kScreenLine)) {
            std::pair<int, int> size;
            if (resize || !ParseScreenLine(line, size)) {
                return fail(lineNumber,
                            "expected \"# screen WIDTH HEIGHT\" in pixels before a frame line");
            }
            resize = size;
        } else if (StartsWith(line, kCheckLine)) {
            RecordingCheck check;
            int counted = 0;
            if (!ParseCheckLine(line, check, counted)) {
                return fail(lineNumber, "expected \"# check FRAME EVENTS HASH\"");
            }
            if (!recording.checks.empty() && check.frame <= recording.checks.back().frame) {
                return fail(lineNumber, "the check of frame " + std::to_string(check.frame) +
                                            " comes after that of a later frame");
            }
            // With 3 event lines since the last check and a check that says 4, a line was lost.
            // The hash is only stored here, as comparing it needs the game's state.
            if (counted != eventsSinceCheck) {
                return fail(lineNumber, "the recording differs before frame " +
                                            std::to_string(check.frame) + ": " +
                                            std::to_string(eventsSinceCheck) +
                                            " event lines since the last check, the check counts " +
                                            std::to_string(counted) + " (a line lost or added)");
            }
            check.line = lineNumber;
            eventsSinceCheck = 0;
            recording.checks.push_back(check);
        } else if (StartsWith(line, kEndLine)) {
            const std::vector<std::string_view> words = SplitWords(line.substr(kEndLine.size()));
            int counted = 0;
            if (words.size() != 1 || !ToNumber(words[0], counted) || counted < 0) {
                return fail(lineNumber, "expected \"# end EVENTS\"");
            }
            if (counted != events) {
                return fail(lineNumber, "the recording holds " + std::to_string(events) +
                                            " event lines, its end line counts " +
                                            std::to_string(counted) + " (a line lost or added)");
            }
            // Without an end line `ended` stays false and the recording is still accepted, but
            // then event lines after the last check have been compared with no count.
            endLine = lineNumber;
            recording.ended = true;
        }
    }
    if (resize) {
        return fail(lineNumber, "a screen line with no frame line after it");
    }
    auto script = InputScript::Parse(text, fileName, error);
    if (!script) {
        return std::nullopt;
    }
    recording.script = std::move(*script);
    return recording;
}

std::optional<Recording> Recording::Load(const std::string& path, int version, std::string& error) {
    const std::optional<std::string> text = ReadScriptFile(path, "recording", "a recording", error);
    if (!text) {
        return std::nullopt;
    }
    return Parse(*text, path, version, error);
}

bool InputRecorder::Open(const std::string& path, const RecordingHeader& header, bool realClock,
                         OutputFile::Place place) {
    // Ends a recording still open, giving it its end line, and clears pending events and finger
    // states even when none was open.
    Close();
    m_realClock = realClock;
    if (!m_file.Open(path, "w", place)) {
        return false;
    }
    m_writeFailure = {};
    // The header already states this size, so EndFrame writes a screen line only once the size
    // differs from it.
    m_screenWidth = header.screenWidth;
    m_screenHeight = header.screenHeight;
    m_eventLines = 0;
    m_eventLinesSinceCheck = 0;
    m_nextCheckTime.reset();
    // Not counted as an event line. A failed write here does not make Open return false; it shows
    // in WriteFailed and Close.
    Write(FormatRecordingHeader(header));
    return true;
}

bool InputRecorder::Close() {
    bool written = true;
    if (m_file.IsOpen()) {
        // The total goes out before the file closes. The result covers the whole recording: a
        // failure in an earlier frame also makes it false, and a recorder that was not open
        // returns true.
        Write("# end " + std::to_string(m_eventLines) + "\n");
        if (!m_file.Close()) {
            ReportWriteFailure();
        }
        written = !m_writeFailure.Reported();
    }
    m_pending.clear();
    m_fingerDown.fill(false);
    return written;
}

void InputRecorder::WriteHeld(const InputState& input, double time) {
    if (!m_file.IsOpen()) {
        return;
    }
    std::string lines;
    const auto add = [&](InputEvent event) {
        event.time = time;
        lines += FormatInputEvent(event);
    };
    using Kind = InputEvent::Kind;
    for (const Touch& touch : input.Touches()) {
        // A finger that is ending is no longer held, and ids outside the script's range cannot be
        // written as a line.
        if (touch.fingerId < 0 || touch.fingerId >= InputScript::kMaxFingers ||
            touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            continue;
        }
        // Tells EndFrame the finger is down. Otherwise its later moves would be dropped as moves
        // without a began.
        m_fingerDown[static_cast<size_t>(touch.fingerId)] = true;
        // Written as began whatever its current phase, because the script refuses a finger's other
        // phases before its began.
        add({.kind = Kind::Touch,
             .id = touch.fingerId,
             .phase = TouchPhase::Began,
             .value = Vector3(touch.position, 0.0f)});
    }
    const Vector3 mouse(input.MousePosition(), 0.0f);
    if (mouse != Vector3(0.0f)) {
        add({.kind = Kind::MouseMove, .value = mouse});
    }
    for (int button = 0; button < 2; ++button) {
        if (input.MouseHeld(button)) {
            add({.kind = Kind::MouseButton, .id = button, .down = true, .value = mouse});
        }
    }
    for (int key = 0; key < kControlKeyCount; ++key) {
        if (input.KeyHeld(static_cast<ControlKey>(key))) {
            add({.kind = Kind::Key, .control = key, .down = true});
        }
    }
    for (int pad = 0; pad < InputState::kMaxPads; ++pad) {
        for (int axis = 0; axis < kPadAxisCount; ++axis) {
            const float value = input.PadAxisValue(pad, static_cast<PadAxis>(axis));
            if (value != 0.0f) {
                add({.kind = Kind::PadAxis,
                     .id = pad,
                     .control = axis,
                     .value = Vector3(value, 0.0f, 0.0f)});
            }
        }
        for (int button = 0; button < kPadButtonCount; ++button) {
            if (input.PadButtonHeld(pad, static_cast<PadButton>(button))) {
                add({.kind = Kind::PadButton, .id = pad, .control = button, .down = true});
            }
        }
    }
    if (input.Acceleration() != InputState().Acceleration()) {
        add({.kind = Kind::Accel, .value = input.Acceleration()});
    }
    // One newline per event, so the newlines are the count. They go into the first check's count
    // as well.
    WriteEvents(lines, static_cast<int>(std::count(lines.begin(), lines.end(), '\n')));
}

void InputRecorder::Observe(const InputEvent& event) {
    if (m_file.IsOpen()) {
        m_pending.push_back(event);
    }
}

void InputRecorder::EndFrame(const TimeState& clock, int screenWidth, int screenHeight) {
    if (!m_file.IsOpen()) {
        return;
    }
    // Set at the first frame, as play may start late: at 12.4 the first check is due from 13.0, at
    // exactly 13.0 from 14.0.
    if (!m_nextCheckTime) {
        m_nextCheckTime = std::floor(clock.unscaledTime) + 1.0;
    }
    // Screen line, then frame line, then events: Parse gives a waiting size to the next frame
    // line.
    std::string lines;
    if (m_realClock && screenWidth > 0 && screenHeight > 0 &&
        (screenWidth != m_screenWidth || screenHeight != m_screenHeight)) {
        m_screenWidth = screenWidth;
        m_screenHeight = screenHeight;
        lines += std::string(kScreenLine) + std::to_string(screenWidth) + " " +
                 std::to_string(screenHeight) + "\n";
    }
    if (m_realClock) {
        char frame[80];
        std::snprintf(frame, sizeof frame, "# frame %.9g %.17g\n",
                      static_cast<double>(clock.unscaledDeltaTime), clock.realtimeSinceStartup);
        lines += frame;
    }
    int events = 0;
    for (InputEvent& event : m_pending) {
        if (event.kind == InputEvent::Kind::MouseButton && event.id > 1) {
            continue;
        }
        if (event.kind == InputEvent::Kind::Touch) {
            if (event.id < 0 || event.id >= InputScript::kMaxFingers) {
                continue;
            }
            const bool began = event.phase == TouchPhase::Began;
            bool& down = m_fingerDown[static_cast<size_t>(event.id)];
            // Equal means a began while down or another phase while up. From up, began passes and
            // sets `down`, moved passes and keeps it, ended passes and clears it; a second ended
            // is then skipped.
            if (began == down) {
                continue; // a second began, or a move without one: the script has no such line
            }
            down =
                began || (event.phase != TouchPhase::Ended && event.phase != TouchPhase::Canceled);
        }
        // The events of a frame all get its time, so ApplyUntil hands them out in that same frame.
        // The clock must not run backwards between frames, because the script parser refuses
        // falling times.
        event.time = clock.unscaledTime;
        lines += FormatInputEvent(event);
        ++events;
    }
    m_pending.clear();
    if (!lines.empty()) {
        WriteEvents(lines, events);
    }
    if (!m_file.Flush()) {
        ReportWriteFailure();
    }
}

// False until the first EndFrame has set the time. If that was 13.0, a frame at 13.02 is due, and
// WriteCheck then moves it to 14.0.
bool InputRecorder::CheckDue(const TimeState& clock) const {
    return m_file.IsOpen() && m_nextCheckTime && clock.unscaledTime >= *m_nextCheckTime;
}

// Call it after EndFrame of the same frame: that frame's events must already be written and
// counted, since the reader counts the lines above the check.
void InputRecorder::WriteCheck(const TimeState& clock, uint64_t stateHash) {
    if (!m_file.IsOpen()) {
        return;
    }
    char line[80];
    // %016llx fills with zeros to the 16 digits ParseCheckLine asks for: 0x2a becomes
    // 000000000000002a.
    std::snprintf(line, sizeof line, "# check %llu %d %016llx\n",
                  static_cast<unsigned long long>(clock.frameCount), m_eventLinesSinceCheck,
                  static_cast<unsigned long long>(stateHash));
    m_eventLinesSinceCheck = 0;
    // The next check a whole second of play later.
    m_nextCheckTime = std::floor(clock.unscaledTime) + 1.0;
    Write(line);
    if (!m_file.Flush()) {
        ReportWriteFailure();
    }
}

void InputRecorder::ReportWriteFailure() {
    m_writeFailure.ReportOnce(m_file, [](const std::string& why) {
        Log::Warning("recording: " + why + "; the run goes on");
    });
}

void InputRecorder::WriteEvents(std::string_view lines, int count) {
    // Counted whether or not the write succeeds, so a lost line shows up as a count that differs
    // from the file.
    m_eventLines += count;
    m_eventLinesSinceCheck += count;
    Write(lines);
}

void InputRecorder::Write(std::string_view text) {
    if (!m_file.Write(text)) {
        ReportWriteFailure();
    }
}

} // namespace engine
