/*
 * Computes a wanted opacity from the player's distance to the gate and the sign's place on the
 * screen, then eases the text and its outline towards it every frame. Start must store the
 * original colours first, as each frame's alpha is derived from them.
 */
#include "game/match/GateSign.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/match/GameMaster.h"
#include "game/skater/CharaSkater.h"

#include <algorithm>
#include <cmath>

namespace Skater {
namespace {

// The top corners of the screen where the clock (left) and the score panel (right) sit, in
// viewport units.
bool UnderCornerPanels(const engine::Vector3& viewport) {
    constexpr float kPanelsBottom = 0.84f;
    constexpr float kClockRight = 0.3f;
    constexpr float kScoreLeft = 0.48f;
    // A point behind the camera never counts. The strip between the two panels, x from 0.3 to
    // 0.48, stays clear.
    return viewport.z > 0.0f && viewport.y > kPanelsBottom &&
           (viewport.x < kClockRight || viewport.x > kScoreLeft);
}

} // namespace

void GateSign::Start() {
    if (m_text != nullptr) {
        m_color = m_text->GetColor();
        m_outline = m_text->OutlineColor();
    }
}

float GateSign::WantedOpacity() const {
    if (m_text == nullptr) {
        return 1.0f;
    }
    const engine::Vector3 sign = m_text->GetTransform().Position();
    float wanted = 1.0f;
    const GameMaster* master = GameMaster::Instance();
    if (const CharaSkater* player = master != nullptr ? master->GetPlayerSkater() : nullptr) {
        const engine::Vector3 gap = player->GetTransform().Position() - GetTransform().Position();
        const float distance = std::hypot(gap.x, gap.z);
        const float t =
            std::clamp((distance - kNearDistance) / (kFarDistance - kNearDistance), 0.0f, 1.0f);
        // Halfway, at 3.25 metres, t is 0.5 and the opacity 0.15 + 0.85 * 0.5 = 0.575. Height is
        // ignored.
        wanted = kFadedAlpha + (1.0f - kFadedAlpha) * t;
    }
    if (const engine::Camera* camera = engine::Camera::Main();
        camera != nullptr && UnderCornerPanels(camera->WorldToViewportPoint(sign))) {
        wanted = std::min(wanted, kFadedAlpha);
    }
    return wanted;
}

void GateSign::LateUpdate() {
    if (m_text == nullptr) {
        return;
    }
    // The cap makes a frame longer than 0.125 seconds land on the wanted value instead of
    // overshooting it.
    const float step = std::min(kFadeRate * engine::Time::DeltaTime(), 1.0f);
    m_opacity += (WantedOpacity() - m_opacity) * step;
    m_text->SetColor(m_color.WithAlpha(m_color.a * m_opacity));
    m_text->SetOutlineColor(m_outline.WithAlpha(m_outline.a * m_opacity));
}

} // namespace Skater
