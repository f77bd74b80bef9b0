#pragma once

#include "engine/core/Object.h"
#include "game/skater/ControlCharaBase.h"

namespace engine {
class VirtualJoystick;
}

namespace Skater {

// The player's controller: copies the on-screen stick into the skater's input record, or,
// after a win, steers the skater around the rink by itself.
class ControlPlayer : public ControlCharaBase {
public:
    CharaType GetCharaType() const override { return CharaType::Player; }
    void StartAutoSkating();

    bool IsAutoSkating() const { return m_isAutoSkating; }

    void Start() override;
    // The stick's direction and touch (or the auto-skating course) go into the input record
    // in the input phase, so the skater's Update steers by this frame's input.
    void InputUpdate() override;

private:
    engine::Ref<engine::VirtualJoystick> m_joystick;
    bool m_isAutoSkating = false;
    bool m_autoSkatingDirFlag = false;
};

} // namespace Skater
