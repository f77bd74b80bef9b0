#pragma once

#include <cmath>

// The scenes both sides of the physics benchmark build, and what they share: the same shapes,
// masses, surface and damping values as the physics layer's defaults, the same joint limits.
namespace bench {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kFriction = 0.6f;     // a collider's default friction
constexpr float kAngularDrag = 0.05f; // a rigid body's default angular drag
constexpr int kBonesPerRagdoll = 11;

// What a scene holds: skaters (capsules), rag dolls of 11 jointed capsules, small thrown boxes,
// on a wide box floor; or, for the rink, skaters as the game builds them on the rink's ground.
struct SceneShape {
    int skaters;
    int ragdolls;
    int smallBodies;
    bool rink = false;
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

// The game's match: the rink's ground (a static cylinder whose top is the ice), skaters with a
// body capsule and two blade triggers under the boots that just dip into the ice, and the game's
// layers (blades meet only the ground).
constexpr float kRinkRadius = 26.0f;
constexpr float kRinkThickness = 1.0f;
constexpr float kIceFriction = 0.05f;
constexpr float kSkaterMass = 1.0f;
constexpr float kSkaterDrag = 0.35f;
constexpr float kSkaterFriction = 0.2f;
constexpr float kSkaterRadius = 0.3f;
constexpr float kSkaterHeight = 1.75f;
constexpr float kBladeRadius = 0.05f;
constexpr Point kBladeOffsets[2] = {{-0.1f, 0.045f, 0.04f}, {0.1f, 0.045f, 0.04f}};
constexpr int kGroundLayer = 8;
constexpr int kSkaterLayer = 9;
constexpr int kBladeLayer = 11;

// Rink skaters circle the middle at 6 m/s, spread round a ring of 12 m (inside the 26 m rink).
constexpr float kRingRadius = 12.0f;
constexpr float kRingTurn = 0.5f; // radians per second

inline float RingAngle(int i, int count, long step) {
    return 6.2831853f * static_cast<float>(i) / static_cast<float>(count) +
           kRingTurn * kStep * static_cast<float>(step);
}

inline Point RingStart(int i, int count) {
    const float angle = RingAngle(i, count, 0);
    return {kRingRadius * std::cos(angle), 0.0f, kRingRadius * std::sin(angle)};
}

inline Point RingVelocity(int i, int count, long step) {
    const float angle = RingAngle(i, count, step);
    const float speed = kRingRadius * kRingTurn;
    return {-speed * std::sin(angle), 0.0f, speed * std::cos(angle)};
}

} // namespace bench
