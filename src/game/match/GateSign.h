#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class TextMesh;
} // namespace engine

namespace Skater {

// Keeps a gate's "×2" readable without hiding what matters: the sign fades while the
// player's skater is close to the gate (passing through it, where the sign would cover the
// skater) and while it shows under the HUD's corner panels at the top of the screen.
class GateSign : public engine::Component {
public:
    static constexpr float kNearDistance = 1.5f; // metres: faded furthest from here in
    static constexpr float kFarDistance = 5.0f;  // metres: fully shown from here out
    static constexpr float kFadedAlpha = 0.15f;
    static constexpr float kFadeRate = 8.0f; // per second, towards the wanted opacity

    float Opacity() const { return m_opacity; }

    void Start() override;
    void LateUpdate() override;

    // The sign's text, the gate's own child.
    engine::TextMesh* m_text = nullptr;

private:
    float WantedOpacity() const;

    engine::Color m_color;
    engine::Color m_outline;
    float m_opacity = 1.0f;
};

} // namespace Skater
