/*
 * Compares a rotation curve bit for bit with a plain angle curve that is fed the same keys and
 * converted to a quaternion after each evaluation. The angle curve serves as the reference, so a
 * change to how angles interpolate or convert moves both sides, while a shortcut in the baked form
 * alone shows up as a mismatch.
 */
#include "engine/animation/RotationCurve.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Quaternion;
using engine::Vector3;

namespace {

// Stricter than comparing floats with ==, which takes 0.0 and -0.0 for equal; the minus zero case
// below depends on that.
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
}

std::string Describe(const Quaternion& q) {
    return std::to_string(q.w) + " " + std::to_string(q.x) + " " + std::to_string(q.y) + " " +
           std::to_string(q.z);
}

} // namespace

// The baked curve must give exactly what converting the per-angle interpolation gives: the
// skaters' poses reach the physics, where a last-bit change plays out as another match.
TEST(RotationCurveTest, BakedStretchesEqualConvertingTheInterpolatedAnglesToTheBit) {
    struct Case {
        const char* name;
        std::vector<Vector3> keys; // at times 0, 0.5, 1, ...
    };
    // The cases differ in which angles change within a stretch. The last one mixes them in one
    // curve: still, then x alone, then y and z together.
    const std::vector<Case> cases = {
        {"still", {{20.0f, -12.0f, 4.0f}, {20.0f, -12.0f, 4.0f}}},
        {"still at minus zero", {{-0.0f, 0.0f, -0.0f}, {-0.0f, 0.0f, -0.0f}}},
        {"x alone", {{-35.0f, 10.0f, -20.0f}, {35.0f, 10.0f, -20.0f}}},
        {"y alone, two turns", {{5.0f, 0.0f, 3.0f}, {5.0f, 720.0f, 3.0f}}},
        {"z alone", {{10.0f, 30.0f, -4.0f}, {10.0f, 30.0f, 4.0f}}},
        {"y and z", {{20.0f, -12.0f, -4.0f}, {20.0f, 12.0f, 4.0f}}},
        {"all three", {{-30.0f, 0.0f, -2.0f}, {-10.0f, 90.0f, -25.0f}, {-30.0f, 0.0f, -2.0f}}},
        {"mixed stretches",
         {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {45.0f, 0.0f, 0.0f}, {45.0f, -360.0f, 10.0f}}},
    };
    for (const Case& c : cases) {
        engine::RotationCurve curve;
        engine::Vector3Curve euler;
        for (size_t k = 0; k < c.keys.size(); ++k) {
            curve.AddKey(0.5f * static_cast<float>(k), c.keys[k]);
            euler.AddKey(0.5f * static_cast<float>(k), c.keys[k]);
        }
        const float end = 0.5f * static_cast<float>(c.keys.size() - 1);
        // Starts before the first key and runs past the last, so times outside the keys are
        // compared as well.
        for (float t = -0.25f; t <= end + 0.25f; t += 1.0f / 60.0f) {
            const Quaternion expected = engine::Euler(euler.Evaluate(t));
            const Quaternion baked = curve.Evaluate(t);
            EXPECT_TRUE(SameBits(baked, expected))
                << c.name << " at " << t << ": " << Describe(baked) << " against "
                << Describe(expected);
        }
        // The summed steps of 1/60 need not land on the end time exactly, so the last key is
        // checked by itself.
        EXPECT_TRUE(SameBits(curve.Evaluate(end), engine::Euler(c.keys.back()))) << c.name;
    }
    EXPECT_TRUE(SameBits(engine::RotationCurve{}.Evaluate(0.3f), engine::IdentityRotation()));
}

// A key added between others, or over one at the same time, re-bakes its neighbours.
TEST(RotationCurveTest, KeysAddedOutOfOrderOrReplacedBakeAgain) {
    engine::RotationCurve curve;
    curve.AddKey(1.0f, {0.0f, 90.0f, 0.0f});
    curve.AddKey(0.0f, {0.0f, 0.0f, 0.0f});
    curve.AddKey(0.5f, {30.0f, 0.0f, 0.0f});
    curve.AddKey(0.5f, {0.0f, 10.0f, 0.0f}); // replaces the key at 0.5
    ASSERT_EQ(curve.KeyCount(), 3u);
    // Between 0 and the replacing key's 10 degrees the middle is 5, and between 10 and 90 it is
    // 50. A stretch left from before the replacement would still carry the x tilt of 30.
    EXPECT_TRUE(SameBits(curve.Evaluate(0.25f), engine::Euler({0.0f, 5.0f, 0.0f})));
    EXPECT_TRUE(SameBits(curve.Evaluate(0.75f), engine::Euler({0.0f, 50.0f, 0.0f})));
}
