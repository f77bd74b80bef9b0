#pragma once

#include "engine/platform/Input.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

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
