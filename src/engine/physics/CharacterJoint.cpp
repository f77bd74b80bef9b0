#include "engine/physics/CharacterJoint.h"

#include "engine/core/Engine.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/JointFrames.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bullet treats spans below its fix threshold (0.05 rad) as locked; keep a little play.
constexpr float kMinSpanRadians = 0.06f;

btVector3 Perpendicular(const btVector3& v) {
    const btVector3 other = std::abs(v.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    return v.cross(other).normalized();
}

// Twist axis as x, the first swing axis as y, turned about x to the middle of the twist range
// so that Bullet's symmetric twist span covers [low, high].
btMatrix3x3 JointBasis(const Vector3& axis, const Vector3& swingAxis, float twistMiddle) {
    btVector3 x = ToBullet(axis);
    x = x.length2() > 1e-12f ? x.normalized() : btVector3(1, 0, 0);
    btVector3 y = ToBullet(swingAxis);
    y -= x * x.dot(y);
    y = y.length2() > 1e-12f ? y.normalized() : Perpendicular(x);
    const btVector3 z = x.cross(y);
    const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return basis * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -twistMiddle));
}

float Radians(float degrees) {
    return degrees * SIMD_PI / 180.0f;
}

} // namespace

std::unique_ptr<btConeTwistConstraint> MakeConeTwist(const CharacterJoint& joint, Rigidbody& own,
                                                     Rigidbody* connected) {
    const float low = std::min(joint.LowTwistLimit().limit, joint.HighTwistLimit().limit);
    const float high = std::max(joint.LowTwistLimit().limit, joint.HighTwistLimit().limit);
    const float twistMiddle = Radians((low + high) * 0.5f);
    const float twistSpan = std::max(Radians((high - low) * 0.5f), kMinSpanRadians);

    const Transform& ownTransform = own.GetTransform();
    const btTransform ownPose = own.BulletBody().getWorldTransform();
    btTransform frameA;
    frameA.setOrigin(ToBullet(ownTransform.LossyScale() * joint.Anchor() - own.CenterOfMass()));
    frameA.setBasis(JointBasis(joint.Axis(), joint.SwingAxis(), twistMiddle));
    const btTransform jointInWorld = ownPose * frameA;

    btRigidBody& other =
        connected != nullptr ? connected->BulletBody() : btTypedConstraint::getFixedBody();
    const btTransform otherPose =
        connected != nullptr ? other.getWorldTransform() : btTransform::getIdentity();
    // The connected frame is the joint's present frame without the twist offset, so the present
    // pose sits in the middle of the swing cone and at twist 0.
    btTransform frameB;
    frameB.setBasis(otherPose.getBasis().transpose() * ownPose.getBasis() *
                    JointBasis(joint.Axis(), joint.SwingAxis(), 0.0f));
    if (joint.AutoConfigureConnectedAnchor() || connected == nullptr) {
        frameB.setOrigin(otherPose.invXform(jointInWorld.getOrigin()));
    } else {
        frameB.setOrigin(
            ToBullet(connected->GetTransform().LossyScale() * joint.ConnectedAnchor()));
    }

    auto constraint =
        std::make_unique<btConeTwistConstraint>(own.BulletBody(), other, frameA, frameB);
    // Bullet's first swing span turns about the frame's z axis and the second about y, which is
    // our first swing axis.
    const float swingAboutY = std::max(Radians(joint.Swing1Limit().limit), kMinSpanRadians);
    const float swingAboutZ = std::max(Radians(joint.Swing2Limit().limit), kMinSpanRadians);
    constraint->setLimit(swingAboutZ, swingAboutY, twistSpan);
    if (std::isfinite(joint.BreakForce())) {
        // Bullet compares the impulse of one step with the threshold.
        const float step =
            Engine::Exists() ? Engine::Instance().Clock().fixedDeltaTime : 1.0f / 60.0f;
        constraint->setBreakingImpulseThreshold(std::max(joint.BreakForce(), 0.0f) * step);
    }
    return constraint;
}

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

void CharacterJoint::OnEnable() {
    Engine::Instance().GetSystem<PhysicsWorld>().Add(*this);
}

void CharacterJoint::OnDisable() {
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

void CharacterJoint::MarkChanged() {
    if (m_world != nullptr) {
        m_world->MarkChanged(*this);
    }
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    m_connectedBody = body;
    MarkChanged();
}

void CharacterJoint::SetAnchor(const Vector3& anchor) {
    m_anchor = anchor;
    MarkChanged();
}

void CharacterJoint::SetAxis(const Vector3& axis) {
    m_axis = axis;
    MarkChanged();
}

void CharacterJoint::SetConnectedAnchor(const Vector3& anchor) {
    m_connectedAnchor = anchor;
    MarkChanged();
}

void CharacterJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
    m_autoConfigureConnectedAnchor = automatic;
    MarkChanged();
}

void CharacterJoint::SetSwingAxis(const Vector3& axis) {
    m_swingAxis = axis;
    MarkChanged();
}

void CharacterJoint::SetTwistLimitSpring(const SoftJointLimitSpring& spring) {
    m_twistLimitSpring = spring;
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit) {
    m_lowTwistLimit = limit;
    MarkChanged();
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit) {
    m_highTwistLimit = limit;
    MarkChanged();
}

void CharacterJoint::SetSwingLimitSpring(const SoftJointLimitSpring& spring) {
    m_swingLimitSpring = spring;
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit) {
    m_swing1Limit = limit;
    MarkChanged();
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit) {
    m_swing2Limit = limit;
    MarkChanged();
}

void CharacterJoint::SetBreakForce(float force) {
    m_breakForce = force;
    MarkChanged();
}

void CharacterJoint::SetEnableCollision(bool enable) {
    m_enableCollision = enable;
    MarkChanged();
}

} // namespace engine
