/*
 * Poses one perspective camera on a portrait screen and checks its projections against hand-worked
 * numbers, round trips and its own matrices. The fixture sets the screen size and the pose, and
 * the tests go from world to screen, viewport or ray and back. The screen size is shared state in
 * Platform, while a target size belongs to the camera.
 */
#include "engine/render/Camera.h"

#include "engine/core/EngineFixture.h"
#include "engine/platform/Input.h"

#include <glm/gtc/matrix_transform.hpp>

using engine::Camera;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

class CameraTest : public EngineTest {
protected:
    CameraTest() {
        engine::Platform::Instance().SetScreenSize(720, 1280);
        GameObject* object = GameObject::Create("Main Camera");
        camera = object->AddComponent<Camera>();
        // Up and behind the origin, looking down at it.
        object->GetTransform().SetPosition({0.0f, 10.0f, -10.0f});
        object->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    }
    Camera* camera = nullptr;
};

TEST_F(CameraTest, LookedAtPointIsTheScreenCentreAtItsDistance) {
    const Vector3 p = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(p.x, 360.0f, 1e-3f);
    EXPECT_NEAR(p.y, 640.0f, 1e-3f);
    // z is depth along the view direction. The origin lies straight ahead, so this is the full
    // distance: 10 down and 10 forward give sqrt(200), about 14.14.
    EXPECT_NEAR(p.z, std::sqrt(200.0f), 1e-4f);
}

TEST_F(CameraTest, RightIsRightAndUpIsUpOnScreen) {
    const Vector3 centre = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    const Vector3 right = camera->WorldToScreenPoint({1.0f, 0.0f, 0.0f});
    const Vector3 far = camera->WorldToScreenPoint({0.0f, 0.0f, 1.0f}); // away from the camera
    EXPECT_GT(right.x, centre.x);
    EXPECT_NEAR(right.y, centre.y, 30.0f);
    EXPECT_GT(far.y, centre.y);
    // Depth is signed: 10 units back along z, seen along the 45 degree downward view, is about
    // -7.07.
    EXPECT_LT(camera->WorldToScreenPoint({0.0f, 10.0f, -20.0f}).z, 0.0f); // behind
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    for (const Vector3 world : {Vector3(3, 1, 2), Vector3(-4, 0, 5), Vector3(0.5f, -2, -3)}) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        // The z of the first call has to be passed on: x and y alone name a ray, and the depth
        // picks the point on it.
        const Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f) << world.x << "," << world.z;
    }
}

TEST_F(CameraTest, RayThroughAProjectedPointHitsIt) {
    const Vector3 world{2.0f, 0.0f, 3.0f};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Distance from the point to the ray's line.
    const Vector3 toPoint = world - ray.origin;
    // The dot product is the distance along the ray to the nearest point only because the
    // direction has unit length.
    const Vector3 closest = ray.GetPoint(glm::dot(toPoint, ray.direction));
    EXPECT_NEAR(glm::distance(closest, world), 0.0f, 1e-3f);
    // The ray starts on the near plane.
    EXPECT_NEAR(
        glm::dot(ray.origin - camera->GetTransform().Position(), camera->GetTransform().Forward()),
        camera->NearClipPlane(), 1e-4f);
}

TEST_F(CameraTest, FollowsTheScreenSizeAndAnExplicitTarget) {
    engine::Platform::Instance().SetScreenSize(1280, 720);
    EXPECT_NEAR(camera->Aspect(), 1280.0f / 720.0f, 1e-6f);
    // An explicit target takes over from the screen: the centre is at 100 / 2 = 50, not at 640.
    camera->SetTargetSize(100, 200);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 0}).x, 50.0f, 1e-3f);
    // Platform is shared, so the portrait size is put back.
    engine::Platform::Instance().SetScreenSize(720, 1280);
}

TEST_F(CameraTest, MatricesAgreeWithTheProjectionHelpers) {
    const Vector3 world{1.0f, 2.0f, 3.0f};
    // Vectors are columns, so the view matrix applies first. Dividing by w gives -1 to 1, which
    // half plus 0.5 maps to the viewport's 0 to 1.
    const engine::Vector4 clip =
        camera->ProjectionMatrix() * camera->ViewMatrix() * engine::Vector4(world, 1.0f);
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-5f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraMarkedMain) {
    EXPECT_EQ(Camera::Main(), camera);
    GameObject* other = GameObject::Create("Other");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera); // not marked

    camera->SetEnabled(false);
    // An enabled but unmarked camera is no substitute, so the result can be null.
    EXPECT_EQ(Camera::Main(), nullptr);
    second->SetMainCamera(true);
    EXPECT_EQ(Camera::Main(), second);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), camera); // creation order decides

    camera->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    engine::Destroy(other);
    Frames(1);
    EXPECT_EQ(Camera::Main(), nullptr); // the destroyed camera left the registry
}

} // namespace

// With 50 degrees and a fit aspect of 0.5625 the horizontal view is about 29.4 degrees. At 1080 by
// 2340 the aspect drops to 0.4615, so the vertical view has to open to about 59.2 degrees to keep
// it.
TEST_F(CameraTest, FitAspectKeepsTheDesignsSideViewOnTallerScreens) {
    camera->SetFieldOfView(50.0f);
    camera->SetFitAspect(9.0f / 16.0f);
    const auto horizontal = [this] {
        return 2.0f * std::atan(std::tan(glm::radians(camera->VerticalFieldOfView()) * 0.5f) *
                                camera->Aspect());
    };
    camera->SetTargetSize(720, 1280); // 9 : 16, the design
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(), 50.0f);
    const float designHorizontal = horizontal();
    // A point at the right edge of the design's view stays at the edge on a taller screen.
    const Vector3 edge = camera->ViewportToWorldPoint({1.0f, 0.5f, 10.0f});
    camera->SetTargetSize(1080, 2340); // 9 : 19.5
    EXPECT_GT(camera->VerticalFieldOfView(), 50.0f);
    EXPECT_NEAR(horizontal(), designHorizontal, 1e-5f);
    EXPECT_NEAR(camera->WorldToViewportPoint(edge).x, 1.0f, 1e-4f);
    camera->SetTargetSize(768, 1024); // 3 : 4, wider: the vertical view stays
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(), 50.0f);
    camera->SetFitAspect(0.0f); // off: always the vertical one
    camera->SetTargetSize(1080, 2340);
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(), 50.0f);
}
