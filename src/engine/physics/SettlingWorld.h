#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <vector>

namespace engine {

// Bullet's world, with bodies judged still by their speed smoothed over the last few steps
// rather than that of the last step alone. A light limb wedged between a joint limit and
// another part keeps spinning this way and that about its own length without getting
// anywhere; by Bullet's own test it would never fall asleep, and it would keep every body
// jointed to it or touching it awake too.
class SettlingWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    // How long a body added to the world must stay still before it may sleep (1 s unless set).
    void SetSleepDelay(const btRigidBody& body, btScalar seconds);

    // Boxes are measured again for what is awake only. A sleeping body keeps its box, and the
    // broadphase is told it is still there: a box left alone for two steps moves to the
    // broadphase's tree of still objects, and back when it wakes, a tree-node allocation each.
    // (Static colliders move there once; a collider that game code moves is measured then.)
    void updateAabbs() override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void updateActivationState(btScalar timeStep) override;

private:
    static constexpr btScalar kDefaultSleepDelay = 1.0f;

    struct Smoothed {
        const btRigidBody* body = nullptr;
        btVector3 linear{0, 0, 0};
        btVector3 angular{0, 0, 0};
        btScalar sleepDelay = kDefaultSleepDelay;
    };
    // Mass-weighted sums over the moving bodies of one island: its speed against its limit.
    struct IslandMotion {
        btScalar speed = 0;
        btScalar spin = 0;
        btScalar speedLimit = 0;
        btScalar spinLimit = 0;
        bool restless = false; // some body moves at several times its own limits
        bool Still() const { return !restless && speed < speedLimit && spin < spinLimit; }
    };
    void Track(btRigidBody& body);
    // This step's sums of the body's island; null for a body in none (static or kinematic).
    IslandMotion* IslandOf(const btRigidBody& body);

    // One entry for each of the world's moving bodies, in the same order: Bullet appends a body
    // it adds and moves its last body into the place of one it removes, and so does this list.
    std::vector<Smoothed> m_smoothed = Reserved<Smoothed>();
    std::vector<IslandMotion> m_islands = Reserved<IslandMotion>(); // by island tag, this step's

    // Room for a match's moving bodies (and as many islands), so the bodies of a rag doll join
    // without an allocation.
    template <class T> static std::vector<T> Reserved() {
        std::vector<T> list;
        list.reserve(256);
        return list;
    }
};

} // namespace engine
