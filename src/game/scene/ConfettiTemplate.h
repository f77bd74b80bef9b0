#pragma once

#include "engine/core/Template.h"

namespace Skater {

// One confetti salvo: a burst of paper bits in bright colours sprayed along the object's
// forward, fluttering down and fading within the salvo's 4 seconds.
engine::Template MakeConfettiTemplate();

} // namespace Skater
