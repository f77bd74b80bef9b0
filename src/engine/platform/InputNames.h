#pragma once

#include "engine/platform/Input.h"

#include <optional>
#include <string_view>

namespace engine {

// The names input scripts give keys, pad axes and pad buttons, one table each way.
std::string_view ControlKeyName(ControlKey key);
std::optional<ControlKey> ParseControlKey(std::string_view name);
std::string_view PadAxisName(PadAxis axis);
std::optional<PadAxis> ParsePadAxis(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> ParsePadButton(std::string_view name);
// The names of one table for an error message, such as "left, right, up, down, space".
std::string_view ControlKeyNames();
std::string_view PadAxisNames();
std::string_view PadButtonNames();

} // namespace engine
