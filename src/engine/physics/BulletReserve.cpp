#include "engine/physics/BulletReserve.h"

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
// Bullet would). About 30 KB in all.
constexpr int kReservedPairs = 256; // a power of two, as the pair cache's hash needs
constexpr int kReservedManifolds = 256;
constexpr int kReservedIslandBodies = 256;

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
    islands.getUnionFind().allocate(kReservedIslandBodies);
    islands.getUnionFind().allocate(0);

    // One island of spheres in a row, each overlapping the next, and as many manifolds as are
    // to have room, all of the first two spheres: the manager lists the island's bodies and every
    // manifold while it sorts them. Its lists are emptied by each step before use.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kReservedManifolds;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kReservedIslandBodies;
    btDefaultCollisionConfiguration configuration(info);
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSphereShape shape(1.0f);
    std::vector<btCollisionObject> spheres(kReservedIslandBodies);
    btCollisionWorld spare(&dispatcher, &broadphase, &configuration);
    for (size_t i = 0; i < spheres.size(); ++i) {
        btCollisionObject& sphere = spheres[i];
        sphere.setCollisionShape(&shape);
        sphere.setCollisionFlags(0); // a moving object: it joins islands
        sphere.getWorldTransform().setOrigin(btVector3(1.5f * static_cast<float>(i), 0, 0));
        spare.addCollisionObject(&sphere);
    }
    spare.computeOverlappingPairs();
    std::vector<btPersistentManifold*> manifolds;
    manifolds.reserve(kReservedManifolds);
    for (int i = 0; i < kReservedManifolds; ++i) {
        manifolds.push_back(dispatcher.getNewManifold(&spheres[0], &spheres[1]));
    }
    NoIslandWork noWork;
    islands.updateActivationState(&spare, &dispatcher);
    islands.storeIslandActivationState(&spare);
    islands.buildAndProcessIslands(&dispatcher, &spare, &noWork);
    for (btPersistentManifold* manifold : manifolds) {
        dispatcher.releaseManifold(manifold);
    }
    for (btCollisionObject& sphere : spheres) {
        spare.removeCollisionObject(&sphere);
    }
}

} // namespace engine
