#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btCollisionConfiguration;
class btCollisionDispatcher;
class btPersistentManifold;

namespace engine {

// Contacts of a sphere, a capsule or a box with an upright cylinder (a round rink's ground),
// worked out exactly instead of by Bullet's general convex search. A sphere always takes the
// exact path; a capsule does when it stands parallel to the cylinder's axis or lies wholly over
// its top face (where its lowest points are its two end caps), a box when it lies wholly over
// the top face (its four lowest corners). Any other pose, and cylinders along x or z, go to
// Bullet's convex algorithm on the same manifold.
class CylinderContactAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CylinderContactAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                             const btCollisionObjectWrapper* body0,
                             const btCollisionObjectWrapper* body1, bool cylinderFirst,
                             btCollisionAlgorithmCreateFunc& general);
    ~CylinderContactAlgorithm() override;
    CylinderContactAlgorithm(const CylinderContactAlgorithm&) = delete;
    CylinderContactAlgorithm& operator=(const CylinderContactAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Makes the algorithm for one order of the pair (the cylinder first or second); `general` is
    // Bullet's own algorithm for the pair, used where the exact path does not apply.
    class CreateFunc : public btCollisionAlgorithmCreateFunc {
    public:
        CreateFunc(bool cylinderFirst, btCollisionAlgorithmCreateFunc& general)
            : m_cylinderFirst(cylinderFirst), m_general(general) {}
        btCollisionAlgorithm*
        CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0,
                                 const btCollisionObjectWrapper* body1) override;

    private:
        bool m_cylinderFirst;
        btCollisionAlgorithmCreateFunc& m_general;
    };

private:
    // False when the pose needs the general algorithm.
    bool AddExactContacts(const btCollisionObjectWrapper& convex,
                          const btCollisionObjectWrapper& cylinder, btManifoldResult& result);
    btCollisionAlgorithm& Fallback(const btCollisionObjectWrapper* body0,
                                   const btCollisionObjectWrapper* body1);

    btPersistentManifold* m_manifold = nullptr;
    bool m_ownManifold = false;
    bool m_cylinderFirst;
    btCollisionAlgorithmCreateFunc& m_general;
    btCollisionAlgorithm* m_fallback = nullptr;
};

// Puts the exact algorithm in a dispatcher for spheres and capsules against cylinders, in both
// orders; the dispatcher must not outlive this.
class CylinderContacts {
public:
    CylinderContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);

private:
    CylinderContactAlgorithm::CreateFunc m_cylinderFirst;
    CylinderContactAlgorithm::CreateFunc m_cylinderSecond;
};

} // namespace engine
