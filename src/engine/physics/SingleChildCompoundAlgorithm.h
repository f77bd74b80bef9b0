#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <array>

class btCollisionConfiguration;
class btCollisionDispatcher;

namespace engine {

// Contacts of a pair in which every compound shape holds a single child (a body whose one
// collider sits off its object, such as a rag doll's part), worked out as the pair of the child
// shapes themselves. Bullet's compound algorithms keep per-child arrays and, for two compounds,
// a hash of child pairs, all allocated each time two bodies start to overlap; this one keeps the
// child shapes' algorithm alone, taken from the dispatcher's pool like itself. Contacts carry the
// child's index as Bullet's compound algorithms give it, and child pairs are filtered by the
// same callbacks.
class SingleChildCompoundAlgorithm : public btActivatingCollisionAlgorithm {
public:
    SingleChildCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0,
                                 const btCollisionObjectWrapper* body1);
    ~SingleChildCompoundAlgorithm() override;
    SingleChildCompoundAlgorithm(const SingleChildCompoundAlgorithm&) = delete;
    SingleChildCompoundAlgorithm& operator=(const SingleChildCompoundAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Whether a pair of these shapes takes this algorithm: at least one is a compound, and each
    // compound holds exactly one child.
    static bool Applies(const btCollisionShape& a, const btCollisionShape& b);

    // Makes this algorithm where it applies, else `general`'s (Bullet's own for the pair).
    class CreateFunc : public btCollisionAlgorithmCreateFunc {
    public:
        CreateFunc() = default;
        explicit CreateFunc(btCollisionAlgorithmCreateFunc* general) : m_general(general) {}
        btCollisionAlgorithm*
        CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0,
                                 const btCollisionObjectWrapper* body1) override;

    private:
        btCollisionAlgorithmCreateFunc* m_general = nullptr;
    };

private:
    btCollisionAlgorithm* m_child = nullptr; // made on the first pass
};

// Puts the algorithm in a dispatcher for compounds against every shape type, in both orders;
// the dispatcher must not outlive this.
class SingleChildCompounds {
public:
    SingleChildCompounds(btCollisionDispatcher& dispatcher,
                         btCollisionConfiguration& configuration);

private:
    std::array<SingleChildCompoundAlgorithm::CreateFunc, MAX_BROADPHASE_COLLISION_TYPES>
        m_compoundFirst;
    std::array<SingleChildCompoundAlgorithm::CreateFunc, MAX_BROADPHASE_COLLISION_TYPES>
        m_compoundSecond;
};

} // namespace engine
