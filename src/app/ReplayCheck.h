#pragma once

#include "engine/platform/InputRecording.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

// Holds a replay to its recording's check lines: after each frame a check names, the state the
// replay reached must hash as the recording's did.
class ReplayCheck {
public:
    ReplayCheck() = default;
    ReplayCheck(std::string file, std::vector<engine::RecordingCheck> checks)
        : m_file(std::move(file)), m_checks(std::move(checks)) {}

    // After each frame; false once the replay differs from its recording, with `error`
    // "FILE:LINE: ..." naming the check line and the frame.
    bool AfterFrame(uint64_t frame, const std::function<uint64_t()>& stateHash, std::string& error);

private:
    std::string m_file;
    std::vector<engine::RecordingCheck> m_checks;
    size_t m_next = 0;
};

} // namespace app
