/*
 * Builds a Bullet world in one of two forms, a round rink with skaters and blade triggers or a box
 * floor with skaters, jointed ragdolls and small boxes, and then steps it. The world holds plain
 * pointers, while the shapes, objects and constraints belong to the scene's vectors and must
 * outlive their use there. Drive comes before Step: it sets the skaters' horizontal velocities and
 * moves the blades, and Step then simulates and, on the rink, counts the blades in contact.
 */
#include "RawScene.h"

namespace bench {
namespace {

float Radians(float degrees) {
    return degrees * SIMD_PI / 180.0f;
}

// A character joint's defaults: twist -20..70 degrees, swings of 40. The joint frame on the own
// body is turned to the middle of the twist range so the symmetric span covers it.
constexpr float kLowTwist = -20.0f;
constexpr float kHighTwist = 70.0f;
constexpr float kSwing = 40.0f;

constexpr int Bit(int layer) {
    return 1 << layer;
}

} // namespace

RawScene::RawScene(const SceneShape& shape) : m_rink(shape.rink) {
    m_world.setGravity({0, -9.81f, 0});
    if (shape.rink) {
        BuildRink(shape.skaters);
        return;
    }
    auto ice = std::make_unique<btCollisionObject>();
    // Bullet takes half extents, so this box is 1 thick, and with its centre at -0.5 its top lies
    // at y = 0.
    ice->setCollisionShape(Shape<btBoxShape>(btVector3(100, 0.5f, 100)));
    ice->getWorldTransform().setOrigin({0, -0.5f, 0});
    ice->setFriction(kFriction);
    m_world.addCollisionObject(ice.get());
    m_objects.push_back(std::move(ice));
    for (int i = 0; i < shape.skaters; ++i) {
        const Point start = SkaterStart(i);
        btRigidBody* body =
            Body(Shape<btCapsuleShape>(0.3f, 1.2f), 50, {start.x, start.y + 0.9f, start.z});
        // Contacts can turn the skater about the vertical axis only, which keeps the capsule from
        // falling over.
        body->setAngularFactor({0, 1, 0});
        // Continuous collision starts once a body moves further than the threshold in one step.
        // The swept sphere is 0.4 of the radius here (0.4 * 0.3 = 0.12), and the other bodies keep
        // the same proportion.
        body->setCcdMotionThreshold(0.3f);
        body->setCcdSweptSphereRadius(0.12f);
        m_skaters.push_back(body);
    }
    // The middle of -20..70 is 25 degrees and half the span is 45. Bullet's twist limit is
    // symmetric, so turning the joint frame by the middle makes 25 - 45 and 25 + 45 give the two
    // ends back.
    const float twistMiddle = Radians((kLowTwist + kHighTwist) * 0.5f);
    for (int r = 0; r < shape.ragdolls; ++r) {
        btRigidBody* parent = nullptr;
        for (int b = 0; b < kBonesPerRagdoll; ++b) {
            const Point at = BonePosition(r, b);
            btRigidBody* body =
                Body(Shape<btCapsuleShapeZ>(0.1f, 0.25f), 3, {at.x, at.y, at.z + 0.25f});
            body->setCcdMotionThreshold(0.1f);
            body->setCcdSweptSphereRadius(0.04f);
            if (parent != nullptr) {
                // The pivot lies 0.25 behind this bone's centre and 0.25 ahead of the parent's, so
                // the two coincide when the centres are 0.5 apart along z. A ragdoll's first bone
                // has no parent and gets no joint.
                btTransform frameA(btQuaternion(btVector3(1, 0, 0), -twistMiddle),
                                   btVector3(0, 0, -0.25f));
                btTransform frameB(btQuaternion::getIdentity(), btVector3(0, 0, 0.25f));
                auto joint =
                    std::make_unique<btConeTwistConstraint>(*body, *parent, frameA, frameB);
                joint->setLimit(Radians(kSwing), Radians(kSwing),
                                Radians((kHighTwist - kLowTwist) * 0.5f));
                // The second argument turns off collision between the two joined bones, whose
                // contacts would otherwise work against the joint.
                m_world.addConstraint(joint.get(), true);
                m_constraints.push_back(std::move(joint));
            }
            parent = body;
        }
    }
    for (int i = 0; i < shape.smallBodies; ++i) {
        const Point at = GridPosition(i, 1.0f, 1.0f);
        btRigidBody* body =
            Body(Shape<btBoxShape>(btVector3(0.2f, 0.2f, 0.2f)), 1, {at.x, at.y, at.z});
        body->setLinearVelocity({0, 3, 1});
        body->setCcdMotionThreshold(0.2f);
        body->setCcdSweptSphereRadius(0.08f);
    }
}

void RawScene::BuildRink(int skaters) {
    auto ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(
        Shape<btCylinderShape>(btVector3(kRinkRadius, 0.5f * kRinkThickness, kRinkRadius)));
    ground->getWorldTransform().setOrigin({0, -0.5f * kRinkThickness, 0});
    ground->setFriction(kIceFriction);
    // Bullet tests a pair only if each side's mask contains the other's group. The ground
    // therefore has to list skaters and blades, although both already name the ground in their own
    // masks.
    m_world.addCollisionObject(ground.get(), Bit(kGroundLayer),
                               Bit(kGroundLayer) | Bit(kSkaterLayer) | Bit(kBladeLayer));
    m_objects.push_back(std::move(ground));
    // The two caps are taken off because Bullet adds them to the given height. All skaters share
    // this one shape, and all blades share the sphere.
    auto* capsule = Shape<btCapsuleShape>(kSkaterRadius, kSkaterHeight - 2.0f * kSkaterRadius);
    auto* blade = Shape<btSphereShape>(kBladeRadius);
    for (int i = 0; i < skaters; ++i) {
        const Point start = RingStart(i, skaters);
        btRigidBody* body =
            Body(capsule, kSkaterMass, {start.x, start.y + 0.5f * kSkaterHeight, start.z},
                 Bit(kSkaterLayer), Bit(kGroundLayer) | Bit(kSkaterLayer));
        // No contact can turn a rink skater, so the capsule stays upright and the blade offsets
        // keep their direction.
        body->setAngularFactor(0);
        body->setFriction(kSkaterFriction);
        body->setDamping(BulletDamping(kSkaterDrag), BulletDamping(kAngularDrag));
        body->setCcdMotionThreshold(kSkaterRadius);
        body->setCcdSweptSphereRadius(0.4f * kSkaterRadius);
        m_skaters.push_back(body);
        for (int b = 0; b < 2; ++b) {
            auto trigger = std::make_unique<btCollisionObject>();
            trigger->setCollisionShape(blade);
            // A trigger makes manifolds but is not pushed and pushes nothing. Step recognises
            // blades by this missing response. Setting the flags outright also drops the static
            // flag that a new collision object starts with.
            trigger->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            m_world.addCollisionObject(trigger.get(), Bit(kBladeLayer), Bit(kGroundLayer));
            m_blades.push_back(trigger.get());
            m_objects.push_back(std::move(trigger));
        }
    }
    PlaceBlades();
}

// The blades ride under their skaters' boots.
void RawScene::PlaceBlades() {
    for (size_t i = 0; i < m_blades.size(); ++i) {
        // Blades are stored in pairs, so index 5 belongs to skater 2 and uses the second offset.
        // Off the rink the list is empty and nothing happens.
        const btTransform& body = m_skaters[i / 2]->getWorldTransform();
        const Point& offset = kBladeOffsets[i % 2];
        // The offsets are measured from the feet but the body's origin is at its centre, hence the
        // half height taken off y.
        const btVector3 fromCentre(offset.x, offset.y - 0.5f * kSkaterHeight, offset.z);
        m_blades[i]->setWorldTransform(btTransform(body.getBasis(), body * fromCentre));
    }
}

void RawScene::Step() {
    // With zero substeps Bullet advances by exactly the time given, once, instead of saving up
    // time for fixed substeps, so each call costs one step.
    m_world.stepSimulation(kStep, 0, kStep);
    if (!m_rink) {
        return;
    }
    m_bladesOnIce = 0;
    for (int i = 0; i < m_dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *m_dispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int p = 0; p < manifold.getNumContacts() && !touching; ++p) {
            // A manifold can hold points that are still a small gap apart, so its existence is no
            // proof of touch. One point nearer than 0.01 is enough, and a negative distance means
            // overlap.
            touching = manifold.getContactPoint(p).getDistance() < 0.01f;
        }
        const bool blade = !manifold.getBody0()->hasContactResponse() ||
                           !manifold.getBody1()->hasContactResponse();
        m_bladesOnIce += touching && blade ? 1 : 0;
    }
}

RawScene::~RawScene() {
    // Constraints refer to bodies, so they leave first. The vectors are destroyed before m_world,
    // being declared after it, and without these removals the world's own clean-up would reach
    // freed objects.
    for (auto& constraint : m_constraints) {
        m_world.removeConstraint(constraint.get());
    }
    for (auto& object : m_objects) {
        m_world.removeCollisionObject(object.get());
    }
}

btRigidBody* RawScene::Body(btCollisionShape* shape, float mass, const btVector3& at, int group,
                            int mask) {
    btVector3 inertia(0, 0, 0);
    // Without an inertia computed from the shape and mass, the body would keep the zero vector,
    // which Bullet treats as unable to rotate.
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    auto body = std::make_unique<btRigidBody>(info);
    body->setSleepingThresholds(0.1f, 0.1f);
    body->setFriction(kFriction);
    body->setDamping(0.0f, BulletDamping(kAngularDrag));
    // The pointer stays valid after the move and when m_objects grows, since only the owning
    // pointer changes place.
    btRigidBody* raw = body.get();
    m_world.addRigidBody(raw, group, mask);
    m_objects.push_back(std::move(body));
    return raw;
}

void RawScene::Drive(long step) {
    const int count = static_cast<int>(m_skaters.size());
    for (int i = 0; i < count; ++i) {
        const Point v = m_rink ? RingVelocity(i, count, step) : SkaterVelocity(i, step);
        btRigidBody& body = *m_skaters[static_cast<size_t>(i)];
        // The vertical speed is kept so that gravity and ground contact go on acting; writing zero
        // would cancel the fall at each step.
        body.setLinearVelocity({v.x, body.getLinearVelocity().y(), v.z});
        // Setting a velocity does not wake a sleeping body, so it has to be activated as well.
        body.activate(true);
    }
    // Blades are not simulated and do not follow by themselves. They take the skaters' poses from
    // before the coming step, and its contacts are found there.
    PlaceBlades();
}

} // namespace bench
