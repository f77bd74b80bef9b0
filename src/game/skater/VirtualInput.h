#pragma once

#include "engine/core/MathTypes.h"

namespace Skater {

// The record between a controller, which owns and writes it, and its skater, which reads it.
class VirtualInput {
public:
    engine::Vector2 Direction{0.0f, 0.0f};
    bool IsTouching = true;
};

} // namespace Skater
