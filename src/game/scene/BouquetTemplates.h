#pragma once

#include "engine/core/Template.h"

#include <vector>

namespace Skater {

// The winner's bouquets, a few colour variants: a paper cone holding green stems with a
// cluster of blossoms on each, on one small rigid body that tumbles through the air and lands
// on the ice (it meets only the ground and other bouquets).
std::vector<engine::Template> MakeBouquetTemplates();
// Lets bouquets meet the ground and each other, nothing else (skaters skate on untouched).
void SetUpBouquetCollisions();

} // namespace Skater
