#pragma once

#include "engine/core/Color.h"

namespace engine {

// What surrounds a camera's scene: a sky that shades from the zenith through the horizon to
// the depths below, and a fog that fades far or deep surfaces into that sky. Off by default:
// the camera then clears to its plain background colour.
struct Atmosphere {
    bool enabled = false;
    Color zenith = Color::FromBytes(90, 160, 240);
    Color horizon = Color::FromBytes(220, 238, 255);
    Color nadir = Color::FromBytes(30, 40, 110);
    // Distance fog: none nearer than start, full at end (metres from the camera).
    float fogStart = 40.0f;
    float fogEnd = 140.0f;
    // Height fog: surfaces below fogTop fade in until they vanish at fogBottom.
    float fogTop = -0.5f;
    float fogBottom = -8.0f;
};

} // namespace engine
