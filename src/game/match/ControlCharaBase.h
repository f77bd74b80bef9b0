#pragma once

#include "engine/core/Component.h"

namespace Skater {

// Base of the components that steer a skater; the type doubles as the skater's material number.
class ControlCharaBase : public engine::Component {
public:
    enum class CharaType { Player = 0, Rival = 1, COUNT = 2 };

    virtual CharaType GetCharaType() const { return CharaType::Rival; }
};

} // namespace Skater
