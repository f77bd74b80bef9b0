/*
 * Checks the player's controller: during play it passes touches on as virtual input, and after a
 * win it steers the skater round the rink by itself. The match tests drive touches or end the
 * rivals, then read the result through Control() and the skater's path.
 */
#include "game/match/ControlPlayer.h"

#include "engine/render/Renderer.h"
#include "game/MatchFixture.h"
#include "game/skater/VirtualInput.h"

#include <cmath>

using Skater::ControlCharaBase;
using Skater::ControlPlayer;

TEST(VirtualInputTest, ANewRecordIsCentredAndTouching) {
    const Skater::VirtualInput input;
    EXPECT_EQ(input.Direction, engine::Vector2(0.0f, 0.0f));
    EXPECT_TRUE(input.IsTouching);
}

class ControlPlayerTest : public MatchTest {
protected:
    ControlPlayer* Control() const { return Player()->GetComponent<ControlPlayer>(); }
};

TEST_F(ControlPlayerTest, CopiesTheStickAndWearsThePlayersMaterial) {
    StartMatch();
    EXPECT_EQ(Control()->GetCharaType(), ControlCharaBase::CharaType::Player);
    EXPECT_EQ(Player()->MaterialNo(), 0);
    Press();
    Frames(2);
    EXPECT_TRUE(Control()->GetVirtualInput().IsTouching);
    Release();
    EXPECT_FALSE(Control()->GetVirtualInput().IsTouching);
    EXPECT_EQ(Control()->GetVirtualInput().Direction, engine::Vector2(0.0f, 0.0f));
}

TEST_F(ControlPlayerTest, AutomaticSkatingAfterAWinCirclesTheRink) {
    StartMatch();
    PlayerBody()->SetPosition({8.0f, 0.0f, 0.0f});
    PlayerBody()->SetVelocity({0.0f, 0.0f, 3.0f});
    Frames(1);
    // The player has id 0 and the rivals 1 to 7, so reporting these seven dead leaves the player
    // as the winner.
    for (int id = 1; id <= 7; ++id) {
        Master()->SkaterDead(id);
    }
    Frames(2);
    ASSERT_TRUE(Control()->IsAutoSkating());
    // Moving towards +z on the +x side circles one way; follow the angle for a while.
    float travelled = 0.0f;
    float last =
        std::atan2(Player()->GetTransform().Position().z, Player()->GetTransform().Position().x);
    float nearest = 1e9f;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        Frame();
        EXPECT_TRUE(Control()->GetVirtualInput().IsTouching);
        const engine::Vector3 p = Player()->GetTransform().Position();
        const float angle = std::atan2(p.z, p.x);
        float step = angle - last;
        // Wraps the step into -pi to pi, since atan2 jumps at the -x axis: from 3.1 to -3.1 is
        // -6.2, which becomes about +0.08. Unwrapped, one crossing would cancel a whole lap.
        step = std::remainder(step, 2.0f * 3.14159265f);
        travelled += step;
        last = angle;
        nearest = std::min(nearest, std::hypot(p.x, p.z));
    }
    // Either direction counts, hence the absolute value.
    EXPECT_GT(std::abs(travelled), 3.14159265f) << "at least half a lap";
    EXPECT_GT(nearest, 1.0f) << "it circles, it does not cross the centre";
    EXPECT_EQ(Player()->GetState(), Skater::CharaSkater::State::Skating) << "never jumps again";
}
