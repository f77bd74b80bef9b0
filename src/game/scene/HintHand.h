#pragma once

namespace engine {
class GameObject;
}

namespace Skater {

// Builds the tutorial's pointing hand under `finger` from round and square images: a white
// glove with a navy outline and a blue cuff, its fingertip on the finger object's centre.
void BuildHintHand(engine::GameObject& finger);

} // namespace Skater
