#include "engine/physics/BulletReserve.h"

#include <BulletCollision/BroadphaseCollision/btSimpleBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <vector>

namespace engine {
namespace {

// Over eight seeded matches a step had at most 119 pairs and as many manifolds, 101 collision
// objects and 60 joints; these leave room for about twice that (a bigger field grows them, as
// Bullet would). About 15 KB in all.
constexpr int kReservedPairs = 256; // a power of two, as Bullet's own growth keeps the room
constexpr int kReservedManifolds = 256;
constexpr int kReservedObjects = 256;
// The island manager's lists hold a step's manifolds with contacts and one island's bodies;
// sorting a throwaway world costs instructions in proportion, so these stay nearer the maxima.
constexpr int kIslandManifolds = 128;
constexpr int kIslandBodies = 128;

// The island manager's callback, for a sorting that solves nothing.
struct NoIslandWork : btSimulationIslandManager::IslandCallback {
    void processIsland(btCollisionObject**, int, btPersistentManifold**, int, int) override {}
};

} // namespace

ReservedPairCache::ReservedPairCache() {
    // Bullet's own growth, done once while the cache is empty: the pair array's room, and the
    // hash table and chain links as long, all empty.
    getOverlappingPairArray().reserve(kReservedPairs);
    m_hashTable.resize(kReservedPairs, BT_NULL_PAIR);
    m_next.resize(kReservedPairs, BT_NULL_PAIR);
}

ReservedDispatcher::ReservedDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    m_manifoldsPtr.reserve(kReservedManifolds);
}

void ReserveIslands(btDiscreteDynamicsWorld& world) {
    btSimulationIslandManager& islands = *world.getSimulationIslandManager();
    // The union-find holds an element for each collision object.
    islands.getUnionFind().allocate(kReservedObjects);
    islands.getUnionFind().allocate(0);

    // One island of spheres, and as many manifolds as are to have room, all of the first two
    // spheres: the manager lists the island's bodies and every manifold while it sorts them. Its
    // lists are emptied by each step before use. The spheres are made one island by hand, not
    // through overlapping pairs, and Bullet's simple broadphase looks for none: cheap to set up.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kIslandManifolds;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1;
    btDefaultCollisionConfiguration configuration(info);
    btCollisionDispatcher dispatcher(&configuration);
    btSimpleBroadphase broadphase(kIslandBodies);
    btSphereShape shape(1.0f);
    std::vector<btCollisionObject> spheres(kIslandBodies);
    // Made after the spheres, so it goes before them.
    btCollisionWorld spare(&dispatcher, &broadphase, &configuration);
    for (btCollisionObject& sphere : spheres) {
        sphere.setCollisionShape(&shape);
        sphere.setCollisionFlags(0); // a moving object: it joins islands
        spare.addCollisionObject(&sphere);
    }
    std::vector<btPersistentManifold*> manifolds;
    manifolds.reserve(kIslandManifolds);
    for (int i = 0; i < kIslandManifolds; ++i) {
        manifolds.push_back(dispatcher.getNewManifold(&spheres[0], &spheres[1]));
    }
    islands.updateActivationState(&spare, &dispatcher);
    for (int i = 1; i < kIslandBodies; ++i) {
        islands.getUnionFind().unite(i - 1, i);
    }
    islands.storeIslandActivationState(&spare);
    NoIslandWork noWork;
    islands.buildAndProcessIslands(&dispatcher, &spare, &noWork);
    for (btPersistentManifold* manifold : manifolds) {
        dispatcher.releaseManifold(manifold);
    }
}

} // namespace engine
