#pragma once

#include "BenchScene.h"

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

namespace bench {

// The same scene written directly against Bullet, doing what the layer's defaults make Bullet
// do: direct shapes, the same CCD, sleeping, friction, damping and joint frames.
class RawScene {
public:
    explicit RawScene(const SceneShape& shape);
    ~RawScene();
    RawScene(const RawScene&) = delete;
    RawScene& operator=(const RawScene&) = delete;

    void Drive(long step);
    // One step, then (on the rink) the blades that touch the ice, read from the manifolds.
    void Step();
    btDiscreteDynamicsWorld& World() { return m_world; }

private:
    void BuildRink(int skaters);
    void PlaceBlades();
    btRigidBody* Body(btCollisionShape* shape, float mass, const btVector3& at,
                      int group = btBroadphaseProxy::DefaultFilter,
                      int mask = btBroadphaseProxy::AllFilter);
    template <class T, class... Args> T* Shape(Args&&... args) {
        auto shape = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = shape.get();
        m_shapes.push_back(std::move(shape));
        return raw;
    }

    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher{&m_configuration};
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world{&m_dispatcher, &m_broadphase, &m_solver, &m_configuration};
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btCollisionObject>> m_objects;
    std::vector<std::unique_ptr<btTypedConstraint>> m_constraints;
    std::vector<btRigidBody*> m_skaters;
    std::vector<btCollisionObject*> m_blades; // two a skater, in skater order
    bool m_rink;
    int m_bladesOnIce = 0;
};

} // namespace bench
