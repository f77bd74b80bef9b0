#include "engine/render/ParticleSystem.h"

#include "engine/core/EngineFixture.h"

#include <cmath>

using namespace engine;

namespace {

class ParticleSystemTest : public EngineTest {
protected:
    static ParticleSystem::Settings Burst(int count, int capacity) {
        ParticleSystem::Settings settings;
        settings.burstCount = count;
        settings.capacity = capacity;
        settings.coneAngle = 30.0f;
        settings.speedMin = 5.0f;
        settings.speedMax = 10.0f;
        settings.lifetimeMin = 1.0f;
        settings.lifetimeMax = 2.0f;
        settings.fadeOutTime = 0.5f;
        settings.palette = {Color(1, 0, 0), Color(0, 0, 1)};
        return settings;
    }
    static ParticleSystem* Make(const ParticleSystem::Settings& settings) {
        GameObject* object = GameObject::Create("Burst");
        object->GetTransform().SetPositionAndRotation({0, 1, 0},
                                                      AngleAxis(-90.0f, kVectorRight)); // up
        auto* system = object->AddComponent<ParticleSystem>();
        system->SetSettings(settings);
        return system;
    }
};

TEST_F(ParticleSystemTest, ABurstSpraysAlongTheForwardConeInThePalettesColours) {
    ParticleSystem* system = Make(Burst(50, 200));
    EXPECT_EQ(system->AliveCount(), 0);
    Frames(1); // the first run bursts, then the frame moves them
    ASSERT_EQ(system->AliveCount(), 50);
    const Vector3 forward = system->GetTransform().Forward();
    for (const ParticleSystem::Particle& p : system->Particles()) {
        const float speed = glm::length(p.velocity);
        EXPECT_GT(speed, 4.0f);
        EXPECT_LE(speed, 10.0f);
        EXPECT_GE(glm::dot(p.velocity / speed, forward), std::cos(glm::radians(31.0f)));
        EXPECT_TRUE(p.color == Color(1, 0, 0) || p.color == Color(0, 0, 1));
        EXPECT_FLOAT_EQ(system->Opacity(p), 1.0f);
    }
}

TEST_F(ParticleSystemTest, GravityAndDragBringThemDownAndAllAreGoneByTheLongestLife) {
    ParticleSystem* system = Make(Burst(500, 64)); // more than the pool holds: clipped
    Frames(1);
    EXPECT_EQ(system->AliveCount(), 64);
    system->Emit(10); // a full pool takes no more
    EXPECT_EQ(system->AliveCount(), 64);
    Frames(54); // 0.9 s: every particle past its peak, slowed by the drag
    for (const ParticleSystem::Particle& p : system->Particles()) {
        EXPECT_LT(p.velocity.y, 0.0f);
        EXPECT_LT(glm::length(p.velocity), 5.0f);
    }
    Frames(50);
    // Past 1.5 s the short lives have faded out or are fading.
    EXPECT_LT(system->AliveCount(), 64);
    for (const ParticleSystem::Particle& p : system->Particles()) {
        EXPECT_LE(system->Opacity(p), std::clamp((p.lifetime - p.age) / 0.5f, 0.0f, 1.0f) + 1e-5f);
    }
    Frames(20); // past 2 s
    EXPECT_EQ(system->AliveCount(), 0);
    system->Emit(5); // the pool is there to be used again
    EXPECT_EQ(system->AliveCount(), 5);
}

TEST_F(ParticleSystemTest, InLocalSpaceTheyRideWithTheObjectButStillFallTheWorldsWay) {
    ParticleSystem::Settings settings = Burst(20, 20);
    settings.space = ParticleSystem::SimulationSpace::Local;
    settings.speedMin = settings.speedMax = 0.0f; // dropped, not thrown
    settings.drag = 0.0f;
    ParticleSystem* world = Make(Burst(20, 20));
    ParticleSystem* local = Make(settings); // turned to face up: its forward is the world's up
    Frames(1);
    auto worldPosition = [](const ParticleSystem& system, const ParticleSystem::Particle& p) {
        return Vector3(system.SimulationToWorld() * Vector4(p.position, 1.0f));
    };
    const float y = worldPosition(*local, local->Particles()[0]).y;
    EXPECT_LT(y, 1.0f); // fell from the object's height during the frame

    local->GetTransform().SetPosition({5, 1, 0});
    world->GetTransform().SetPosition({5, 1, 0});
    EXPECT_NEAR(worldPosition(*local, local->Particles()[0]).x, 5.0f, 1e-4f);
    EXPECT_NEAR(worldPosition(*world, world->Particles()[0]).x, 0.0f, 1.0f); // left behind
    Frames(30);
    for (const ParticleSystem::Particle& p : local->Particles()) {
        const Vector3 at = worldPosition(*local, p);
        EXPECT_NEAR(at.x, 5.0f, 1e-3f);
        EXPECT_NEAR(at.z, 0.0f, 1e-3f);
        EXPECT_LT(at.y, y - 1.0f);
    }
}

} // namespace
