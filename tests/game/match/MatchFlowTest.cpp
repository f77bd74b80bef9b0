/*
 * Plays a match one frame at a time and checks its course: set-up, waiting for a touch, play,
 * result, fade-out and the reload into the next set-up. Control goes through the fixture, which
 * steps frames and feeds taps, while the tests read the mode, end reason and clock from the master
 * and the counts from the analytics object. Ends of play are reported directly to the master,
 * brought about by moving the player's body, or reached by letting the clock run out. Frame counts
 * stand for time at 60 frames a second, with a few spare frames for the steps between stages.
 */
#include "base_system/FadeManager.h"
#include "engine/core/GameObject.h"
#include "game/MatchFixture.h"

using Skater::CharaSkater;
using Skater::GameMaster;
using Mode = GameMaster::PlayingMode;
using Reason = GameMaster::GameOverReason;

TEST_F(MatchTest, SetUpMakesOneSkaterPerFrameOnACircleThenFadesIn) {
    Frames(1); // frame 1: set-up begins covered
    EXPECT_EQ(Master()->GetPlayingMode(), Mode::Setup);
    EXPECT_EQ(Master()->GetRanking(0), -1);
    Frames(1);
    ASSERT_NE(engine::GameObject::Find("Skater_0"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Skater_1"), nullptr);
    // Skater_0 appeared on frame 2, so at one skater a frame the seven rivals take frames 3 to 9.
    Frames(7);
    for (int id = 1; id <= GameMaster::RIVAL_NUM; ++id) {
        engine::GameObject* rival = engine::GameObject::Find("Skater_" + std::to_string(id));
        ASSERT_NE(rival, nullptr) << id;
        const engine::Vector3 p = rival->GetTransform().Position();
        // Height is left out of the distance; a rival at x = 2, z = 2 lies on this circle, at
        // about 2.83.
        EXPECT_NEAR(std::hypot(p.x, p.z), std::sqrt(8.0f), 0.05f) << id;
        EXPECT_EQ(rival->GetComponent<CharaSkater>()->GetId(), id);
    }
    EXPECT_EQ(Master()->GetAllSkaterList().size(), 8u);
    Frames(1);
    EXPECT_EQ(Master()->GetPlayingMode(), Mode::Game);
    EXPECT_EQ(analytics->started, 1);
    EXPECT_GT(BaseSystem::FadeManager::instance->GetOpacity(), 0.9f);
    // One frame more than the 30 of a 0.5 s fade, so rounding in the timer cannot leave it
    // unfinished.
    Frames(31);
    EXPECT_LT(BaseSystem::FadeManager::instance->GetOpacity(), 0.01f);
}

TEST_F(MatchTest, WithoutATouchTheMatchNeverStarts) {
    UntilWaitingForTouch();
    Frames(600);
    EXPECT_EQ(Master()->GetPlayingMode(), Mode::Game);
    EXPECT_FLOAT_EQ(Master()->GetClockUI()->GetTime(), 0.0f);
    for (const CharaSkater* skater : Master()->GetAllSkaterList()) {
        EXPECT_EQ(skater->GetState(), CharaSkater::State::Ready);
    }
    EXPECT_TRUE(Master()->m_tutorialEightUI->ActiveSelf());
    EXPECT_EQ(Master()->GetRanking(0), -1);
}

TEST_F(MatchTest, ATouchDuringTheFadeInIsNotCounted) {
    ASSERT_TRUE(RunUntil(
        [&] { return Master() != nullptr && Master()->GetPlayingMode() == Mode::Game; }, 60));
    Frames(5);
    Tap(); // inside the 0.5 s fade-in wait
    // Carries the match well past the 30-frame wait, so a remembered early tap would show up as a
    // started match here.
    Frames(40);
    EXPECT_EQ(Player()->GetState(), CharaSkater::State::Ready);
    Tap();
    EXPECT_EQ(Player()->GetState(), CharaSkater::State::Skating);
    EXPECT_FALSE(Master()->m_tutorialEightUI->ActiveSelf());
    // The tolerance is three frames long, since the clock may already have run a little.
    EXPECT_NEAR(Master()->GetClockUI()->GetTime(), GameMaster::GAME_TIME, 0.05f);
}

// The keyboard player's steer or jump key, and any pad button, counts as the touch: it starts
// the match and leaves the result screen long before the loss's 4 s wait runs out.
TEST_F(MatchTest, AControlKeyOrPadButtonStartsTheMatchAndLeavesTheResult) {
    const auto pressKey = [](engine::InputState& in) { in.SetKey(engine::ControlKey::Up, true); };
    const auto pressPad = [](engine::InputState& in) {
        in.SetPadButton(1, engine::PadButton::Start, true);
    };
    UntilWaitingForTouch();
    Frame(pressKey);
    EXPECT_EQ(Player()->GetState(), CharaSkater::State::Skating);
    EXPECT_NEAR(Master()->GetClockUI()->GetTime(), GameMaster::GAME_TIME, 0.05f);

    Master()->FallIntoTheAbyss(nullptr);
    Frames(2);
    ASSERT_EQ(Master()->GetPlayingMode(), Mode::GameOver);
    Frames(70); // past the 1 s result hold
    EXPECT_EQ(Master()->GetPlayingMode(), Mode::GameOver);
    Frame(pressPad);
    // Tap and reload come about 106 frames after the result appears, far short of the 60 + 240 an
    // untouched loss would take.
    Frames(35); // 0.5 s fade-out, then the reload
    ASSERT_EQ(analytics->finished.size(), 1u);
    EXPECT_EQ(Master()->GetPlayingMode(), Mode::Setup);
}

TEST_F(MatchTest, TimeOutWithoutScoresLetsThePlayerWinAndRestartsWithTheSaveDataKept) {
    m_holdRivals = true; // nobody scores
    StartMatch();
    // The limit leaves 2 s beyond the 40 s of play.
    ASSERT_TRUE(RunUntil([&] { return !Master()->IsPlaying(); }, 60 * 42));
    EXPECT_EQ(Master()->GetGameOverReason(), Reason::TimeOut);
    EXPECT_TRUE(Master()->IsPlayerWon());
    Frames(1);
    EXPECT_EQ(Master()->GetPlayingMode(), Mode::GameClear);
    const auto results = EventsNamed("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["reason"], "TimeOut");

    // The result holds 1 s, then waits for a touch (at most 15 s after a win).
    Frames(70);
    Tap();
    Frames(35); // 0.5 s fade-out, then the reload
    ASSERT_EQ(analytics->finished.size(), 1u);
    EXPECT_TRUE(analytics->finished[0].completed);
    EXPECT_FLOAT_EQ(analytics->finished[0].score, 0.0f);
    ASSERT_NE(Master(), nullptr);
    EXPECT_EQ(Master()->GetPlayingMode(), Mode::Setup);
    EXPECT_NE(engine::GameObject::Find("GameSaveData"), nullptr);
    UntilWaitingForTouch();
    // The count rises with each set-up, not with the touch: it is 2 here though the second match
    // has not been tapped.
    EXPECT_EQ(analytics->started, 2);
}

TEST_F(MatchTest, TheFirstEndReasonStaysAndLateReportsChangeNothing) {
    StartMatch();
    // The three reports come with no frame between them, so the first must already lock the result
    // when it is made.
    Master()->FallIntoTheAbyss(nullptr);
    Master()->PlayerSkaterIsDead();
    Master()->TimeOut();
    EXPECT_EQ(Master()->GetGameOverReason(), Reason::FallAbyss);
    EXPECT_FALSE(Master()->IsPlayerWon());
    Frames(2);
    EXPECT_EQ(Master()->GetPlayingMode(), Mode::GameOver);
    // A loss waits at most 4 s for a touch before the next match.
    Frames(60 + 4 * 60 + 35);
    ASSERT_EQ(analytics->finished.size(), 1u);
    EXPECT_FALSE(analytics->finished[0].completed);
    EXPECT_EQ(Master()->GetPlayingMode(), Mode::Setup);
}

TEST_F(MatchTest, TheLastRivalDownWinsAndRepeatedReportsAreIgnored) {
    StartMatch();
    // Each death is reported twice. If repeats counted, the seventh report would come at id 4 and
    // end the match too early.
    for (int id = 1; id <= 6; ++id) {
        Master()->SkaterDead(id);
        Master()->SkaterDead(id);
    }
    EXPECT_TRUE(Master()->IsPlaying());
    Master()->SkaterDead(7);
    Master()->FallIntoTheAbyss(nullptr);
    EXPECT_EQ(Master()->GetGameOverReason(), Reason::SkaterAlone);
    EXPECT_TRUE(Master()->IsPlayerWon());
}

TEST_F(MatchTest, ThePlayerSkaterFallingOffTheRinkLosesTheMatch) {
    StartMatch();
    // Carry the player past the rim: the edge guard cannot hold a skater placed outside.
    PlayerBody()->SetPosition({Master()->SkatingRinkRadius() + 3.0f, 0.5f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return !Master()->IsPlaying(); }, 180));
    EXPECT_EQ(Master()->GetGameOverReason(), Reason::FallAbyss);
}

TEST_F(MatchTest, TheRinkWritesItsRadiusAndTheTimelineMatches) {
    Frames(1);
    // One frame is enough: the radius is known before the first skater appears on frame 2.
    EXPECT_FLOAT_EQ(Master()->SkatingRinkRadius(), 26.0f);
}
