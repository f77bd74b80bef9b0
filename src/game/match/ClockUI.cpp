#include "game/match/ClockUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GameMaster.h"
#include "game/match/HudMotion.h"
#include "game/sound/MatchSounds.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Skater {

void ClockUI::Start() {
    m_fillImage->SetFillAmount(1.0f);
    // LateUpdate sets both colours every frame, so the scene's own are saved here to return to.
    m_fillColor = m_fillImage->GetColor();
    if (m_secondsText != nullptr) {
        m_textColor = m_secondsText->GetColor();
    }
}

void ClockUI::StartTimer(float time) {
    m_limitTime = time;
    m_remainingTime = time;
    m_started = true;
    StartRoutine(CoCountDown());
}

bool ClockUI::IsHurrying() const {
    return m_started && m_remainingTime > 0.0f && m_remainingTime <= kHurrySeconds;
}

engine::Routine ClockUI::CoCountDown() {
    m_remainingTime = m_limitTime;
    while (true) {
        // Written as a negation so that NaN also ends the count. A limit of zero ends here too,
        // before the division below.
        if (!(m_remainingTime > 0.0f)) {
            m_isTimeOut = true;
            GameMaster::Instance()->TimeOut();
            co_return;
        }
        // Takes the time before and after this frame's step, so it must come before the
        // subtraction.
        MatchSounds::ClockTick(m_remainingTime, m_remainingTime - engine::Time::DeltaTime());
        m_remainingTime -= engine::Time::DeltaTime();
        m_fillImage->SetFillAmount(std::clamp(m_remainingTime / m_limitTime, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
}

// Looks only: the count-down itself runs in CoCountDown.
void ClockUI::LateUpdate() {
    // Before the start the face shows the whole match's time, full.
    const float left = std::max(m_started ? m_remainingTime : GameMaster::GAME_TIME, 0.0f);
    const int seconds = static_cast<int>(std::ceil(left));
    if (m_secondsText != nullptr && seconds != m_shownSeconds) {
        m_shownSeconds = seconds;
        m_secondsText->SetText(std::to_string(seconds));
    }
    const bool hurry = IsHurrying();
    m_fillImage->SetColor(hurry ? kHurryColor : m_fillColor);
    if (m_secondsText != nullptr) {
        m_secondsText->SetColor(hurry ? engine::Color::White() : m_textColor);
    }
    // A beat at the start of each of the last seconds: the fractional part of the time left
    // runs from 1 down to 0 through each second.
    float scale = 1.0f;
    if (hurry) {
        const float intoSecond = static_cast<float>(seconds) - left;
        scale += kBeatScale * HudMotion::Bump(intoSecond / kBeatTime);
    }
    GetTransform().SetLocalScale({scale, scale, 1.0f});
}

} // namespace Skater
