#pragma once

#include "engine/core/Component.h"

namespace Skater {

class PlayerScoreUI;

// Fills the score display's rank texts from the text table of the device's language, once the
// table is loaded ("RANK_1" ... "RANK_8"); until then the display keeps the texts it has.
class LocalizedRanks : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine CoFill();
};

} // namespace Skater
