#pragma once

#include "app/CommandLine.h"

namespace app {

// Sets up the engine and the game for `options` and runs until the end; returns the exit code.
int RunApp(const Options& options);

} // namespace app
