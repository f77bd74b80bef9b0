#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/MatchFixture.h"

#include <cmath>

using Skater::CharaSkater;

namespace {
// The rivals stand still on a small circle round the centre: tests skate along a lane clear
// of them.
constexpr engine::Vector3 kClearLane{-6.0f, 0.0f, -10.0f};

float HorizontalSpeed(const engine::Vector3& v) {
    return std::hypot(v.x, v.z);
}
} // namespace

class SkaterMovementTest : public MatchTest {
protected:
    SkaterMovementTest() { m_holdRivals = true; }
    // A glide without losses, so a speed set by the test is the speed the jump reads.
    void Frictionless() {
        PlayerBody()->SetDrag(0.0f);
        Player()->GetComponent<engine::CapsuleCollider>()->SetFriction(0.0f);
    }
    float StickPixels() { return Master()->GetJoystick()->RadiusInPixels(); }
    // Presses, holds, and releases `frames` frames later: the skater then has seen the touch
    // for exactly `frames` frames (from the press's frame to the one before the release).
    void HoldAndRelease(int frames) {
        Press();
        Frames(frames - 1);
        Release();
    }
};

TEST_F(SkaterMovementTest, ReleasingATouchJumpsOnlyAfterMoreThanAFiftiethOfASecond) {
    StartMatch();
    HoldAndRelease(3); // 0.05 s
    Frames(3);
    EXPECT_EQ(Player()->GetState(), CharaSkater::State::Skating) << "0.05 s does not jump";
    EXPECT_TRUE(EventsNamed("jump").empty());
    HoldAndRelease(4); // 0.067 s
    Frames(1);
    EXPECT_EQ(Player()->GetState(), CharaSkater::State::Jumping);
    ASSERT_TRUE(RunUntil([&] { return !EventsNamed("land").empty(); }, 240));
    EXPECT_EQ(EventsNamed("takeoff").size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return Player()->GetState() == CharaSkater::State::Skating; }, 5));
}

struct JumpCase {
    float speed;
    int jumpType;
    bool attack;
    float spinSpeed;
};

class JumpSpeedTest : public SkaterMovementTest, public ::testing::WithParamInterface<JumpCase> {};

// Speeds a hair past the boundaries: the ice's contact solver may shave a few millionths off
// a speed set exactly on one.
INSTANTIATE_TEST_SUITE_P(Speeds, JumpSpeedTest,
                         ::testing::Values(JumpCase{6.9f, 0, false, 0.0f},
                                           JumpCase{7.01f, 1, false, 0.802f},
                                           JumpCase{8.01f, 1, true, 1.002f},
                                           JumpCase{12.0f, 1, true, 1.8f}));

TEST_P(JumpSpeedTest, SpeedDecidesPlainSpinAndAttack) {
    const JumpCase c = GetParam();
    StartMatch();
    Frictionless();
    PlayerBody()->SetPosition(kClearLane);
    Press();
    PlayerBody()->SetVelocity({c.speed, 0.0f, 0.0f});
    Frames(5);
    Release();
    ASSERT_TRUE(RunUntil([&] { return !EventsNamed("jump").empty(); }, 3));
    const auto jump = EventsNamed("jump").front();
    EXPECT_EQ(jump["jumpType"], c.jumpType);
    EXPECT_EQ(jump["attack"], c.attack);
    EXPECT_NEAR(jump["spinSpeed"].get<float>(), c.spinSpeed, 1e-3f);
    // Without a homing target the take-off keeps 0.2 (plain) or 0.25 (spin) of the velocity.
    ASSERT_TRUE(RunUntil([&] { return !EventsNamed("takeoff").empty(); }, 60));
    const float kept = c.jumpType == 0 ? 0.2f : 0.25f;
    EXPECT_NEAR(HorizontalSpeed(PlayerBody()->Velocity()), c.speed * kept, 0.02f);
    EXPECT_GT(PlayerBody()->Velocity().y, 1.9f) << "the jump impulse lifts it";
}

TEST_F(SkaterMovementTest, TheStickPushesInTheCameraFrameAndTheCapHoldsOnlyWhilePushing) {
    StartMatch();
    Press();
    Drag(360.0f + StickPixels(), 400.0f); // full right
    Frames(60);
    const engine::Vector3 v = PlayerBody()->Velocity();
    EXPECT_GT(v.x, 3.0f) << "stick right pushes along the camera's right: world +x";
    EXPECT_LT(std::abs(v.z), 0.2f * v.x);

    // Pushing long enough reaches the cap and no more. The cap acts before the step, which
    // then adds one step of the push (at most 15 / 60).
    PlayerBody()->SetPosition({-18.0f, 0.0f, kClearLane.z});
    Frames(150);
    EXPECT_LE(HorizontalSpeed(PlayerBody()->Velocity()), 14.0f + 15.0f / 60.0f + 1e-3f);
    EXPECT_GT(HorizontalSpeed(PlayerBody()->Velocity()), 12.0f);

    // Not pushing: a skater thrown faster keeps its speed (less the drag).
    Drag(360.0f, 400.0f);
    Frames(1);
    PlayerBody()->SetPosition({0.0f, 0.0f, -10.0f});
    PlayerBody()->SetVelocity({0.0f, 0.0f, 20.0f});
    Frames(3);
    EXPECT_GT(HorizontalSpeed(PlayerBody()->Velocity()), 19.0f);
}

// The skater is made by its template before the match adds its controller; the stick still
// answers at once: the frame whose input moves the stick changes the skater's input record,
// and the very next frame's physics pushes the skater along it.
TEST_F(SkaterMovementTest, AStickMoveAnswersInTheNextFrame) {
    StartMatch();
    Frictionless();
    Press();
    Frames(5);
    const Skater::VirtualInput& input = *Player()->GetVirtualInput();
    ASSERT_EQ(input.Direction, engine::Vector2(0.0f)) << "a press alone does not push";
    const float before = PlayerBody()->Velocity().x;
    Drag(360.0f + StickPixels(), 400.0f); // full right
    EXPECT_FLOAT_EQ(input.Direction.x, 1.0f) << "the drag's frame sets the direction";
    const float atDrag = PlayerBody()->Velocity().x;
    EXPECT_NEAR(atDrag, before, 1e-3f) << "its physics ran before the drag was read";
    Frames(1);
    EXPECT_GT(PlayerBody()->Velocity().x, atDrag + 0.05f) << "the next frame pushes";
}

TEST_F(SkaterMovementTest, TheEdgeGuardKeepsASkaterPushingOutwardsOnTheIce) {
    StartMatch();
    const float radius = Master()->SkatingRinkRadius();
    Press();
    Drag(360.0f + StickPixels(), 400.0f); // straight at the rim, full power
    float farthest = 0.0f;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        Frame();
        const engine::Vector3 p = Player()->GetTransform().Position();
        farthest = std::max(farthest, std::hypot(p.x, p.z));
    }
    EXPECT_TRUE(Master()->IsPlaying());
    EXPECT_GT(farthest, 0.8f * radius) << "it reached the guarded band";
    EXPECT_LT(farthest, radius);
    EXPECT_GT(HorizontalSpeed(PlayerBody()->Velocity()), 5.0f)
        << "turned along the edge, not stopped";
}

TEST_F(SkaterMovementTest, StartToPlayChangesNothingOnceTheSkaterPlays) {
    StartMatch();
    HoldAndRelease(8);
    Frames(1);
    ASSERT_EQ(Player()->GetState(), CharaSkater::State::Jumping);
    const int step = Player()->GetStateStep();
    Player()->StartToPlay();
    EXPECT_EQ(Player()->GetState(), CharaSkater::State::Jumping);
    EXPECT_EQ(Player()->GetStateStep(), step);
}

TEST_F(SkaterMovementTest, AStandingSkaterKeepsItsFacing) {
    StartMatch();
    const engine::Quaternion before = Player()->GetTransform().Rotation();
    Frames(60);
    EXPECT_LT(engine::AngleBetween(before, Player()->GetTransform().Rotation()), 0.5f);
}
