#pragma once

#include <vector>

namespace engine {
class GameObject;
class Graphic;
} // namespace engine

namespace Logo {

// Builds the title card under `canvas` from plain shapes and text: a pale ice background, a
// round blue badge holding a white skate with speed lines and glints, and the game's title
// in the bold UI face. Returns every graphic it made, back to front, for the logo director
// to fade together; all of them are opaque.
std::vector<engine::Graphic*> BuildLogoArt(engine::GameObject& canvas);

} // namespace Logo
