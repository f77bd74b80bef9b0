/*
 * Checks the follow camera in a live match: where it stands and looks, how far it pulls back with
 * speed, how it loosens at a jump and that it stops without a target. The tests bring the match to
 * a known point, move the player or clear the target, run frames and read the camera back through
 * Follow().
 */
#include "game/camera/GameCamera.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "game/MatchFixture.h"

namespace {
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
} // namespace

class GameCameraTest : public MatchTest {
protected:
    Skater::GameCamera* Follow() const {
        return engine::GameObject::Find("Main Camera")->GetComponent<Skater::GameCamera>();
    }
};

TEST_F(GameCameraTest, StandsAtTheWorldOffsetAndLooksJustAboveTheSkater) {
    UntilWaitingForTouch();
    Press(); // until the first touch the start view's orbit holds the camera
    const engine::Vector3 p = Player()->GetTransform().Position();
    const engine::Vector3 camera = Follow()->GetTransform().Position();
    const engine::Vector3 offset = Follow()->m_positionWorldOffset;
    // The camera's height is the offset's y alone: the skater's own height is not added, unlike x
    // and z.
    ExpectNear(camera, {p.x + offset.x, offset.y, p.z + offset.z}, 0.02f);
    EXPECT_GT(offset.y, 0.0f) << "the camera looks down on the rink";
    const engine::Vector3 gaze =
        Player()->GetTransform().TransformPoint(Follow()->m_lookatLocalOffset);
    const engine::Vector3 forward = Follow()->GetTransform().Forward();
    ExpectNear(forward, glm::normalize(gaze - camera), 0.01f);
}

TEST_F(GameCameraTest, PullsBackAtSpeedAndLagsWhenAJumpStarts) {
    StartMatch();
    // Without drag and friction the speed of 9 holds for the 60 frames, which carry the skater
    // from x = -10 to about -1.
    PlayerBody()->SetDrag(0.0f);
    Player()->GetComponent<engine::CapsuleCollider>()->SetFriction(0.0f);
    PlayerBody()->SetPosition({-10.0f, 0.0f, -10.0f}); // a lane clear of the rivals
    PlayerBody()->SetVelocity({9.0f, 0.0f, 0.0f});
    Frames(60);
    EXPECT_NEAR(Follow()->PullK(), 1.2f, 0.01f) << "speed 9 is halfway between 6 and 12";

    Press();
    Frames(6);
    Release();
    ASSERT_TRUE(
        RunUntil([&] { return Player()->GetState() == Skater::CharaSkater::State::Jumping; }, 5));
    // The camera saw the jump in this frame or will in the next.
    Frames(1);
    EXPECT_LT(Follow()->FollowingPower(), 0.6f);
    Frames(40);
    EXPECT_FLOAT_EQ(Follow()->FollowingPower(), 1.0f);
}

TEST_F(GameCameraTest, ClearingTheTargetFreezesTheCamera) {
    StartMatch();
    Follow()->SetTargetObj(nullptr);
    const engine::Vector3 before = Follow()->GetTransform().Position();
    // At this speed half a second moves the player up to 2.5 units, so a camera that still
    // followed would leave the 1e-5 tolerance.
    PlayerBody()->SetVelocity({5.0f, 0.0f, 0.0f});
    Frames(30);
    ExpectNear(Follow()->GetTransform().Position(), before, 1e-5f);
}
