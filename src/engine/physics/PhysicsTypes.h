#pragma once

#include <cstdint>

namespace engine {

// How AddForce and AddTorque treat their vector.
enum class ForceMode {
    Force,          // accumulates, acts over the coming step, divided by the mass
    Acceleration,   // accumulates, acts over the coming step, whatever the mass
    Impulse,        // changes the momentum at once
    VelocityChange, // changes the velocity at once, whatever the mass
};

// Axes a rigid body may not move along or turn about (world axes).
enum RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

} // namespace engine
