#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <vector>

namespace engine {

// Bullet's sequential impulse solver, which also honours the mass scales of character joints:
// the rows of a joint whose bodies show it scaled inverse masses are solved here with those
// scales (on both the linear and the angular part), every other row as Bullet solves it.
// Bullet applies each row with the bodies' own inverse masses, shared with their contacts, so
// the scaling cannot be done by the joint alone.
//
// Its pools are reserved up front for the largest solve a match makes, so that the steps of play
// never grow them (Bullet keeps what a pool has once held, but grows it step by step as new
// maxima come).
class JointSolver : public btSequentialImpulseConstraintSolver {
public:
    JointSolver();

    // Rows of joints (and any other constraint) in the last solve, over all its islands.
    int JointRows() const { return m_jointRows; }
    // Called before each step's solves.
    void BeginStep() { m_jointRows = 0; }

    // Islands are solved one by one (the world's batch size is 1): one that touches nothing,
    // such as a rag doll in the air, holds only joints, and they hold with fewer passes.
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

protected:
    void convertJoints(btTypedConstraint** constraints, int numConstraints,
                       const btContactSolverInfo& infoGlobal) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifoldPtr, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& infoGlobal,
                                  btIDebugDraw* debugDrawer) override;

private:
    struct ScaledRow {
        int index;      // in the non-contact row pool
        int iterations; // Bullet's own count for the row, which is set to 0 so it skips it
        float scaleA;
        float scaleB;
    };

    void Scale(int firstRow, int rowCount, const btTypedConstraint& constraint, float scaleA,
               float scaleB);
    btScalar Solve(const ScaledRow& scaled);

    std::vector<ScaledRow> m_scaledRows;
    int m_jointRows = 0;
};

} // namespace engine
