/*
 * Points to a rival who wears the crown while that rival's head is out of view. Each frame the
 * head is projected to the screen, and the marker is either hidden or pushed to the edge of its
 * parent area in the head's direction. Showing and hiding switches the child graphics, not the
 * component, so LateUpdate keeps running and can bring the marker back.
 */
#include "game/match/LeaderMarker.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/GameMaster.h"
#include "game/show/Crown.h"
#include "game/skater/CharaSkater.h"

#include <algorithm>
#include <cmath>

namespace Skater {
namespace {

// The head that leads: the crown's, unless the crown sits on the player.
const engine::Transform* RivalLeaderHead(const Crown* crown) {
    const GameMaster* master = GameMaster::Instance();
    if (crown == nullptr || master == nullptr || !master->IsPlaying()) {
        return nullptr;
    }
    const engine::Transform* head = crown->GetFollowingHeadTr();
    const CharaSkater* player = master->GetPlayerSkater();
    if (head == nullptr || (player != nullptr && head == player->GetHeadTr())) {
        return nullptr;
    }
    return head;
}

} // namespace

bool LeaderMarker::IsShown() const {
    return m_shown;
}

engine::Vector2 LeaderMarker::Position() const {
    const auto* rect = GetComponent<engine::RectTransform>();
    return rect != nullptr ? rect->anchoredPosition : engine::Vector2(0.0f);
}

void LeaderMarker::Start() {
    // The parts are gathered before Show, which works through this list.
    GetGameObject().GetComponentsInChildren(m_parts);
    Show(false);
}

void LeaderMarker::Show(bool shown) {
    // LateUpdate calls this every frame, so the graphics are touched only when the state changes.
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    for (engine::Graphic* part : m_parts) {
        part->SetEnabled(shown);
    }
}

void LeaderMarker::LateUpdate() {
    const engine::Transform* head = RivalLeaderHead(m_crown.Get());
    const engine::Camera* camera = engine::Camera::Main();
    auto* rect = GetComponent<engine::RectTransform>();
    const engine::RectTransform* area = rect != nullptr ? rect->ParentRect() : nullptr;
    if (head == nullptr || camera == nullptr || area == nullptr) {
        Show(false);
        return;
    }
    engine::Vector3 view = camera->WorldToViewportPoint(head->Position());
    engine::Vector2 fromMiddle(view.x - 0.5f, view.y - 0.5f);
    // A head behind the camera skips the inside test, since its mirrored projection can fall in
    // the middle of the screen.
    if (view.z < 0.0f) {
        fromMiddle = -fromMiddle; // behind the camera: the projection is mirrored
    } else if (std::abs(fromMiddle.x) < 0.5f - kInsideViewport &&
               std::abs(fromMiddle.y) < 0.5f - kInsideViewport) {
        Show(false);
        return;
    }
    const engine::Vector2 size = area->RectSize();
    engine::Vector2 offset(fromMiddle.x * size.x, fromMiddle.y * size.y);
    // Out along the line from the middle until it meets the margin's rectangle.
    const engine::Vector2 half(std::max(size.x * 0.5f - kMargin, 1.0f),
                               std::max(size.y * 0.5f - kMargin, 1.0f));
    const float reach = std::max(std::abs(offset.x) / half.x, std::abs(offset.y) / half.y);
    if (reach > 0.0f) {
        // With half extents of 400 and 250, an offset of (800, 250) has a reach of 2 and becomes
        // (400, 125). A reach below 1 pushes the point outwards instead.
        offset /= std::max(reach, 1e-6f);
    }
    // Centred anchors make the position count from the middle, as the offset does.
    rect->anchorMin = {0.5f, 0.5f};
    rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = offset;
    if (m_arrow != nullptr) {
        // The arrow on the side the leader is, pointing away from the middle.
        const bool sideways = std::abs(offset.x) / half.x >= std::abs(offset.y) / half.y;
        const char* glyph = sideways ? (offset.x > 0.0f ? "\u25B6" : "\u25C0")
                                     : (offset.y > 0.0f ? "\u25B2" : "\u25BC");
        m_arrow->SetText(glyph);
        if (auto* arrowRect = m_arrow->GetComponent<engine::RectTransform>()) {
            const engine::Vector2 dir = sideways
                                            ? engine::Vector2(offset.x > 0.0f ? 1.0f : -1.0f, 0.0f)
                                            : engine::Vector2(0.0f, offset.y > 0.0f ? 1.0f : -1.0f);
            // Sits 40 units from the marker's own position, on the side the glyph points to.
            arrowRect->anchoredPosition = dir * 40.0f;
        }
    }
    Show(true);
}

} // namespace Skater
