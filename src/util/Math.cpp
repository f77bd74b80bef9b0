#include "util/Math.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace BaseSystem {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// One component of the vector forms: each side wraps at most once.
float WrapOnce(float val, float min, float max, float period) {
    if (val < min) {
        val += period;
    }
    if (val > max) {
        val -= period;
    }
    return val;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

bool Math::Random100(float rate) {
    const float clamped = std::clamp(rate, 0.0f, 100.0f);
    return engine::Random::Range(0.0f, 100.0f) <= clamped;
}

int Math::Repeat(int val, int min, int max) {
    if (min > max) {
        std::swap(min, max);
    }
    // In 64 bits, so that neither the period of the widest range nor the distance overflows.
    const int64_t period = int64_t{max} - min + 1;
    const int64_t offset = (int64_t{val} - min) % period;
    return static_cast<int>(min + (offset < 0 ? offset + period : offset));
}

float Math::Repeat(float val, float min, float max) {
    if (min > max) {
        std::swap(min, max);
    }
    if (std::isnan(val) || std::isinf(val)) {
        return min; // no place in the period is nearer than another
    }
    const float period = max - min;
    if (val >= min && val <= max) {
        return val;
    }
    if (period == 0.0f || std::isinf(period)) {
        return std::clamp(val, min, max);
    }
    // The remainder is exact, so a value far out of range lands where stepping by whole
    // periods would have put it: just above min from below, at or below max from above.
    if (val < min) {
        const float rest = std::fmod(min - val, period);
        return rest == 0.0f ? min : std::max(min, max - rest);
    }
    const float rest = std::fmod(val - max, period);
    return rest == 0.0f ? max : std::min(max, min + rest);
}

Vector2 Math::Repeat(Vector2 val, Vector2 min, Vector2 max) {
    const Vector2 period = max - min;
    for (int i = 0; i < 2; ++i) {
        val[i] = WrapOnce(val[i], min[i], max[i], period[i]);
    }
    return val;
}

Vector3 Math::Repeat(Vector3 val, Vector3 min, Vector3 max) {
    const Vector3 period = max - min;
    for (int i = 0; i < 3; ++i) {
        val[i] = WrapOnce(val[i], min[i], max[i], period[i]);
    }
    return val;
}

Color Math::Repeat(Color val, Color min, Color max) {
    const Color period = max - min;
    val.r = WrapOnce(val.r, min.r, max.r, period.r);
    val.g = WrapOnce(val.g, min.g, max.g, period.g);
    val.b = WrapOnce(val.b, min.b, max.b, period.b);
    val.a = WrapOnce(val.a, min.a, max.a, period.a);
    return val;
}

Vector3 Math::NoClampLerp(const Vector3& start, const Vector3& end, float t) {
    return start + (end - start) * t;
}

float Math::CalcRadian(Vector2 start, Vector2 end) {
    return std::atan2(end.y - start.y, end.x - start.x);
}

float Math::CalcDegree(Vector2 start, Vector2 end) {
    return CalcRadian(start, end) * Rad2Deg;
}

int Math::CalcAngleType(int divCount, Vector2 start, Vector2 end, bool isHalfOffset) {
    if (divCount == 0) {
        return -1;
    }
    const float sectors = static_cast<float>(divCount);
    float angle = CalcRadian(start, end);
    if (isHalfOffset) {
        angle += TwoPi / sectors * 0.5f;
    }
    if (angle < 0.0f) {
        angle += TwoPi;
    }
    const int sector = static_cast<int>(angle / TwoPi * sectors);
    // An angle a rounding error below a full turn (or -x with one half-offset sector) lands
    // on divCount itself: that is sector 0 again.
    return sector == divCount ? 0 : sector;
}

float Math::CalcNearDistancePointToLine(const Vector3& point, const Vector3& lineStart,
                                        const Vector3& lineEnd, float& lineNearestTargetRate) {
    const Vector3 lineVec = lineEnd - lineStart;
    const float length = glm::length(lineVec);
    const Vector3 toPoint = point - lineStart;
    if (length <= 0.0f) {
        lineNearestTargetRate = 0.0f; // a point has no "along"; its start is the nearest
        return glm::length(toPoint);
    }
    float along = 0.0f;
    float distance = 0.0f;
    if (glm::dot(lineVec, toPoint) < Epsilon) {
        distance = glm::length(toPoint);
    } else if (glm::dot(lineStart - lineEnd, point - lineEnd) < Epsilon) {
        along = length;
        distance = glm::length(point - lineEnd);
    } else {
        along = glm::dot(lineVec / length, toPoint);
        distance = glm::length(glm::cross(lineVec, toPoint)) / length;
    }
    lineNearestTargetRate = along / length;
    return distance;
}

float Math::CalcNearDistanceLineToLine(const Vector3& line1StartPoint, const Vector3& line1EndPoint,
                                       const Vector3& line2StartPoint, const Vector3& line2EndPoint,
                                       float& line1NearestTargetRate,
                                       float& line2NearestTargetRate) {
    const Vector3 d1 = line1EndPoint - line1StartPoint;
    const Vector3 d2 = line2EndPoint - line2StartPoint;
    const Vector3 r = line2StartPoint - line1StartPoint;
    const float a = glm::dot(d2, d2);
    const float b = glm::dot(d1, d2);
    const float c = glm::dot(r, d2);
    line1NearestTargetRate = 0.0f;
    line2NearestTargetRate = 0.0f;

    if (a > 0.0f) {
        const Vector3 v = (b / a) * d2 - d1;
        const Vector3 w = (c / a) * d2 - r;
        const float e = glm::dot(v, v);
        if (e < Epsilon) {
            // Parallel: the nearest pair is among the end points, or segment 1's start and
            // its projection onto segment 2's line.
            line2NearestTargetRate = glm::dot(d2, line1StartPoint - line2StartPoint) / a;
            const Vector3 projection = line2StartPoint + line2NearestTargetRate * d2;
            float best = glm::dot(r, r);
            for (const Vector3& gap :
                 {line2EndPoint - line1StartPoint, line2StartPoint - line1EndPoint,
                  line2EndPoint - line1EndPoint, projection - line1StartPoint}) {
                best = std::min(best, glm::dot(gap, gap));
            }
            return std::sqrt(best);
        }
        line1NearestTargetRate = Clamp01(glm::dot(v, w) / e);
        line2NearestTargetRate = Clamp01(glm::dot(d2, line1NearestTargetRate * d1 - r) / a);
    }
    return glm::length((line2StartPoint + line2NearestTargetRate * d2) -
                       (line1StartPoint + line1NearestTargetRate * d1));
}

} // namespace BaseSystem
