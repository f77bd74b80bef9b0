#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Graphic;
class RectTransform;
class Text;
} // namespace engine

namespace Skater {

class Crown;

// A small crown at the edge of the screen that points to the leader while the leader is a
// rival out of the camera's view, so the player always knows whom to chase. It sits on the
// line from the middle of the screen towards the leader, kept inside its parent (the safe
// area) by a margin; an arrow beside it points out of the screen.
class LeaderMarker : public engine::Component {
public:
    static constexpr float kMargin = 56.0f;         // canvas units from the safe area's edge
    static constexpr float kInsideViewport = 0.04f; // a head this far inside the view is seen

    bool IsShown() const;
    engine::Vector2 Position() const;

    void Start() override;
    void LateUpdate() override;

    // The scene's parts: the crown it follows (built with the scene) and the marker's own
    // children.
    engine::Ref<Crown> m_crown;
    engine::Text* m_arrow = nullptr;

private:
    void Show(bool shown);

    std::vector<engine::Graphic*> m_parts; // the marker's own images and texts
    bool m_shown = true;
};

} // namespace Skater
