/*
 * Drives a match as a chain of coroutines: set-up builds the skaters one per frame, play starts
 * the clock and sorts the ranking each frame, and one of two endings shows the result and loads
 * the scene again. The end is reported through methods such as TimeOut and SkaterDead, which only
 * record a reason; the play loop picks it up on its next pass. The player's skater has id 0, and
 * both ways of winning test for that id. The same object makes pop-ups, tokens and scars from
 * templates, returning null when a template yields no object with the needed component.
 */
#include "game/match/GameMaster.h"

#include "base_system/FadeManager.h"
#include "base_system/InputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "game/camera/GameCamera.h"
#include "game/events/MatchEvents.h"
#include "game/match/Analytics.h"
#include "game/match/ClockUI.h"
#include "game/match/ControlPlayer.h"
#include "game/match/MatchNames.h"
#include "game/match/PlayerScoreUI.h"
#include "game/match/ResultUI.h"
#include "game/rivals/ControlRival.h"
#include "game/show/ConfettiForPlayer.h"
#include "game/show/Crown.h"
#include "game/show/WinnerBouquet.h"
#include "game/skater/CharaSkater.h"
#include "game/skater/EarnedScore.h"
#include "game/skater/ScarsOfIce.h"
#include "game/skater/StolenScore.h"
#include "game/sound/MatchSounds.h"
#include "persistence/GameSaveData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace Skater {
namespace {
constexpr float kShadowDistance = 50.0f;
constexpr float kFadeTime = 0.5f;
constexpr float kResultHoldTime = 1.0f;
// Longest waits for a touch on the result screen. With the hold before and the fade after, a win
// left untouched reloads the scene after about 1 + 15 + 0.5 = 16.5 seconds, a loss after about
// 5.5.
constexpr float kWinTouchWait = 15.0f;
constexpr float kLoseTouchWait = 4.0f;
constexpr float kRivalStepDegrees = 45.0f;
constexpr float kGateRadiusMin = 15.0f;
constexpr float kGateRadiusMax = 22.0f;

} // namespace

GameMaster* GameMaster::ms_instance = nullptr;

GameMaster::GameMaster() {
    ms_instance = this;
}

GameMaster::~GameMaster() {
    // A newer GameMaster may already have taken the pointer; destroying the older one must not
    // clear it.
    if (ms_instance == this) {
        ms_instance = nullptr;
    }
}

void GameMaster::Start() {
    // The fade manager has to exist before CoModeSetup starts, because that routine uses its
    // instance to black out the screen.
    BaseSystem::FadeManager::Create();
    ProjectName::GameSaveData::Create();
    MatchSounds::MatchLoading();
    StartRoutine(CoModeSetup());
}

engine::Routine GameMaster::CoModeSetup() {
    m_playingMode = PlayingMode::Setup;
    engine::QualitySettings::SetShadowDistance(kShadowDistance);
    BaseSystem::FadeManager::instance->FadeOut(0.0f);
    co_await engine::NextFrame();

    engine::GameObject* playerObject =
        m_objSkaterTemplate.Instantiate(m_rivalLocationOffset, engine::IdentityRotation());
    CharaSkater* player = playerObject->GetComponent<CharaSkater>();
    player->SetId(0);
    player->SetArena(this);
    m_playerSkater = player;
    // The player enters the list first. The sort is stable, so the player stays ahead of rivals
    // with equal scores until a real difference reorders them.
    m_allSkaterList.emplace_back(player);
    m_skaterIdList.push_back(0);
    m_controlPlayer = playerObject->AddComponent<ControlPlayer>();
    playerObject->SetName("Skater_0");
    if (GameCamera* camera = m_gameCamera.Get()) {
        camera->SetTargetObj(player);
    }
    co_await engine::NextFrame();

    const engine::Quaternion step = engine::AngleAxis(kRivalStepDegrees, engine::kVectorUp);
    engine::Quaternion rot = engine::IdentityRotation();
    for (int n = 1; n <= m_rivalCount; ++n) {
        // The turn builds up before each placement, so rival n stands at n times 45 degrees round
        // the origin. Seven rivals take 45 to 315 degrees and leave 0 to the player; an eighth
        // would reach 360 and land on the player's spot.
        rot = rot * step;
        engine::GameObject* rivalObject =
            m_objSkaterTemplate.Instantiate(rot * m_rivalLocationOffset, rot);
        rivalObject->SetName("Skater_" + std::to_string(n));
        CharaSkater* rival = rivalObject->GetComponent<CharaSkater>();
        rival->SetId(n);
        rival->SetArena(this);
        m_allSkaterList.emplace_back(rival);
        m_skaterIdList.push_back(n);
        rivalObject->AddComponent<ControlRival>()->SetArena(this);
        // Waiting a frame after each rival spreads the cost of building them, and the screen is
        // still faded out meanwhile.
        co_await engine::NextFrame();
    }

    m_playerScoreUI->SetScore(0.0f);
    StartRoutine(CoModeGame());
}

engine::Routine GameMaster::CoModeGame() {
    m_playingMode = PlayingMode::Game;
    if (AnalyticsService* analytics = Analytics::Service()) {
        analytics->GameStarted(std::nullopt);
    }
    BaseSystem::FadeManager::instance->FadeIn(kFadeTime);
    co_await engine::WaitForSeconds{kFadeTime};

    // Skaters, clock and start event all wait for this first touch. Polling begins only after the
    // fade-in, so nothing reads a touch made during the fade.
    while (!isTouch()) {
        co_await engine::NextFrame();
    }
    for (const engine::Ref<CharaSkater>& skater : m_allSkaterList) {
        if (skater) {
            skater->StartToPlay();
        }
    }
    if (m_tutorialEightUI != nullptr) {
        m_tutorialEightUI->SetActive(false);
    }
    m_clockUI->StartTimer(GAME_TIME);
    bool gatesMade = false;
    ChangeGameOverReason(GameOverReason::Playing);
    MatchEvents::Emit("start");
    MatchSounds::MatchStarted();

    while (true) {
        // The reason is tested before the sort, so once an end is recorded this loop leaves the
        // final ranking and the crown as they are. The ending routine is started separately and
        // this one finishes.
        if (m_gameOverReason != GameOverReason::Playing) {
            StartRoutine(m_isPlayerWon ? CoModeGameClear() : CoModeGameOver());
            co_return;
        }
        SortRanking();
        // With a 40-second clock the gates appear once about 25 seconds have been played. The
        // condition then holds for the rest of the match, so the flag is what keeps them from
        // being made every frame.
        if (!gatesMade && m_clockUI->GetTime() < BONUS_START_REMAIN_TIME) {
            MakeGates();
            gatesMade = true;
        }
        co_await engine::NextFrame();
    }
}

void GameMaster::MakeGates() {
    // Both draws happen whatever the count, so a run's random sequence does not depend on it.
    engine::Quaternion rot =
        engine::AngleAxis(engine::Random::Range(0.0f, 360.0f), engine::kVectorUp);
    const int count = m_multiGateCount;
    // Gates are spaced evenly on one circle: four of them stand 90 degrees apart, starting from
    // the random angle. The lower bound of 1 avoids a division by zero when the count is 0.
    const engine::Quaternion step =
        engine::AngleAxis(360.0f / static_cast<float>(std::max(count, 1)), engine::kVectorUp);
    const float r = engine::Random::Range(kGateRadiusMin, kGateRadiusMax);
    const engine::Vector3 v(r, 0.0f, 0.0f);
    if (!m_multiGateTemplate.IsSet()) {
        return; // no gate template in this scene
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject* gate = m_multiGateTemplate.Instantiate();
        gate->GetTransform().SetPosition(rot * v);
        m_multiGateList.emplace_back(gate);
        rot = rot * step;
    }
    if (MatchEvents::IsListening()) {
        MatchEvents::Emit("gates", {{"count", m_multiGateList.size()}});
    }
}

engine::Routine GameMaster::CoModeGameClear() {
    m_playingMode = PlayingMode::GameClear;
    ShowFinalScore();
    m_resultUI->Display(true);
    if (ControlPlayer* control = m_controlPlayer.Get()) {
        control->StartAutoSkating();
    }
    if (ConfettiForPlayer* confetti = m_confettiForPlayer.Get()) {
        confetti->StartConfetti();
    }
    if (WinnerBouquet* bouquet = GetComponent<WinnerBouquet>()) {
        bouquet->ThrowBouquet();
    }
    co_await engine::WaitForSeconds{kResultHoldTime};
    m_resultUI->ShowTouchPrompt();
    co_await StartRoutine(CoWaitTouch(kWinTouchWait));
    // Sent before the fade and the scene load, while the player's score can still be read from the
    // skater.
    SendGameFinished(true);
    BaseSystem::FadeManager::instance->FadeOut(kFadeTime);
    co_await engine::WaitForSeconds{kFadeTime};
    engine::Engine::Instance().LoadSceneAsync("Game");
}

engine::Routine GameMaster::CoModeGameOver() {
    m_playingMode = PlayingMode::GameOver;
    if (GameCamera* camera = m_gameCamera.Get()) {
        // Releases the camera from the skater, which may be falling or already destroyed. The
        // winning routine keeps the target, since that skater goes on circling the rink.
        camera->SetTargetObj(nullptr);
    }
    ShowFinalScore();
    m_resultUI->Display(false);
    co_await engine::WaitForSeconds{kResultHoldTime};
    m_resultUI->ShowTouchPrompt();
    co_await StartRoutine(CoWaitTouch(kLoseTouchWait));
    SendGameFinished(false);
    BaseSystem::FadeManager::instance->FadeOut(kFadeTime);
    co_await engine::WaitForSeconds{kFadeTime};
    engine::Engine::Instance().LoadSceneAsync("Game");
}

void GameMaster::ShowFinalScore() const {
    // The player's skater is held weakly and may have been destroyed by now; the score panel is
    // then left as it is.
    if (const CharaSkater* player = m_playerSkater.Get()) {
        m_playerScoreUI->ShowFinalScore(player->Score());
    }
}

void GameMaster::SendGameFinished(bool completed) const {
    if (AnalyticsService* analytics = Analytics::Service()) {
        const CharaSkater* player = m_playerSkater.Get();
        analytics->GameFinished(completed, player != nullptr ? player->Score() : 0.0f,
                                std::nullopt);
    }
}

// Ends on a touch or at the time limit, whichever comes first, and the caller is not told which.
// The limit is tested before the frame's time is added, so a touch is still checked on the frame
// that crosses it.
engine::Routine GameMaster::CoWaitTouch(float timelimit) {
    float t = 0.0f;
    while (true) {
        if (t >= timelimit) {
            co_return;
        }
        t += engine::Time::DeltaTime();
        if (isTouch()) {
            co_return;
        }
        co_await engine::NextFrame();
    }
}

bool GameMaster::isTouch() const {
    // A key that steers or jumps is the keyboard player's touch.
    if (engine::Input::GetControlKeyDown()) {
        return true;
    }
    // Only a touch that has just begun counts, so a finger still held down from steering does not
    // dismiss the result screen.
    const BaseSystem::TouchInfo* touch = BaseSystem::InputManager::instance->GetTouchInfo(0);
    return touch != nullptr && touch->IsBegan();
}

void GameMaster::SortRanking() {
    // Dead references must go first, because the comparison below dereferences every entry.
    std::erase_if(m_allSkaterList, [](const engine::Ref<CharaSkater>& skater) { return !skater; });
    if (m_allSkaterList.empty()) {
        return;
    }
    // Descending by score; scores within 0.01 compare equal and keep their order. An insertion
    // sort is stable and safe with this tolerant comparison (eight skaters).
    auto before = [](const CharaSkater& a, const CharaSkater& b) {
        // The cast drops the fraction, which gives the tolerance: 10.0 against 9.995 gives -0.5,
        // cut to 0, so neither goes ahead, while 10.0 against 9.98 gives about -2 and puts the
        // 10.0 first.
        return static_cast<int>((b.Score() - a.Score()) * 100.0f) < 0;
    };
    for (size_t i = 1; i < m_allSkaterList.size(); ++i) {
        // The item is held outside the list while higher places shift down by one, then dropped
        // into the gap. A nearly sorted list, as on most frames, needs few moves.
        engine::Ref<CharaSkater> item = std::move(m_allSkaterList[i]);
        size_t j = i;
        while (j > 0 && before(*item, *m_allSkaterList[j - 1])) {
            m_allSkaterList[j] = std::move(m_allSkaterList[j - 1]);
            --j;
        }
        m_allSkaterList[j] = std::move(item);
    }
    CharaSkater* top = m_allSkaterList.front().Get();
    // Until somebody has a positive score the order is only that of creation, so the crown is not
    // handed out.
    if (top->Score() > 0.0f) {
        MoveCrownTo(*top);
    }
}

void GameMaster::MoveCrownTo(CharaSkater& skater) {
    // Called on every sort, so this test keeps the sound and the event to real changes of leader.
    // If the last leader was destroyed, the weak reference reads null and the crown moves on.
    if (m_lastTopSkater.Get() == &skater) {
        return;
    }
    m_lastTopSkater = &skater;
    if (Crown* crown = m_crownObj.Get()) {
        crown->SetFollowingHeadTr(skater.GetHeadTr());
        MatchSounds::Play(SoundCue::Crown);
        if (MatchEvents::IsListening()) {
            MatchEvents::Emit("crown", {{"id", skater.GetId()}});
        }
    }
}

// Counts the living skaters ahead of the one asked for. With ids 3, 0, 5 in the list, id 0 gets
// rank 1, or rank 0 once skater 3 is destroyed, even before the next sort. An id that is not found
// gives -1.
int GameMaster::GetRanking(int skaterId) const {
    if (m_playingMode == PlayingMode::Setup) {
        return -1;
    }
    const CharaSkater* top = TopSkater();
    if (top == nullptr || top->Score() <= 0.0f) {
        return -1;
    }
    int rank = 0;
    for (const engine::Ref<CharaSkater>& skater : m_allSkaterList) {
        if (!skater) {
            continue; // destroyed since the last sort
        }
        if (skater->GetId() == skaterId) {
            return rank;
        }
        ++rank;
    }
    return -1;
}

// Relies on the list being in score order, so the first living entry is the leader as of the last
// sort.
CharaSkater* GameMaster::TopSkater() const {
    for (const engine::Ref<CharaSkater>& skater : m_allSkaterList) {
        if (CharaSkater* live = skater.Get()) {
            return live;
        }
    }
    return nullptr;
}

// Has no guard of its own: each caller checks IsPlaying first, so the first end reported stands
// and a later one, such as a fall just after the time-out, changes nothing. The play loop reads
// both the reason and the win flag, so they are set together.
void GameMaster::SetEndReason(GameOverReason reason, bool playerWon) {
    ChangeGameOverReason(reason);
    m_isPlayerWon = playerWon;
    MatchSounds::MatchEnded(playerWon);
    MatchEvents::Emit("result", {{"reason", ToString(reason)}, {"won", playerWon}});
}

void GameMaster::ChangeGameOverReason(GameOverReason reason) {
    m_gameOverReason = reason;
    // The camera pulls back at speed only while the match is on.
    if (GameCamera* camera = m_gameCamera.Get()) {
        camera->SetPullsBackAtSpeed(reason == GameOverReason::Playing);
    }
}

void GameMaster::FallIntoTheAbyss(engine::GameObject*) {
    if (IsPlaying()) {
        SetEndReason(GameOverReason::FallAbyss, false);
    }
}

void GameMaster::TimeOut() {
    if (IsPlaying()) {
        // Scores may have changed since the play loop last sorted, and the winner is read from the
        // front of the list.
        SortRanking();
        const CharaSkater* top = TopSkater();
        SetEndReason(GameOverReason::TimeOut, top != nullptr && top->GetId() == 0);
    }
    for (const auto& gate : m_multiGateList) {
        engine::Destroy(gate.Get());
    }
}

void GameMaster::PlayerSkaterIsDead() {
    if (IsPlaying()) {
        SetEndReason(GameOverReason::PlayerDead, false);
    }
}

void GameMaster::SkaterDead(int deadId) {
    // An id leaves the list once, so a second report of the same death stops here. The match is
    // won only when the sole id left is the player's 0.
    const auto found = std::find(m_skaterIdList.begin(), m_skaterIdList.end(), deadId);
    if (found == m_skaterIdList.end()) {
        return;
    }
    m_skaterIdList.erase(found);
    if (IsPlaying() && m_skaterIdList.size() == 1 && m_skaterIdList.front() == 0) {
        // The knock-down that ends the match has not paid yet: its tokens leave later and
        // would arrive after the end. The winner gets all that is still flying to it now,
        // then the ranking is made final as at the time-out, and the crown is the winner's.
        CharaSkater* player = m_playerSkater.Get();
        if (player != nullptr) {
            player->SettleScoreInFlight();
        }
        SortRanking();
        if (player != nullptr) {
            // The sort may have crowned a rival with a higher score; being the last one standing
            // outranks that.
            MoveCrownTo(*player);
        }
        SetEndReason(GameOverReason::SkaterAlone, true);
    }
}

void GameMaster::SetDebugText(const std::string& message) {
    if (m_debugText != nullptr) {
        m_debugText->SetText(message);
    }
}

void GameMaster::SetPlayerTotalScore(float score) {
    m_playerScoreUI->SetScore(score);
}

EarnedScore* GameMaster::CreateEarnedScore(EarnedScore::Type scoreType, float score,
                                           engine::Transform* headTr) {
    engine::GameObject* object = m_earnedScoreTemplate.Instantiate();
    // The template may give no object, or one without the component. Either way the caller gets
    // null and the running number is not used up.
    auto* earnedScore = object != nullptr ? object->GetComponent<EarnedScore>() : nullptr;
    if (earnedScore == nullptr) {
        engine::Destroy(object);
        return nullptr; // this scene makes no pop-ups
    }
    object->SetName("EarnedScore:" + std::to_string(m_earnedScoreId));
    ++m_earnedScoreId;
    if (headTr != nullptr) {
        object->GetTransform().SetPosition(headTr->Position());
    }
    earnedScore->Setup(scoreType, score, headTr);
    // A pop-up made soon after another on the same skater goes above it, not onto it.
    const EarnedScore* last = m_lastPopUp.Get();
    const double now = engine::Time::CurrentTime();
    // The time runs from the previous pop-up, not the first, so a quick series keeps climbing: one
    // after level 1 gets level 2. Only the newest pop-up is remembered, so one on another skater
    // in between breaks the stack.
    if (last != nullptr && headTr != nullptr && last->Tracked() == &headTr->GetGameObject() &&
        now - m_lastPopUpTime < EarnedScore::STACK_TIME) {
        earnedScore->SetStackLevel(last->StackLevel() + 1);
    }
    m_lastPopUp = earnedScore;
    m_lastPopUpTime = now;
    return earnedScore;
}

StolenScore* GameMaster::CreateStolenScore(float score, engine::Transform* startTr,
                                           engine::Transform* goalTr) {
    engine::GameObject* object = m_stolenScoreTemplate.Instantiate();
    auto* stolenScore = object != nullptr ? object->GetComponent<StolenScore>() : nullptr;
    if (stolenScore == nullptr) {
        engine::Destroy(object);
        return nullptr; // this scene makes no tokens
    }
    // Pop-ups and tokens share one running number.
    object->SetName("StolenScore:" + std::to_string(m_earnedScoreId));
    ++m_earnedScoreId;
    if (startTr != nullptr) {
        object->GetTransform().SetPosition(startTr->Position());
    }
    stolenScore->Setup(score, goalTr);
    return stolenScore;
}

ScarsOfIce* GameMaster::CreateScarsOfIce(const engine::Vector3& startPos) {
    engine::GameObject* object = m_scarsOfIceTemplate.Instantiate(&GetTransform());
    auto* scars = object != nullptr ? object->GetComponent<ScarsOfIce>() : nullptr;
    if (scars == nullptr) {
        engine::Destroy(object);
        return nullptr; // this scene leaves no scars
    }
    object->GetTransform().SetPosition(startPos);
    scars->SetPosition(startPos);
    char number[16];
    // Four digits with leading zeros, so 7 becomes 0007; larger numbers simply grow longer, and
    // the buffer holds any int.
    std::snprintf(number, sizeof number, "%04d", m_scarsId);
    object->SetName(std::string("Scars of ice :") + number);
    ++m_scarsId;
    return scars;
}

} // namespace Skater
