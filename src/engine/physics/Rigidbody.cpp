/*
 * Keeps a Bullet rigid body in step with settings that game code changes at any time, in or out of
 * a world. Setters store their value in a member, then an Apply method derives Bullet's flags,
 * mass, factors or damping from the members, so one setting can be rebuilt when another changes.
 * Poses pass through the centre-of-mass offset, since Bullet moves that point and not the object's
 * origin. Calls that push or move a dynamic body end by waking it, and a kinematic body ignores
 * forces and velocity changes.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Stays above zero because Bullet takes a mass of 0 to mean a body that cannot be moved.
constexpr float kMinMass = 1e-7f;
constexpr float kMaxMass = 1e9f;

// Drag d takes 1 / (1 + d × dt) of the velocity away per step; Bullet's damping c keeps
// (1 − c)^dt of it, so c = 1 − (1 + d × dt)^(−1 / dt).
float BulletDamping(float drag, float step) {
    // Written as negated tests so that NaN also ends here, and a step of 0 never reaches the
    // division below.
    if (!(drag > 0.0f) || !(step > 0.0f)) {
        return 0.0f;
    }
    // With drag 1 and a step of 0.02 s this is 1 − 1.02^(−50), about 0.63; Bullet then keeps
    // 0.37^0.02 of the velocity, which is 1 / 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * step, -1.0f / step), 0.0f, 1.0f);
}

// Bullet multiplies motion by these factors axis by axis, so 0 freezes an axis: with only the y
// bit set the result is (1, 0, 1).
btVector3 FreeAxes(RigidbodyConstraints constraints, uint32_t x, uint32_t y, uint32_t z) {
    return {(constraints & x) != 0 ? 0.0f : 1.0f, (constraints & y) != 0 ? 0.0f : 1.0f,
            (constraints & z) != 0 ? 0.0f : 1.0f};
}

} // namespace

Rigidbody::Rigidbody() {
    // The body exists from construction on, so setters work before any world has it. Bullet keeps
    // the bare pointer to m_emptyShape, which must outlive m_body; the order of the members sees
    // to that.
    btRigidBody::btRigidBodyConstructionInfo info(m_mass, nullptr, &m_emptyShape,
                                                  btVector3(1, 1, 1));
    m_body = std::make_unique<btRigidBody>(info);
    m_body->setSleepingThresholds(m_linearSleepThreshold, m_angularSleepThreshold);
}

Rigidbody::~Rigidbody() {
    // The world must let go of the body before m_body is freed, or it would hold a dangling
    // pointer.
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

void Rigidbody::OnEnable() {
    Engine::Instance().GetSystem<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

// ----- properties ---------------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
    // std::clamp would let NaN through, as every comparison with it is false.
    if (std::isnan(mass)) {
        return;
    }
    m_mass = std::clamp(mass, kMinMass, kMaxMass);
    ApplyMassProperties();
    // Bullet holds gravity as a force, worked out from the mass the body has at the time of the
    // call, so this follows the new mass.
    ApplyGravity();
}

void Rigidbody::SetDrag(float drag) {
    m_drag = std::max(drag, 0.0f);
    // Outside a world the last known step length serves. It starts at 0, which gives no damping
    // until a real step length arrives.
    ApplyDamping(m_world != nullptr ? m_world->StepLength() : m_dampingStep);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    m_angularDrag = std::max(angularDrag, 0.0f);
    ApplyDamping(m_world != nullptr ? m_world->StepLength() : m_dampingStep);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    m_useGravity = useGravity;
    ApplyGravity();
}

void Rigidbody::SetKinematic(bool isKinematic) {
    if (m_isKinematic == isKinematic) {
        return;
    }
    // Set before the Apply calls below, which read it to choose their branch.
    m_isKinematic = isKinematic;
    if (isKinematic) {
        m_body->setLinearVelocity(btVector3(0, 0, 0));
        m_body->setAngularVelocity(btVector3(0, 0, 0));
    }
    ApplyMassProperties();
    ApplyContinuousCollision();
    if (m_world != nullptr) {
        m_world->MarkChanged(*this); // filter tags change with it
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_constraints = constraints;
    ApplyFactors();
}

void Rigidbody::SetContinuousCollision(bool enabled) {
    m_continuousCollision = enabled;
    ApplyContinuousCollision();
}

void Rigidbody::ApplyMassProperties() {
    if (m_isKinematic) {
        m_body->setCollisionFlags(m_body->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass gives zero inverse mass and inertia, so contacts and joints cannot push a
        // kinematic body.
        m_body->setMassProps(0.0f, btVector3(0, 0, 0));
        m_body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(m_mass, m_mass, m_mass); // a body without colliders
        const btCollisionShape* shape = m_body->getCollisionShape();
        // The empty shape has no volume to take an inertia from, so the value above stands. It
        // must not be zero: Bullet turns a zero inertia into a zero inverse, and the body could
        // not turn about that axis.
        if (shape != &m_emptyShape) {
            shape->calculateLocalInertia(m_mass, inertia);
        }
        m_body->setCollisionFlags(m_body->getCollisionFlags() &
                                  ~btCollisionObject::CF_KINEMATIC_OBJECT);
        m_body->setMassProps(m_mass, inertia);
        if (m_body->getActivationState() == DISABLE_DEACTIVATION) {
            // Has to be forced: the plain setActivationState refuses to leave
            // DISABLE_DEACTIVATION, and the body could then never fall asleep.
            m_body->forceActivationState(ACTIVE_TAG);
        }
    }
    // setMassProps changes only the inertia in the body's own frame; the world-space tensor has to
    // be rebuilt from it and the present rotation.
    m_body->updateInertiaTensor();
    ApplyFactors(); // the factors scale the inverse mass Bullet keeps
}

void Rigidbody::ApplyFactors() {
    m_body->setLinearFactor(
        FreeAxes(m_constraints, FreezePositionX, FreezePositionY, FreezePositionZ));
    const btVector3 turning =
        FreeAxes(m_constraints, FreezeRotationX, FreezeRotationY, FreezeRotationZ);
    m_body->setAngularFactor(turning);
    // Bullet's gyroscopic term (on by default) is nothing for a body that cannot turn (a
    // skater): its spin stays zero.
    if (turning.isZero()) {
        m_body->setFlags(m_body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    } else {
        m_body->setFlags(m_body->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
}

void Rigidbody::ApplyGravity() {
    const Vector3 gravity = m_world != nullptr ? m_world->Gravity() : Vector3(0.0f, -9.81f, 0.0f);
    if (m_useGravity) {
        m_body->setFlags(m_body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        m_body->setGravity(ToBullet(gravity));
    } else {
        // Without this flag Bullet's world would put its own gravity on the body when it is added,
        // over the zero set here.
        m_body->setFlags(m_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        m_body->setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::ApplyDamping(float fixedDeltaTime) {
    m_dampingStep = fixedDeltaTime;
    m_body->setDamping(BulletDamping(m_drag, fixedDeltaTime),
                       BulletDamping(m_angularDrag, fixedDeltaTime));
}

void Rigidbody::ApplyContinuousCollision() {
    if (m_continuousCollision && !m_isKinematic) {
        // Sweep once a step moves the body by more than half its thinnest part; a swept sphere
        // smaller than that part keeps the sweep from stopping the body short.
        m_body->setCcdMotionThreshold(m_smallestHalfExtent);
        // A half extent of 0.5 gives a threshold of 0.5 and a sphere of radius 0.2.
        m_body->setCcdSweptSphereRadius(0.4f * m_smallestHalfExtent);
    } else {
        // A threshold of 0 switches Bullet's sweep off.
        m_body->setCcdMotionThreshold(0.0f);
        m_body->setCcdSweptSphereRadius(0.0f);
    }
}

// ----- pose and motion ----------------------------------------------------------------------

btTransform Rigidbody::ObjectPose() const {
    // Undoes BodyPose. With the centre of mass at (0, 1, 0) in the object's frame, an unrotated
    // body at (0, 3, 0) puts the object at (0, 2, 0).
    return m_body->getWorldTransform() * m_centerOfMass.inverse();
}

Vector3 Rigidbody::Position() const {
    return m_world != nullptr ? FromBullet(ObjectPose().getOrigin()) : GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return m_world != nullptr ? FromBullet(ObjectPose().getRotation()) : GetTransform().Rotation();
}

void Rigidbody::SetPosition(const Vector3& position) {
    btTransform pose = ObjectPose();
    pose.setOrigin(ToBullet(position));
    MoveTo(pose);
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    btTransform pose = ObjectPose();
    pose.setRotation(ToBullet(glm::normalize(rotation)));
    MoveTo(pose);
}

void Rigidbody::MoveTo(const btTransform& objectPose) {
    Transform& transform = GetTransform();
    transform.SetPositionAndRotation(FromBullet(objectPose.getOrigin()),
                                     FromBullet(objectPose.getRotation()));
    const btTransform pose = BodyPose(objectPose);
    m_body->setWorldTransform(pose);
    // A dynamic body jumps, so both of Bullet's poses are set. A kinematic one keeps its old
    // interpolation pose, because Bullet derives its velocity from the difference between the two.
    // The stamp is read after the transform was written, so it covers that write.
    if (!m_isKinematic) {
        m_body->setInterpolationWorldTransform(pose);
        m_syncedStamp = transform.ChangeStamp();
    }
    Wake();
}

Vector3 Rigidbody::Velocity() const {
    return FromBullet(m_body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (m_isKinematic) {
        return;
    }
    // Setting a velocity bypasses Bullet's own use of the factor, so frozen axes are masked here:
    // (3, 4, 5) with y frozen becomes (3, 0, 5).
    m_body->setLinearVelocity(ToBullet(velocity) * m_body->getLinearFactor());
    Wake();
}

Vector3 Rigidbody::AngularVelocity() const {
    return FromBullet(m_body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (m_isKinematic) {
        return;
    }
    m_body->setAngularVelocity(ToBullet(angularVelocity) * m_body->getAngularFactor());
    Wake();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (m_isKinematic) {
        return;
    }
    const btVector3 value = ToBullet(force);
    // Force and Acceleration add to a total that Bullet integrates over the step; Impulse and
    // VelocityChange alter the velocity at once.
    switch (mode) {
    case ForceMode::Force:
        m_body->applyCentralForce(value);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the mass again: 2 m/s² on a 5 kg body is applied as 10 N.
        m_body->applyCentralForce(value * m_mass);
        break;
    case ForceMode::Impulse:
        m_body->applyCentralImpulse(value);
        break;
    case ForceMode::VelocityChange:
        m_body->setLinearVelocity(m_body->getLinearVelocity() + value * m_body->getLinearFactor());
        break;
    }
    Wake();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (m_isKinematic) {
        return;
    }
    const btVector3 value = ToBullet(torque);
    switch (mode) {
    case ForceMode::Force:
        m_body->applyTorque(value);
        break;
    case ForceMode::Acceleration:
        // Inverting the inverse tensor gives the world-space inertia, and inertia times angular
        // acceleration is the torque that produces it.
        m_body->applyTorque(m_body->getInvInertiaTensorWorld().inverse() * value);
        break;
    case ForceMode::Impulse:
        m_body->applyTorqueImpulse(value);
        break;
    case ForceMode::VelocityChange:
        m_body->setAngularVelocity(m_body->getAngularVelocity() +
                                   value * m_body->getAngularFactor());
        break;
    }
    Wake();
}

void Rigidbody::AddExplosionForce(float force, const Vector3& center, float radius,
                                  float upwardsModifier, ForceMode mode) {
    // Also turns away a NaN radius, and keeps the division by radius below from meeting zero.
    if (m_isKinematic || !(radius > 0.0f)) {
        return;
    }
    const Vector3 position =
        FromBullet(m_body->getWorldTransform().getOrigin()); // the centre of mass
    const float distance = glm::length(position - center);
    if (distance >= radius) {
        return;
    }
    // Only the direction uses the lowered centre; the strength uses the true distance. With force
    // 100, radius 10, upwardsModifier 3 and a body 4 m along x, the strength is 60 and the
    // direction (0.8, 0.6, 0), so the push is (48, 36, 0).
    Vector3 away = position - (center - Vector3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    away = length > 1e-6f ? away / length : kVectorUp; // a body at the centre flies up
    AddForce(away * (force * (1.0f - distance / radius)), mode);
}

void Rigidbody::Sleep() {
    if (!m_isKinematic) {
        // The velocity is left as it is here; SettlingWorld::updateActivationState zeroes it when
        // it finds the body asleep.
        m_body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    Wake();
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
    // The negated tests refuse NaN as well as negatives. Zero is accepted, but speeds are compared
    // with a strict less-than, so such a body never passes the test of its own stillness.
    if (!(linear >= 0.0f) || !(angular >= 0.0f)) {
        Log::Warning("Rigidbody: sleep thresholds " + std::to_string(linear) + " m/s and " +
                     std::to_string(angular) + " rad/s are out of range; they keep their values");
        return;
    }
    m_linearSleepThreshold = linear;
    m_angularSleepThreshold = angular;
    m_body->setSleepingThresholds(linear, angular);
}

void Rigidbody::SetSleepDelay(float seconds) {
    if (!(seconds >= 0.0f)) {
        Log::Warning("Rigidbody: sleep delay " + std::to_string(seconds) +
                     " s is out of range; it keeps " + std::to_string(m_sleepDelay) + " s");
        return;
    }
    m_sleepDelay = seconds;
    // SettlingWorld keeps its own copy of the delay for each body it tracks, so a change has to be
    // passed on; outside the world m_sleepDelay alone holds it.
    if (m_world != nullptr && m_inWorld) {
        m_world->SetSleepDelay(*this);
    }
}

void Rigidbody::SetCollisionGroup(int group) {
    if (group < 0) {
        Log::Warning("Rigidbody: collision group " + std::to_string(group) +
                     " is below 0; it keeps " + std::to_string(m_collisionGroup));
        return;
    }
    if (group != m_collisionGroup) {
        m_collisionGroup = group;
        m_refilter = true; // pairs already found are judged on the old group until then
        Wake();            // what held it up may be gone
    }
}

bool Rigidbody::IsSleeping() const {
    // A body that is only waiting for its island to sleep (WANTS_DEACTIVATION) still counts as
    // active, so this stays false until the island really sleeps.
    return !m_isKinematic && !m_body->isActive();
}

void Rigidbody::Wake() {
    if (!m_isKinematic) {
        // Also resets the time the body has been still, so a force added every step keeps it from
        // falling asleep.
        m_body->activate(true);
    }
}

} // namespace engine
