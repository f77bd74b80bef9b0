#include "engine/physics/JointConstraint.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const btVector3 kTwistAxis(1, 0, 0); // in the joint's frames

btVector3 AngularRowAxis(const btTypedConstraint::btConstraintInfo2& info, int row) {
    const btScalar* j = info.m_J1angularAxis + row * info.rowskip;
    return {j[0], j[1], j[2]};
}

// Turns `body` by `angle` about `axis` (world) around the point `pivot`.
void TurnAbout(btRigidBody& body, const btVector3& axis, float angle, const btVector3& pivot) {
    const btQuaternion turn(axis, angle);
    btTransform pose = body.getCenterOfMassTransform();
    pose.setOrigin(pivot + quatRotate(turn, pose.getOrigin() - pivot));
    pose.setRotation(turn * pose.getRotation());
    body.setCenterOfMassTransform(pose);
}

} // namespace

JointConstraint::JointConstraint(btRigidBody& own, btRigidBody& connected,
                                 const btTransform& ownFrame, const btTransform& connectedFrame)
    : btConeTwistConstraint(own, connected, ownFrame, connectedFrame) {
    setJointFeedback(&m_feedback);
    enableFeedback(true);
}

void JointConstraint::SetResponses(const LimitResponse& lowTwist, const LimitResponse& highTwist,
                                   const LimitResponse& swingAboutY,
                                   const LimitResponse& swingAboutZ) {
    m_lowTwist = lowTwist;
    m_highTwist = highTwist;
    m_swingAboutY = swingAboutY;
    m_swingAboutZ = swingAboutZ;
}

void JointConstraint::SetInverseMassScales(float own, float connected) {
    m_ownInverseMassScale = own;
    m_connectedInverseMassScale = connected;
}

void JointConstraint::SetLoadCaps(float force, float torque) {
    m_forceCap = force;
    m_torqueCap = torque;
}

JointLoad JointConstraint::LastLoad() const {
    // The feedback's torque on the own body holds the moment of the joint's force about the
    // body's centre too; what the joint itself carries is the torque at the anchor.
    const btVector3& force = m_feedback.m_appliedForceBodyA;
    const btVector3 torque = m_feedback.m_appliedTorqueBodyA - m_ownArm.cross(force);
    return {force.length(), torque.length()};
}

JointConstraint::Angles JointConstraint::Measure() {
    // The frames' rotations as Bullet's cone-twist composes them, quaternion by quaternion.
    const btQuaternion qA =
        getRigidBodyA().getCenterOfMassTransform().getRotation() * getFrameOffsetA().getRotation();
    const btQuaternion qB =
        getRigidBodyB().getCenterOfMassTransform().getRotation() * getFrameOffsetB().getRotation();
    const btQuaternion qAB = qB.inverse() * qA;
    const btVector3 cone = quatRotate(qAB, kTwistAxis).normalized();
    btQuaternion qCone = shortestArcQuat(kTwistAxis, cone);
    qCone.normalize();
    btQuaternion qTwist = qCone.inverse() * qAB;
    qTwist.normalize();

    Angles angles;
    btScalar swing = 0.0f;
    btScalar swingLimit = 0.0f;
    btVector3 swingAxis(0, 0, 0);
    computeConeLimitInfo(qCone, swing, swingAxis, swingLimit);
    if (swing > SIMD_EPSILON) {
        const float aboutY = swingAxis.y() * swingAxis.y();
        const float aboutZ = swingAxis.z() * swingAxis.z();
        angles.swing = swing;
        angles.swingLimit = swingLimit;
        angles.swingAboutYShare = aboutY + aboutZ > 0.0f ? aboutY / (aboutY + aboutZ) : 0.5f;
        angles.swingRow = quatRotate(qB, -SwingLimitGradient(cone, swingLimit));
        adjustSwingAxisToUseEllipseNormal(swingAxis);
        angles.swingAxis = quatRotate(qB, -swingAxis).normalized();
    }
    btScalar twist = 0.0f;
    btVector3 twistAxis(0, 0, 0);
    computeTwistLimitInfo(qTwist, twist, twistAxis);
    angles.twist = twistAxis.x() >= 0.0f ? twist : -twist;
    const float towardsLimit = angles.twist >= 0.0f ? 1.0f : -1.0f;
    angles.twistAxis = quatRotate(qB, btVector3(-towardsLimit, 0, 0));
    angles.twistRow = quatRotate(qB, -towardsLimit * TwistGradient(cone));
    return angles;
}

btVector3 JointConstraint::SwingLimitGradient(const btVector3& cone, float swingLimit) const {
    // In the connected frame the own twist axis points along `cone`: `swing` away from x towards
    // the direction `radial` of the yz plane. Turning about `opening` widens the swing; turning
    // about x (and, less, about `radial`) carries the cone round the ellipse of limits, whose
    // radius changes on the way: that change belongs to the gradient as much as the swing does.
    const float sideways = std::sqrt(cone.y() * cone.y() + cone.z() * cone.z());
    if (sideways <= SIMD_EPSILON) {
        return {0, 0, 0};
    }
    const float ry = cone.y() / sideways;
    const float rz = cone.z() / sideways;
    const btVector3 opening(0, -rz, ry);
    const float cot = cone.x() / sideways;
    const btVector3 roundTheCone(1, -cot * ry, -cot * rz);
    const float span1 = getSwingSpan1(); // along y of the yz plane
    const float span2 = getSwingSpan2(); // along z
    const float limitChange = swingLimit * swingLimit * swingLimit * ry * rz *
                              (1.0f / (span1 * span1) - 1.0f / (span2 * span2));
    return opening - limitChange * roundTheCone;
}

btVector3 JointConstraint::TwistGradient(const btVector3& cone) {
    // The twist left after the shortest swing from x to `cone` grows with a turn about x (the
    // connected twist axis) and about `cone` (the own one) alike, and not at all with a turn
    // that only swings: (x + cone) / (1 + x·cone).
    const float along = 1.0f + cone.x();
    if (along <= SIMD_EPSILON) {
        return {1, 0, 0};
    }
    return {1.0f, cone.y() / along, cone.z() / along};
}

const LimitResponse& JointConstraint::TwistResponse() const {
    return m_angles.twist >= 0.0f ? m_highTwist : m_lowTwist;
}

LimitResponse JointConstraint::SwingResponse() const {
    // Between the two swing axes the cone's response blends like its limit does.
    const float y = m_angles.swingAboutYShare;
    const float z = 1.0f - y;
    return {m_swingAboutY.spring * y + m_swingAboutZ.spring * z,
            m_swingAboutY.damper * y + m_swingAboutZ.damper * z,
            m_swingAboutY.bounciness * y + m_swingAboutZ.bounciness * z,
            m_swingAboutY.contactDistance * y + m_swingAboutZ.contactDistance * z};
}

float JointConstraint::RowVelocity(const btVector3& axis) const {
    return axis.dot(getRigidBodyA().getAngularVelocity() - getRigidBodyB().getAngularVelocity());
}

float JointConstraint::RowInverseInertia(const btVector3& axis) const {
    return m_ownInverseMassScale * axis.dot(getRigidBodyA().getInvInertiaTensorWorld() * axis) +
           m_connectedInverseMassScale *
               axis.dot(getRigidBodyB().getInvInertiaTensorWorld() * axis);
}

bool JointConstraint::OwnRows() {
    // Bullet's settings the joint's own rows reproduce: no motor, limits hard from their
    // start, no row parameters of its own and both swing spans wide enough for a cone (narrower
    // ones lock the swing with rows of another kind).
    return !isMotorEnabled() && getLimitSoftness() == btScalar(1) && getFlags() == 0 &&
           !getAngularOnly() && getSwingSpan1() >= getFixThresh() &&
           getSwingSpan2() >= getFixThresh() && getTwistSpan() >= btScalar(0);
}

void JointConstraint::getInfo1(btConstraintInfo1* info) {
    m_ownRows = OwnRows();
    m_angles = Measure();
    if (m_ownRows) {
        // The limits Bullet would solve, from the one measure of the step.
        m_solveSwing = m_angles.swing > m_angles.swingLimit;
        m_solveTwist = std::abs(m_angles.twist) > getTwistSpan();
        info->m_numConstraintRows = 3 + (m_solveSwing ? 1 : 0) + (m_solveTwist ? 1 : 0);
        info->nub = 6 - info->m_numConstraintRows;
    } else {
        btConeTwistConstraint::getInfo1(info); // also finds which limits Bullet solves
        m_solveSwing = getSolveSwingLimit();
        m_solveTwist = getSolveTwistLimit();
    }
    m_speculativeSwing = false;
    m_speculativeTwist = false;
    if (info->m_numConstraintRows == 0) {
        return;
    }
    const LimitResponse swing = SwingResponse();
    if (!m_solveSwing && m_angles.swing > 0.0f && swing.spring <= 0.0f &&
        m_angles.swingLimit - m_angles.swing < swing.contactDistance) {
        m_speculativeSwing = true;
        ++info->m_numConstraintRows;
        --info->nub;
    }
    const LimitResponse& twist = TwistResponse();
    if (!m_solveTwist && twist.spring <= 0.0f &&
        getTwistSpan() - std::abs(m_angles.twist) < twist.contactDistance) {
        m_speculativeTwist = true;
        ++info->m_numConstraintRows;
        --info->nub;
    }
}

void JointConstraint::AnchorRows(btConstraintInfo2& info) const {
    // Bullet's point-to-point rows of the cone-twist: the anchors meet.
    const btTransform& poseA = getRigidBodyA().getCenterOfMassTransform();
    const btTransform& poseB = getRigidBodyB().getCenterOfMassTransform();
    const btVector3 armA = poseA.getBasis() * getFrameOffsetA().getOrigin();
    const btVector3 armB = poseB.getBasis() * getFrameOffsetB().getOrigin();
    const auto rowAxis = [&](btScalar* rows, int row) {
        return reinterpret_cast<btVector3*>(rows + row * info.rowskip);
    };
    (-armA).getSkewSymmetricMatrix(rowAxis(info.m_J1angularAxis, 0),
                                   rowAxis(info.m_J1angularAxis, 1),
                                   rowAxis(info.m_J1angularAxis, 2));
    armB.getSkewSymmetricMatrix(rowAxis(info.m_J2angularAxis, 0), rowAxis(info.m_J2angularAxis, 1),
                                rowAxis(info.m_J2angularAxis, 2));
    const btScalar k = info.fps * info.erp;
    for (int j = 0; j < 3; ++j) {
        const int at = j * info.rowskip;
        info.m_J1linearAxis[at + j] = 1;
        info.m_J2linearAxis[at + j] = -1;
        info.m_constraintError[at] =
            k * (armB[j] + poseB.getOrigin()[j] - armA[j] - poseA.getOrigin()[j]);
        info.m_lowerLimit[at] = -SIMD_INFINITY;
        info.m_upperLimit[at] = SIMD_INFINITY;
    }
}

void JointConstraint::LimitRows(btConstraintInfo2& info) const {
    // Bullet's limit rows: the excess angle closed at the bias factor's share a step, pushing only
    // (the axes are set by the caller).
    const btScalar k = info.fps * getBiasFactor();
    int at = 3 * info.rowskip;
    if (m_solveSwing) {
        info.m_constraintError[at] = k * (m_angles.swing - m_angles.swingLimit);
        info.m_lowerLimit[at] = 0;
        info.m_upperLimit[at] = SIMD_INFINITY;
        at += info.rowskip;
    }
    if (m_solveTwist) {
        info.m_constraintError[at] = k * (std::abs(m_angles.twist) - getTwistSpan());
        const bool span = getTwistSpan() > 0;
        info.m_lowerLimit[at] = span ? 0 : -SIMD_INFINITY;
        info.m_upperLimit[at] = SIMD_INFINITY;
    }
}

void JointConstraint::getInfo2(btConstraintInfo2* info) {
    if (m_ownRows) {
        AnchorRows(*info);
        LimitRows(*info);
    } else {
        btConeTwistConstraint::getInfo2(info);
    }

    m_ownArm =
        getRigidBodyA().getCenterOfMassTransform().getBasis() * getFrameOffsetA().getOrigin();
    // Bullet's rows: three for the anchor, then the swing limit and the twist limit when hit.
    // Bullet turns its swing row about the ellipse's normal in the connected frame and its twist
    // row about the connected twist axis. Neither is the gradient of its limit once the joint
    // both swings and twists: each row then moves the other angle unseen, and their error terms
    // drive a body held in the corner of both limits round and round. The rows get the
    // gradients instead (Bullet's error terms are already the excess angles).
    int row = 3;
    if (m_solveSwing) {
        SetAngularRow(*info, row, m_angles.swingRow);
        ShapeLimitRow(*info, row++, SwingResponse(), m_angles.swing - m_angles.swingLimit);
    }
    if (m_solveTwist) {
        SetAngularRow(*info, row, m_angles.twistRow);
        ShapeLimitRow(*info, row++, TwistResponse(), std::abs(m_angles.twist) - getTwistSpan());
    }
    if (m_speculativeSwing) {
        AddSpeculativeRow(*info, row++, m_angles.swingRow, m_angles.swingLimit - m_angles.swing,
                          SwingResponse().bounciness);
    }
    if (m_speculativeTwist) {
        AddSpeculativeRow(*info, row++, m_angles.twistRow,
                          getTwistSpan() - std::abs(m_angles.twist), TwistResponse().bounciness);
    }
    // A load is an impulse over the step: the caps become impulses of this step.
    for (int i = 0; i < row; ++i) {
        const float cap = (i < 3 ? m_forceCap : m_torqueCap) / info->fps;
        const int at = i * info->rowskip;
        info->m_lowerLimit[at] = std::max(info->m_lowerLimit[at], -cap);
        info->m_upperLimit[at] = std::min(info->m_upperLimit[at], cap);
    }
}

void JointConstraint::ShapeLimitRow(btConstraintInfo2& info, int row, const LimitResponse& response,
                                    float excess) const {
    const int at = row * info.rowskip;
    const btVector3 axis = AngularRowAxis(info, row);
    // Positive: the body turns back inside the limit.
    const float velocity = RowVelocity(axis);
    if (response.spring > 0.0f) {
        const float inverseInertia = RowInverseInertia(axis);
        if (inverseInertia <= SIMD_EPSILON) {
            return;
        }
        const float inertia = 1.0f / inverseInertia;
        const float step = 1.0f / info.fps;
        // The spring acts once a step: kept under a quarter of the step's frequency, and the
        // damper under stopping the body within one step, or the step would blow them up.
        const float spring = std::min(response.spring, inertia / (16.0f * step * step));
        const float damper = std::min(response.damper, inertia / step);
        const float impulse = step * (spring * excess - damper * velocity);
        // Aim for the speed the spring's impulse gives, with the impulse as the cap: the limit
        // pushes back like a spring and never pulls.
        info.m_constraintError[at] = velocity + impulse * inverseInertia;
        info.m_lowerLimit[at] = 0.0f;
        info.m_upperLimit[at] = std::max(impulse, 0.0f);
        info.cfm[at] = 0.0f;
    } else if (response.bounciness > 0.0f && velocity < 0.0f) {
        info.m_constraintError[at] =
            std::max(info.m_constraintError[at], -response.bounciness * velocity);
    }
}

void JointConstraint::SetAngularRow(btConstraintInfo2& info, int row, const btVector3& axis) const {
    const int at = row * info.rowskip;
    for (int i = 0; i < 3; ++i) {
        info.m_J1angularAxis[at + i] = axis[i];
        info.m_J2angularAxis[at + i] = -axis[i];
    }
}

void JointConstraint::AddSpeculativeRow(btConstraintInfo2& info, int row, const btVector3& axis,
                                        float gap, float bounciness) const {
    const int at = row * info.rowskip;
    SetAngularRow(info, row, axis);
    const float velocity = RowVelocity(axis);
    // The body may close the gap within this step and no more; one that would reach the limit
    // bounces off it as from the limit itself.
    float target = -gap * info.fps;
    if (bounciness > 0.0f && velocity < target) {
        target = std::max(target, -bounciness * velocity);
    }
    info.m_constraintError[at] = target;
    info.m_lowerLimit[at] = 0.0f;
    info.m_upperLimit[at] = SIMD_INFINITY;
}

btRigidBody* JointConstraint::MovingBody() {
    btRigidBody& own = btTypedConstraint::getRigidBodyA();
    btRigidBody& connected = btTypedConstraint::getRigidBodyB();
    if (!own.isStaticOrKinematicObject()) {
        return &own;
    }
    return connected.isStaticOrKinematicObject() ? nullptr : &connected;
}

void JointConstraint::TurnBack(btRigidBody& moving, const btVector3& axis, float angle) {
    const bool ownMoves = &moving == &btTypedConstraint::getRigidBodyA();
    // The own body turns about +axis to go back; the connected body about -axis.
    const float side = ownMoves ? 1.0f : -1.0f;
    const btTransform& pose = moving.getCenterOfMassTransform();
    const btVector3 pivot = pose * (ownMoves ? getFrameOffsetA() : getFrameOffsetB()).getOrigin();
    TurnAbout(moving, axis * side, angle, pivot);
    const float widening = RowVelocity(axis);
    if (widening < 0.0f) {
        moving.setAngularVelocity(moving.getAngularVelocity() - axis * (widening * side));
    }
}

bool JointConstraint::Project(float distance, float angle) {
    btRigidBody* movingBody = MovingBody();
    if (movingBody == nullptr) {
        return false;
    }
    btRigidBody& own = btTypedConstraint::getRigidBodyA();
    btRigidBody& connected = btTypedConstraint::getRigidBodyB();
    btRigidBody& moving = *movingBody;
    const bool ownMoves = &moving == &own;
    const float side = ownMoves ? 1.0f : -1.0f;
    bool moved = false;

    const auto turnBack = [&](const btVector3& axis, float excess) {
        if (excess > 0.0f) {
            TurnBack(moving, axis, excess);
            moved = true;
        }
    };
    const Angles angles = Measure();
    turnBack(angles.swingAxis, angles.swing - angles.swingLimit - angle);
    const Angles afterSwing = Measure();
    turnBack(afterSwing.twistAxis, std::abs(afterSwing.twist) - getTwistSpan() - angle);

    const btTransform& poseA = own.getCenterOfMassTransform();
    const btTransform& poseB = connected.getCenterOfMassTransform();
    const btVector3 anchorA = poseA * getFrameOffsetA().getOrigin();
    const btVector3 anchorB = poseB * getFrameOffsetB().getOrigin();
    const btVector3 gap = anchorA - anchorB;
    const float length = gap.length();
    if (length > distance && length > SIMD_EPSILON) {
        const btVector3 direction = gap / length;
        btTransform pose = moving.getCenterOfMassTransform();
        pose.setOrigin(pose.getOrigin() - direction * ((length - distance) * side));
        moving.setCenterOfMassTransform(pose);
        const btVector3 velocityA =
            own.getLinearVelocity() + own.getAngularVelocity().cross(anchorA - poseA.getOrigin());
        const btVector3 velocityB =
            connected.getLinearVelocity() +
            connected.getAngularVelocity().cross(anchorB - poseB.getOrigin());
        const float separating = (velocityA - velocityB).dot(direction);
        if (separating > 0.0f) {
            moving.setLinearVelocity(moving.getLinearVelocity() - direction * (separating * side));
        }
        moved = true;
    }
    if (moved) {
        moving.activate(true);
    }
    return moved;
}

} // namespace engine
