/*
 * Turns an input script into timed events and feeds them to an InputState as the clock advances.
 * Parse stops at the first bad line; it tracks which fingers, buttons and keys are down, so a
 * script that loads has presses and releases in turn. Events stay in file order, which is also
 * time order because a falling time is refused. ApplyUntil depends on that: it only tests the next
 * event and moves m_next past the ones it applies.
 */
#include "engine/platform/InputScript.h"

#include "engine/platform/InputNames.h"
#include "engine/platform/ScriptFile.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Events at a time this close to a frame's time apply in that frame.
constexpr double kTimeTolerance = 1e-6;

// Positions, scroll amounts and accelerations beyond this size are typing mistakes; within it
// every sum and square the input code forms stays finite in single precision.
constexpr double kMaxMagnitude = 1e6;

// The whole word must be a number, so "1.5s" fails. from_chars accepts "inf" and "nan", which
// isfinite then refuses.
bool ParseDouble(std::string_view word, double& out) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc{} && result.ptr == end && std::isfinite(out);
}

// A value beyond int's range fails instead of wrapping.
bool ParseInt(std::string_view word, int& out) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc{} && result.ptr == end;
}

std::optional<TouchPhase> ParsePhase(std::string_view word) {
    if (word == "began") {
        return TouchPhase::Began;
    }
    if (word == "moved") {
        return TouchPhase::Moved;
    }
    if (word == "stationary") {
        return TouchPhase::Stationary;
    }
    if (word == "ended") {
        return TouchPhase::Ended;
    }
    // Both spellings are read; PhaseName in the recorder writes the one with two l's.
    if (word == "cancelled" || word == "canceled") {
        return TouchPhase::Canceled;
    }
    return std::nullopt;
}

// Checks for one line of the script. Each returns true or calls Fail, which writes the message and
// returns false, so callers can chain them with || and stop at the first failure. It keeps a view
// and a reference, so the file name and the error string must outlive it.
class LineParser {
public:
    LineParser(std::string_view fileName, int line, std::string& error)
        : m_fileName(fileName), m_line(line), m_error(error) {}

    bool Fail(const std::string& reason) {
        m_error = std::string(m_fileName) + ":" + std::to_string(m_line) + ": " + reason;
        return false;
    }

    bool Number(std::string_view word, const char* what, double& out) {
        return ParseDouble(word, out) ||
               Fail(std::string("bad ") + what + " \"" + std::string(word) + "\"");
    }

    // A number that the event's float fields hold with room to spare.
    bool Value(std::string_view word, const char* what, double& out) {
        // An unreadable word is reported first, and the range is tested only for a number: 1e6
        // passes, 1000001 does not.
        return Number(word, what, out) &&
               (std::abs(out) <= kMaxMagnitude || Fail(std::string(what) + " " + std::string(word) +
                                                       " is out of range (-1e6 to 1e6)"));
    }

    // "down" or "up".
    bool Action(std::string_view word, bool& down) {
        // A word other than "down" leaves `down` false, so it means "up" only when the result is
        // true.
        down = word == "down";
        return down || word == "up" ||
               Fail("expected down or up, got \"" + std::string(word) + "\"");
    }

    // A key or button goes down only while up, and up only while down.
    bool Press(bool& held, bool down, const std::string& what) {
        // Already in the asked state: a second down, or an up with nothing held. `held` changes
        // only when the press is accepted.
        if (held == down) {
            return Fail(what + (down ? " down while already down" : " up while not down"));
        }
        held = down;
        return true;
    }

    // `expected` counts the time and the kind too: "0.5 scroll 2" is 3 fields.
    bool Count(const std::vector<std::string_view>& words, size_t expected, const char* form) {
        return words.size() == expected || Fail(std::string("expected \"") + form + "\", got " +
                                                std::to_string(words.size()) + " fields");
    }

private:
    std::string_view m_fileName;
    int m_line;
    std::string& m_error;
};

} // namespace

// Returns nothing at the first bad line, with `error` set to "FILE:LINE: reason"; the events read
// so far are dropped.
std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& fileName,
                                              std::string& error) {
    InputScript script;
    // What the lines so far have left down; at the start nothing is. Ids are range-checked before
    // they index these arrays.
    std::array<bool, kMaxFingers> fingerDown{};
    std::array<bool, InputState::kMouseButtons> buttonDown{};
    std::array<bool, kControlKeyCount> keyDown{};
    std::array<std::array<bool, kPadButtonCount>, InputState::kMaxPads> padButtonDown{};
    double lastTime = 0.0;
    int lineNumber = 0;
    size_t pos = 0;
    // The position runs to one past the end, so the text after the last newline is handled like
    // other lines. If it is empty, as in an empty script, it has no words and is skipped.
    while (pos <= text.size()) {
        const size_t newline = text.find('\n', pos);
        std::string_view line = text.substr(
            pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        pos = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        ++lineNumber;
        // Cutting at the # lets a comment follow an event, and makes a recording's header, frame
        // and check lines look blank here. They still count in lineNumber.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        LineParser p(fileName, lineNumber, error);
        InputEvent event;
        event.line = lineNumber;
        if (!p.Number(words[0], "time", event.time)) {
            return std::nullopt;
        }
        if (event.time < 0.0) {
            p.Fail("time is negative");
            return std::nullopt;
        }
        // Equal times are allowed, so several events can fall in one frame.
        if (event.time < lastTime) {
            p.Fail("time goes backwards (" + std::string(words[0]) + " after an earlier line)");
            return std::nullopt;
        }
        lastTime = event.time;
        if (words.size() < 2) {
            p.Fail("missing event kind after the time");
            return std::nullopt;
        }
        const std::string_view kind = words[1];
        // Coordinates a kind does not have stay 0 and go into event.value as such.
        double x = 0.0, y = 0.0, z = 0.0;
        if (kind == "touch") {
            event.kind = InputEvent::Kind::Touch;
            if (!p.Count(words, 6, "TIME touch FINGER PHASE X Y")) {
                return std::nullopt;
            }
            // The range test also guards the fingerDown index below.
            if (!ParseInt(words[2], event.id) || event.id < 0 || event.id >= kMaxFingers) {
                p.Fail("finger id must be 0 to " + std::to_string(kMaxFingers - 1) + ", got \"" +
                       std::string(words[2]) + "\"");
                return std::nullopt;
            }
            const auto phase = ParsePhase(words[3]);
            if (!phase) {
                p.Fail("unknown touch phase \"" + std::string(words[3]) +
                       "\" (began, moved, stationary, ended, cancelled)");
                return std::nullopt;
            }
            event.phase = *phase;
            if (!p.Value(words[4], "x", x) || !p.Value(words[5], "y", y)) {
                return std::nullopt;
            }
            // A reference, so the assignment after the checks updates the table. Began, moved and
            // ended of finger 0 leave it true, true, false; another moved then fails.
            bool& down = fingerDown[static_cast<size_t>(event.id)];
            if (event.phase == TouchPhase::Began && down) {
                p.Fail("finger " + std::to_string(event.id) + " began while already down");
                return std::nullopt;
            }
            if (event.phase != TouchPhase::Began && !down) {
                p.Fail("finger " + std::to_string(event.id) + " " + std::string(words[3]) +
                       " without began");
                return std::nullopt;
            }
            down = event.phase != TouchPhase::Ended && event.phase != TouchPhase::Canceled;
        } else if (kind == "mouse") {
            // Tested before the button number is read, because "move" stands where that number
            // would.
            if (words.size() >= 3 && words[2] == "move") {
                event.kind = InputEvent::Kind::MouseMove;
                if (!p.Count(words, 5, "TIME mouse move X Y") || !p.Value(words[3], "x", x) ||
                    !p.Value(words[4], "y", y)) {
                    return std::nullopt;
                }
            } else {
                event.kind = InputEvent::Kind::MouseButton;
                if (!p.Count(words, 6, "TIME mouse BUTTON down|up X Y")) {
                    return std::nullopt;
                }
                // Buttons 0 and 1 only, whatever the size of buttonDown; InputRecorder leaves out
                // higher ones to match.
                if (!ParseInt(words[2], event.id) || event.id < 0 || event.id > 1) {
                    p.Fail("mouse button must be 0 or 1, got \"" + std::string(words[2]) + "\"");
                    return std::nullopt;
                }
                if (words[3] != "down" && words[3] != "up") {
                    p.Fail("mouse action must be down or up, got \"" + std::string(words[3]) +
                           "\"");
                    return std::nullopt;
                }
                event.down = words[3] == "down";
                if (!p.Value(words[4], "x", x) || !p.Value(words[5], "y", y)) {
                    return std::nullopt;
                }
                bool& down = buttonDown[static_cast<size_t>(event.id)];
                if (event.down == down) {
                    p.Fail("mouse button " + std::to_string(event.id) +
                           (event.down ? " down while already down" : " up while not down"));
                    return std::nullopt;
                }
                down = event.down;
            }
        } else if (kind == "scroll") {
            event.kind = InputEvent::Kind::Scroll;
            if (!p.Count(words, 3, "TIME scroll AMOUNT") || !p.Value(words[2], "amount", x)) {
                return std::nullopt;
            }
        } else if (kind == "accel") {
            event.kind = InputEvent::Kind::Accel;
            if (!p.Count(words, 5, "TIME accel X Y Z") || !p.Value(words[2], "x", x) ||
                !p.Value(words[3], "y", y) || !p.Value(words[4], "z", z)) {
                return std::nullopt;
            }
        } else if (kind == "key") {
            event.kind = InputEvent::Kind::Key;
            if (!p.Count(words, 4, "TIME key down|up KEY") || !p.Action(words[2], event.down)) {
                return std::nullopt;
            }
            const auto key = ParseControlKey(words[3]);
            if (!key) {
                p.Fail("unknown key \"" + std::string(words[3]) + "\" (" +
                       std::string(ControlKeyNames()) + ")");
                return std::nullopt;
            }
            event.control = static_cast<int>(*key);
            // ParseControlKey gave a value from the name table, so it can index keyDown, which has
            // the same length.
            if (!p.Press(keyDown[static_cast<size_t>(event.control)], event.down,
                         "key " + std::string(words[3]))) {
                return std::nullopt;
            }
        } else if (kind == "pad") {
            // words[2] and words[3] are read before the form is known, so at least four fields are
            // needed; the exact count follows in each branch.
            if (words.size() < 4) {
                p.Fail("expected \"TIME pad PAD axis AXIS VALUE\" or \"TIME pad PAD down|up "
                       "BUTTON\", got " +
                       std::to_string(words.size()) + " fields");
                return std::nullopt;
            }
            if (!ParseInt(words[2], event.id) || event.id < 0 || event.id >= InputState::kMaxPads) {
                p.Fail("pad must be 0 to " + std::to_string(InputState::kMaxPads - 1) + ", got \"" +
                       std::string(words[2]) + "\"");
                return std::nullopt;
            }
            if (words[3] == "axis") {
                event.kind = InputEvent::Kind::PadAxis;
                if (!p.Count(words, 6, "TIME pad PAD axis AXIS VALUE")) {
                    return std::nullopt;
                }
                const auto axis = ParsePadAxis(words[4]);
                if (!axis) {
                    p.Fail("unknown pad axis \"" + std::string(words[4]) + "\" (" +
                           std::string(PadAxisNames()) + ")");
                    return std::nullopt;
                }
                event.control = static_cast<int>(*axis);
                // Number and not Value, because the axis has its own, narrower range, tested next.
                if (!p.Number(words[5], "axis value", x)) {
                    return std::nullopt;
                }
                if (x < -1.0 || x > 1.0) {
                    p.Fail("axis value " + std::string(words[5]) + " is out of range (-1 to 1)");
                    return std::nullopt;
                }
            } else {
                event.kind = InputEvent::Kind::PadButton;
                if (!p.Count(words, 5, "TIME pad PAD down|up BUTTON") ||
                    !p.Action(words[3], event.down)) {
                    return std::nullopt;
                }
                const auto button = ParsePadButton(words[4]);
                if (!button) {
                    p.Fail("unknown pad button \"" + std::string(words[4]) + "\" (" +
                           std::string(PadButtonNames()) + ")");
                    return std::nullopt;
                }
                event.control = static_cast<int>(*button);
                // Kept per pad as well as per button, so the same button on two pads does not
                // clash.
                bool& down = padButtonDown[static_cast<size_t>(event.id)]
                                          [static_cast<size_t>(event.control)];
                if (!p.Press(down, event.down,
                             "pad " + std::to_string(event.id) + " " + std::string(words[4]))) {
                    return std::nullopt;
                }
            }
        } else {
            p.Fail("unknown event \"" + std::string(kind) +
                   "\" (touch, mouse, scroll, accel, key, pad)");
            return std::nullopt;
        }
        // The limits above keep these values well within float's range, so narrowing loses digits
        // at most.
        event.value = Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        script.m_events.push_back(event);
    }
    return script;
}

// The file is read whole, then parsed from memory. `path` is the name that stands before the line
// number in messages.
std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    const std::optional<std::string> text =
        ReadScriptFile(path, "input script", "an input script", error);
    if (!text) {
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

// Applies what is due and returns; a later call goes on from m_next. A call with an earlier time
// does nothing, since events already applied are not undone.
void InputScript::ApplyUntil(double time, InputState& input) {
    // With the tolerance, a frame at 0.5 also takes an event at 0.5000005, which rounding may have
    // moved off the frame's time. A long frame takes several events, in file order.
    while (m_next < m_events.size() && m_events[m_next].time <= time + kTimeTolerance) {
        const InputEvent& event = m_events[m_next++];
        const Vector2 position(event.value.x, event.value.y);
        switch (event.kind) {
        case InputEvent::Kind::Touch:
            input.SetTouch(event.id, event.phase, position);
            break;
        case InputEvent::Kind::MouseButton:
            // The place is set before the button, so SetMouseButton finds the event's position
            // already in the state.
            input.SetMousePosition(position);
            input.SetMouseButton(event.id, event.down);
            break;
        case InputEvent::Kind::MouseMove:
            input.SetMousePosition(position);
            break;
        case InputEvent::Kind::Scroll:
            input.AddScroll(event.value.x);
            break;
        case InputEvent::Kind::Accel:
            input.SetAcceleration(event.value);
            break;
        case InputEvent::Kind::Key:
            // Undoes the cast Parse made from a parsed key, so the number is a valid one.
            input.SetKey(static_cast<ControlKey>(event.control), event.down);
            break;
        case InputEvent::Kind::PadAxis:
            input.SetPadAxis(event.id, static_cast<PadAxis>(event.control), event.value.x);
            break;
        case InputEvent::Kind::PadButton:
            input.SetPadButton(event.id, static_cast<PadButton>(event.control), event.down);
            break;
        }
    }
}

} // namespace engine
