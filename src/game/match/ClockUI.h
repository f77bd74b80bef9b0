#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Skater {

// The match clock: counts the time limit down, shows the remaining share as a filling image
// and the whole seconds left as a number, and reports the time-out to the match controller.
// In its last seconds the face turns red and beats once a second.
class ClockUI : public engine::Component {
public:
    static constexpr float kHurrySeconds = 5.0f; // the red, beating last seconds
    static constexpr float kBeatScale = 0.18f;   // how much bigger the face is on a beat
    static constexpr float kBeatTime = 0.3f;     // seconds of one beat
    static constexpr engine::Color kHurryColor{1.0f, 0.22f, 0.2f, 1.0f};

    void StartTimer(float time);
    float GetTime() const { return m_remainingTime; }
    bool IsTimeOut() const { return m_isTimeOut; }
    // True while the running clock is in its last kHurrySeconds.
    bool IsHurrying() const;

    void Start() override;
    void LateUpdate() override;

    // The clock's own children: they go with the clock.
    engine::Image* m_fillImage = nullptr;
    engine::Text* m_secondsText = nullptr;

private:
    engine::Routine CoCountDown();

    float m_limitTime = 0.0f;
    float m_remainingTime = 0.0f;
    bool m_isTimeOut = false;
    bool m_started = false;
    engine::Color m_fillColor;
    engine::Color m_textColor;
    int m_shownSeconds = -1;
};

} // namespace Skater
