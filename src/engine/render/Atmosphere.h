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
    // Points of light over the whole sky, twinkling; those below the horizon drift upwards
    // like sparks rising out of the depths. 0 shows none, 1 full brightness.
    float stars = 0.0f;
    // A ring of far mountains on the horizon, up to this height (the y of a unit direction,
    // so 0.1 is about 6 degrees); 0 shows none.
    float mountains = 0.0f;
    // A sea of clouds far below, lit from above, that the depths fade into with distance.
    // Its height is world y; it shows only when cloudCover is above 0 (0 to 1).
    Color clouds = Color::FromBytes(120, 140, 220);
    float cloudHeight = -60.0f;
    float cloudCover = 0.0f;
};

} // namespace engine
