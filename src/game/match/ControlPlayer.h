#pragma once

#include "game/match/ControlCharaBase.h"
#include "game/match/VirtualInput.h"

namespace engine {
class VirtualJoystick;
}

namespace Skater {

class CharaSkater;

// The player's controller: copies the on-screen stick into the skater's input record, or,
// after a win, steers the skater around the rink by itself.
class ControlPlayer : public ControlCharaBase {
public:
    CharaType GetCharaType() const override { return CharaType::Player; }
    void StartAutoSkating();

    bool IsAutoSkating() const { return m_isAutoSkating; }
    const VirtualInput& GetVirtualInput() const { return m_virtualInput; }

    void Start() override;
    void Update() override;

private:
    engine::VirtualJoystick* m_joystick = nullptr;
    VirtualInput m_virtualInput;
    CharaSkater* m_charaSkater = nullptr;
    bool m_isAutoSkating = false;
    bool m_autoSkatingDirFlag = false;
};

} // namespace Skater
