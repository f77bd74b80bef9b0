#pragma once

#include <string>

namespace Skater {

// A score as the pop-ups and tokens show it: at least one integer digit and one decimal
// ("0.0", "12.5"); `withPlus` puts a "+" in front of amounts of 0 and above ("+3.0").
std::string ScoreText(float score, bool withPlus = false);

} // namespace Skater
