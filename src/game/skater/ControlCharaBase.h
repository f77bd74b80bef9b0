#pragma once

#include "engine/core/Component.h"
#include "game/skater/VirtualInput.h"

namespace Skater {

// Base of the components that steer a skater: each owns the input record its skater reads.
// The type doubles as the skater's material number.
class ControlCharaBase : public engine::Component {
public:
    enum class CharaType { Player = 0, Rival = 1, COUNT = 2 };

    virtual CharaType GetCharaType() const { return CharaType::Rival; }
    const VirtualInput& GetVirtualInput() const { return m_virtualInput; }

protected:
    VirtualInput m_virtualInput;
};

} // namespace Skater
