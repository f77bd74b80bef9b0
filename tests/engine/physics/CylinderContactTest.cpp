#include "PhysicsFixture.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/CylinderContactAlgorithm.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr float kGroundRadius = 5.0f;
constexpr float kGroundHalfHeight = 0.5f;

// A bare collision world with a cylinder of the rink's proportions at the origin, with the exact
// algorithm registered or with Bullet's own only.
class ContactWorld {
public:
    // A solid probe is a moving body's shape; any other is a trigger's, which only asks whether
    // it touches.
    explicit ContactWorld(bool exact, bool solidProbe = false) {
        if (exact) {
            m_contacts = std::make_unique<engine::CylinderContacts>(m_dispatcher, m_configuration);
        }
        m_ground.setCollisionShape(&m_cylinder);
        m_probe.setCollisionFlags(solidProbe ? 0 : btCollisionObject::CF_NO_CONTACT_RESPONSE);
        m_world.addCollisionObject(&m_ground);
    }
    ~ContactWorld() {
        m_world.removeCollisionObject(&m_ground);
        m_world.removeCollisionObject(&m_probe);
    }
    ContactWorld(const ContactWorld&) = delete;
    ContactWorld& operator=(const ContactWorld&) = delete;

    struct Deepest {
        btScalar distance;
        btVector3 normalIntoProbe; // from the ground towards the probe
        int points;
    };

    // The probe's deepest contact with the ground, if any, after one collision pass.
    std::optional<Deepest> Touch(btCollisionShape& shape, const btTransform& pose,
                                 bool probeFirst) {
        m_probe.setCollisionShape(&shape);
        m_probe.setWorldTransform(pose);
        m_world.removeCollisionObject(&m_ground);
        m_world.removeCollisionObject(&m_probe);
        // The order of adding decides which object Bullet hands the algorithm first.
        m_world.addCollisionObject(probeFirst ? &m_probe : &m_ground);
        m_world.addCollisionObject(probeFirst ? &m_ground : &m_probe);
        m_world.performDiscreteCollisionDetection();
        std::optional<Deepest> deepest;
        for (int i = 0; i < m_dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold& manifold = *m_dispatcher.getManifoldByIndexInternal(i);
            const btScalar towardsProbe = manifold.getBody0() == &m_probe ? 1 : -1;
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                if (!deepest || point.getDistance() < deepest->distance) {
                    deepest =
                        Deepest{point.getDistance(), point.m_normalWorldOnB * towardsProbe, 0};
                }
            }
            if (deepest) {
                deepest->points = manifold.getNumContacts();
            }
        }
        return deepest;
    }

private:
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher{&m_configuration};
    std::unique_ptr<engine::CylinderContacts> m_contacts;
    btDbvtBroadphase m_broadphase;
    btCollisionWorld m_world{&m_dispatcher, &m_broadphase, &m_configuration};
    btCylinderShape m_cylinder{btVector3(kGroundRadius, kGroundHalfHeight, kGroundRadius)};
    btCollisionObject m_ground;
    btCollisionObject m_probe;
};

btTransform At(const btVector3& origin,
               const btQuaternion& rotation = btQuaternion::getIdentity()) {
    return btTransform(rotation, origin);
}

const btQuaternion kLying(btVector3(0, 0, 1), SIMD_HALF_PI);
const btQuaternion kTilted(btVector3(0, 0, 1), SIMD_HALF_PI - 0.3f); // 0.3 rad off flat

enum class Probe { Sphere, Capsule, Box };

struct ProbeCase {
    const char* what;
    Probe probe;
    btTransform pose;
    btScalar distance; // expected deepest contact distance
    btVector3 normal;  // expected normal from the ground towards the probe
};

// A sphere of radius 0.2, a capsule of radius 0.2 and 1.0 between its cap centres, a box of
// 0.6 x 0.4 x 0.8.
const ProbeCase kCases[] = {
    {"sphere dipping into the top", Probe::Sphere, At({1, 0.69f, 2}), -0.01f, {0, 1, 0}},
    {"sphere resting on the top", Probe::Sphere, At({-3, 0.705f, 0}), 0.005f, {0, 1, 0}},
    {"sphere sunk deep below the top", Probe::Sphere, At({0, 0.45f, 0}), -0.25f, {0, 1, 0}},
    {"sphere against the side", Probe::Sphere, At({0, 0, 5.19f}), -0.01f, {0, 0, 1}},
    {"sphere against the bottom", Probe::Sphere, At({2, -0.69f, 0}), -0.01f, {0, -1, 0}},
    {"upright capsule on the top", Probe::Capsule, At({1, 1.195f, 1}), -0.005f, {0, 1, 0}},
    {"upright capsule beside the side, ends above and below",
     Probe::Capsule,
     At({5.195f, 0, 0}),
     -0.005f,
     {1, 0, 0}},
    {"capsule lying on the top", Probe::Capsule, At({0, 0.69f, 0}, kLying), -0.01f, {0, 1, 0}},
    {"tilted capsule on the top",
     Probe::Capsule,
     At({0, 0.69f + 0.5f * std::sin(0.3f), 0}, kTilted),
     -0.01f,
     {0, 1, 0}},
    {"capsule lying across the rim",
     Probe::Capsule,
     At({5.0f, 0.69f, 0}, kLying),
     -0.01f,
     {0, 1, 0}},
    {"box lying flat on the top", Probe::Box, At({1, 0.69f, -2}), -0.01f, {0, 1, 0}},
    {"tilted box on the top",
     Probe::Box,
     At({-1, 0.49f + 0.3f * std::sin(0.3f) + 0.2f * std::cos(0.3f), 1},
        btQuaternion(btVector3(0, 0, 1), 0.3f)),
     -0.005f, // the sharp corner would dip 0.01: Bullet's corners are rounded by its margin
     {0, 1, 0}},
    {"box across the rim", Probe::Box, At({5.0f, 0.69f, 0}), -0.01f, {0, 1, 0}},
};

// The exact contacts agree with Bullet's general ones wherever those are reliable (flat faces,
// away from the rounded rim), for either order of the pair, for triggers and solid shapes alike.
TEST(CylinderContactTest, ExactContactsMatchBulletsGeneralOnes) {
    btSphereShape sphere(0.2f);
    btCapsuleShape capsule(0.2f, 1.0f);
    btBoxShape box(btVector3(0.3f, 0.2f, 0.4f));
    for (const ProbeCase& test : kCases) {
        for (const auto& [probeFirst, solid] :
             {std::pair{true, false}, {false, false}, {true, true}, {false, true}}) {
            SCOPED_TRACE(std::string(test.what) +
                         (probeFirst ? ", probe first" : ", ground first") +
                         (solid ? ", solid" : ", trigger"));
            btCollisionShape& shape =
                test.probe == Probe::Capsule ? static_cast<btCollisionShape&>(capsule)
                : test.probe == Probe::Box   ? static_cast<btCollisionShape&>(box)
                                             : static_cast<btCollisionShape&>(sphere);
            ContactWorld exactWorld(true, solid);
            ContactWorld generalWorld(false, solid);
            const auto exact = exactWorld.Touch(shape, test.pose, probeFirst);
            const auto general = generalWorld.Touch(shape, test.pose, probeFirst);
            ASSERT_EQ(exact.has_value(), general.has_value());
            if (!exact) {
                continue;
            }
            EXPECT_NEAR(exact->distance, test.distance, 2e-4f);
            EXPECT_NEAR(exact->normalIntoProbe.dot(test.normal), 1.0f, 1e-5f);
            EXPECT_NEAR(exact->distance, general->distance, 2e-3f);
            EXPECT_NEAR(exact->normalIntoProbe.dot(general->normalIntoProbe), 1.0f, 1e-3f);
        }
    }
}

// The sphere beyond the rim: the nearest point is on the rim's circle, off the diagonal.
TEST(CylinderContactTest, SphereOverTheRimTouchesTheEdgeAlongTheRadius) {
    btSphereShape sphere(0.2f);
    ContactWorld world(true);
    const btVector3 rim(0.6f * kGroundRadius, kGroundHalfHeight, 0.8f * kGroundRadius);
    const btVector3 outwardUp = btVector3(0.6f, 1.0f, 0.8f).normalized();
    const auto contact = world.Touch(sphere, At(rim + outwardUp * 0.19f), true);
    ASSERT_TRUE(contact.has_value());
    EXPECT_NEAR(contact->distance, -0.01f, 1e-5f);
    EXPECT_NEAR(contact->normalIntoProbe.dot(outwardUp), 1.0f, 1e-6f);
}

// A box lying flat holds its four bottom corners on the ice at once.
TEST(CylinderContactTest, FlatBoxRestsOnFourCorners) {
    btBoxShape box(btVector3(0.3f, 0.2f, 0.4f));
    ContactWorld world(true, true);
    const auto contact = world.Touch(box, At({0, 0.69f, 0}), true);
    ASSERT_TRUE(contact.has_value());
    EXPECT_EQ(contact->points, 4);
    EXPECT_NEAR(contact->distance, -0.01f, 1e-5f);
}

// A capsule lying flat holds both end caps on the ice at once, so it does not rock.
TEST(CylinderContactTest, LyingCapsuleRestsOnBothEnds) {
    btCapsuleShape capsule(0.2f, 1.0f);
    ContactWorld world(true);
    const auto contact = world.Touch(capsule, At({0, 0.69f, 0}, kLying), true);
    ASSERT_TRUE(contact.has_value());
    EXPECT_EQ(contact->points, 2);
}

} // namespace

// Through the engine: a blade-like trigger sphere under a body dips into a cylinder ground and
// leaves it as the body jumps.
TEST_F(PhysicsTest, TriggerSphereOnCylinderGroundEntersAndLeaves) {
    engine::GameObject* ground = engine::GameObject::Create("ground");
    ground->SetLayer(8);
    auto* cylinder = ground->AddComponent<engine::CylinderCollider>();
    cylinder->SetRadius(10.0f);
    cylinder->SetHeight(1.0f);
    cylinder->SetCenter({0.0f, -0.5f, 0.0f});
    engine::Rigidbody* body = Ball("skater", {0.0f, 0.5f, 0.0f}, 0.5f);
    engine::GameObject* blade = engine::GameObject::Create("blade", &body->GetTransform());
    blade->GetTransform().SetLocalPosition({0.0f, -0.45f, 0.0f});
    auto* trigger = blade->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(0.06f);
    trigger->SetTrigger(true);
    blade->AddComponent<ContactLog>(log);
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"blade:TriggerEnter:ground"}));
    body->SetVelocity({0.0f, 4.0f, 0.0f});
    Frames(10);
    EXPECT_EQ(log,
              (std::vector<std::string>{"blade:TriggerEnter:ground", "blade:TriggerExit:ground"}));
}
