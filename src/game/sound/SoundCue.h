#pragma once

#include <cstdint>

namespace Skater {

// The match's effects, one clip each.
enum class SoundCue : uint8_t {
    Push,      // a push stroke on the ice
    Jump,      // a plain jump
    SpinJump,  // a spin jump
    Land,      // back on the ice
    Clash,     // two spinning attackers meet
    Knockdown, // a skater is knocked down
    TokenOut,  // a stolen-score token leaves its skater
    TokenIn,   // a token arrives
    Gate,      // a gate doubles a score
    Crown,     // the crown changes heads
    ClockTick, // one of the clock's last seconds
    LastTick,  // the clock's very last second
    Win,
    Loss,
    Count
};

// The music: a loop during the match, a quieter one on the result.
enum class MusicCue : uint8_t { None, Match, Result };

} // namespace Skater
