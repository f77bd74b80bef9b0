#pragma once

#include "engine/core/Template.h"

namespace Skater {

// The score pop-up: 3D text in the colour of its kind that pops up, rises and fades over
// one play of its clip.
engine::Template MakeEarnedScoreTemplate();
// The stolen-score token: 3D text in the receiver's colour.
engine::Template MakeStolenScoreTemplate();

} // namespace Skater
