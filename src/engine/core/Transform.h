#pragma once

#include "engine/core/MathTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
//
// The world values (position, rotation, scale, matrices) are cached: a write to a transform's
// local values or a change of its parent marks it and its subtree stale, and each value is
// worked out again on its first read after that, with the very arithmetic of an uncached read,
// so caching never changes a result.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return m_owner; }

    const Vector3& LocalPosition() const { return m_localPosition; }
    const Quaternion& LocalRotation() const { return m_localRotation; }
    const Vector3& LocalScale() const { return m_localScale; }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Right() const { return Rotation() * kVectorRight; }
    Vector3 Up() const { return Rotation() * kVectorUp; }
    Vector3 Forward() const { return Rotation() * kVectorForward; }

    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    Vector3 TransformDirection(const Vector3& localDirection) const;
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;

    // Turns by Euler angles in degrees, about the local axes (or the world's with `worldSpace`).
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = kVectorUp);

    Transform* Parent() const { return m_parent; }
    // Re-parents; with `worldPositionStays` the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    const std::vector<Transform*>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    bool IsChildOf(const Transform& ancestor) const;
    // A direct child by name, or a descendant by a path of names "a/b/c"; null when absent.
    Transform* Find(std::string_view path) const;

    // Counts writes to this transform's local values; physics compares it to see whether game
    // code moved an object since the body was last synchronised.
    uint32_t ChangeStamp() const { return m_changeStamp; }
    // Counts moves of this transform to another parent, its own and its ancestors'; physics
    // compares it to find colliders and bodies that changed places in the hierarchy.
    uint32_t HierarchyStamp() const { return m_hierarchyStamp; }

private:
    friend class Engine;
    friend class GameObject;
    // Bits of m_cached: which world values are up to date.
    enum CachedValue : uint8_t {
        kPosition = 1,
        kRotation = 2,
        kInverseRotation = 4,
        kScale = 8,
        kLocalToWorld = 16,
        kWorldToLocal = 32,
    };

    void DetachFromParent();
    void MarkHierarchyChanged();
    // Marks this transform and its subtree stale. A transform that is not stale has no stale
    // ancestor, so the walk stops at one that already is.
    void MarkWorldChanged();
    // Drops the cached values of a stale transform (and of its stale ancestors) before a read.
    void Refresh() const;
    const Quaternion& InverseLocalRotation() const;
    const Quaternion& InverseRotation() const;

    GameObject& m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition{0.0f};
    Quaternion m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_localScale{1.0f};
    uint32_t m_changeStamp = 0;
    uint32_t m_hierarchyStamp = 0;
    bool m_unitScale = true; // every local scale component is exactly 1

    mutable bool m_worldStale = true;
    mutable bool m_inverseLocalReady = false;
    mutable uint8_t m_cached = 0;
    mutable Vector3 m_worldPosition{0.0f};
    mutable Quaternion m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Quaternion m_inverseWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Quaternion m_inverseLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 m_lossyScale{1.0f};
    mutable Matrix4 m_localToWorld{1.0f};
    mutable Matrix4 m_worldToLocal{1.0f};
};

} // namespace engine
