#include "engine/render/Camera.h"
#include "game/MatchFixture.h"
#include "game/camera/GameCamera.h"
#include "game/camera/StartOrbit.h"

#include <glm/glm.hpp>

namespace {

class StartViewTest : public MatchTest {
protected:
    engine::Transform& CameraTransform() const { return engine::Camera::Main()->GetTransform(); }
    const Skater::StartOrbit& Orbit() const {
        return *engine::Camera::Main()->GetGameObject().GetComponent<Skater::StartOrbit>();
    }
};

// While the match waits for its first touch the start view shows and the camera circles the
// rink; the touch hides the view, and from that frame on the camera stands exactly where the
// game camera puts it, so the player's first push already uses the game camera's axes.
TEST_F(StartViewTest, CameraCirclesTheRinkUntilTheFirstTouchThenFollowsThePlayer) {
    UntilWaitingForTouch();
    engine::GameObject* view = Master()->m_tutorialEightUI;
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ActiveInHierarchy());
    const engine::Vector3 before = CameraTransform().Position();
    EXPECT_NEAR(before.y, Orbit().m_height, 1e-4f);
    EXPECT_NEAR(glm::length(engine::Vector3(before.x, 0.0f, before.z)), Orbit().m_radius, 1e-3f);
    Frames(30);
    EXPECT_GT(glm::distance(CameraTransform().Position(), before), 1.0f) << "the camera circles";

    Press();
    EXPECT_FALSE(view->ActiveInHierarchy());
    const Skater::GameCamera& follow = *Master()->m_gameCamera.Get();
    const engine::Vector3 p = Player()->GetTransform().Position();
    const engine::Vector3 expected =
        engine::Vector3(p.x, 0.0f, p.z) + follow.m_positionWorldOffset * follow.PullK();
    EXPECT_LT(glm::distance(CameraTransform().Position(), expected), 1e-4f);
    EXPECT_NEAR(CameraTransform().Right().y, 0.0f, 1e-4f);
}

} // namespace
