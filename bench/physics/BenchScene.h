#pragma once

#include <cmath>

// The scenes both sides of the physics benchmark build, and what they share: the same shapes,
// masses, surface and damping values as the physics layer's defaults, the same joint limits.
namespace bench {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kFriction = 0.6f;     // a collider's default friction
constexpr float kAngularDrag = 0.05f; // a rigid body's default angular drag
constexpr int kBonesPerRagdoll = 11;

// What a scene holds: skaters (capsules), rag dolls of 11 jointed capsules, small thrown boxes.
struct SceneShape {
    int skaters;
    int ragdolls;
    int smallBodies;
};

struct Point {
    float x, y, z;
};

inline Point GridPosition(int i, float spacing, float height) {
    const int side = 40;
    return {static_cast<float>(i % side - side / 2) * spacing,
            height + static_cast<float>(i / (side * side)) * spacing,
            static_cast<float>((i / side) % side - side / 2) * spacing};
}

inline Point SkaterStart(int i) {
    return {static_cast<float>(i) * 3.0f - 12.0f, 0.0f, 5.0f};
}

// Skaters are driven every step, as the game does: 10 m/s, slowly turning.
inline Point SkaterVelocity(int i, long step) {
    const float angle = static_cast<float>(step) * kStep * 0.5f + static_cast<float>(i);
    return {10.0f * std::sin(angle), 0.0f, 10.0f * std::cos(angle)};
}

inline Point BonePosition(int ragdoll, int bone) {
    return {static_cast<float>(ragdoll) * 3.0f - 12.0f, 0.3f,
            -5.0f + static_cast<float>(bone) * 0.5f};
}

// Bullet keeps damping as the share of velocity lost per second; the layer converts its drag so.
inline float BulletDamping(float drag) {
    return 1.0f - std::pow(1.0f + drag * kStep, -1.0f / kStep);
}

} // namespace bench
