/*
 * Pins down the results of the wrapping, chance, angle and distance helpers, mostly through tables
 * of inputs and expected values. The cases concentrate on range ends, inverted or empty ranges,
 * infinities, overflow and segments without length. The random tests seed the shared engine
 * generator first, so their draws are repeatable. The distance functions also return positions
 * along the segments through reference arguments, which the tests check together with the
 * distance.
 */
#include "util/Math.h"

#include "engine/core/Random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using BaseSystem::Math;
using engine::Vector2;
using engine::Vector3;

TEST(MathRepeat, ScalarsWrapIntoTheRange) {
    struct IntCase {
        int val, min, max, expected;
    };
    // Integer ranges include both ends, so 0..9 spans 10 values: -1 becomes 9, 10 becomes 0, and
    // -21 + 30 gives 9. A range of one value, 5..5, maps everything to 5.
    for (const IntCase& c : {IntCase{-1, 0, 9, 9}, IntCase{10, 0, 9, 0}, IntCase{23, 0, 9, 3},
                             IntCase{-21, 0, 9, 9}, IntCase{5, 5, 5, 5}, IntCase{6, 5, 5, 5}}) {
        EXPECT_EQ(Math::Repeat(c.val, c.min, c.max), c.expected) << c.val;
    }
    struct FloatCase {
        float val, min, max, expected;
    };
    // Float ranges span max - min, and both ends stay as they are: 360 isn't folded to 0. Outside
    // values move by whole spans, so -25 in 0..10 becomes -25 + 30 = 5.
    for (const FloatCase& c :
         {FloatCase{360.0f, 0.0f, 360.0f, 360.0f}, FloatCase{0.0f, 0.0f, 360.0f, 0.0f},
          FloatCase{-90.0f, 0.0f, 360.0f, 270.0f}, FloatCase{-25.0f, 0.0f, 10.0f, 5.0f},
          FloatCase{725.0f, 0.0f, 360.0f, 5.0f}}) {
        EXPECT_FLOAT_EQ(Math::Repeat(c.val, c.min, c.max), c.expected) << c.val;
    }
}

// Each of these looped forever (infinities, an inverted range) or for seconds (huge values).
TEST(MathRepeat, DegenerateInputsGiveSoundResults) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct FloatCase {
        float val, min, max, expected;
    };
    // Infinities and NaN give the lower bound, an inverted range acts as if its ends were swapped,
    // and an empty one gives its single value. In the last two cases max - min is 6e38, beyond the
    // largest float, yet 5 must come back unchanged.
    for (const FloatCase& c :
         {FloatCase{kInf, 0.0f, 360.0f, 0.0f}, FloatCase{-kInf, 0.0f, 360.0f, 0.0f},
          FloatCase{std::nanf(""), 0.0f, 360.0f, 0.0f},
          FloatCase{-90.0f, 360.0f, 0.0f, 270.0f}, // inverted
          FloatCase{7.0f, 5.0f, 5.0f, 5.0f},       // empty
          FloatCase{1e30f, 0.0f, 360.0f, std::fmod(1e30f, 360.0f)},
          FloatCase{-1e30f, 0.0f, 360.0f, 360.0f - std::fmod(1e30f, 360.0f)},
          FloatCase{5.0f, -3e38f, 3e38f, 5.0f}, FloatCase{-kInf, -3e38f, 3e38f, -3e38f}}) {
        const float wrapped = Math::Repeat(c.val, c.min, c.max);
        EXPECT_FLOAT_EQ(wrapped, c.expected) << c.val << " in " << c.min << ".." << c.max;
    }
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct IntCase {
        int val, min, max, expected;
    };
    // These cases overflow int if computed naively: kMin..kMax spans 2^32 values, and kMax - (-1)
    // is 2^31. That last offset is even and the range -1..0 has two values, so the result is -1.
    for (const IntCase& c : {IntCase{kMax, 0, 9, 7}, IntCase{kMin, 0, 9, 2}, IntCase{23, 9, 0, 3},
                             IntCase{-1, 9, 0, 9}, IntCase{5, kMin, kMax, 5},
                             IntCase{kMin, kMin, kMax, kMin}, IntCase{kMax, -1, 0, -1}}) {
        EXPECT_EQ(Math::Repeat(c.val, c.min, c.max), c.expected)
            << c.val << " in " << c.min << ".." << c.max;
    }
}

TEST(MathRepeat, VectorsAndColoursWrapEachSideAtMostOnce) {
    // Unlike the scalar versions, a component moves by one span at most and may stay outside the
    // range: -25 + 10 gives -15 here, where the scalar float version gives 5.
    EXPECT_EQ(Math::Repeat(Vector2(-25.0f, 12.0f), Vector2(0.0f), Vector2(10.0f)),
              Vector2(-15.0f, 2.0f));
    EXPECT_EQ(Math::Repeat(Vector3(-5.0f, 35.0f, 5.0f), Vector3(0.0f), Vector3(10.0f)),
              Vector3(5.0f, 25.0f, 5.0f));
    const engine::Color wrapped = Math::Repeat(engine::Color{-0.25f, 1.5f, 0.5f, 3.0f},
                                               {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    // Channels wrap independently: -0.25 + 1 = 0.75 and 1.5 - 1 = 0.5, while 3 - 1 = 2 is still
    // above the maximum.
    EXPECT_EQ(wrapped, (engine::Color{0.75f, 0.5f, 0.5f, 2.0f}));
}

TEST(MathRandom, RatesClampToTheirRange) {
    engine::Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(Math::Random100(100.0f));
        ASSERT_TRUE(Math::Random100(150.0f));
    }
    // A negative rate draws exactly as a rate of 0 does.
    std::vector<bool> negative, zero;
    engine::Random::InitState(9);
    for (int i = 0; i < 200; ++i) {
        negative.push_back(Math::Random100(-5.0f));
    }
    // Seeding with the same number replays the same draws, so a difference between the two lists
    // could only come from the rate.
    engine::Random::InitState(9);
    for (int i = 0; i < 200; ++i) {
        zero.push_back(Math::Random100(0.0f));
    }
    EXPECT_EQ(negative, zero);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        hits += Math::Random100(30.0f) ? 1 : 0;
    }
    // For 10000 draws at 30 percent the standard deviation of the share is about 0.0046, so a
    // tolerance of 0.03 leaves ample room.
    EXPECT_NEAR(hits / 10000.0, 0.3, 0.03);
}

TEST(MathAngles, StrokesFallIntoSectors) {
    const Vector2 o(0.0f);
    // Zero sectors can't be divided into, and the answer is -1.
    EXPECT_EQ(Math::CalcAngleType(0, o, {1.0f, 0.0f}, true), -1);
    EXPECT_EQ(Math::CalcAngleType(4, o, {0.0f, -1.0f}, false), 3);
    EXPECT_EQ(Math::CalcAngleType(4, o, {0.0f, -1.0f}, true), 3);
    struct Case {
        Vector2 end;
        bool halfOffset;
        int sector;
    };
    // Four sectors are 90 degrees wide. With the half offset they are centred on the axes: (1, 1)
    // lies at 45 degrees, and 45 + 45 = 90 starts sector 1. The stroke to (1, -0.9) lies at about
    // 318 degrees, passes 360 with the offset and lands in sector 0. Without the offset sector 0
    // starts at 0 degrees.
    for (const Case& c : {Case{{1.0f, 0.0f}, true, 0}, Case{{1.0f, -0.9f}, true, 0},
                          Case{{1.0f, 1.0f}, true, 1}, // on the 45-degree boundary
                          Case{{-1.0f, 0.1f}, true, 2}, Case{{0.1f, -1.0f}, true, 3},
                          Case{{1.0f, 0.1f}, false, 0}, Case{{-0.1f, 1.0f}, false, 1}}) {
        EXPECT_EQ(Math::CalcAngleType(4, o, c.end, c.halfOffset), c.sector)
            << c.end.x << "," << c.end.y;
    }
    // A result of divCount itself is sector 0 again.
    EXPECT_EQ(Math::CalcAngleType(1, o, {-1.0f, 0.0f}, true), 0);
    // This angle is so slightly below 360 degrees that float rounding can turn it into 360, which
    // would be sector 8.
    EXPECT_EQ(Math::CalcAngleType(8, o, {1.0f, -1e-9f}, false), 0);

    // Two equal points have no direction; the angle is defined as 0.
    EXPECT_FLOAT_EQ(Math::CalcRadian(o, o), 0.0f);
    EXPECT_FLOAT_EQ(Math::CalcDegree({1.0f, 1.0f}, {1.0f, 3.0f}), 90.0f);
}

TEST(MathDistance, PointToSegment) {
    const Vector3 a(0.0f), b(10.0f, 0.0f, 0.0f);
    struct Case {
        Vector3 point;
        float distance, rate;
    };
    for (const Case& c : {Case{{13.0f, 4.0f, 0.0f}, 5.0f, 1.0f},    // beyond the end
                          Case{{-3.0f, 0.0f, 4.0f}, 5.0f, 0.0f},    // behind the start
                          Case{{2.5f, 3.0f, 0.0f}, 3.0f, 0.25f},    // alongside
                          Case{{10.0f, 2.0f, 0.0f}, 2.0f, 1.0f}}) { // level with the end
        // The start value lies outside 0..1, so a call that failed to write the rate would show
        // up.
        float rate = -1.0f;
        EXPECT_FLOAT_EQ(Math::CalcNearDistancePointToLine(c.point, a, b, rate), c.distance);
        EXPECT_FLOAT_EQ(rate, c.rate);
    }
    float rate = -1.0f;
    // A segment without length counts as its start point: the distance is sqrt(9 + 16) = 5 and the
    // rate is 0.
    EXPECT_FLOAT_EQ(Math::CalcNearDistancePointToLine({3.0f, 4.0f, 0.0f}, a, a, rate), 5.0f);
    EXPECT_EQ(rate, 0.0f);
}

TEST(MathDistance, SegmentToSegment) {
    float rate1 = -1.0f, rate2 = -1.0f;
    // Crossing: x axis 0..10 and a vertical segment through x = 4.
    EXPECT_NEAR(Math::CalcNearDistanceLineToLine({0, 0, 0}, {10, 0, 0}, {4, -2, 0}, {4, 6, 0},
                                                 rate1, rate2),
                0.0f, 1e-6f);
    // The crossing is at (4, 0): 4 of 10 along the first segment, and 2 of 8 along the second,
    // which starts at y = -2.
    EXPECT_FLOAT_EQ(rate1, 0.4f);
    EXPECT_FLOAT_EQ(rate2, 0.25f);

    // Skew, nearest points clamped to the ends.
    EXPECT_FLOAT_EQ(
        Math::CalcNearDistanceLineToLine({0, 0, 0}, {1, 0, 0}, {3, 1, 2}, {3, 5, 2}, rate1, rate2),
        std::sqrt(4.0f + 1.0f + 4.0f));
    EXPECT_FLOAT_EQ(rate1, 1.0f);
    EXPECT_FLOAT_EQ(rate2, 0.0f);

    // Parallel side by side, 2 apart: segment 1's start projects outside segment 2.
    EXPECT_FLOAT_EQ(
        Math::CalcNearDistanceLineToLine({0, 0, 0}, {4, 0, 0}, {2, 2, 0}, {6, 2, 0}, rate1, rate2),
        2.0f);
    // For parallel segments the second rate isn't clamped: x = 0 projects to (0 - 2) / 4 = -0.5.
    EXPECT_EQ(rate1, 0.0f);
    EXPECT_FLOAT_EQ(rate2, -0.5f);

    // On one line without overlap: the projection of segment 1's start counts.
    EXPECT_FLOAT_EQ(
        Math::CalcNearDistanceLineToLine({0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {5, 0, 0}, rate1, rate2),
        0.0f);
    // The projection is (0 - 3) / 2 = -1.5, and the distance is measured to that point on the
    // extended line, not to the nearer end.
    EXPECT_FLOAT_EQ(rate2, -1.5f);

    // A segment 2 without length: the distance of the two starts.
    EXPECT_FLOAT_EQ(
        Math::CalcNearDistanceLineToLine({0, 0, 0}, {1, 0, 0}, {0, 3, 4}, {0, 3, 4}, rate1, rate2),
        5.0f);
    EXPECT_EQ(rate1, 0.0f);
    EXPECT_EQ(rate2, 0.0f);
}
