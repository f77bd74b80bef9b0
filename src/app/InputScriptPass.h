#pragma once

#include "engine/platform/InputScript.h"

#include <string>

namespace app {

// A run reads either the touch pass (--touch) or the mouse pass, and the other pass's events
// would never reach the game: touch lines need the touch pass, mouse and scroll lines the
// mouse pass (the wheel pinches only with a mouse button held); accel lines fit both.
// Returns false with "FILE:LINE: reason" for the first line the chosen pass would ignore.
bool CheckInputScriptPass(const engine::InputScript& script, const std::string& fileName,
                          bool touchPass, std::string& error);

} // namespace app
