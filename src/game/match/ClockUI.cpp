#include "game/match/ClockUI.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/match/GameMaster.h"
#include "game/sound/MatchSounds.h"

#include <algorithm>

namespace Skater {

void ClockUI::Start() {
    m_fillImage->SetFillAmount(1.0f);
}

void ClockUI::StartTimer(float time) {
    m_limitTime = time;
    m_remainingTime = time;
    StartRoutine(CoCountDown());
}

engine::Routine ClockUI::CoCountDown() {
    m_remainingTime = m_limitTime;
    while (true) {
        if (!(m_remainingTime > 0.0f)) {
            m_isTimeOut = true;
            GameMaster::Instance()->TimeOut();
            co_return;
        }
        MatchSounds::ClockTick(m_remainingTime, m_remainingTime - engine::Time::DeltaTime());
        m_remainingTime -= engine::Time::DeltaTime();
        m_fillImage->SetFillAmount(std::clamp(m_remainingTime / m_limitTime, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
}

} // namespace Skater
