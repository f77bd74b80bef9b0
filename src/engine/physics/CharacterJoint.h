#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/PassiveComponent.h"

#include <functional>
#include <limits>
#include <memory>

namespace engine {

class PhysicsWorld;
class JointConstraint;
class Rigidbody;

// A limit of a joint: the angle and contact distance in degrees, the bounciness 0..1.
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
class CharacterJoint : public PassiveComponent {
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

    // The limits, in degrees: twist about `Axis` from LowTwistLimit to HighTwistLimit (through
    // the rest pose's 0), swing about `SwingAxis` up to Swing1Limit and about the third axis up
    // to Swing2Limit, an elliptic cone between them. A limit's bounciness (0..1) sends a body
    // that hits it back with that share of its speed; its contact distance (degrees) makes the
    // limit act that far ahead, so a fast body stops on it instead of overshooting. Between
    // the swing axes the cone blends the two swing limits' settings.
    const SoftJointLimit& LowTwistLimit() const { return m_lowTwistLimit; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& HighTwistLimit() const { return m_highTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& Swing1Limit() const { return m_swing1Limit; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    const SoftJointLimit& Swing2Limit() const { return m_swing2Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit);
    // A spring above 0 (newton metres per radian, the damper in newton metre seconds per
    // radian) makes the limits soft: the body may pass them and the spring pulls it back. At 0
    // the limits are hard. Bounciness and contact distance only act on hard limits. A spring
    // too stiff (or a damper too strong) for one step to carry, for the inertia the limit
    // turns, acts at that ceiling instead of blowing up. Springs, mass scales and break limits
    // apply at once; changing a limit's angles rebuilds the joint from the present pose.
    const SoftJointLimitSpring& TwistLimitSpring() const { return m_twistLimitSpring; }
    void SetTwistLimitSpring(const SoftJointLimitSpring& spring);
    const SoftJointLimitSpring& SwingLimitSpring() const { return m_swingLimitSpring; }
    void SetSwingLimitSpring(const SoftJointLimitSpring& spring);

    // Projection: after each step a joint stretched by more than ProjectionDistance (metres) or
    // turned more than ProjectionAngle (degrees) past its limits is moved back to those
    // tolerances, and the velocity that stretched it is taken out. It moves this object's body
    // (the connected body when this one is kinematic), does not keep momentum and ignores
    // colliders: a fix for visible stretching, not a physical force.
    bool EnableProjection() const { return m_enableProjection; }
    void SetEnableProjection(bool enable) { m_enableProjection = enable; }
    float ProjectionDistance() const { return m_projectionDistance; }
    void SetProjectionDistance(float distance);
    float ProjectionAngle() const { return m_projectionAngle; }
    void SetProjectionAngle(float degrees);

    // The joint breaks when, in one step, the force it applies at its anchor exceeds BreakForce
    // (newtons) or its torque there exceeds BreakTorque (newton metres): the break listener
    // hears it and the component is destroyed. In that step the joint carries no more than the
    // limits, so the bodies part with the rest of their momentum. Infinity: unbreakable.
    float BreakForce() const { return m_breakForce; }
    void SetBreakForce(float force);
    float BreakTorque() const { return m_breakTorque; }
    void SetBreakTorque(float torque);
    struct Break {
        float force = 0.0f; // the step's force and torque at the anchor
        float torque = 0.0f;
        bool byTorque = false; // which limit it passed (the force when both)
    };
    void SetBreakListener(std::function<void(const Break&)> listener) {
        m_breakListener = std::move(listener);
    }
    // The force and torque at the anchor in the last step (0 before the first).
    float CurrentForce() const;
    float CurrentTorque() const;

    // Whether the two connected bodies collide with each other.
    bool EnableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool enable);

    // How heavy each body is for this joint alone, as a multiple of its mass and inertia
    // (above 0): a body with the larger scale gives way less. The joint's solver divides the
    // body's inverse mass and inertia by it; contacts and gravity still see the real body.
    // There is no preprocessing setting: Bullet's solver never reworks a joint's rows before
    // solving them, so every joint behaves as with preprocessing switched off.
    float MassScale() const { return m_massScale; }
    void SetMassScale(float scale);
    float ConnectedMassScale() const { return m_connectedMassScale; }
    void SetConnectedMassScale(float scale);

    // True while Bullet holds the joint (both bodies present and the joint not broken).
    bool IsBuilt() const { return m_constraint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void MarkChanged();
    // Hands the settings that need no rebuild to the built constraint.
    void ApplySettings();
    // After a step: breaks (and reports) an overloaded joint, true when it broke.
    bool BreakIfOverloaded();
    // After a step: the projection, when enabled.
    void Project();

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
    float m_massScale = 1.0f;
    float m_connectedMassScale = 1.0f;

    PhysicsWorld* m_world = nullptr;
    std::unique_ptr<JointConstraint> m_constraint;
    std::function<void(const Break&)> m_breakListener;
    bool m_dirty = true;
};

} // namespace engine
