#pragma once

#include "engine/core/MathTypes.h"

#include <memory>
#include <vector>

namespace Skater {

// The leader's crown as a flat icon for the HUD: a band with three spikes and a bead on each
// tip, as triangles in the unit square (y up), for `engine::Image::SetTriangles`.
std::shared_ptr<const std::vector<engine::Vector2>> MakeCrownIconTriangles();

} // namespace Skater
