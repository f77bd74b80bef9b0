#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

#include <limits>
#include <memory>

class btConeTwistConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A limit of a joint, in degrees.
struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
};

struct SoftJointLimitSpring {
    float spring = 0.0f;
    float damper = 0.0f;
};

// A ball-and-socket joint with twist and swing limits (a rag doll's shoulder, hip or neck),
// between the body on this object and the connected body (or the world's fixed point).
// `Axis` is the twist axis and `SwingAxis` the first swing axis, both in this object's space.
// The frames are taken from the bodies' poses when the joint is built, so that pose is the
// joint's rest pose.
class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Rigidbody* ConnectedBody() const { return m_connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vector3& Anchor() const { return m_anchor; }
    void SetAnchor(const Vector3& anchor);
    const Vector3& Axis() const { return m_axis; }
    void SetAxis(const Vector3& axis);
    const Vector3& ConnectedAnchor() const { return m_connectedAnchor; }
    void SetConnectedAnchor(const Vector3& anchor);
    bool AutoConfigureConnectedAnchor() const { return m_autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    const Vector3& SwingAxis() const { return m_swingAxis; }
    void SetSwingAxis(const Vector3& axis);

    // Bullet's cone-twist limits are stiff: the springs are kept for callers that copy joints
    // and do not soften the limits.
    const SoftJointLimitSpring& TwistLimitSpring() const { return m_twistLimitSpring; }
    void SetTwistLimitSpring(const SoftJointLimitSpring& spring);
    const SoftJointLimit& LowTwistLimit() const { return m_lowTwistLimit; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& HighTwistLimit() const { return m_highTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimitSpring& SwingLimitSpring() const { return m_swingLimitSpring; }
    void SetSwingLimitSpring(const SoftJointLimitSpring& spring);
    const SoftJointLimit& Swing1Limit() const { return m_swing1Limit; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    const SoftJointLimit& Swing2Limit() const { return m_swing2Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit);

    // Projection pulls a stretched joint back into place in other engines; Bullet's solver has
    // no such pass, so these are kept only.
    bool EnableProjection() const { return m_enableProjection; }
    void SetEnableProjection(bool enable) { m_enableProjection = enable; }
    float ProjectionDistance() const { return m_projectionDistance; }
    void SetProjectionDistance(float distance) { m_projectionDistance = distance; }
    float ProjectionAngle() const { return m_projectionAngle; }
    void SetProjectionAngle(float degrees) { m_projectionAngle = degrees; }

    // The joint breaks (and its component is destroyed) when the force it applies exceeds
    // `BreakForce`. Bullet has one threshold per joint, on the impulse of a step: the torque
    // limit is kept but does not act on its own.
    float BreakForce() const { return m_breakForce; }
    void SetBreakForce(float force);
    float BreakTorque() const { return m_breakTorque; }
    void SetBreakTorque(float torque) { m_breakTorque = torque; }

    // Whether the two connected bodies collide with each other.
    bool EnableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool enable);
    // Preprocessing and mass scales tune another engine's solver; Bullet's solves every joint
    // the same way, so these are kept only.
    bool EnablePreprocessing() const { return m_enablePreprocessing; }
    void SetEnablePreprocessing(bool enable) { m_enablePreprocessing = enable; }
    float MassScale() const { return m_massScale; }
    void SetMassScale(float scale) { m_massScale = scale; }
    float ConnectedMassScale() const { return m_connectedMassScale; }
    void SetConnectedMassScale(float scale) { m_connectedMassScale = scale; }

    // True while Bullet holds the joint (both bodies present and the joint not broken).
    bool IsBuilt() const { return m_constraint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void MarkChanged();

    Ref<Rigidbody> m_connectedBody;
    Vector3 m_anchor{0.0f};
    Vector3 m_axis{1.0f, 0.0f, 0.0f};
    Vector3 m_connectedAnchor{0.0f};
    bool m_autoConfigureConnectedAnchor = true;
    Vector3 m_swingAxis{0.0f, 1.0f, 0.0f};
    SoftJointLimitSpring m_twistLimitSpring;
    SoftJointLimit m_lowTwistLimit{-20.0f, 0.0f, 0.0f};
    SoftJointLimit m_highTwistLimit{70.0f, 0.0f, 0.0f};
    SoftJointLimitSpring m_swingLimitSpring;
    SoftJointLimit m_swing1Limit{40.0f, 0.0f, 0.0f};
    SoftJointLimit m_swing2Limit{40.0f, 0.0f, 0.0f};
    bool m_enableProjection = false;
    float m_projectionDistance = 0.1f;
    float m_projectionAngle = 180.0f;
    float m_breakForce = std::numeric_limits<float>::infinity();
    float m_breakTorque = std::numeric_limits<float>::infinity();
    bool m_enableCollision = false;
    bool m_enablePreprocessing = true;
    float m_massScale = 1.0f;
    float m_connectedMassScale = 1.0f;

    PhysicsWorld* m_world = nullptr;
    std::unique_ptr<btConeTwistConstraint> m_constraint;
    bool m_dirty = true;
};

} // namespace engine
