#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

class btDiscreteDynamicsWorld;

// Bullet's growing lists, given room up front for what a match needs. Bullet keeps the room a
// list has once had, but grows it step by step as new maxima come, which in play means an
// allocation in a frame in which nothing shows. None of this changes what Bullet computes: the
// lists keep their order, only their room is made sooner.
namespace engine {

// The pair cache, its hash table as big as its pair array (the hash is masked by the array's
// room, so both grow together, as Bullet's own growth keeps them).
class ReservedPairCache : public btHashedOverlappingPairCache {
public:
    ReservedPairCache();
};

// Holds the pair cache of a ReservedBroadphase: a base, so it is made before the broadphase
// that uses it and goes after it.
struct PairCacheHolder {
    ReservedPairCache m_pairs;
};

// The broadphase with a reserved pair cache of its own.
class ReservedBroadphase : private PairCacheHolder, public btDbvtBroadphase {
public:
    ReservedBroadphase() : btDbvtBroadphase(&m_pairs) {}
};

// The dispatcher, with room in its list of manifolds.
class ReservedDispatcher : public btCollisionDispatcher {
public:
    explicit ReservedDispatcher(btCollisionConfiguration* configuration);
};

// Gives the world's island manager room (its lists are Bullet's own) for the bodies of one
// island and the contact manifolds of a match, by letting it sort a throwaway world of that size
// into islands. Call before the world's first step.
void ReserveIslands(btDiscreteDynamicsWorld& world);

} // namespace engine
