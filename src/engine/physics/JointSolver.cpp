/*
 * Solves each island with Bullet's sequential impulses, but takes the rows of joints with scaled
 * masses out of Bullet's hands. solveGroup settles the number of passes; the solve then runs
 * convertJoints, which adapts those rows and lists them, and solveSingleIteration, which solves
 * the listed rows ahead of Bullet's own in each pass. Both kinds of row change the same solver
 * bodies' velocities, so each sees what the other did. The list holds places in Bullet's row pool
 * and holds good for one solve only.
 */
#include "engine/physics/JointSolver.h"

#include "engine/physics/JointConstraint.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>

namespace engine {
namespace {

// The largest single solve of a match measured over 24 seeded matches, with islands solved in
// batches, took 48 bodies, 48 contact rows (and as many friction rows), 176 joint rows and 40
// joints; an island solved on its own takes no more. These leave twice that: about 130 KB,
// which Bullet clears as it hands it out.
constexpr int kReservedBodies = 96;
constexpr int kReservedContactRows = 96;
constexpr int kReservedFrictionRows = 192; // up to two a contact
constexpr int kReservedJointRows = 352;
constexpr int kReservedJoints = 80;

// Solver passes for an island without a contact: its joints alone, with no ground or body
// pushing back, stay as tight as with the full count.
constexpr int kAirborneIterations = 6;

// Bullet keeps a manifold while two bounding boxes overlap, even without a contact point in it, so
// the number of manifolds alone does not tell whether anything touches.
bool Touches(btPersistentManifold* const* manifolds, int count) {
    for (int i = 0; i < count; ++i) {
        if (manifolds[i]->getNumContacts() > 0) {
            return true;
        }
    }
    return false;
}

} // namespace

JointSolver::JointSolver() {
    m_tmpSolverBodyPool.reserve(kReservedBodies);
    m_tmpSolverContactConstraintPool.reserve(kReservedContactRows);
    m_tmpSolverContactFrictionConstraintPool.reserve(kReservedFrictionRows);
    m_tmpSolverNonContactConstraintPool.reserve(kReservedJointRows);
    m_tmpConstraintSizesPool.reserve(kReservedJoints);
    // The solve order: contacts (twice over with two friction directions), joints, frictions.
    m_orderTmpConstraintPool.reserve(2 * kReservedContactRows);
    m_orderNonContactConstraintPool.reserve(kReservedJointRows);
    m_orderFrictionConstraintPool.reserve(kReservedFrictionRows);
    m_scaledRows.reserve(kReservedJointRows);
}

btScalar JointSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                 btPersistentManifold** manifolds, int numManifolds,
                                 btTypedConstraint** constraints, int numConstraints,
                                 const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                 btDispatcher* dispatcher) {
    // The caller's count stays when there are no joints, when something touches, or when it is low
    // already: 10 passes become 6 in the air, but 4 stay 4.
    if (numConstraints == 0 || info.m_numIterations <= kAirborneIterations ||
        Touches(manifolds, numManifolds)) {
        return btSequentialImpulseConstraintSolver::solveGroup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
            debugDrawer, dispatcher);
    }
    btContactSolverInfo airborne = info;
    airborne.m_numIterations = kAirborneIterations;
    return btSequentialImpulseConstraintSolver::solveGroup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, airborne,
        debugDrawer, dispatcher);
}

void JointSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& infoGlobal) {
    btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, infoGlobal);
    m_jointRows += m_tmpSolverNonContactConstraintPool.size();
    // Places from the previous island would now point at rows of other joints.
    m_scaledRows.clear();
    int firstRow = 0;
    for (int i = 0; i < numConstraints; ++i) {
        const int rowCount = m_tmpConstraintSizesPool[i].m_numConstraintRows;
        const auto* joint = dynamic_cast<const JointConstraint*>(constraints[i]);
        if (joint != nullptr && rowCount > 0 && joint->ScalesMasses()) {
            Scale(firstRow, rowCount, *joint, joint->OwnInverseMassScale(),
                  joint->ConnectedInverseMassScale());
        }
        // Rows lie one joint after another, so joints that are not scaled must be counted too: row
        // counts of 3, 0 and 6 start at rows 0, 3 and 3.
        firstRow += rowCount;
    }
}

void JointSolver::Scale(int firstRow, int rowCount, const btTypedConstraint& constraint,
                        float scaleA, float scaleB) {
    const btRigidBody& a = constraint.getRigidBodyA();
    const btRigidBody& b = constraint.getRigidBodyB();
    for (int i = firstRow; i < firstRow + rowCount; ++i) {
        btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[i];
        // Solve applies the angular components as they are stored, so they carry the scale from
        // here on. The linear part has no such stored product and is scaled in Solve.
        row.m_angularComponentA *= scaleA;
        row.m_angularComponentB *= scaleB;
        const btScalar sideA =
            row.m_contactNormal1.length2() * a.getInvMass() +
            row.m_relpos1CrossNormal.dot(a.getInvInertiaTensorWorld() * row.m_relpos1CrossNormal);
        const btScalar sideB =
            row.m_contactNormal2.length2() * b.getInvMass() +
            row.m_relpos2CrossNormal.dot(b.getInvInertiaTensorWorld() * row.m_relpos2CrossNormal);
        // The inverse mass the row feels, each side weighted by its scale. With 1 on both sides
        // and scales of 1 and 0 the sum falls from 2 to 1, so the inverse rises from 0.5 to 1 and
        // the right-hand side doubles.
        const btScalar sum = scaleA * sideA + scaleB * sideB;
        // With both scales 0 nothing can give way: the inverse becomes 0, and the right-hand side
        // with it, instead of a division by zero.
        const btScalar jacobianInverse = sum > SIMD_EPSILON ? 1.0f / sum : 0.0f;
        // The right-hand side is the velocity error times the old inverse; keep the error.
        if (row.m_jacDiagABInv != 0.0f) {
            row.m_rhs *= jacobianInverse / row.m_jacDiagABInv;
            row.m_rhsPenetration *= jacobianInverse / row.m_jacDiagABInv;
        }
        row.m_jacDiagABInv = jacobianInverse;
        // The pass count has to be copied before it is cleared below, or the row would be solved
        // by nobody.
        m_scaledRows.push_back({i, row.m_overrideNumSolverIterations, scaleA, scaleB});
        row.m_overrideNumSolverIterations = 0;
    }
}

// Returns the larger squared residual of both kinds of row. Bullet compares it with its threshold
// for stopping early, so scaled rows that still change keep the passes going.
btScalar JointSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                           btPersistentManifold** manifoldPtr, int numManifolds,
                                           btTypedConstraint** constraints, int numConstraints,
                                           const btContactSolverInfo& infoGlobal,
                                           btIDebugDraw* debugDrawer) {
    btScalar residual = 0.0f;
    for (const ScaledRow& scaled : m_scaledRows) {
        if (iteration < scaled.iterations) {
            const btScalar rowResidual = Solve(scaled);
            residual = std::max(residual, rowResidual * rowResidual);
        }
    }
    return std::max(residual, btSequentialImpulseConstraintSolver::solveSingleIteration(
                                  iteration, bodies, numBodies, manifoldPtr, numManifolds,
                                  constraints, numConstraints, infoGlobal, debugDrawer));
}

btScalar JointSolver::Solve(const ScaledRow& scaled) {
    const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[scaled.index];
    btSolverBody& a = m_tmpSolverBodyPool[row.m_solverBodyIdA];
    btSolverBody& b = m_tmpSolverBodyPool[row.m_solverBodyIdB];
    // Bullet's generic row, with each body's linear response scaled as well.
    btScalar delta = row.m_rhs - btScalar(row.m_appliedImpulse) * row.m_cfm;
    delta -= (row.m_contactNormal1.dot(a.internalGetDeltaLinearVelocity()) +
              row.m_relpos1CrossNormal.dot(a.internalGetDeltaAngularVelocity())) *
             row.m_jacDiagABInv;
    delta -= (row.m_contactNormal2.dot(b.internalGetDeltaLinearVelocity()) +
              row.m_relpos2CrossNormal.dot(b.internalGetDeltaAngularVelocity())) *
             row.m_jacDiagABInv;
    // The limits bound the sum over all passes, not a single change: with 5 applied, a change of 3
    // and an upper limit of 6, only 1 is added, and a later pass may take some back.
    const btScalar total =
        std::clamp(btScalar(row.m_appliedImpulse) + delta, row.m_lowerLimit, row.m_upperLimit);
    delta = total - btScalar(row.m_appliedImpulse);
    // Bullet works out the joint feedback from this sum after the last pass, so it must be kept in
    // the pool's row.
    row.m_appliedImpulse = total;
    // Only the linear part takes the scale here; scaling the angular component again would turn
    // 0.5 into 0.25.
    a.internalApplyImpulse(row.m_contactNormal1 * a.internalGetInvMass() * scaled.scaleA,
                           row.m_angularComponentA, delta);
    b.internalApplyImpulse(row.m_contactNormal2 * b.internalGetInvMass() * scaled.scaleB,
                           row.m_angularComponentB, delta);
    // Dividing by the inverse turns the impulse back into a velocity change, the measure Bullet's
    // own rows report.
    return row.m_jacDiagABInv != 0.0f ? delta / row.m_jacDiagABInv : 0.0f;
}

} // namespace engine
