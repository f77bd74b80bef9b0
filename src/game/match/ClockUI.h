#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace Skater {

// The match clock: counts the time limit down, shows the remaining share as a filling image
// and reports the time-out to the match controller.
class ClockUI : public engine::Component {
public:
    void StartTimer(float time);
    float GetTime() const { return m_remainingTime; }
    bool IsTimeOut() const { return m_isTimeOut; }

    void Start() override;

    // The clock's own child: it goes with the clock.
    engine::Image* m_fillImage = nullptr;

private:
    engine::Routine CoCountDown();

    float m_limitTime = 0.0f;
    float m_remainingTime = 0.0f;
    bool m_isTimeOut = false;
};

} // namespace Skater
