/*
 * Plays short matches through the shared fixture and checks how points are earned, recorded and
 * shown. A test moves the skater or calls its scoring methods directly, then compares three
 * results that have to agree: the running score, the recorded match events and the pop-ups on
 * screen. The player's on-screen total is a fourth, and it needs frames to catch up. Scores,
 * events and pop-ups build up within a match, so later checks compare against earlier counts or
 * read the newest entry.
 */
#include "engine/physics/CapsuleCollider.h"
#include "game/ScoreTestSupport.h"
#include "game/match/PlayerScoreUI.h"
#include "game/skater/ScoreText.h"

using Skater::CharaSkater;
using Skater::EarnedScore;

namespace {
// A lane on the ice clear of the rivals, who stand on a small circle round the centre.
constexpr engine::Vector3 kClearLane{-6.0f, 0.0f, -10.0f};
} // namespace

TEST(ScoreTextTest, OneDecimalAtLeastOneIntegerDigitAndAPlusForTokens) {
    struct Case {
        float score;
        const char* popUp;
        const char* token;
    };
    // Negative zero must lose its sign, which plain number formatting would keep. 0.04 rounds down
    // to nothing, while 0.96 carries into the integer digit and becomes 1.0.
    const Case cases[] = {{0.0f, "0.0", "+0.0"},          {-0.0f, "0.0", "+0.0"},
                          {0.04f, "0.0", "+0.0"},         {0.96f, "1.0", "+1.0"},
                          {5.37f, "5.4", "+5.4"},         {12.0f, "12.0", "+12.0"},
                          {1234.56f, "1234.6", "+1234.6"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Skater::ScoreText(c.score), c.popUp) << c.score;
        EXPECT_EQ(Skater::ScoreText(c.score, true), c.token) << c.score;
    }
}

class ScoringTest : public ScoreMatchTest {
protected:
    // A long glide without losses and a high jump: the spin clip plays out in the air.
    void TakeOffAt(float speed) {
        // With drag and friction gone, the speed set below is still the speed the jump reads on
        // release.
        PlayerBody()->SetDrag(0.0f);
        Player()->GetComponent<engine::CapsuleCollider>()->SetFriction(0.0f);
        Player()->m_jumpUpMinSpeed = 6.0f;
        PlayerBody()->SetPosition(kClearLane);
        Press();
        PlayerBody()->SetVelocity({speed, 0.0f, 0.0f});
        // A touch of three frames or fewer does not jump, so the press is held well past that.
        Frames(5);
        Release();
        // The wait ends at the first take-off on record, so this helper suits one jump per match.
        ASSERT_TRUE(RunUntil([&] { return !EventsNamed("takeoff").empty(); }, 60));
    }
    void JumpAt(float speed) {
        TakeOffAt(speed);
        ASSERT_TRUE(RunUntil([&] { return !EventsNamed("land").empty(); }, 240));
    }
    // Where the first event of that name is in the match's sequence of events.
    size_t IndexOf(const std::string& name) const {
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].value("event", "") == name) {
                return i;
            }
        }
        // A missing event yields one past the last index. That could pass for "right after the
        // landing" if the landing came last, so check that the event exists before comparing
        // positions.
        return events.size();
    }
    // This value counts up over several frames; let frames run before expecting it to equal the
    // score.
    float DisplayedScore() { return Master()->m_playerScoreUI->NowScore(); }
};

TEST_F(ScoringTest, ASpinJumpPaysItsBankAtTheLandingWithAPopUp) {
    StartMatch();
    JumpAt(7.2f); // a spin without an attack
    const auto scores = EventsNamed("score");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]["kind"], "SpinJump");
    EXPECT_EQ(scores[0]["param"], 4.0f) << "four half turns of one point each";
    // Luck makes the exact amount unpredictable, so it is taken from the event and the score, text
    // and display are compared with it.
    const float amount = scores[0]["amount"];
    EXPECT_GE(amount, 5.0f); // 4 + 4^3 / 64, and up to half a point of luck
    EXPECT_LE(amount, 5.5f);
    EXPECT_EQ(IndexOf("score"), IndexOf("land") + 1) << "paid at the landing";
    EXPECT_EQ(Player()->Score(), amount);

    const auto popUps = PopUps();
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_EQ(popUps[0]->GetGameObject().Name(), "EarnedScore:0");
    EXPECT_EQ(popUps[0]->m_textPro->Text(), Skater::ScoreText(amount));
    // Both alphas are forced to 1 because the clip fades the text; only the colour itself is
    // compared.
    EXPECT_EQ(popUps[0]->m_textPro->GetColor().WithAlpha(1.0f),
              popUps[0]->m_fontColor[static_cast<int>(EarnedScore::Type::Gain)].WithAlpha(1.0f));
    Frames(50);
    EXPECT_EQ(DisplayedScore(), amount) << "the player's display counts up to the score";
    // The pointer was fetched 50 frames ago, so the pop-up must still be there before it is read
    // again.
    ASSERT_EQ(PopUps().size(), 1u);
    EXPECT_GT(popUps[0]->m_textPro->GetTransform().LocalPosition().y, 0.5f) << "it rises";
    EXPECT_LT(popUps[0]->m_textPro->GetColor().a, 1.0f) << "and fades";
    EXPECT_TRUE(RunUntil([&] { return PopUps().empty(); }, 60)) << "one play of its clip";
}

TEST_F(ScoringTest, APlainJumpKeepsAnEmptyBankAndPaysAndShowsNothing) {
    StartMatch();
    // 6.0 is below the speed of about 7 where a jump becomes a spin.
    JumpAt(6.0f);
    // Two more frames give a late payment or pop-up the chance to show itself.
    Frames(2);
    EXPECT_TRUE(EventsNamed("score").empty());
    EXPECT_TRUE(PopUps().empty());
    EXPECT_EQ(Player()->Score(), 0.0f);
}

TEST_F(ScoringTest, ActingAddsASpeedBonusOfTheFullVelocity) {
    struct Case {
        engine::Vector3 velocity;
        float evaluation;
        float paid; // 0: nothing paid, nothing shown
    };
    // The cases fit a bonus of (speed - 3) / 5, held between 0 and 2. Speed 8 gives 1, so an
    // evaluation of 1.5 pays 2.5; 13 and 20 both give 2. Vertical speed counts as well, and (4.8,
    // 0, 6.4) has length 8.
    const Case cases[] = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},  {{3.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
                          {{3.0f, 0.0f, 0.0f}, 1.5f, 1.5f},  {{8.0f, 0.0f, 0.0f}, 1.5f, 2.5f},
                          {{0.0f, 8.0f, 0.0f}, 1.5f, 2.5f},  {{4.8f, 0.0f, 6.4f}, 0.0f, 1.0f},
                          {{13.0f, 0.0f, 0.0f}, 1.5f, 3.5f}, {{20.0f, 0.0f, 0.0f}, 0.0f, 2.0f}};
    StartMatch();
    for (const Case& c : cases) {
        // No frame runs inside the loop, so physics cannot alter the velocity and no earlier
        // pop-up expires between the two counts.
        const float before = Player()->Score();
        const size_t popUpsBefore = PopUps().size();
        const size_t scoresBefore = EventsNamed("score").size();
        PlayerBody()->SetVelocity(c.velocity);
        Player()->AnimEvent_Evaluation(c.evaluation);
        const auto scores = EventsNamed("score");
        const std::string label =
            "v=(" + std::to_string(c.velocity.x) + "," + std::to_string(c.velocity.y) + "," +
            std::to_string(c.velocity.z) + ") eval " + std::to_string(c.evaluation);
        EXPECT_NEAR(Player()->Score() - before, c.paid, 1e-4f) << label;
        if (c.paid == 0.0f) {
            EXPECT_EQ(scores.size(), scoresBefore) << label;
            EXPECT_EQ(PopUps().size(), popUpsBefore) << label;
            // The first cases leave the list of score events empty, so reading its last entry
            // below would be invalid.
            continue;
        }
        ASSERT_EQ(scores.size(), scoresBefore + 1) << label;
        EXPECT_EQ(scores.back()["kind"], "Acting");
        // The event's param is the evaluation alone; the speed bonus appears only in the amount.
        EXPECT_EQ(scores.back()["param"], c.evaluation);
        EXPECT_NEAR(scores.back()["amount"].get<float>(), c.paid, 1e-4f) << label;
        EXPECT_EQ(PopUps().size(), popUpsBefore + 1) << label;
    }
}

TEST_F(ScoringTest, RivalsEarnWithoutPopUpsAndLeaveThePlayersDisplayAlone) {
    StartMatch();
    // GetScore adds points, here without a score event or a pop-up, so the single event counted
    // below is the rival's.
    Player()->GetScore(3.0f);
    CharaSkater* rival = Rival(3);
    ASSERT_NE(rival, nullptr);
    rival->ChangeMaterial(1); // as a rival's controller does
    // Speed 8 is worth 1 point, which makes the evaluation of 2 pay 3.
    rival->GetComponent<engine::Rigidbody>()->SetVelocity({8.0f, 0.0f, 0.0f});
    rival->AnimEvent_Evaluation(2.0f);
    EXPECT_NEAR(rival->Score(), 3.0f, 1e-4f);
    rival->MultipleScore();
    EXPECT_NEAR(rival->Score(), 6.0f, 1e-4f) << "a gate doubles a rival's score too";
    EXPECT_TRUE(PopUps().empty());
    ASSERT_EQ(EventsNamed("score").size(), 1u);
    EXPECT_EQ(EventsNamed("score")[0]["id"], 3);
    EXPECT_EQ(EventsNamed("gate")[0]["id"], 3);
    Frames(40);
    EXPECT_EQ(DisplayedScore(), 3.0f);
}

TEST_F(ScoringTest, AGateDoublesAndShowsTheAmountAddedAsALargerBonus) {
    StartMatch();
    Player()->MultipleScore();
    auto popUps = PopUps();
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_EQ(popUps[0]->m_textPro->Text(), "0.0") << "a bonus of nothing still shows";
    ASSERT_EQ(EventsNamed("gate").size(), 1u);
    EXPECT_EQ(EventsNamed("gate")[0]["before"], 0.0f);
    EXPECT_EQ(EventsNamed("gate")[0]["after"], 0.0f);

    // 5.25 plus an evaluation of 1 at standstill makes 6.25, doubled to 12.5. These values are
    // exact in binary, so they can be compared for equality.
    Player()->GetScore(5.25f);
    PlayerBody()->SetVelocity({0.0f, 0.0f, 0.0f});
    Player()->AnimEvent_Evaluation(1.0f); // a Gain pop-up to compare sizes with
    Player()->MultipleScore();
    EXPECT_EQ(Player()->Score(), 12.5f);
    const auto gate = EventsNamed("gate").back();
    EXPECT_EQ(gate["before"], 6.25f);
    EXPECT_EQ(gate["after"], 12.5f);
    popUps = PopUps();
    ASSERT_EQ(popUps.size(), 3u);
    // The 6.25 added lies exactly between two decimals and rounds to the even digit, giving 6.2.
    EXPECT_EQ(popUps[2]->m_textPro->Text(), "6.2");
    EXPECT_EQ(popUps[2]->GetGameObject().Name(), "EarnedScore:2");
    EXPECT_EQ(popUps[2]->m_textPro->GetColor(),
              popUps[2]->m_fontColor[static_cast<int>(EarnedScore::Type::Bonus)]);
    // Drawn sizes, at the same moment of the same clip.
    Frames(10);
    // Both pop-ups were made with no frame between them, so their clips are in step and the ratio
    // leaves only the difference in size.
    const float gain = popUps[1]->m_textPro->GetTransform().LossyScale().x;
    const float bonus = popUps[2]->m_textPro->GetTransform().LossyScale().x;
    EXPECT_GT(gain, 0.5f);
    EXPECT_NEAR(bonus / gain, 1.5f, 1e-4f);
}

TEST_F(ScoringTest, AfterTheEndNothingPaysButAGateStillShowsItsBonus) {
    StartMatch();
    Player()->GetScore(4.0f);
    Master()->TimeOut();
    ASSERT_FALSE(Master()->IsPlaying());
    // Counted after the end, so only pop-ups from the calls below can change it.
    const size_t popUpsAtEnd = PopUps().size();

    PlayerBody()->SetVelocity({13.0f, 0.0f, 0.0f});
    Player()->AnimEvent_Evaluation(2.0f);
    Player()->GetScore(10.0f);
    EXPECT_EQ(PopUps().size(), popUpsAtEnd) << "an evaluation after the end shows nothing";

    Player()->MultipleScore();
    const auto popUps = PopUps();
    ASSERT_EQ(popUps.size(), popUpsAtEnd + 1);
    // The pop-up shows the 4 points a doubling would have added, although the score stays at 4.
    EXPECT_EQ(popUps.back()->m_textPro->Text(), "4.0");
    EXPECT_TRUE(EventsNamed("gate").empty()) << "nothing doubled";

    EXPECT_EQ(Player()->Score(), 4.0f);
}

TEST_F(ScoringTest, ASpinJumpLandingAfterTheEndPaysNothing) {
    StartMatch();
    TakeOffAt(7.2f);
    // The call comes between take-off and landing, while the spin's bank of at least 4 points is
    // still unpaid.
    Master()->PlayerSkaterIsDead();
    ASSERT_TRUE(RunUntil([&] { return !EventsNamed("land").empty(); }, 240));
    Frames(2);
    EXPECT_TRUE(EventsNamed("score").empty());
    EXPECT_TRUE(PopUps().empty());
    EXPECT_EQ(Player()->Score(), 0.0f);
}
