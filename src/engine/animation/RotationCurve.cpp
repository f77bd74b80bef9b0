/*
 * Stores rotation keys as Euler angles and converts them to quaternions ahead of time. Adding a
 * key rebakes the derived arrays; Evaluate then finds the stretch around a time and recomputes
 * only the turns whose angle changes there. The baked arrays are indexed by key, so they hold only
 * while changes to the keys are followed by a bake.
 */
#include "engine/animation/RotationCurve.h"

namespace engine {

void RotationCurve::AddKey(float time, const Vector3& eulerDegrees) {
    m_euler.AddKey(time, eulerDegrees);
    Bake();
}

namespace {

Quaternion TurnAbout(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis); // as Euler() does
}

} // namespace

// Rebuilds from nothing: n keys give n rotations and n - 1 stretches, so a single key gives none.
void RotationCurve::Bake() {
    const size_t count = m_euler.KeyCount();
    m_keyRotations.clear();
    m_stretches.clear();
    for (size_t i = 0; i < count; ++i) {
        m_keyRotations.push_back(Euler(m_euler.KeyValue(i)));
    }
    for (size_t i = 0; i + 1 < count; ++i) {
        const Vector3& from = m_euler.KeyValue(i);
        Stretch stretch;
        // The plain difference, not the shortest way round: 0 to 720 degrees gives 720, two full
        // turns.
        stretch.change = m_euler.KeyValue(i + 1) - from;
        // An angle that holds still evaluates to from + 0 * f, which is from + 0.
        const Vector3 held = from + Vector3(0.0f);
        stretch.turning = static_cast<uint8_t>((stretch.change.x != 0.0f ? kTurnsX : 0) |
                                               (stretch.change.y != 0.0f ? kTurnsY : 0) |
                                               (stretch.change.z != 0.0f ? kTurnsZ : 0));
        stretch.y = TurnAbout(held.y, kVectorUp);
        stretch.x = TurnAbout(held.x, kVectorRight);
        stretch.z = TurnAbout(held.z, kVectorForward);
        stretch.yx = stretch.y * stretch.x;
        stretch.whole = stretch.yx * stretch.z;
        m_stretches.push_back(stretch);
    }
}

Quaternion RotationCurve::Evaluate(float time) const {
    const size_t count = m_euler.KeyCount();
    if (count == 0) {
        return IdentityRotation();
    }
    if (time <= m_euler.KeyTime(0)) {
        return m_keyRotations.front();
    }
    if (time >= m_euler.KeyTime(count - 1)) {
        return m_keyRotations.back();
    }
    // The returns above leave a time strictly between the first and last key, so the search stops
    // in range. With keys at 0, 1 and 2, time 1 gives i = 2 and f = 0.
    size_t i = 1;
    while (m_euler.KeyTime(i) <= time) {
        ++i; // clips have a handful of keys per track
    }
    const float t0 = m_euler.KeyTime(i - 1);
    const float f = (time - t0) / (m_euler.KeyTime(i) - t0);
    const Stretch& stretch = m_stretches[i - 1];
    if (stretch.turning == 0) {
        return stretch.whole;
    }
    const Vector3& from = m_euler.KeyValue(i - 1);
    const Vector3 angles = from + stretch.change * f; // as the Euler curve interpolates
    const Quaternion z =
        (stretch.turning & kTurnsZ) != 0 ? TurnAbout(angles.z, kVectorForward) : stretch.z;
    // y * x * z groups as (y * x) * z, so the baked yx gives the same bits.
    if ((stretch.turning & (kTurnsX | kTurnsY)) == 0) {
        return stretch.yx * z;
    }
    const Quaternion y =
        (stretch.turning & kTurnsY) != 0 ? TurnAbout(angles.y, kVectorUp) : stretch.y;
    const Quaternion x =
        (stretch.turning & kTurnsX) != 0 ? TurnAbout(angles.x, kVectorRight) : stretch.x;
    return y * x * z;
}

} // namespace engine
