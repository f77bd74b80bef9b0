#include "game/skater/ScoreText.h"

#include <cstdio>

namespace Skater {

std::string ScoreText(float score, bool withPlus) {
    // Adding 0 turns a negative zero, which would print as "-0.0", into 0.
    const double value = static_cast<double>(score) + 0.0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, withPlus && value >= 0.0 ? "+%.1f" : "%.1f", value);
    return buffer;
}

} // namespace Skater
