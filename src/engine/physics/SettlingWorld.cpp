#include "engine/physics/SettlingWorld.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {
namespace {

// Each step moves a body's judged speed this share of the way to its present speed: about
// eight steps (0.13 s) to follow a real change, while a spin that flips from step to step
// averages out.
constexpr float kSmoothing = 0.125f;
// An island still on the whole is not still while one of its bodies moves faster than this
// many times its own limits: a limb swinging through the air is not a trembling one.
constexpr float kRestlessFactor = 3.0f;
// Bullet's btRigidBody::wantsSleeping, on the body's own sleep delay (Bullet's is 2 s for all).
bool WantsSleeping(const btRigidBody& body, btScalar sleepDelay) {
    const int state = body.getActivationState();
    if (state == DISABLE_DEACTIVATION) {
        return false;
    }
    return state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION ||
           body.getDeactivationTime() > sleepDelay;
}

// Bullet's test of one body (btRigidBody::updateDeactivation), on the given speeds.
bool IsStill(const btRigidBody& body, const btVector3& linear, const btVector3& angular) {
    const btScalar linearLimit = body.getLinearSleepingThreshold();
    const btScalar angularLimit = body.getAngularSleepingThreshold();
    return linear.length2() < linearLimit * linearLimit &&
           angular.length2() < angularLimit * angularLimit;
}

void UpdateStillTime(btRigidBody& body, bool still, btScalar timeStep) {
    if (still) {
        body.setDeactivationTime(body.getDeactivationTime() + timeStep);
    } else {
        body.setDeactivationTime(0);
        body.setActivationState(ACTIVE_TAG);
    }
}

} // namespace

void SettlingWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    Track(*body);
}

void SettlingWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    Track(*body);
}

void SettlingWorld::Track(btRigidBody& body) {
    if (static_cast<size_t>(m_nonStaticRigidBodies.size()) > m_smoothed.size()) {
        m_smoothed.push_back(
            {&body, body.getLinearVelocity(), body.getAngularVelocity(), kDefaultSleepDelay});
    }
}

void SettlingWorld::SetSleepDelay(const btRigidBody& body, btScalar seconds) {
    for (Smoothed& smoothed : m_smoothed) {
        if (smoothed.body == &body) {
            smoothed.sleepDelay = seconds;
            return;
        }
    }
}

void SettlingWorld::removeRigidBody(btRigidBody* body) {
    const size_t at = static_cast<size_t>(m_nonStaticRigidBodies.findLinearSearch(body));
    btDiscreteDynamicsWorld::removeRigidBody(body);
    if (at < m_smoothed.size() &&
        static_cast<size_t>(m_nonStaticRigidBodies.size()) < m_smoothed.size()) {
        m_smoothed[at] = m_smoothed.back();
        m_smoothed.pop_back();
    }
}

void SettlingWorld::updateAabbs() {
    btBroadphaseInterface& broadphase = *getBroadphase();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject& object = *m_collisionObjects[i];
        if (object.isActive()) {
            updateSingleAabb(&object);
        } else if (!object.isStaticObject()) {
            btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
            broadphase.setAabb(&proxy, proxy.m_aabbMin, proxy.m_aabbMax, m_dispatcher1);
        }
    }
}

void SettlingWorld::predictUnconstraintMotion(btScalar timeStep) {
    // Bullet damps and moves ahead every moving body, asleep or not; a sleeping body has no
    // speed to lose and stays where it is, so it is skipped.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (!body.isStaticOrKinematicObject() && body.isActive()) {
            body.applyDamping(timeStep);
            body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
        }
    }
}

SettlingWorld::IslandMotion* SettlingWorld::IslandOf(const btRigidBody& body) {
    const int tag = body.getIslandTag();
    return tag >= 0 && tag < static_cast<int>(m_islands.size())
               ? &m_islands[static_cast<size_t>(tag)]
               : nullptr;
}

void SettlingWorld::updateActivationState(btScalar timeStep) {
    const int count = m_nonStaticRigidBodies.size();
    m_smoothed.resize(count); // a no-op unless a body came or went behind this list's back
    m_islands.assign(static_cast<size_t>(m_collisionObjects.size()), {});
    for (int i = 0; i < count; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        Smoothed& smoothed = m_smoothed[i];
        const btVector3 linear = body->getLinearVelocity();
        const btVector3 angular = body->getAngularVelocity();
        if (smoothed.body != body) {
            smoothed = {body, linear, angular, kDefaultSleepDelay}; // one this list has not seen
        }
        smoothed.linear += (linear - smoothed.linear) * kSmoothing;
        smoothed.angular += (angular - smoothed.angular) * kSmoothing;
        // An island sleeps or wakes as a whole: a sleeping body's island is all asleep.
        IslandMotion* const island = IslandOf(*body);
        if (island != nullptr && body->getActivationState() != ISLAND_SLEEPING &&
            body->getInvMass() > 0.0f) {
            const btScalar mass = 1.0f / body->getInvMass();
            IslandMotion& motion = *island;
            motion.speed += mass * smoothed.linear.length();
            motion.spin += mass * smoothed.angular.length();
            motion.speedLimit += mass * body->getLinearSleepingThreshold();
            motion.spinLimit += mass * body->getAngularSleepingThreshold();
            const btScalar linearLimit = kRestlessFactor * body->getLinearSleepingThreshold();
            const btScalar angularLimit = kRestlessFactor * body->getAngularSleepingThreshold();
            motion.restless = motion.restless ||
                              smoothed.linear.length2() > linearLimit * linearLimit ||
                              smoothed.angular.length2() > angularLimit * angularLimit;
        }
    }
    for (int i = 0; i < count; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const Smoothed& smoothed = m_smoothed[i];
        const int state = body->getActivationState();
        if (state != ISLAND_SLEEPING && state != DISABLE_DEACTIVATION) {
            const IslandMotion* const island = IslandOf(*body);
            const bool islandStill = island != nullptr && island->Still();
            UpdateStillTime(*body, islandStill || IsStill(*body, smoothed.linear, smoothed.angular),
                            timeStep);
        }
        // The rest as Bullet has it: a body still for long enough asks its island to sleep.
        if (WantsSleeping(*body, smoothed.sleepDelay)) {
            if (body->isStaticOrKinematicObject()) {
                body->setActivationState(ISLAND_SLEEPING);
            } else {
                if (body->getActivationState() == ACTIVE_TAG) {
                    body->setActivationState(WANTS_DEACTIVATION);
                }
                if (body->getActivationState() == ISLAND_SLEEPING) {
                    body->setAngularVelocity(btVector3(0, 0, 0));
                    body->setLinearVelocity(btVector3(0, 0, 0));
                }
            }
        } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
            body->setActivationState(ACTIVE_TAG);
        }
    }
}

} // namespace engine
