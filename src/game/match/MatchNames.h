#pragma once

#include "game/match/GameMaster.h"
#include "game/skater/CharaSkater.h"

namespace Skater {

// The names the trace and the reports print for the match's enumerations.
const char* ToString(GameMaster::PlayingMode mode);
const char* ToString(GameMaster::GameOverReason reason);
const char* ToString(CharaSkater::State state);

} // namespace Skater
