/*
 * Reduces the manifolds Bullet holds after a step to one sorted list of touching collider pairs
 * and compares it with the list kept from the step before. Collect finds, sorts and merges in that
 * order, each stage reading the arrays the previous one filled, and Dispatch later makes the
 * queued calls. Begins are queued as keys and looked up again, because their pair may vanish
 * before the call. Ends are queued as copies with weak references, because their pair has already
 * left the list.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/Component.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ObjectTags.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>

namespace engine {
namespace {

// Manifold points closer than this count as touching (Bullet keeps points a little apart too).
constexpr float kTouchDistance = 0.01f;

// Callers pass the lower id as `a`, so a pair has one key whichever way round Bullet reports it:
// ids 7 and 3 give 3 * 2^32 + 7. Keys sort by the lower id, then by the higher.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Calls `hook` on the live components of the collider's object and, when the collider belongs
// to a body on an ancestor, on those of the body's object too.
template <class Hook> void CallListeners(GameObject* object, GameObject* bodyObject, Hook&& hook) {
    for (GameObject* listener : {object, bodyObject}) {
        if (listener == nullptr) {
            continue;
        }
        const auto& components = listener->Components();
        const size_t count = components.size(); // components added by a call wait for the next
        // Works by index and checks the current size each round, because a hook may add or remove
        // components and move the vector's storage.
        for (size_t i = 0; i < count && i < components.size(); ++i) {
            Component* component = components[i].get();
            if (component->IsActiveAndEnabled()) {
                hook(*component);
            }
        }
    }
}

} // namespace

GameObject* ContactTracker::BodyObjectOf(const Collider& collider, const Rigidbody* body) {
    // A body on the collider's own object gives null, so that CallListeners does not call the same
    // components twice.
    if (body == nullptr || &body->GetGameObject() == &collider.GetGameObject()) {
        return nullptr;
    }
    return &body->GetGameObject();
}

GameObject* ContactTracker::BodyObjectOf(const Collider& collider) {
    return BodyObjectOf(collider, collider.m_body);
}

// Room reserved up front spares ordinary steps from allocating; the vectors still grow beyond it
// when needed.
ContactTracker::ContactTracker() {
    m_pairs.reserve(256);
    m_touches.reserve(256);
    m_unsorted.reserve(256);
    m_found.reserve(256);
    m_lastOrder.reserve(256);
    m_next.reserve(256);
    m_begun.reserve(64);
    m_ends.reserve(64);
}

Collider* ContactTracker::ResolveCollider(const btCollisionObject& object, int childIndex) {
    // The tag decides what the user pointer is: a Rigidbody for a body object, otherwise the
    // collider itself. Casting without this test would read the wrong type.
    if ((Tags(object) & kTagBodyObject) == 0) {
        return static_cast<Collider*>(object.getUserPointer());
    }
    const auto* body = static_cast<const Rigidbody*>(object.getUserPointer());
    if (body == nullptr) {
        return nullptr;
    }
    // A negative index is read as the first child. An index past the end gives null, and
    // FindTouches then skips the manifold.
    const size_t index = childIndex < 0 ? 0 : static_cast<size_t>(childIndex);
    return index < body->m_shapeColliders.size() ? body->m_shapeColliders[index] : nullptr;
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    FindTouches(dispatcher);
    SortTouches();
    Merge();
}

void ContactTracker::FindTouches(btDispatcher& dispatcher) {
    m_touches.clear();
    m_unsorted.clear();
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btManifoldPoint* touching = nullptr;
        // One point under kTouchDistance is enough, so the scan stops at the first. A manifold
        // whose points are all farther apart makes no touch.
        for (int p = 0; p < manifold->getNumContacts() && touching == nullptr; ++p) {
            if (manifold->getContactPoint(p).getDistance() < kTouchDistance) {
                touching = &manifold->getContactPoint(p);
            }
        }
        if (touching == nullptr) {
            continue;
        }
        Touch touch;
        touch.point = touching;
        touch.a = ResolveCollider(*manifold->getBody0(), touching->m_index0);
        touch.b = ResolveCollider(*manifold->getBody1(), touching->m_index1);
        if (touch.a == nullptr || touch.b == nullptr || touch.a == touch.b) {
            continue;
        }
        // Ordering by id fixes which collider is `a` for as long as the pair lasts, even if Bullet
        // exchanges its two bodies. Refresh reads `swapped` to turn the normal to match.
        if (touch.b->m_id < touch.a->m_id) {
            std::swap(touch.a, touch.b);
            touch.swapped = true;
        }
        // Must come before the push into m_touches, whose size is at this moment the index the new
        // touch will get.
        m_unsorted.push_back(
            {PairKey(touch.a->m_id, touch.b->m_id), static_cast<uint32_t>(m_touches.size())});
        m_touches.push_back(touch);
    }
}

void ContactTracker::SortTouches() {
    // Bullet's manifolds mostly come in the same order as in the step before: try the sorting
    // found then and sort afresh only when it no longer holds.
    m_found.clear();
    // Equal sizes make every remembered index valid in m_unsorted. If the last keys were 9, 4, 6,
    // m_lastOrder holds 1, 2, 0; this step's keys are read in that order and need only a linear
    // check.
    bool sorted = m_lastOrder.size() == m_unsorted.size();
    if (sorted) {
        for (const uint32_t index : m_lastOrder) {
            m_found.push_back(m_unsorted[index]);
        }
        sorted = std::is_sorted(m_found.begin(), m_found.end());
    }
    if (!sorted) {
        // (std::stable_sort would allocate a buffer every step; the index breaks ties instead.)
        m_found.assign(m_unsorted.begin(), m_unsorted.end());
        std::sort(m_found.begin(), m_found.end());
        // Saved before duplicates are erased, so that its size can match m_unsorted in the next
        // step. The touch index serves as a position in m_unsorted because FindTouches fills both
        // vectors together.
        m_lastOrder.clear();
        for (const TouchKey& found : m_found) {
            m_lastOrder.push_back(found.touch);
        }
    }
    // Several manifolds may join the same two colliders: the first one stands.
    m_found.erase(std::unique(m_found.begin(), m_found.end(),
                              [](const TouchKey& x, const TouchKey& y) { return x.key == y.key; }),
                  m_found.end());
}

// Overwrites only the geometry and velocities. The entered flags and `trigger` keep their values,
// so a lasting pair does not begin again.
void ContactTracker::Refresh(Pair& pair, const Touch& touch) {
    const btManifoldPoint& point = *touch.point;
    // Bullet's normal points from body 1 towards body 0.
    const Vector3 normal = FromBullet(point.m_normalWorldOnB);
    pair.normal = touch.swapped ? -normal : normal;
    // The two surface points lie apart by the gap or the penetration depth; their midpoint favours
    // neither side.
    pair.point = FromBullet((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f);
    // A collider without a body counts as standing still.
    pair.velocityA = pair.a->m_body != nullptr ? pair.a->m_body->m_preStepVelocity : Vector3(0.0f);
    pair.velocityB = pair.b->m_body != nullptr ? pair.b->m_body->m_preStepVelocity : Vector3(0.0f);
}

void ContactTracker::Merge() {
    // Mostly the same pairs touch as in the step before: refresh them where they are.
    const bool samePairs =
        m_found.size() == m_pairs.size() &&
        std::equal(m_found.begin(), m_found.end(), m_pairs.begin(),
                   [](const TouchKey& found, const Pair& pair) { return found.key == pair.key; });
    // With identical keys nothing begins or ends, so no calls are queued and m_pairs keeps its
    // order.
    if (samePairs) {
        for (size_t i = 0; i < m_pairs.size(); ++i) {
            Refresh(m_pairs[i], m_touches[m_found[i].touch]);
        }
        return;
    }
    // Merge the sorted lists: kept pairs keep their begin flags, new ones begin, missing ones end.
    m_next.clear();
    size_t oldIndex = 0;
    size_t newIndex = 0;
    // Old keys 2, 5 against found keys 5, 8: 2 is the smaller and ends, 5 is in both and is kept,
    // then the old list is used up and 8 begins.
    while (oldIndex < m_pairs.size() || newIndex < m_found.size()) {
        const bool takeOld =
            newIndex == m_found.size() ||
            (oldIndex < m_pairs.size() && m_pairs[oldIndex].key < m_found[newIndex].key);
        const bool takeNew =
            oldIndex == m_pairs.size() ||
            (newIndex < m_found.size() && m_found[newIndex].key < m_pairs[oldIndex].key);
        if (takeOld) {
            QueueEnd(m_pairs[oldIndex++]);
            continue;
        }
        const TouchKey& found = m_found[newIndex++];
        const Touch& touch = m_touches[found.touch];
        if (takeNew) {
            Pair pair;
            pair.key = found.key;
            pair.a = touch.a;
            pair.b = touch.b;
            // Decided once, when the pair begins, so that its exit call is of the same kind as its
            // enter call even if a collider's trigger flag changes in between.
            pair.trigger = touch.a->IsTrigger() || touch.b->IsTrigger();
            Refresh(pair, touch);
            m_begun.push_back(found.key);
            m_next.push_back(pair);
        } else {
            Pair kept = m_pairs[oldIndex++];
            Refresh(kept, touch);
            m_next.push_back(kept);
        }
    }
    // Keys were appended in ascending order, so m_pairs stays sorted as FindPair requires. The
    // swap leaves the old storage in m_next for reuse.
    m_pairs.swap(m_next);
}

ContactTracker::EndSide ContactTracker::MakeEndSide(Collider& collider, const Vector3& velocity,
                                                    bool entered) {
    EndSide side;
    side.collider = &collider;
    side.object = &collider.GetGameObject();
    side.bodyObject = BodyObjectOf(collider);
    // The layer is copied now because the object may be gone when the exit call is made.
    side.layer = collider.GetGameObject().Layer();
    side.velocity = velocity;
    side.entered = entered;
    return side;
}

void ContactTracker::QueueEnd(const Pair& pair) {
    if (!pair.enteredA && !pair.enteredB) {
        return; // neither side has heard of it: nothing to end
    }
    End end;
    end.a = MakeEndSide(*pair.a, pair.velocityA, pair.enteredA);
    end.b = MakeEndSide(*pair.b, pair.velocityB, pair.enteredB);
    end.point = pair.point;
    end.normal = pair.normal;
    end.trigger = pair.trigger;
    m_ends.push_back(end);
}

void ContactTracker::EndPairsOf(const Collider& collider) {
    auto removed = [&](const Pair& pair) { return pair.a == &collider || pair.b == &collider; };
    // Ends are queued before the erase, while the pairs can still be read. std::remove_if keeps
    // the remaining pairs in order, so the list stays sorted.
    for (const Pair& pair : m_pairs) {
        if (removed(pair)) {
            QueueEnd(pair);
        }
    }
    m_pairs.erase(std::remove_if(m_pairs.begin(), m_pairs.end(), removed), m_pairs.end());
}

// Binary search by key. The pointer holds only until m_pairs next changes, which any listener call
// may cause.
ContactTracker::Pair* ContactTracker::FindPair(uint64_t key) {
    auto found = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                                  [](const Pair& pair, uint64_t k) { return pair.key < k; });
    return found != m_pairs.end() && found->key == key ? &*found : nullptr;
}

// The entered flag is set before the listeners run, so that a call which ends the pair also queues
// this side's exit. Nothing reads `pair` once the calls start, since they may erase it or move its
// storage.
void ContactTracker::BeginSide(Pair& pair, bool sideA) {
    Collider& self = sideA ? *pair.a : *pair.b;
    Collider& other = sideA ? *pair.b : *pair.a;
    (sideA ? pair.enteredA : pair.enteredB) = true;
    if (pair.trigger) {
        CallListeners(&self.GetGameObject(), BodyObjectOf(self),
                      [&](Component& listener) { listener.OnTriggerEnter(other); });
        return;
    }
    Collision collision;
    collision.gameObject = &other.GetGameObject();
    collision.collider = &other;
    collision.thisCollider = &self;
    collision.layer = other.GetGameObject().Layer();
    collision.point = pair.point;
    // Both values are seen from the listening side: the normal points towards `self`, and the
    // velocity is the other's minus its own. With a moving at (3, 0, 0) and b static, a hears (-3,
    // 0, 0) and b hears (3, 0, 0).
    collision.normal = sideA ? pair.normal : -pair.normal;
    collision.relativeVelocity =
        sideA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
    CallListeners(&self.GetGameObject(), BodyObjectOf(self),
                  [&](Component& listener) { listener.OnCollisionEnter(collision); });
}

void ContactTracker::EndCall(const End& end, bool sideA) {
    const EndSide& self = sideA ? end.a : end.b;
    const EndSide& other = sideA ? end.b : end.a;
    // A side that never had its begin call gets no exit either, so the two stay matched.
    if (!self.entered) {
        return;
    }
    GameObject* object = self.object.Get();
    GameObject* bodyObject = self.bodyObject.Get();
    if (end.trigger) {
        Collider* otherCollider = other.collider.Get();
        if (otherCollider != nullptr) { // a destroyed collider cannot be passed on
            CallListeners(object, bodyObject,
                          [&](Component& listener) { listener.OnTriggerExit(*otherCollider); });
        }
        return;
    }
    Collision collision;
    // Unlike a trigger exit, this call is made even when the other party is destroyed. Listeners
    // may then find gameObject and collider null, while the layer, point, normal and velocity are
    // copies and still hold.
    collision.gameObject = other.object.Get();
    collision.collider = other.collider.Get();
    collision.thisCollider = self.collider.Get();
    collision.layer = other.layer;
    collision.point = end.point;
    collision.normal = sideA ? end.normal : -end.normal;
    collision.relativeVelocity = other.velocity - self.velocity;
    CallListeners(object, bodyObject,
                  [&](Component& listener) { listener.OnCollisionExit(collision); });
}

void ContactTracker::Dispatch() {
    if (m_dispatching) {
        return; // a call that steps the world again does not re-enter the queue
    }
    m_dispatching = true;
    // Calls may disable colliders, which ends their pairs: look each pair up again before each
    // side's call, and make the end calls queued meanwhile in this same pass.
    for (size_t i = 0; i < m_begun.size(); ++i) {
        // Taken by value, because a call that steps the world again may append to m_begun and move
        // its storage. The loop reads the size anew and reaches those keys too.
        const uint64_t key = m_begun[i];
        // The entered flag also covers a key queued twice, as when a pair begins, ends and begins
        // again before a dispatch: the second entry makes no call.
        if (Pair* pair = FindPair(key); pair != nullptr && !pair->enteredA) {
            BeginSide(*pair, true);
        }
        if (Pair* pair = FindPair(key); pair != nullptr && !pair->enteredB) {
            BeginSide(*pair, false);
        }
    }
    m_begun.clear();
    // Begins queued while the exit calls run stay in m_begun for the next Dispatch.
    for (size_t i = 0; i < m_ends.size(); ++i) {
        const End end = m_ends[i]; // calls may queue more ends and move the storage
        EndCall(end, true);
        EndCall(end, false);
    }
    m_ends.clear();
    m_dispatching = false;
}

// An end is kept while even one of its four objects is alive, since that one may still be due its
// exit call.
void ContactTracker::DropDeadEnds() {
    m_ends.erase(std::remove_if(m_ends.begin(), m_ends.end(),
                                [](const End& end) {
                                    return !end.a.object && !end.a.bodyObject && !end.b.object &&
                                           !end.b.bodyObject;
                                }),
                 m_ends.end());
}

} // namespace engine
