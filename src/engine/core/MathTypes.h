#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr Vector3 kVectorRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kVectorUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kVectorForward{0.0f, 0.0f, 1.0f};

inline Quaternion IdentityRotation() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation of `degrees` about `axis` (right-handed: a positive angle about up turns forward
// (0, 0, 1) towards right (1, 0, 0)).
Quaternion AngleAxis(float degrees, const Vector3& axis);

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quaternion Euler(const Vector3& degrees);
Vector3 ToEuler(const Quaternion& rotation);

// Rotation whose forward axis is `forward` and whose up axis is as close to `up` as possible.
// A zero `forward` gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kVectorUp);

// Shortest-path spherical interpolation, factor clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

// Rotates `from` towards `to` by at most `maxDegrees`.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// Angle in degrees between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b);

// Rotation that turns direction `from` onto direction `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

} // namespace engine
