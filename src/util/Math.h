#pragma once

#include "engine/core/Color.h"
#include "engine/core/MathTypes.h"

namespace BaseSystem {

// Small pure functions: a percentage roll, wrapping into a range, unclamped interpolation,
// stroke angles and nearest distances of points and segments.
class Math {
public:
    static constexpr float Epsilon = 1.401298e-45f; // the smallest positive float
    static constexpr float TwoPi = 6.2831855f;
    static constexpr float Rad2Deg = 57.29578f;

    // True with a probability of rate / 100 (rate clamped to [0, 100]); uses the engine's
    // general random generator.
    static bool Random100(float rate);

    // Wraps `val` into [min, max] with the period max - min + 1. An inverted range is read
    // with its ends swapped.
    static int Repeat(int val, int min, int max);
    // Wraps `val` into [min, max] with the period max - min; both ends stay as they are, and a
    // value far out of range wraps as exactly as one just outside. An inverted range is read
    // with its ends swapped; an empty one (min == max) gives min; infinity and NaN give min.
    static float Repeat(float val, float min, float max);
    // Per component, each side wraps at most once: a component more than one period out of
    // range only comes one period closer.
    static engine::Vector2 Repeat(engine::Vector2 val, engine::Vector2 min, engine::Vector2 max);
    static engine::Vector3 Repeat(engine::Vector3 val, engine::Vector3 min, engine::Vector3 max);
    static engine::Color Repeat(engine::Color val, engine::Color min, engine::Color max);

    // start + (end - start) * t, with t used as given.
    static engine::Vector3 NoClampLerp(const engine::Vector3& start, const engine::Vector3& end,
                                       float t);

    // Angle of the stroke from start to end, counter-clockwise from +x in the points' own
    // coordinates, in (-pi, pi]; 0 for a zero-length stroke.
    static float CalcRadian(engine::Vector2 start, engine::Vector2 end);
    static float CalcDegree(engine::Vector2 start, engine::Vector2 end);
    // The number of the sector, out of `divCount` equal sectors counted counter-clockwise
    // from +x, that the stroke points into; with `isHalfOffset` sector 0 is centred on +x.
    // -1 when divCount is 0; always below divCount.
    static int CalcAngleType(int divCount, engine::Vector2 start, engine::Vector2 end,
                             bool isHalfOffset);

    // Distance from `point` to the segment, and the fraction along it (0 at the start, 1 at
    // the end) of the nearest point. A zero-length segment gives the distance to its start
    // and a fraction of 0.
    static float CalcNearDistancePointToLine(const engine::Vector3& point,
                                             const engine::Vector3& lineStart,
                                             const engine::Vector3& lineEnd,
                                             float& lineNearestTargetRate);
    // Nearest distance of two segments, with the fractions along each of the points that
    // realise it (for parallel segments, segment 1's start and its projection onto the line
    // through segment 2, which is not clamped).
    static float CalcNearDistanceLineToLine(const engine::Vector3& line1StartPoint,
                                            const engine::Vector3& line1EndPoint,
                                            const engine::Vector3& line2StartPoint,
                                            const engine::Vector3& line2EndPoint,
                                            float& line1NearestTargetRate,
                                            float& line2NearestTargetRate);
};

} // namespace BaseSystem
