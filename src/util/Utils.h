#pragma once

#include "engine/core/MathTypes.h"

#include <span>
#include <string>
#include <string_view>

namespace engine {
class Transform;
}

namespace Brimwick {

// Small general-purpose helpers: forgiving number parsing, a spline point, scene-tree search
// and re-layering, full-width digits, edit distance and calendar days.
class Utils {
public:
    // The number in `word` (surrounding white space, a sign, decimals, an exponent and ","
    // group separators in the integer part accepted), or `defaultValue` when it does not parse.
    static float ParseFloat(std::string_view word, float defaultValue);
    // The 32-bit integer in `word` (surrounding white space and a sign accepted), or
    // `defaultValue` when it does not parse or is out of range.
    static int ParseInt(std::string_view word, int defaultValue);

    // The uniform Catmull-Rom spline through p1 (t = 0) and p2 (t = 1); t is not clamped.
    static engine::Vector3 CatmullRom(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                      const engine::Vector3& p2, const engine::Vector3& p3);

    // Depth-first search below `root` (never `root` itself): a direct child (or a child path
    // "a/b") wins over deeper nodes, and among deeper nodes the one under the earlier child.
    static engine::Transform* SearchNodeByName(const engine::Transform& root,
                                               std::string_view targetName);
    // Puts `root` and its whole subtree on layer `layerNo`.
    static void SetLayerChildren(engine::Transform& root, int layerNo);

    // Replaces every ASCII digit of the UTF-8 text by its full-width form (U+FF10 to U+FF19).
    static std::string HanToZenNum(std::string_view s);

    // Edit distance with unit costs, character by character (UTF-8 decoded), case-sensitive.
    static int LevenshteinDistance(std::string_view str1, std::string_view str2);

    // 28 to 31 for a Gregorian month; 0 when month is not 1 to 12 or year not 1 to 9999.
    static int GetDaysInMonth(int year, int month);

private:
    static int Min(std::span<const int> param);
};

} // namespace Brimwick
