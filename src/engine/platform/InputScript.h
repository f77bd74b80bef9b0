#pragma once

#include "engine/platform/Input.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line of an input script: "TIME touch ID PHASE X Y", "TIME mouse BUTTON down|up X Y",
// "TIME mouse move X Y", "TIME scroll AMOUNT", "TIME accel X Y Z".
struct InputEvent {
    enum class Kind { Touch, MouseButton, MouseMove, Scroll, Accel };
    double time = 0.0;
    Kind kind = Kind::Touch;
    int id = 0; // finger id or mouse button
    TouchPhase phase = TouchPhase::Began;
    bool down = false;   // mouse buttons
    Vector3 value{0.0f}; // position (x, y) or scroll (x) or acceleration
    int line = 0;
};

// A parsed input script: events in time order, checked before the run starts.
class InputScript {
public:
    static constexpr int kMaxFingers = 10;

    // Parses `text`; on failure returns nothing and sets `error` to "FILE:LINE: reason".
    static std::optional<InputScript> Parse(std::string_view text, const std::string& fileName,
                                            std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    const std::vector<InputEvent>& Events() const { return m_events; }

    // Applies, in order, every event not applied yet whose time is at or before `time`.
    void ApplyUntil(double time, InputState& input);
    bool Finished() const { return m_next >= m_events.size(); }

private:
    std::vector<InputEvent> m_events;
    size_t m_next = 0;
};

} // namespace engine
