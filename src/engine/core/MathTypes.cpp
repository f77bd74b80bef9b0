/*
 * Builds, converts and blends rotations on top of glm, with angles in degrees at the interface and
 * radians inside. Inputs without a direction, such as a zero axis, give the identity instead of a
 * division by zero. RotateTowards() measures with AngleBetween() and moves with Slerp(), so it
 * shares their handling of a quaternion and its negative as one rotation.
 */
#include "engine/core/MathTypes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float len = glm::length(axis);
    if (len <= 0.0f) {
        return IdentityRotation();
    }
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quaternion Euler(const Vector3& degrees) {
    // The axes are unit length already: AngleAxis would divide them by exactly 1.
    return glm::angleAxis(glm::radians(degrees.y), kVectorUp) *
           glm::angleAxis(glm::radians(degrees.x), kVectorRight) *
           glm::angleAxis(glm::radians(degrees.z), kVectorForward);
}

Vector3 ToEuler(const Quaternion& q) {
    // Inverse of Euler(): y * x * z order.
    const glm::mat3 m = glm::mat3_cast(q);
    // glm indexes by column, then row, so this is the y part of the turned forward axis, which
    // equals -sin(x). Rounding can push it just past 1, where asin would give NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about a degree of straight up or down, y and z turn about nearly the same axis
        // and cannot be told apart. z stays 0 and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    // Moves negative angles up a full turn: -90 becomes 270.
    auto wrap = [](float deg) { return deg < 0.0f ? deg + 360.0f : deg; };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len <= 1e-6f) {
        return IdentityRotation();
    }
    const Vector3 z = forward / len;
    Vector3 x = glm::cross(up, z);
    if (glm::length(x) <= 1e-6f) {
        // forward is parallel to up: pick any right axis perpendicular to it
        x = glm::cross(std::abs(z.x) < 0.9f ? kVectorRight : kVectorForward, z);
    }
    x = glm::normalize(x);
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quaternion target = b;
    // q and -q are the same rotation; a negative dot product means b's sign would lead the long
    // way round.
    if (glm::dot(a, b) < 0.0f) {
        target = -b;
    }
    return glm::normalize(glm::slerp(a, target, t));
}

float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // The dot product is the cosine of half the angle: 0.7071 gives 45 degrees, doubled to 90. The
    // cap keeps rounding from handing acos a value above 1.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle <= 0.0f) {
        return to;
    }
    // With 90 degrees to go and a limit of 30 the factor is 1/3; a limit beyond the angle stops at
    // `to`.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf <= 0.0f || lt <= 0.0f) {
        return IdentityRotation();
    }
    return glm::rotation(from / lf, to / lt);
}

} // namespace engine
