#pragma once

namespace Skater {

// Builds the scene "Game": light, camera, rink with its ground and abyss, the match
// controller and the match's HUD canvas.
void BuildGameScene();

} // namespace Skater
