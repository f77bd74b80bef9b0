#pragma once

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <limits>

namespace engine {

// How one side of a joint limit responds. Angles in radians, the spring in newton metres per
// radian and the damper in newton metre seconds per radian.
struct LimitResponse {
    float spring = 0.0f;          // > 0: the limit is soft, this spring pulls the body back
    float damper = 0.0f;          // damps the soft limit's spring (ignored while it is hard)
    float bounciness = 0.0f;      // 0..1 of the speed the body hits a hard limit with, sent back
    float contactDistance = 0.0f; // a hard limit acts this far ahead, so a fast body stops on it
};

// The force and torque a joint applied in its last step, at its anchor.
struct JointLoad {
    float force = 0.0f;  // newtons
    float torque = 0.0f; // newton metres
};

// Bullet's cone-twist constraint with the responses of a character joint's limits: soft limits
// with a spring and a damper, bounce off hard limits, a contact distance that lets a limit act
// before it is reached, per-body mass scales (solved by JointSolver), the load of the last step
// and projection of a stretched joint back into place. Frame A belongs to the joint's own body,
// frame B to the connected body; the twist axis is the frames' x axis, Bullet's swing span 1
// turns about z and swing span 2 about y.
class JointConstraint : public btConeTwistConstraint {
public:
    JointConstraint(btRigidBody& own, btRigidBody& connected, const btTransform& ownFrame,
                    const btTransform& connectedFrame);

    // Twist is measured from the middle of the twist range: negative towards the low limit.
    void SetResponses(const LimitResponse& lowTwist, const LimitResponse& highTwist,
                      const LimitResponse& swingAboutY, const LimitResponse& swingAboutZ);
    // Scales of the inverse mass and inertia each body shows this joint (1: as it is, 0: the
    // body does not give way to it).
    void SetInverseMassScales(float own, float connected);
    float OwnInverseMassScale() const { return m_ownInverseMassScale; }
    float ConnectedInverseMassScale() const { return m_connectedInverseMassScale; }
    bool ScalesMasses() const {
        return m_ownInverseMassScale != 1.0f || m_connectedInverseMassScale != 1.0f;
    }

    // In a step the joint carries at most these (newtons, newton metres) on each of its rows:
    // a joint that breaks lets go of the rest of the load instead of absorbing it.
    void SetLoadCaps(float force, float torque);

    // The force and torque of the last step, from Bullet's joint feedback.
    JointLoad LastLoad() const;

    // Moves the bodies back (the own body, or the connected body when the own one cannot move)
    // so the anchors are at most `distance` apart and the twist and swing are at most `angle`
    // past their limits; the velocity that widened the gap is taken out. True when it moved.
    bool Project(float distance, float angle);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;

private:
    // The joint's present twist and swing, split the way Bullet's cone-twist splits them.
    struct Angles {
        float twist = 0.0f;           // signed: positive towards the high limit
        btVector3 twistAxis{0, 0, 0}; // world; turning the own body about it lessens the twist
        float swing = 0.0f;
        float swingLimit = 0.0f;       // the cone's limit in the swing's direction
        float swingAboutYShare = 0.0f; // 0..1: how much of the swing turns about the y axis
        btVector3 swingAxis{0, 0, 0};  // world; turning the own body about it lessens the swing
        // The limit rows' Jacobians (world): minus the gradients of swing − its limit and of
        // |twist| − the twist span with respect to the own body's turn against the connected
        // one. A row that is the gradient of its limit does no work at rest.
        btVector3 swingRow{0, 0, 0};
        btVector3 twistRow{0, 0, 0};
    };

    Angles Measure();
    // Whether the joint writes all its rows itself from one measure of its angles a step (else
    // Bullet's cone-twist writes its own, measuring them again, and the joint reshapes them).
    bool OwnRows();
    void AnchorRows(btConstraintInfo2& info) const;
    void LimitRows(btConstraintInfo2& info) const;
    // Gradients in the connected frame, with the own twist axis pointing along `cone` there.
    btVector3 SwingLimitGradient(const btVector3& cone, float swingLimit) const;
    static btVector3 TwistGradient(const btVector3& cone);
    const LimitResponse& TwistResponse() const;
    LimitResponse SwingResponse() const;
    void ShapeLimitRow(btConstraintInfo2& info, int row, const LimitResponse& response,
                       float excess) const;
    void AddSpeculativeRow(btConstraintInfo2& info, int row, const btVector3& axis, float gap,
                           float bounciness) const;
    // The body that gives way to the joint: the own one, else the connected one; null when
    // neither can move.
    btRigidBody* MovingBody();
    // Turns `moving` back by `angle` about `axis` (see Angles) around its anchor and takes out
    // the part of the joint's relative spin that was widening the gap.
    void TurnBack(btRigidBody& moving, const btVector3& axis, float angle);
    void SetAngularRow(btConstraintInfo2& info, int row, const btVector3& axis) const;
    float RowVelocity(const btVector3& axis) const;
    float RowInverseInertia(const btVector3& axis) const;

    LimitResponse m_lowTwist;
    LimitResponse m_highTwist;
    LimitResponse m_swingAboutY;
    LimitResponse m_swingAboutZ;
    float m_forceCap = std::numeric_limits<float>::infinity();
    float m_torqueCap = std::numeric_limits<float>::infinity();
    float m_ownInverseMassScale = 1.0f;
    float m_connectedInverseMassScale = 1.0f;

    // Worked out in getInfo1 and used by getInfo2 of the same step.
    Angles m_angles;
    bool m_ownRows = false;
    bool m_solveSwing = false; // the swing limit's row is solved this step
    bool m_solveTwist = false;
    bool m_speculativeSwing = false;
    bool m_speculativeTwist = false;
    // Where the solver saw the anchor, from each body's centre, for the load's torque.
    btVector3 m_ownArm{0, 0, 0};

    btJointFeedback m_feedback;
};

} // namespace engine
