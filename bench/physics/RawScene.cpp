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

} // namespace

RawScene::RawScene(const SceneShape& shape) {
    m_world.setGravity({0, -9.81f, 0});
    auto ice = std::make_unique<btCollisionObject>();
    ice->setCollisionShape(Shape<btBoxShape>(btVector3(100, 0.5f, 100)));
    ice->getWorldTransform().setOrigin({0, -0.5f, 0});
    ice->setFriction(kFriction);
    m_world.addCollisionObject(ice.get());
    m_objects.push_back(std::move(ice));
    for (int i = 0; i < shape.skaters; ++i) {
        const Point start = SkaterStart(i);
        btRigidBody* body =
            Body(Shape<btCapsuleShape>(0.3f, 1.2f), 50, {start.x, start.y + 0.9f, start.z});
        body->setAngularFactor({0, 1, 0});
        body->setCcdMotionThreshold(0.3f);
        body->setCcdSweptSphereRadius(0.12f);
        m_skaters.push_back(body);
    }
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
                btTransform frameA(btQuaternion(btVector3(1, 0, 0), -twistMiddle),
                                   btVector3(0, 0, -0.25f));
                btTransform frameB(btQuaternion::getIdentity(), btVector3(0, 0, 0.25f));
                auto joint =
                    std::make_unique<btConeTwistConstraint>(*body, *parent, frameA, frameB);
                joint->setLimit(Radians(kSwing), Radians(kSwing),
                                Radians((kHighTwist - kLowTwist) * 0.5f));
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

RawScene::~RawScene() {
    for (auto& constraint : m_constraints) {
        m_world.removeConstraint(constraint.get());
    }
    for (auto& object : m_objects) {
        m_world.removeCollisionObject(object.get());
    }
}

btRigidBody* RawScene::Body(btCollisionShape* shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    auto body = std::make_unique<btRigidBody>(info);
    body->setSleepingThresholds(0.1f, 0.1f);
    body->setFriction(kFriction);
    body->setDamping(0.0f, BulletDamping(kAngularDrag));
    btRigidBody* raw = body.get();
    m_world.addRigidBody(raw);
    m_objects.push_back(std::move(body));
    return raw;
}

void RawScene::Drive(long step) {
    for (size_t i = 0; i < m_skaters.size(); ++i) {
        const Point v = SkaterVelocity(static_cast<int>(i), step);
        btRigidBody& body = *m_skaters[i];
        body.setLinearVelocity({v.x, body.getLinearVelocity().y(), v.z});
        body.activate(true);
    }
}

} // namespace bench
