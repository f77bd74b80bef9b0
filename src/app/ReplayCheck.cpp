/*
 * Walks the recording's checks in step with the replay. m_next marks the next check due and a call
 * uses up at most one, so the checks must be in ascending frame order.
 */
#include "app/ReplayCheck.h"

#include <cstdio>

namespace app {
namespace {

std::string Hex(uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

bool ReplayCheck::AfterFrame(uint64_t frame, const std::function<uint64_t()>& stateHash,
                             std::string& error) {
    // Nothing is due yet or any more, so the state is not hashed.
    if (m_next >= m_checks.size() || m_checks[m_next].frame > frame) {
        return true;
    }
    const engine::RecordingCheck& check = m_checks[m_next++];
    const std::string where = m_file + ":" + std::to_string(check.line) + ": ";
    // A check for frame 120 still waiting at frame 121 means frame 120 was never reported.
    if (check.frame < frame) {
        error = where + "the replay did not run frame " + std::to_string(check.frame) +
                ", which the recording checks (it is at frame " + std::to_string(frame) + ")";
        return false;
    }
    const uint64_t replayed = stateHash();
    if (replayed != check.stateHash) {
        error = where + "the replay differs from the recording at frame " + std::to_string(frame) +
                " (state " + Hex(replayed) + ", recorded " + Hex(check.stateHash) + ")";
        return false;
    }
    return true;
}

} // namespace app
