/*
 * Keeps a list of points for a line on the ice and later retires it. SetPosition edits the list
 * and ShowPoints hands the whole of it to the line renderer; EndScars starts the routine that
 * fades the line and destroys the object. Without a line renderer nothing is drawn, but the object
 * still ends on time.
 */
#include "game/skater/ScarsOfIce.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>

namespace Skater {
namespace {
// The points kept: one fewer than the list's capacity.
constexpr size_t kMaxPoints = ScarsOfIce::MAX_POSITION_CAPACITY - 1;
} // namespace

void ScarsOfIce::Awake() {
    m_positions.reserve(MAX_POSITION_CAPACITY);
    m_lineRend = GetComponent<engine::LineRenderer>();
    if (m_lineRend != nullptr) {
        m_lineRend->ReservePositions(MAX_POSITION_CAPACITY);
        m_lineRend->SetEnabled(false);
    }
}

void ScarsOfIce::SetPosition(const engine::Vector3& position) {
    // Squared lengths spare a square root: the limit is 0.25 * 0.25 = 0.0625.
    if (glm::distance2(m_lastPos, position) > MIN_DISTANCE * MIN_DISTANCE) {
        if (m_positions.size() >= kMaxPoints) {
            // Dropping the oldest of 127 points first keeps the list at 127 after the append,
            // within its reserved capacity.
            m_positions.erase(m_positions.begin());
        }
        m_positions.push_back(position);
        ShowPoints();
        if (m_positions.size() == 2 && m_lineRend != nullptr) {
            m_lineRend->SetEnabled(true);
        }
    } else if (m_positions.size() < 2) {
        m_positions.push_back(position);
    } else {
        m_positions.back() = position;
        ShowPoints();
    }
}

void ScarsOfIce::ShowPoints() {
    if (m_lineRend != nullptr) {
        m_lineRend->AssignPositions(m_positions);
    }
}

void ScarsOfIce::EndScars() {
    if (m_isEnding) {
        return; // already on its way out
    }
    // Set before the routine starts, so a second call cannot start a second fade.
    m_isEnding = true;
    StartRoutine(CoEndScars());
}

engine::Routine ScarsOfIce::CoEndScars() {
    co_await engine::WaitForSeconds{END_WAIT_TIME};
    const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    const engine::Color startColor = m_lineRend != nullptr ? m_lineRend->StartColor() : black;
    const engine::Color endColor = m_lineRend != nullptr ? m_lineRend->EndColor() : black;
    float time = 0.0f;
    while (time < END_FADE_TIME) {
        time += engine::Time::DeltaTime();
        // Halfway through, at 5 of 10 seconds, f is 0.5. The clamp makes a last step that
        // overshoots end on exact black.
        const float f = std::clamp(time / END_FADE_TIME, 0.0f, 1.0f);
        if (m_lineRend != nullptr) {
            m_lineRend->SetStartColor(engine::Color::Lerp(startColor, black, f));
            m_lineRend->SetEndColor(engine::Color::Lerp(endColor, black, f));
        }
        // The wait also follows the last colour change, so the object is destroyed a frame after
        // turning black.
        co_await engine::NextFrame();
    }
    engine::Destroy(&GetGameObject());
}

} // namespace Skater
