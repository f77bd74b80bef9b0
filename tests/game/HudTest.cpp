/*
 * Checks the match display by changing scores or running frames and then reading the widgets'
 * texts, images and fill amounts. Most tests start a match through the shared fixture and look
 * widgets up in the scene by path; the formatting test needs no scene, and the tutorial test
 * builds its own two objects. Time is counted in frames, 60 to the second.
 */
#include "CharaSkaterTestAccess.h"
#include "MatchFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/PlayerScoreUI.h"
#include "game/match/ResultUI.h"
#include "game/match/TutorialEight.h"

#include <algorithm>
#include <cmath>

using Skater::PlayerScoreUI;

// The cases sit on both sides of the switch at 1000. Their values are exact in binary, so rounding
// cannot blur the expected text.
TEST(PlayerScoreFormatTest, TwoDecimalsBelowAThousandOneFromThen) {
    const std::pair<float, const char*> cases[] = {{0.0f, "0.00"},
                                                   {12.5f, "12.50"},
                                                   {999.25f, "999.25"},
                                                   {1000.0f, "1000.0"},
                                                   {1234.5f, "1234.5"}};
    for (const auto& [score, text] : cases) {
        EXPECT_EQ(PlayerScoreUI::FormatScore(score), text) << score;
    }
}

class HudTest : public MatchTest {
protected:
    // Looked up anew on each call; the match scene must exist, as the result is used without a
    // null check.
    PlayerScoreUI* Score() const {
        return engine::GameObject::Find("MatchCanvas/SafeArea/PlayerScore")
            ->GetComponent<PlayerScoreUI>();
    }
    std::string RankText() const { return Score()->m_rankingText->GetText(); }
    bool CrownShown() const { return Score()->m_crownImage->IsEnabled(); }
};

TEST_F(HudTest, RankAndCrownFollowTheRanking) {
    StartMatch();
    Frames(2);
    // The ranking counts from 0, with -1 standing for no rank yet, so the 1 expected further down
    // reads "2nd" on screen.
    EXPECT_EQ(Master()->GetRanking(0), -1);
    EXPECT_EQ(RankText(), "Score") << "untouched while nobody has scored";
    EXPECT_FALSE(CrownShown());

    Skater::CharaSkater* rival = Master()->GetAllSkaterList()[3];
    CharaSkaterTestAccess::SetScore(*rival, 5.0f);
    Frames(2); // the ranking is sorted after the display read it: it shows a frame later
    EXPECT_EQ(Master()->GetRanking(0), 1) << "a rival leads: the player is second";
    EXPECT_EQ(RankText(), "2nd");
    EXPECT_FALSE(CrownShown());

    // The player is ahead by 0.005, too little to overtake; at 6.0 the lead is a full point and
    // the order flips.
    CharaSkaterTestAccess::SetScore(*Player(), 5.005f);
    Frames(2);
    EXPECT_EQ(Master()->GetRanking(0), 1) << "within 0.01 the earlier order stays";
    CharaSkaterTestAccess::SetScore(*Player(), 6.0f);
    Frames(2);
    EXPECT_EQ(RankText(), "1st");
    EXPECT_TRUE(CrownShown());

    CharaSkaterTestAccess::SetScore(*Player(), 0.0f);
    CharaSkaterTestAccess::SetScore(*rival, 0.0f);
    Frames(2);
    EXPECT_EQ(RankText(), "Score") << "back to nobody scored";
    EXPECT_FALSE(CrownShown());
}

TEST_F(HudTest, ScoreCountsUpOverHalfASecondAndLandsOnTheTarget) {
    StartMatch();
    Score()->SetScore(100.0f);
    // Ten frames are about 0.17 s, a third of the count. The 21 after them make 31 frames, about
    // 0.52 s, just past the half second.
    Frames(10);
    const float partway = Score()->NowScore();
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 100.0f);
    Frames(21);
    EXPECT_FLOAT_EQ(Score()->NowScore(), 100.0f);
    EXPECT_EQ(Score()->m_scoreText->GetText(), "100.00");
}

TEST_F(HudTest, TheClockFillsDownAndReportsTheTimeOutOnce) {
    StartMatch();
    auto* clock = Master()->GetClockUI();
    // 1200 frames are 20 s, and a half-full clock then means a 40 s match. The 21 s limit below
    // leaves a second to spare.
    Frames(60 * 20);
    EXPECT_NEAR(clock->m_fillImage->FillAmount(), 0.5f, 0.01f);
    ASSERT_TRUE(RunUntil([&] { return clock->IsTimeOut(); }, 60 * 21));
    EXPECT_LE(clock->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(clock->m_fillImage->FillAmount(), 0.0f);
    EXPECT_EQ(EventsNamed("result").size(), 1u);
}

TEST_F(HudTest, TheResultShowsTheBackdropAndOneBanner) {
    StartMatch();
    auto* result = engine::GameObject::Find("MatchCanvas/Result")->GetComponent<Skater::ResultUI>();
    EXPECT_FALSE(result->GetComponent<engine::Image>()->IsEnabled());
    EXPECT_FALSE(result->m_objYouWin->ActiveSelf());
    EXPECT_FALSE(result->m_objYouLose->ActiveSelf());
    result->Display(false);
    EXPECT_TRUE(result->GetComponent<engine::Image>()->IsEnabled());
    EXPECT_FALSE(result->m_objYouWin->ActiveSelf());
    EXPECT_TRUE(result->m_objYouLose->ActiveSelf());
    // Called again on the same object to show that the banners swap rather than add up.
    result->Display(true);
    EXPECT_TRUE(result->m_objYouWin->ActiveSelf());
    EXPECT_FALSE(result->m_objYouLose->ActiveSelf());
}

TEST_F(HudTest, TutorialFingerTracesAFigureEight) {
    auto* finger = engine::GameObject::Create("Finger")->AddComponent<engine::RectTransform>();
    engine::GameObject::Create("Hint")->AddComponent<Skater::TutorialEight>(finger);
    // Largest distances from the centre on either side, so the end checks cover the full width and
    // height of the figure.
    float maxX = 0.0f, maxY = 0.0f;
    for (int frame = 0; frame < 96; ++frame) { // one 1.6 s cycle
        Frames(1);
        maxX = std::max(maxX, std::abs(finger->anchoredPosition.x));
        maxY = std::max(maxY, std::abs(finger->anchoredPosition.y));
        // Frame 11 is the twelfth step, and 12/96 is an eighth of the cycle. The horizontal angle
        // is then 45 degrees, giving x = 80 * 0.707, about 56.6, while y is already at its peak of
        // 40 because it swings twice per cycle.
        if (frame == 11) { // 0.2 s: an eighth of the way, moving right and up
            EXPECT_NEAR(finger->anchoredPosition.x, 80.0f * std::sin(0.785398f), 0.01f);
            EXPECT_NEAR(finger->anchoredPosition.y, 40.0f, 0.01f);
        }
    }
    EXPECT_NEAR(maxX, 80.0f, 0.1f);
    EXPECT_NEAR(maxY, 40.0f, 0.1f);
    EXPECT_NEAR(finger->anchoredPosition.x, 0.0f, 0.01f) << "back at the centre";
}
