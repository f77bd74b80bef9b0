#pragma once

#include <string>

struct SDL_Window;

namespace app {

// Gives the window the game's icon from the PNG at `path` (an RGBA image). A file that is
// missing or cannot be read is one warning line; the window keeps the system's icon.
bool SetWindowIcon(SDL_Window* window, const std::string& path);

} // namespace app
