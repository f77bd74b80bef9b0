#include "engine/physics/CharacterJoint.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/JointConstraint.h"
#include "engine/physics/JointFrames.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include <cmath>
#include <string>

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

LimitResponse Response(const SoftJointLimit& limit, const SoftJointLimitSpring& spring) {
    return {spring.spring, spring.damper, std::clamp(limit.bounciness, 0.0f, 1.0f),
            Radians(std::max(limit.contactDistance, 0.0f))};
}

// Whether `value` is at least `lowest` (above it when `lowest` itself is not allowed); a
// rejected value (NaN included) is named in a one-line warning and the setting keeps its value.
bool Accept(float value, float lowest, bool lowestAllowed, const char* what) {
    const bool ok = lowestAllowed ? value >= lowest : value > lowest;
    if (!ok) {
        Log::Warning(std::string("CharacterJoint: ") + what + " " + std::to_string(value) +
                     " is out of range; the setting keeps its value");
    }
    return ok;
}

// The settings a built constraint takes without being rebuilt.
void Configure(const CharacterJoint& joint, JointConstraint& constraint) {
    // Our first swing axis is the frames' y axis, the second their z axis.
    constraint.SetResponses(Response(joint.LowTwistLimit(), joint.TwistLimitSpring()),
                            Response(joint.HighTwistLimit(), joint.TwistLimitSpring()),
                            Response(joint.Swing1Limit(), joint.SwingLimitSpring()),
                            Response(joint.Swing2Limit(), joint.SwingLimitSpring()));
    constraint.SetInverseMassScales(1.0f / joint.MassScale(), 1.0f / joint.ConnectedMassScale());
    constraint.SetLoadCaps(joint.BreakForce(), joint.BreakTorque());
}

} // namespace

std::unique_ptr<JointConstraint> MakeConeTwist(const CharacterJoint& joint, Rigidbody& own,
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

    auto constraint = std::make_unique<JointConstraint>(own.BulletBody(), other, frameA, frameB);
    // Bullet's first swing span turns about the frame's z axis and the second about y, which is
    // our first swing axis.
    const float swingAboutY = std::max(Radians(joint.Swing1Limit().limit), kMinSpanRadians);
    const float swingAboutZ = std::max(Radians(joint.Swing2Limit().limit), kMinSpanRadians);
    constraint->setLimit(swingAboutZ, swingAboutY, twistSpan);
    // Breaking is the joint's own check of the step's load (see BreakIfOverloaded): Bullet's
    // one threshold would hold the force rows and the torque rows to the same impulse.
    Configure(joint, *constraint);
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

void CharacterJoint::ApplySettings() {
    if (m_constraint) {
        Configure(*this, *m_constraint);
    }
}

float CharacterJoint::CurrentForce() const {
    return m_constraint ? m_constraint->LastLoad().force : 0.0f;
}

float CharacterJoint::CurrentTorque() const {
    return m_constraint ? m_constraint->LastLoad().torque : 0.0f;
}

bool CharacterJoint::BreakIfOverloaded() {
    if (!m_constraint) {
        return false;
    }
    // Bullet's feedback is the step's impulse divided by the step's length: a force.
    const JointLoad load = m_constraint->LastLoad();
    // A row held at its cap shows the limit itself, give or take rounding.
    constexpr float kReached = 0.999f;
    const bool byForce = load.force >= m_breakForce * kReached;
    const bool byTorque = load.torque >= m_breakTorque * kReached;
    if (!byForce && !byTorque) {
        return false;
    }
    if (m_breakListener) {
        m_breakListener({load.force, load.torque, !byForce});
    }
    return true;
}

void CharacterJoint::Project() {
    if (m_enableProjection && m_constraint) {
        m_constraint->Project(m_projectionDistance, Radians(m_projectionAngle));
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
    if (Accept(spring.spring, 0.0f, true, "twist spring") &&
        Accept(spring.damper, 0.0f, true, "twist damper")) {
        m_twistLimitSpring = spring;
        ApplySettings();
    }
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
    if (Accept(spring.spring, 0.0f, true, "swing spring") &&
        Accept(spring.damper, 0.0f, true, "swing damper")) {
        m_swingLimitSpring = spring;
        ApplySettings();
    }
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit) {
    m_swing1Limit = limit;
    MarkChanged();
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit) {
    m_swing2Limit = limit;
    MarkChanged();
}

void CharacterJoint::SetProjectionDistance(float distance) {
    if (Accept(distance, 0.0f, true, "projection distance")) {
        m_projectionDistance = distance;
    }
}

void CharacterJoint::SetProjectionAngle(float degrees) {
    if (Accept(degrees, 0.0f, true, "projection angle")) {
        m_projectionAngle = degrees;
    }
}

void CharacterJoint::SetBreakForce(float force) {
    if (Accept(force, 0.0f, true, "break force")) {
        m_breakForce = force;
        ApplySettings();
    }
}

void CharacterJoint::SetBreakTorque(float torque) {
    if (Accept(torque, 0.0f, true, "break torque")) {
        m_breakTorque = torque;
        ApplySettings();
    }
}

void CharacterJoint::SetMassScale(float scale) {
    if (Accept(scale, 0.0f, false, "mass scale") && std::isfinite(scale)) {
        m_massScale = scale;
        ApplySettings();
    }
}

void CharacterJoint::SetConnectedMassScale(float scale) {
    if (Accept(scale, 0.0f, false, "connected mass scale") && std::isfinite(scale)) {
        m_connectedMassScale = scale;
        ApplySettings();
    }
}

void CharacterJoint::SetEnableCollision(bool enable) {
    m_enableCollision = enable;
    MarkChanged();
}

} // namespace engine
