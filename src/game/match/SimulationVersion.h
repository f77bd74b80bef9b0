#pragma once

namespace Skater {

// The version of the game's simulation, written into every recording. Bump it in any change
// that moves seeded results (a trace of the same seed and input that differs): the input of
// an older recording plays to other results, so such recordings are refused by name.
inline constexpr int kSimulationVersion = 3;

} // namespace Skater
