/*
 * Checks the match display and the result screen by playing a real match and reading the widgets
 * back. The tests change scores, time or a widget directly, run enough frames for the change to
 * reach the screen, then compare texts, colours, scales and places. Two fixtures built on HudTest
 * also set a language or screen insets for the whole process, and undo that when they end so later
 * tests are not affected.
 */
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/CharaSkaterTestAccess.h"
#include "game/MatchFixture.h"
#include "game/match/PlayerScoreUI.h"
#include "game/match/ResultUI.h"
#include "game/match/TutorialEight.h"
#include "util/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cmath>

using Skater::PlayerScoreUI;

TEST(PlayerScoreFormatTest, TwoDecimalsBelowAThousandOneFromThen) {
    // 999.25 and 1000 stand on either side of the switch to one decimal. These values are exact in
    // a float, so no rounding blurs the expected texts.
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
    PlayerScoreUI* Score() const {
        return engine::GameObject::Find("MatchCanvas/SafeArea/PlayerScore")
            ->GetComponent<PlayerScoreUI>();
    }
    std::string RankText() const { return Score()->m_rankingText->GetText(); }
    bool CrownShown() const { return Score()->m_crownImage->IsEnabled(); }
    float RankLabelScale() const { return Score()->m_rankingText->GetTransform().LocalScale().x; }
};

TEST_F(HudTest, RankAndCrownFollowTheRanking) {
    StartMatch();
    Frames(2);
    // The ranking counts places from 0, so 1 is shown as "2nd"; -1 means there is no ranking yet.
    EXPECT_EQ(Master()->GetRanking(0), -1);
    EXPECT_EQ(RankText(), "Score") << "untouched while nobody has scored";
    EXPECT_FALSE(CrownShown());

    Skater::CharaSkater* rival = Master()->GetAllSkaterList()[3];
    CharaSkaterTestAccess::SetScore(*rival, 5.0f);
    Frames(2); // the ranking is sorted after the display read it: it shows a frame later
    EXPECT_EQ(Master()->GetRanking(0), 1) << "a rival leads: the player is second";
    EXPECT_EQ(RankText(), "2nd");
    EXPECT_FALSE(CrownShown());
    EXPECT_GT(RankLabelScale(), 1.0f) << "a new rank pops the label";
    Frames(16);
    EXPECT_FLOAT_EQ(RankLabelScale(), 1.0f) << "and it settles within a quarter second";

    // The rival still holds 5.0. A lead of 0.005 counts as a tie and leaves the rival first, while
    // the 0.05 tried next is enough to pass.
    CharaSkaterTestAccess::SetScore(*Player(), 5.005f);
    Frames(2);
    EXPECT_EQ(Master()->GetRanking(0), 1) << "within 0.01 the earlier order stays";
    CharaSkaterTestAccess::SetScore(*Player(), 5.05f);
    Frames(2);
    EXPECT_EQ(Master()->GetRanking(0), 0) << "0.05 ahead is ahead";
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

// The renderer draws what the image's builder set, never what its name says: the clock is a
// disc and the crown icon is the game's own triangles inside its rectangle.
TEST_F(HudTest, BuildersSetTheImagesShapes) {
    StartMatch();
    const auto shapeOf = [](const char* path) {
        return engine::GameObject::Find(path)->GetComponent<engine::Image>()->GetShape();
    };
    EXPECT_EQ(shapeOf("MatchCanvas/SafeArea/Clock"), engine::Image::Shape::Ellipse);
    EXPECT_EQ(shapeOf("MatchCanvas/SafeArea/Clock/Fill"), engine::Image::Shape::Ellipse);
    EXPECT_EQ(shapeOf("MatchCanvas/SafeArea/PlayerScore"), engine::Image::Shape::Rectangle);
    const engine::Image& crown = *Score()->m_crownImage;
    ASSERT_EQ(crown.GetShape(), engine::Image::Shape::Triangles);
    // A flat list of corners, three to a triangle, so its length must divide by three.
    const std::vector<engine::Vector2>& points = *crown.Triangles();
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.size() % 3, 0u);
}

TEST_F(HudTest, ScoreCountsUpOverHalfASecondAndLandsOnTheTarget) {
    StartMatch();
    Score()->SetScore(100.0f);
    // 10 frames are 0.17 s, inside the count; the 21 after them make 0.52 s, just past its end.
    Frames(10);
    const float partway = Score()->NowScore();
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 100.0f);
    Frames(21);
    EXPECT_FLOAT_EQ(Score()->NowScore(), 100.0f);
    EXPECT_EQ(Score()->m_scoreText->GetText(), "100.00");
}

TEST_F(HudTest, TheClockFillsDownAndReportsTheTimeOutOnce) {
    // Set in the test body, this still works because StartMatch reads it only when it is called.
    m_holdRivals = true; // the match runs to the time-out whatever the rivals would do
    StartMatch();
    auto* clock = Master()->GetClockUI();
    const engine::Color calm = clock->m_fillImage->GetColor();
    Frames(60 * 20);
    // Half the fill with 20 seconds left means a full clock of 40 seconds.
    EXPECT_NEAR(clock->m_fillImage->FillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(clock->m_secondsText->GetText(), "20");
    EXPECT_FALSE(clock->IsHurrying());

    // The last seconds: red, and a beat at the start of each second only.
    ASSERT_TRUE(RunUntil([&] { return clock->GetTime() <= 5.0f; }, 60 * 16));
    Frames(1);
    EXPECT_TRUE(clock->IsHurrying());
    // Time is already at or under 5.0 here, yet the text is "5": a started second is not cut down
    // to "4".
    EXPECT_EQ(clock->m_secondsText->GetText(), "5");
    EXPECT_EQ(clock->m_fillImage->GetColor(), Skater::ClockUI::kHurryColor);
    EXPECT_GT(clock->GetTransform().LocalScale().x, 1.0f);
    // Half a second lands between the beat at 5 and the one at 4.
    Frames(30);
    EXPECT_FLOAT_EQ(clock->GetTransform().LocalScale().x, 1.0f) << "between beats";
    EXPECT_NE(calm, Skater::ClockUI::kHurryColor);
    ASSERT_TRUE(RunUntil([&] { return clock->IsTimeOut(); }, 60 * 21));
    EXPECT_LE(clock->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(clock->m_fillImage->FillAmount(), 0.0f);
    // The time-out must end the match a single time, so exactly one result event reaches the
    // listener.
    EXPECT_EQ(EventsNamed("result").size(), 1u);
}

TEST_F(HudTest, TheResultShowsTheBackdropAndOneBanner) {
    StartMatch();
    auto* result = engine::GameObject::Find("MatchCanvas/Result")->GetComponent<Skater::ResultUI>();
    // The backdrop is an image on the result object itself, so it is hidden by disabling the
    // component; the banners are objects of their own and are switched off whole.
    EXPECT_FALSE(result->GetComponent<engine::Image>()->IsEnabled());
    EXPECT_FALSE(result->m_objYouWin->ActiveSelf());
    EXPECT_FALSE(result->m_objYouLose->ActiveSelf());
    result->Display(false);
    EXPECT_TRUE(result->GetComponent<engine::Image>()->IsEnabled());
    EXPECT_FALSE(result->m_objYouWin->ActiveSelf());
    EXPECT_TRUE(result->m_objYouLose->ActiveSelf());
    // Called with no reset in between, so showing one banner has to hide the other.
    result->Display(true);
    EXPECT_TRUE(result->m_objYouWin->ActiveSelf());
    EXPECT_FALSE(result->m_objYouLose->ActiveSelf());
}

TEST_F(HudTest, TutorialFingerTracesAFigureEight) {
    auto* finger = engine::GameObject::Create("Finger")->AddComponent<engine::RectTransform>();
    // The hint drives a finger made here, apart from the one in the scene, so its cycle starts
    // with the first frame below.
    engine::GameObject::Create("Hint")->AddComponent<Skater::TutorialEight>(finger);
    float maxX = 0.0f, maxY = 0.0f;
    for (int frame = 0; frame < 96; ++frame) { // one 1.6 s cycle
        Frames(1);
        maxX = std::max(maxX, std::abs(finger->anchoredPosition.x));
        maxY = std::max(maxY, std::abs(finger->anchoredPosition.y));
        if (frame == 11) { // 0.2 s: an eighth of the way, moving right and up
            // Twelve frames are 0.2 s of 1.6 s, a phase of 2 pi / 8 = 0.785, so x is about 56.6.
            // The vertical swing runs at twice the rate and is at its peak of 40.
            EXPECT_NEAR(finger->anchoredPosition.x, 80.0f * std::sin(0.785398f), 0.01f);
            EXPECT_NEAR(finger->anchoredPosition.y, 40.0f, 0.01f);
        }
    }
    EXPECT_NEAR(maxX, 80.0f, 0.1f);
    EXPECT_NEAR(maxY, 40.0f, 0.1f);
    EXPECT_NEAR(finger->anchoredPosition.x, 0.0f, 0.01f) << "back at the centre";
}

// The result screen of a real match ended by the clock, in each language of the text table.
struct ResultCase {
    BaseSystem::SystemLanguage language;
    // Decides the rival's score: 3 against the player's 12.5 for a win, 20 for a loss.
    bool win;
    const char* title;
    const char* score;
    const char* rank;
    const char* prompt;
};

class ResultScreenTest : public HudTest, public ::testing::WithParamInterface<ResultCase> {
protected:
    // The base constructor has already called Start when this runs, so the language is set after
    // the start but before the first frame.
    ResultScreenTest() { BaseSystem::DeviceLanguage::SetOverride(GetParam().language); }
    ~ResultScreenTest() override { BaseSystem::DeviceLanguage::SetOverride(std::nullopt); }
    Skater::ResultUI* Result() const {
        return engine::GameObject::Find("MatchCanvas/Result")->GetComponent<Skater::ResultUI>();
    }
};

TEST_P(ResultScreenTest, ShowsTheTablesBannerScoreRankAndThenThePrompt) {
    const ResultCase& c = GetParam();
    StartMatch();
    Skater::CharaSkater* rival = Master()->GetAllSkaterList()[2];
    CharaSkaterTestAccess::SetScore(*Player(), 12.5f);
    CharaSkaterTestAccess::SetScore(*rival, c.win ? 3.0f : 20.0f);
    // The display reads the ranking before it is sorted, so new scores need a second frame before
    // the match ends on them.
    Frames(2);
    // Ends the match at once, without playing the clock down.
    Master()->TimeOut();
    Skater::ResultUI* result = Result();
    // Waits for either banner, so that a wrong one fails in the checks below and not as a timeout.
    ASSERT_TRUE(RunUntil(
        [&] { return result->m_objYouWin->ActiveSelf() || result->m_objYouLose->ActiveSelf(); },
        5));
    EXPECT_EQ(result->m_objYouWin->ActiveSelf(), c.win);
    EXPECT_EQ(result->m_objYouLose->ActiveSelf(), !c.win);
    EXPECT_EQ((c.win ? result->m_youWinText : result->m_youLoseText)->GetText(), c.title);
    EXPECT_EQ(result->m_scoreText->GetText(), c.score);
    EXPECT_EQ(result->m_rankText->GetText(), c.rank);

    // The banner pops in from smaller and lands at its full size.
    const float firstScale = result->m_banner->GetTransform().LocalScale().x;
    // The scale has to be read as soon as the banner appears; a few frames later it would have
    // grown.
    EXPECT_LT(firstScale, 1.0f);
    // Turns seconds into frames. The cast drops a fraction of a frame, and the two extra frames
    // cover that and the last step.
    Frames(static_cast<int>(Skater::ResultUI::kEnterTime * 60.0f) + 2);
    EXPECT_FLOAT_EQ(result->m_banner->GetTransform().LocalScale().x, 1.0f);

    EXPECT_FALSE(result->IsPromptShown()) << "no prompt before the match waits for a touch";
    ASSERT_TRUE(RunUntil([&] { return result->IsPromptShown(); }, 60));
    EXPECT_EQ(result->m_promptText->GetText(), c.prompt);
    const float alpha = result->m_promptText->GetColor().a;
    // The wait must not be a whole number of pulses, or the alpha would come back to the same
    // value.
    Frames(40);
    EXPECT_NE(result->m_promptText->GetColor().a, alpha) << "the prompt pulses";
}

// Both languages get a win and a loss. The score text is the player's own in all four cases, and
// texts are compared exactly, down to the two spaces before the number.
INSTANTIATE_TEST_SUITE_P(
    Languages, ResultScreenTest,
    ::testing::Values(ResultCase{BaseSystem::SystemLanguage::English, true, "YOU WIN!",
                                 "Score  12.50", "1st", "Touch to play again"},
                      ResultCase{BaseSystem::SystemLanguage::English, false, "YOU LOSE...",
                                 "Score  12.50", "2nd", "Touch to play again"},
                      ResultCase{BaseSystem::SystemLanguage::Japanese, true, "勝ち!",
                                 "スコア  12.50", "1位", "タッチでもういちど"},
                      ResultCase{BaseSystem::SystemLanguage::Japanese, false, "負け…",
                                 "スコア  12.50", "2位", "タッチでもういちど"}));

// The HUD's corner panels, the hint and the result stay inside the safe area a notch leaves.
class SafeAreaLayoutTest : public HudTest,
                           public ::testing::WithParamInterface<engine::ScreenInsets> {
protected:
    // Like the language above, the insets come after Start and before the first frame. The
    // platform is shared by the whole process, so the destructor sets them back to zero.
    SafeAreaLayoutTest() { engine::Platform::Instance().SetSafeAreaInsets(GetParam()); }
    ~SafeAreaLayoutTest() override { engine::Platform::Instance().SetSafeAreaInsets({}); }

    static void ExpectInside(const char* path, const engine::Rect& safe) {
        const engine::GameObject* object = engine::GameObject::Find(path);
        // A failed ASSERT leaves only this helper, so the test goes on to the next path; printing
        // the path tells which one failed.
        ASSERT_NE(object, nullptr) << path;
        const engine::Rect r = object->GetComponent<engine::RectTransform>()->ScreenRect();
        constexpr float kSlack = 0.01f;
        EXPECT_GE(r.x, safe.x - kSlack) << path;
        EXPECT_GE(r.y, safe.y - kSlack) << path;
        EXPECT_LE(r.XMax(), safe.XMax() + kSlack) << path;
        EXPECT_LE(r.YMax(), safe.YMax() + kSlack) << path;
    }
};

TEST_P(SafeAreaLayoutTest, PanelsHintAndResultLieInsideThePaddedArea) {
    const engine::ScreenInsets& insets = GetParam();
    // The origin is the bottom-left corner, so y starts at the bottom inset and YMax is the top
    // edge. With zero insets this is the full 720 by 1280 screen.
    const engine::Rect safe{insets.left, insets.bottom, 720.0f - insets.left - insets.right,
                            1280.0f - insets.top - insets.bottom};
    UntilWaitingForTouch();
    // The hint belongs to the start view, which the first touch hides, so it is checked before the
    // tap.
    ExpectInside("MatchCanvas/SafeArea/StartView/TutorialEight", safe);
    Tap();
    Frames(2);
    for (const char* path : {"MatchCanvas/SafeArea/Clock", "MatchCanvas/SafeArea/PlayerScore",
                             "MatchCanvas/SafeArea/DebugText"}) {
        ExpectInside(path, safe);
    }
    // The clock keeps its margin from the top-left corner of the safe area, not the screen's.
    const engine::Rect clock = engine::GameObject::Find("MatchCanvas/SafeArea/Clock")
                                   ->GetComponent<engine::RectTransform>()
                                   ->ScreenRect();
    // The gap above the clock must equal the gap to its left, both measured from the safe area's
    // edges.
    EXPECT_NEAR(safe.YMax() - clock.YMax(), clock.x - safe.x, 0.5f);

    Master()->TimeOut();
    // 1.5 seconds let the banner reach its full size; while it is still growing it would fit more
    // easily.
    Frames(90);
    ExpectInside("MatchCanvas/Result/SafeArea/Banner", safe);
    ExpectInside("MatchCanvas/Result/SafeArea/Prompt", safe);
}

std::string NotchName(const ::testing::TestParamInfo<engine::ScreenInsets>& info) {
    constexpr std::array<const char*, 3> kNames{"TopNotch", "FullScreen", "AllSides"};
    // Names go by position, so they must keep the order of the values below. A fourth set of
    // insets needs a fourth name, since at() throws past the end.
    return kNames.at(info.index);
}

INSTANTIATE_TEST_SUITE_P(Notches, SafeAreaLayoutTest,
                         ::testing::Values(engine::ScreenInsets{90.0f, 40.0f, 0.0f, 0.0f},
                                           engine::ScreenInsets{0.0f, 0.0f, 0.0f, 0.0f},
                                           engine::ScreenInsets{60.0f, 30.0f, 44.0f, 44.0f}),
                         NotchName);
