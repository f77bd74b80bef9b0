#pragma once

#include "engine/core/Template.h"

namespace Skater {

// One scar of ice: a thin pale line lying flat on the ice, hidden until its second point.
engine::Template MakeScarsOfIceTemplate();
// A score-doubling gate: a bright arch marked "×2" whose opening is its trigger volume.
engine::Template MakeMultiGateTemplate();

} // namespace Skater
