#pragma once

#include <string>
#include <string_view>

namespace Skater {

// The text table's text under `key`, or `fallback` while the table is not ready or lacks it.
std::string TableText(std::string_view key, std::string_view fallback);

} // namespace Skater
