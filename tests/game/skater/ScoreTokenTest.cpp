#include "game/ScoreTestSupport.h"

#include <cmath>

using Skater::CharaSkater;
using Skater::StolenScore;

class ScoreTokenTest : public ScoreMatchTest {
protected:
    StolenScore* Throw(float score, engine::Transform* from, engine::Transform* to,
                       CharaSkater* receiver) {
        StolenScore* token = Master()->CreateStolenScore(score, from, to);
        if (token != nullptr && receiver != nullptr) {
            token->SetReceiver(receiver);
        }
        return token;
    }
    // Frames until the token is gone; -1 if it is still there after `maxFrames`.
    int FramesUntilGone(const engine::Ref<StolenScore>& token, int maxFrames = 240) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Frame();
            if (!token) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(ScoreTokenTest, ATokenFliesOverHalfASecondEvenFromTheGoalThenPaysOnArrival) {
    StartMatch();
    Player()->GetScore(1.0f);
    engine::Transform* goal = Player()->GetScoreTr();
    engine::Ref<StolenScore> token = Throw(3.5f, goal, goal, Player());
    ASSERT_TRUE(token);
    EXPECT_EQ(token->GetGameObject().Name(), "StolenScore:0");
    EXPECT_EQ(token->m_textPro->Text(), "+3.5");
    EXPECT_EQ(token->m_textPro->GetColor(), token->m_fontColor[0]);
    const float speed = glm::length(token->Velocity());
    EXPECT_GE(speed, 5.0f);
    EXPECT_LE(speed, 10.0f);
    EXPECT_LE(token->Velocity().y, 0.0f) << "thrown level or downwards";
    EXPECT_GE(token->Velocity().y, -speed * std::sin(glm::radians(45.0f)) - 1e-4f);

    int frames = 0;
    while (token && frames < 240) {
        EXPECT_EQ(Player()->Score(), 1.0f) << "nothing paid before the arrival";
        Frame();
        ++frames;
    }
    ASSERT_FALSE(token);
    // The age that is tested must be over 0.5: the 32nd frame is the first that sees 31/60 s.
    EXPECT_GE(frames, 32);
    EXPECT_EQ(Player()->Score(), 4.5f);
    const auto arrivals = EventsNamed("token");
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0]["to"], 0);
    EXPECT_EQ(arrivals[0]["amount"], 3.5f);
    EXPECT_GT(arrivals[0]["age"].get<float>(), 0.5f);
    EXPECT_EQ(arrivals[0]["paid"], true);
}

TEST_F(ScoreTokenTest, ATokenIsFullSizeBeyondTwoAndAHalfUnitsAndShrinksOntoTheGoal) {
    StartMatch();
    CharaSkater* victim = Rival(4);
    engine::Ref<StolenScore> token =
        Throw(2.0f, victim->GetBodyTr(), Player()->GetScoreTr(), Player());
    bool shrank = false;
    int farFrames = 0;
    while (token) {
        const engine::Vector3 placed = token->GetTransform().Position();
        Frame();
        if (!token) {
            break;
        }
        // The goal bobs a little with the animation after the token has moved: keep a margin.
        const float distance = glm::length(Player()->GetScoreTr()->Position() - placed);
        const float scale = token->GetTransform().LocalScale().x;
        if (distance > 2.6f) {
            EXPECT_EQ(scale, 1.0f) << "at " << distance;
            ++farFrames;
        } else if (distance < 2.4f) {
            EXPECT_LT(scale, 1.0f) << "at " << distance;
            EXPECT_NEAR(scale, distance / 2.5f, 0.05f);
            shrank = true;
        }
    }
    EXPECT_GT(farFrames, 5);
    EXPECT_TRUE(shrank);
    EXPECT_EQ(Player()->Score(), 2.0f);
}

TEST_F(ScoreTokenTest, AGoalMovingFasterThanHalfAUnitAFrameDelaysTheArrival) {
    StartMatch();
    engine::GameObject* goal = engine::GameObject::Create("Goal");
    engine::Vector3 at{0.0f, 1.0f, -8.0f};
    goal->GetTransform().SetPosition(at);
    engine::Ref<StolenScore> token =
        Throw(1.0f, Rival(2)->GetBodyTr(), &goal->GetTransform(), Player());
    // From 1.3 s on the token is placed on the goal every frame, but the arrival test measures
    // from where it was placed the frame before: 1.5 units behind.
    for (int frame = 0; frame < 120; ++frame) {
        at.x += 1.5f;
        goal->GetTransform().SetPosition(at);
        Frame();
        ASSERT_TRUE(token) << "arrived at frame " << frame;
    }
    EXPECT_EQ(glm::length(token->GetTransform().Position() - at), 0.0f) << "sitting on the goal";
    EXPECT_EQ(FramesUntilGone(token, 3), 1) << "the goal stops: it arrives";
    EXPECT_EQ(Player()->Score(), 1.0f);
}

TEST_F(ScoreTokenTest, ATokenArrivingAfterTheEndPaysNothing) {
    StartMatch();
    engine::Ref<StolenScore> token =
        Throw(2.0f, Rival(3)->GetBodyTr(), Player()->GetScoreTr(), Player());
    Master()->PlayerSkaterIsDead();
    ASSERT_GT(FramesUntilGone(token), 30);
    EXPECT_EQ(Player()->Score(), 0.0f);
    const auto arrivals = EventsNamed("token");
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0]["to"], 0);
    EXPECT_EQ(arrivals[0]["paid"], false);
}

TEST_F(ScoreTokenTest, AReceiverOrGoalThatIsGoneGetsNothingAndNothingBreaks) {
    StartMatch();
    CharaSkater* rival = Rival(5);
    CharaSkater* other = Rival(6);
    // To a rival, flying to the rival's own score point, which goes with it.
    engine::Ref<StolenScore> toGone =
        Throw(2.0f, Rival(1)->GetBodyTr(), rival->GetScoreTr(), rival);
    EXPECT_EQ(toGone->m_textPro->GetColor(), toGone->m_fontColor[1]) << "a rival's colour";
    // To a rival that goes, flying to the player: it pays nobody there.
    engine::Ref<StolenScore> toPlayer =
        Throw(3.0f, Rival(1)->GetBodyTr(), Player()->GetScoreTr(), other);
    Frames(10);
    engine::Destroy(&rival->GetGameObject());
    engine::Destroy(&other->GetGameObject());
    const int gone = FramesUntilGone(toGone, 2);
    EXPECT_GT(gone, 0) << "its goal went: it goes at once";
    ASSERT_GT(FramesUntilGone(toPlayer), 0);
    EXPECT_EQ(Player()->Score(), 0.0f);
    const auto arrivals = EventsNamed("token");
    ASSERT_EQ(arrivals.size(), 2u);
    for (const auto& arrival : arrivals) {
        EXPECT_EQ(arrival["to"], -1);
        EXPECT_EQ(arrival["paid"], false);
    }
    EXPECT_TRUE(Tokens().empty());
}

// A token on its way to a goal that runs away (so it never arrives): in its first half second
// the pull adds (goal - token) x 3 x its age each second; from then on it is drawn onto the
// goal over 0.8 s, and sits on it from 1.3 s, not before.
TEST_F(ScoreTokenTest, ThePullGrowsWithAgeAndTheTokenLandsOnTheGoalAtOnePointThreeSeconds) {
    StartMatch();
    engine::GameObject* goal = engine::GameObject::Create("Goal");
    engine::Vector3 at{0.0f, 1.0f, -8.0f};
    goal->GetTransform().SetPosition(at);
    engine::Ref<StolenScore> token =
        Throw(1.0f, Rival(2)->GetBodyTr(), &goal->GetTransform(), Player());
    constexpr float kDt = 1.0f / 60.0f;
    int firstOnGoal = -1;
    for (int frame = 0; frame < 100; ++frame) {
        const engine::Vector3 placed = token->GetTransform().Position();
        const engine::Vector3 velocity = token->Velocity();
        at.x += 1.5f;
        goal->GetTransform().SetPosition(at);
        Frame();
        ASSERT_TRUE(token);
        const float age = static_cast<float>(frame) * kDt; // the age this frame's pull used
        if (frame >= 2 && frame < 30) {
            const engine::Vector3 pull = (token->Velocity() - velocity) / kDt;
            const engine::Vector3 expected = (at - placed) * (3.0f * age);
            EXPECT_LT(glm::length(pull - expected), 1e-3f * glm::length(expected) + 1e-4f)
                << "frame " << frame;
        }
        if (firstOnGoal < 0 && token->GetTransform().Position() == at) {
            firstOnGoal = frame;
        }
    }
    // The frame whose age reaches 1.3 s: 0.5 s of free flight and 0.8 s of landing.
    EXPECT_NEAR(firstOnGoal, 78, 1);
}
