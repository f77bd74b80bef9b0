#include "engine/physics/SettlingWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {
namespace {

// Each step moves a body's judged speed this share of the way to its present speed: about
// eight steps (0.13 s) to follow a real change, while a spin that flips from step to step
// averages out.
constexpr float kSmoothing = 0.125f;
// How long a body must stay still to fall asleep (Bullet's own default is two seconds): a doll
// that has come to rest lies still this long before it leaves the step.
constexpr float kStillTimeToSleep = 1.0f;

// Bullet's btRigidBody::wantsSleeping, on this world's still time.
bool WantsSleeping(const btRigidBody& body) {
    const int state = body.getActivationState();
    if (state == DISABLE_DEACTIVATION) {
        return false;
    }
    return state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION ||
           body.getDeactivationTime() > kStillTimeToSleep;
}

// Bullet's test of one body (btRigidBody::updateDeactivation), on the given speeds.
void UpdateStillTime(btRigidBody& body, const btVector3& linear, const btVector3& angular,
                     btScalar timeStep) {
    const btScalar linearLimit = body.getLinearSleepingThreshold();
    const btScalar angularLimit = body.getAngularSleepingThreshold();
    if (linear.length2() < linearLimit * linearLimit &&
        angular.length2() < angularLimit * angularLimit) {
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
        m_smoothed.push_back({&body, body.getLinearVelocity(), body.getAngularVelocity()});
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

void SettlingWorld::updateActivationState(btScalar timeStep) {
    const int count = m_nonStaticRigidBodies.size();
    m_smoothed.resize(count); // a no-op unless a body came or went behind this list's back
    for (int i = 0; i < count; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        Smoothed& smoothed = m_smoothed[i];
        const btVector3 linear = body->getLinearVelocity();
        const btVector3 angular = body->getAngularVelocity();
        if (smoothed.body != body) {
            smoothed = {body, linear, angular}; // only ever a body this list has not seen
        }
        smoothed.linear += (linear - smoothed.linear) * kSmoothing;
        smoothed.angular += (angular - smoothed.angular) * kSmoothing;
        const int state = body->getActivationState();
        if (state != ISLAND_SLEEPING && state != DISABLE_DEACTIVATION) {
            UpdateStillTime(*body, smoothed.linear, smoothed.angular, timeStep);
        }
        // The rest as Bullet has it: a body still for long enough asks its island to sleep.
        if (WantsSleeping(*body)) {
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
