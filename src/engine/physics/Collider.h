#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/PassiveComponent.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the box, sphere and capsule colliders. A collider joins the nearest rigid body on its
// object or an ancestor (as part of that body's compound shape); without any body it is static.
// Re-parenting moves it to the body of its new place before the next step. Each collider is
// filtered and reported on its own object's layer, also inside a compound. Triggers never push
// anything: they only report what enters and leaves them. Enabled is the component's enabled flag.
class Collider : public PassiveComponent {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool isTrigger);

    // Sliding friction (0..1) and bounciness (0..1) of this collider's surface.
    float Friction() const { return m_friction; }
    void SetFriction(float friction);
    float Bounciness() const { return m_bounciness; }
    void SetBounciness(float bounciness);

    // The body this collider belongs to, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // The shape in the collider's own space, sized for the object's world scale.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;
    // Smallest half extent of the scaled shape (used to size continuous collision detection).
    virtual float SmallestHalfExtent(const Vector3& scale) const = 0;
    virtual Vector3 ShapeCenter() const = 0;

protected:
    // Shape parameters changed: the physics world rebuilds the shape before its next step.
    void MarkShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    bool m_isTrigger = false;
    float m_friction = 0.6f;
    float m_bounciness = 0.0f;

    // Owned by the physics world's bookkeeping while the collider is registered.
    PhysicsWorld* m_world = nullptr;
    Rigidbody* m_body = nullptr;                 // resolved attachment
    std::unique_ptr<btCollisionShape> m_shape;   // in collider space, scaled
    std::unique_ptr<btCollisionObject> m_object; // own object, for static colliders and triggers
    Vector3 m_shapeScale{1.0f};                  // the world scale m_shape was built for
    uint32_t m_id = 0;                           // registration number: orders contact pairs
    int m_filterLayer = -1;                      // layer the filters use (its object's, when read)
    uint32_t m_hierarchyStamp = 0; // its transform's hierarchy stamp when its body was resolved
    uint32_t m_offsetStamp = 0;    // change stamps up to its body's object when last placed there
    int m_childIndex = -1;         // its index in its body's compound, if it has one
    bool m_dirty = true;
    bool m_objectInWorld = false;
};

} // namespace engine
