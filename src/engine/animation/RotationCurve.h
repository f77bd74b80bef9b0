#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/core/MathTypes.h"

#include <cstdint>
#include <vector>

namespace engine {

// Rotation keys as Euler angles in degrees, interpolated per angle (so one pair of keys can
// spin several turns). The quaternions are baked when the keys are set: each key's, and for
// each stretch between two keys the turns about the axes whose angle holds still there, so an
// evaluation converts only the angles that change (most stretches turn one or none). The
// arithmetic is that of converting the interpolated angles whole, so the results are the same
// to the bit: animation poses feed the physics, and a matter of rounding changes a match.
class RotationCurve {
public:
    bool Empty() const { return m_euler.Empty(); }
    size_t KeyCount() const { return m_euler.KeyCount(); }
    float KeyTime(size_t index) const { return m_euler.KeyTime(index); }
    const Vector3& KeyEuler(size_t index) const { return m_euler.KeyValue(index); }

    // Keeps the keys in time order; a key at the time of an existing one replaces it.
    void AddKey(float time, const Vector3& eulerDegrees);
    Quaternion Evaluate(float time) const;

private:
    // Bits of Stretch::turning.
    static constexpr uint8_t kTurnsX = 1;
    static constexpr uint8_t kTurnsY = 2;
    static constexpr uint8_t kTurnsZ = 4;
    struct Stretch {
        uint8_t turning = 0;
        Vector3 change{0.0f}; // next key minus this one
        // The turns about y, x and z (Euler() applies z, then x, then y) where they hold still,
        // y times x when both do, and the whole rotation when nothing turns.
        Quaternion y{1.0f, 0.0f, 0.0f, 0.0f};
        Quaternion x{1.0f, 0.0f, 0.0f, 0.0f};
        Quaternion z{1.0f, 0.0f, 0.0f, 0.0f};
        Quaternion yx{1.0f, 0.0f, 0.0f, 0.0f};
        Quaternion whole{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void Bake();

    KeyedCurve<Vector3> m_euler;
    std::vector<Quaternion> m_keyRotations;
    std::vector<Stretch> m_stretches; // between key i and key i + 1
};

} // namespace engine
