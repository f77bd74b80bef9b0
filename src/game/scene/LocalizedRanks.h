#pragma once

#include "engine/core/Component.h"

namespace Skater {

class PlayerScoreUI;

// Fills the score display's rank texts from the text table of the device's language, once the
// table is loaded ("RANK_1" ... "RANK_8"); until then the display keeps the texts it has. A
// language picked later fills them again (shown from the next change of rank).
class LocalizedRanks : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    engine::Routine CoFill();
    void Fill();

    int m_revision = -1; // of the table the texts came from
};

} // namespace Skater
