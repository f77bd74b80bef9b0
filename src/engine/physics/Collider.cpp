/*
 * Registers a collider with the physics world while it is enabled and tells that world about edits
 * to its surface or trigger state. The setters store the value first and then mark the collider
 * changed, which does nothing while m_world is null.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <algorithm>

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // A collider destroyed while still registered has to leave here, or the world would keep a
    // pointer to freed memory.
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

void Collider::OnEnable() {
    Engine::Instance().GetSystem<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

void Collider::SetTrigger(bool isTrigger) {
    if (m_isTrigger != isTrigger) {
        m_isTrigger = isTrigger;
        MarkShapeChanged();
    }
}

void Collider::SetFriction(float friction) {
    m_friction = std::max(friction, 0.0f);
    MarkShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    m_bounciness = std::clamp(bounciness, 0.0f, 1.0f);
    MarkShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The physics world resolves attachments before each step; this also holds in between.
    for (const Transform* node = &GetTransform(); node != nullptr; node = node->Parent()) {
        auto* body = node->GetGameObject().GetComponent<Rigidbody>();
        // An inactive or disabled body does not end the walk: the search goes on to an active one
        // further up.
        if (body != nullptr && body->IsActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

void Collider::MarkShapeChanged() {
    if (m_world != nullptr) {
        m_world->MarkChanged(*this);
    }
}

} // namespace engine
