#pragma once

#include "engine/core/MathTypes.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Texture.h"

#include <memory>
#include <string>

namespace engine {

// A region of a texture drawn as a flat picture: `rect` in texture pixels, the pivot as a
// fraction of the rect, and how many texture pixels make one world unit.
struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
};

} // namespace engine
