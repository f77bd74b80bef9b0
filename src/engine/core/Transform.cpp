/*
 * Local position, rotation and scale are the source; world values are derived from them through
 * the parent chain and cached on first read. A setter marks its node and all descendants stale,
 * and a reader calls Refresh, which drops the old cached values, then computes just the value
 * asked for and sets its bit in m_cached. The caching relies on one invariant: below a stale node,
 * every node is stale too. World setters convert into the parent's space and go through the local
 * setters.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// An axis scaled to 0 has no inverse; it yields 0 here instead of infinity or NaN.
float SafeDivide(float value, float scale) {
    return scale != 0.0f ? value / scale : 0.0f;
}

} // namespace

void Transform::SetLocalPosition(const Vector3& position) {
    m_localPosition = position;
    ++m_changeStamp;
    MarkWorldChanged();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    m_localRotation = glm::normalize(rotation);
    // Depends on the local rotation alone, so it is dropped here and survives when a parent moves.
    m_inverseLocalReady = false;
    ++m_changeStamp;
    MarkWorldChanged();
}

void Transform::SetLocalScale(const Vector3& scale) {
    m_localScale = scale;
    // With an exact scale of 1, the point conversions can skip their scale step.
    m_unitScale = scale == Vector3(1.0f);
    ++m_changeStamp;
    MarkWorldChanged();
}

void Transform::MarkWorldChanged() {
    // The descendants are stale already, so the walk can end; repeated moves between two reads
    // cost one walk.
    if (m_worldStale) {
        return;
    }
    m_worldStale = true;
    for (Transform* child : m_children) {
        child->MarkWorldChanged();
    }
}

void Transform::Refresh() const {
    if (!m_worldStale) {
        return;
    }
    // Ancestors go first: if this node were cleared below a stale parent, the parent's next
    // MarkWorldChanged would return early and leave this node's cached values out of date.
    if (m_parent != nullptr) {
        m_parent->Refresh();
    }
    m_cached = 0;
    m_worldStale = false;
}

const Quaternion& Transform::InverseLocalRotation() const {
    if (!m_inverseLocalReady) {
        m_inverseLocalRotation = glm::inverse(m_localRotation);
        m_inverseLocalReady = true;
    }
    return m_inverseLocalRotation;
}

const Quaternion& Transform::InverseRotation() const {
    Refresh();
    if ((m_cached & kInverseRotation) == 0) {
        m_inverseWorldRotation = glm::inverse(Rotation());
        m_cached |= kInverseRotation;
    }
    return m_inverseWorldRotation;
}

Matrix4 Transform::LocalToWorldMatrix() const {
    Refresh();
    if ((m_cached & kLocalToWorld) == 0) {
        // Applied to a point from right to left: scale, then rotation, then translation, the same
        // order as in TransformPoint.
        const Matrix4 local = glm::translate(Matrix4(1.0f), m_localPosition) *
                              glm::mat4_cast(m_localRotation) *
                              glm::scale(Matrix4(1.0f), m_localScale);
        m_localToWorld = m_parent != nullptr ? m_parent->LocalToWorldMatrix() * local : local;
        m_cached |= kLocalToWorld;
    }
    return m_localToWorld;
}

Matrix4 Transform::WorldToLocalMatrix() const {
    Refresh();
    if ((m_cached & kWorldToLocal) == 0) {
        m_worldToLocal = glm::inverse(LocalToWorldMatrix());
        m_cached |= kWorldToLocal;
    }
    return m_worldToLocal;
}

Vector3 Transform::Position() const {
    Refresh();
    if ((m_cached & kPosition) == 0) {
        m_worldPosition =
            m_parent != nullptr ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
        m_cached |= kPosition;
    }
    return m_worldPosition;
}

Quaternion Transform::Rotation() const {
    Refresh();
    if ((m_cached & kRotation) == 0) {
        m_worldRotation =
            m_parent != nullptr ? m_parent->Rotation() * m_localRotation : m_localRotation;
        m_cached |= kRotation;
    }
    return m_worldRotation;
}

Vector3 Transform::LossyScale() const {
    Refresh();
    if ((m_cached & kScale) == 0) {
        // Scales multiply axis by axis and ignore rotation between levels, so under a rotated,
        // unevenly scaled parent the result is only an approximation.
        m_lossyScale = m_parent != nullptr ? m_parent->LossyScale() * m_localScale : m_localScale;
        m_cached |= kScale;
    }
    return m_lossyScale;
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(m_parent != nullptr ? m_parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(m_parent != nullptr ? m_parent->InverseRotation() * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Points go through the chain one level at a time, as an uncached Position() does; a level
// with a unit scale skips the multiplication, which would leave the point unchanged. The
// origin is the cached position: the same values (at most a zero's sign differs).
Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    // Position() calls the parent's TransformPoint in turn, one level further up, so the recursion
    // ends at the root.
    if (localPoint == Vector3(0.0f)) {
        return Position();
    }
    const Vector3 scaled = m_unitScale ? localPoint : m_localScale * localPoint;
    const Vector3 inParent = m_localPosition + m_localRotation * scaled;
    return m_parent != nullptr ? m_parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    // Undoes TransformPoint in reverse order, outermost level first. For a root at (3, 0, 0) with
    // scale 2 and no rotation, (5, 0, 0) becomes (2, 0, 0) and then (1, 0, 0).
    const Vector3 inParent =
        m_parent != nullptr ? m_parent->InverseTransformPoint(worldPoint) : worldPoint;
    const Vector3 unrotated = InverseLocalRotation() * (inParent - m_localPosition);
    if (m_unitScale) {
        return unrotated;
    }
    return {SafeDivide(unrotated.x, m_localScale.x), SafeDivide(unrotated.y, m_localScale.y),
            SafeDivide(unrotated.z, m_localScale.z)};
}

Vector3 Transform::TransformDirection(const Vector3& localDirection) const {
    // Only rotation applies: position and scale play no part, so the length is kept.
    return Rotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    return InverseRotation() * worldDirection;
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion turn = Euler(eulerDegrees);
    // A factor on the left turns about the world axes, one on the right about the object's own
    // axes.
    if (worldSpace) {
        SetRotation(turn * Rotation());
    } else {
        SetLocalRotation(m_localRotation * turn);
    }
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 forward = worldTarget - Position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(forward) > 0.0f) {
        SetRotation(LookRotation(forward, worldUp));
    }
}

void Transform::DetachFromParent() {
    if (m_parent == nullptr) {
        return;
    }
    auto& siblings = m_parent->m_children;
    // Keeps the order of the remaining siblings; those after this one move down by one index.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
    MarkWorldChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent from the object's own subtree would close a loop, and the walks up to the root
    // would not end.
    if (parent == m_parent || parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        return;
    }
    if (m_owner.IsBeingDestroyed()) {
        // Its tree is being taken apart: it goes with it.
        Log::Warning("object \"" + m_owner.Name() + "\" is being destroyed; SetParent is ignored");
        return;
    }
    // Read before the links change, because afterwards they would be computed through the new
    // parent.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    DetachFromParent();
    m_parent = parent;
    if (parent != nullptr) {
        parent->m_children.push_back(this);
    }
    // Needed when there was no old parent, as DetachFromParent then returns without marking
    // anything.
    MarkWorldChanged();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 6 under a parent scale of 2 gives local 3. Where the parent's scale is 0,
        // the world value itself is kept, unlike in SafeDivide.
        const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3(1.0f);
        auto safeDivide = [](float v, float s) { return s != 0.0f ? v / s : v; };
        SetLocalScale({safeDivide(worldScale.x, parentScale.x),
                       safeDivide(worldScale.y, parentScale.y),
                       safeDivide(worldScale.z, parentScale.z)});
    }
    ++m_changeStamp;
    MarkHierarchyChanged();
    // Comes last, so the engine is told once the links, local values and stamps are final.
    Engine::Instance().OnParentChanged(m_owner);
}

void Transform::MarkHierarchyChanged() {
    ++m_hierarchyStamp;
    // The whole subtree is stamped, since each descendant's chain of ancestors has changed too.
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
    // Starts at the node itself, so a transform counts as its own child.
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
        // Takes one name off the front: "a/b" gives "a" and leaves "b". A trailing slash leaves
        // nothing, so "a/" finds the same as "a".
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : node->m_children) {
            // The first child with the name is final: if only a second "a" holds "b", "a/b" finds
            // nothing.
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
    // An empty path takes no step and gives null rather than this transform.
    return node == this ? nullptr : const_cast<Transform*>(node);
}

} // namespace engine
