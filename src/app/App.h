#pragma once

#include "app/CommandLine.h"

namespace app {

// Sets up the engine and the game for `options` and runs until the end; returns the exit code.
// In a browser a window run never returns: the page's frames call the loop, whose objects
// live in this call's frame. It is noexcept so that its caller calls it plainly; a call that
// could catch an exception would reset the stack under those objects when the page's loop
// takes over.
int RunApp(const Options& options) noexcept;

} // namespace app
