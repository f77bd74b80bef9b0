#pragma once

namespace Skater {

// Builds the scene "Game": light, camera, rink with its ground and abyss, the match
// controller, the match's HUD canvas and the show (crown, bouquets, confetti).
void BuildGameScene();

} // namespace Skater
