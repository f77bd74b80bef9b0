#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::SetLocalPosition(const Vector3& position) {
    m_localPosition = position;
    ++m_changeStamp;
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    m_localRotation = glm::normalize(rotation);
    ++m_changeStamp;
}

void Transform::SetLocalScale(const Vector3& scale) {
    m_localScale = scale;
    ++m_changeStamp;
}

Matrix4 Transform::LocalToWorldMatrix() const {
    Matrix4 local = glm::translate(Matrix4(1.0f), m_localPosition) *
                    glm::mat4_cast(m_localRotation) * glm::scale(Matrix4(1.0f), m_localScale);
    return m_parent != nullptr ? m_parent->LocalToWorldMatrix() * local : local;
}

Matrix4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::Position() const {
    if (m_parent == nullptr) {
        return m_localPosition;
    }
    return m_parent->TransformPoint(m_localPosition);
}

Quaternion Transform::Rotation() const {
    return m_parent != nullptr ? m_parent->Rotation() * m_localRotation : m_localRotation;
}

Vector3 Transform::LossyScale() const {
    return m_parent != nullptr ? m_parent->LossyScale() * m_localScale : m_localScale;
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(m_parent != nullptr ? m_parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(m_parent != nullptr ? glm::inverse(m_parent->Rotation()) * rotation
                                         : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    const Vector3 inParent = m_localPosition + m_localRotation * (m_localScale * localPoint);
    return m_parent != nullptr ? m_parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    const Vector3 inParent =
        m_parent != nullptr ? m_parent->InverseTransformPoint(worldPoint) : worldPoint;
    const Vector3 unrotated = glm::inverse(m_localRotation) * (inParent - m_localPosition);
    auto safeDivide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDivide(unrotated.x, m_localScale.x), safeDivide(unrotated.y, m_localScale.y),
            safeDivide(unrotated.z, m_localScale.z)};
}

Vector3 Transform::TransformDirection(const Vector3& localDirection) const {
    return Rotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion turn = Euler(eulerDegrees);
    if (worldSpace) {
        SetRotation(turn * Rotation());
    } else {
        SetLocalRotation(m_localRotation * turn);
    }
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 forward = worldTarget - Position();
    if (glm::length(forward) > 0.0f) {
        SetRotation(LookRotation(forward, worldUp));
    }
}

void Transform::DetachFromParent() {
    if (m_parent == nullptr) {
        return;
    }
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent || parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        return;
    }
    if (m_owner.IsBeingDestroyed()) {
        // Its tree is being taken apart: it goes with it.
        Log::Warning("object \"" + m_owner.Name() + "\" is being destroyed; SetParent is ignored");
        return;
    }
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    DetachFromParent();
    m_parent = parent;
    if (parent != nullptr) {
        parent->m_children.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3(1.0f);
        auto safeDivide = [](float v, float s) { return s != 0.0f ? v / s : v; };
        SetLocalScale({safeDivide(worldScale.x, parentScale.x),
                       safeDivide(worldScale.y, parentScale.y),
                       safeDivide(worldScale.z, parentScale.z)});
    }
    ++m_changeStamp;
    MarkHierarchyChanged();
    Engine::Instance().OnParentChanged(m_owner);
}

void Transform::MarkHierarchyChanged() {
    ++m_hierarchyStamp;
    for (Transform* child : m_children) {
        child->MarkHierarchyChanged();
    }
}

Transform& Transform::Root() {
    Transform* node = this;
    while (node->m_parent != nullptr) {
        node = node->m_parent;
    }
    return *node;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return m_children[static_cast<size_t>(index)];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node != nullptr; node = node->m_parent) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : node->m_children) {
            if (child->m_owner.Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
    }
    return node == this ? nullptr : const_cast<Transform*>(node);
}

} // namespace engine
