#pragma once

#include <string>

namespace engine {

// A texture known by name; the renderer resolves the name to its pixels.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
};

} // namespace engine
