#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/PassiveComponent.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsTypes.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <LinearMath/btTransform.h>
#include <cstdint>
#include <memory>
#include <vector>

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

// A body simulated by the physics world. A dynamic body drives its object's world pose; game
// code that writes the object's position or rotation moves the body there before the next step,
// and so does code or animation that moves an ancestor (the body keeps its place relative to it,
// and its velocity). The motion of an ancestor's own body does not carry it: each body of a rag
// doll moves by itself. A kinematic body follows its object and ignores forces. The colliders of
// the object and of children without a body of their own make up its shape, each at its child's
// current place.
class Rigidbody : public PassiveComponent {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return m_mass; }
    void SetMass(float mass);
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float angularDrag);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return m_isKinematic; }
    void SetKinematic(bool isKinematic);
    RigidbodyConstraints Constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // World pose of the body; setting it moves the object with it.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `center` with `force` × (1 − distance / radius), nothing at or
    // beyond `radius`. `upwardsModifier` moves the centre down for the direction, so the push
    // lifts more.
    void AddExplosionForce(float force, const Vector3& center, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Where Bullet keeps the body, in the object's space: the middle of its colliders' volume.
    Vector3 CenterOfMass() const { return FromBullet(m_centerOfMass.getOrigin()); }

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // The body falls asleep once it has been still for its sleep delay, together with every
    // body it touches or is jointed to. It is still while its speed stays below the linear
    // threshold (metres per second) and its spin below the angular one (radians per second), or
    // while the mass-weighted mean speed and spin of all those bodies stay below their
    // mass-weighted thresholds and none moves at three times its own (a doll at rest whose
    // light limbs still tremble, not one with a limb swinging). 0.1, 0.1 and
    // 1 s unless set; a negative or NaN value is refused with a warning and the old one kept.
    float LinearSleepThreshold() const { return m_linearSleepThreshold; }
    float AngularSleepThreshold() const { return m_angularSleepThreshold; }
    void SetSleepThresholds(float linear, float angular);
    float SleepDelay() const { return m_sleepDelay; }
    void SetSleepDelay(float seconds);

    // Bodies that share a group above 0 never touch each other, whatever their layers (the
    // parts of one rag doll: those jointed together are kept apart by their joints anyway).
    // 0, the default, is no group.
    int CollisionGroup() const { return m_collisionGroup; }
    void SetCollisionGroup(int group);

    // On by default: fast bodies sweep their motion so they do not tunnel through thin colliders.
    bool ContinuousCollision() const { return m_continuousCollision; }
    void SetContinuousCollision(bool enabled);

    void OnEnable() override;
    void OnDisable() override;

    btRigidBody& BulletBody() { return *m_body; }
    const btRigidBody& BulletBody() const { return *m_body; }

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    // Bullet's pose of the body for a pose of its object, and back.
    btTransform BodyPose(const btTransform& objectPose) const {
        return objectPose * m_centerOfMass;
    }
    btTransform ObjectPose() const;
    void MoveTo(const btTransform& objectPose);
    void ApplyMassProperties();
    void ApplyFactors();
    void ApplyGravity();
    void ApplyDamping(float fixedDeltaTime);
    void ApplyContinuousCollision();
    void Wake();

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_continuousCollision = true;
    float m_linearSleepThreshold = 0.1f;
    float m_angularSleepThreshold = 0.1f;
    float m_sleepDelay = 1.0f;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    int m_collisionGroup = 0;

    btEmptyShape m_emptyShape; // the shape of a body without colliders
    std::unique_ptr<btRigidBody> m_body;

    // Bookkeeping of the physics world.
    PhysicsWorld* m_world = nullptr;
    std::unique_ptr<btCompoundShape> m_compound;
    std::vector<Collider*> m_shapeColliders;  // child index -> collider
    std::vector<Collider*> m_offsetColliders; // those on other objects, which may move in it
    Vector3 m_preStepVelocity{0.0f};
    // Bullet moves the body's centre of mass; the object sits at this offset from it.
    btTransform m_centerOfMass = btTransform::getIdentity(); // in the object's frame
    float m_smallestHalfExtent = 0.5f;
    float m_dampingStep = 0.0f; // the step length the damping was converted for
    uint32_t m_syncedStamp = 0; // the transform's stamp when the body last wrote it
    // The ancestors' change stamps, summed, when the body last took or wrote its pose: a sum that
    // differs means code or animation moved an ancestor, which carries the body along.
    uint32_t m_ancestorStamp = 0;
    uint32_t m_hierarchyStamp = 0; // its transform's hierarchy stamp when last sorted
    uint32_t m_layers = 0;         // bits of its colliders' layers, as the broadphase filters it
    // The last object pose written back and its rotation: an unchanged pose skips the write, an
    // unchanged basis the quaternion conversion.
    btTransform m_writtenPose = btTransform::getIdentity();
    btQuaternion m_writtenRotation = btQuaternion::getIdentity();
    uint32_t m_writtenStamp = 0; // the transform's stamp right after that write
    bool m_writtenValid = false;
    bool m_writtenAsRoot = false;
    uint32_t m_id = 0;
    int m_depth = 0;
    int m_filterLayer = -1;
    bool m_refilter = false; // its pairs are judged again before the next step
    bool m_dirty = true;
    bool m_inWorld = false;
};

} // namespace engine
