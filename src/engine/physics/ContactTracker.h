#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

class btCollisionObject;
class btDispatcher;
class btManifoldPoint;

namespace engine {

class Collider;
class Rigidbody;

// Turns Bullet's contact manifolds into begin / end calls. After every step the pairs of
// colliders that touch are compared with those of the step before; both parties hear of every
// change. A collider that leaves the world, or whose listeners change (it joins or leaves a
// body), ends its pairs at once as they were heard: the end calls are queued for the next
// dispatch and skip whatever has been destroyed by then.
class ContactTracker {
public:
    ContactTracker();

    // The pairs touching after the step just taken; queues the begin and end calls.
    void Collect(btDispatcher& dispatcher);
    // Makes the queued calls: begins first, then ends.
    void Dispatch();
    bool HasQueuedCalls() const { return !m_begun.empty() || !m_ends.empty(); }
    // Ends every pair of `collider` (it is leaving the world or changing bodies).
    void EndPairsOf(const Collider& collider);
    // Forgets queued end calls whose listeners are all gone.
    void DropDeadEnds();

    size_t OpenPairCount() const { return m_pairs.size(); }

    // The collider a Bullet object and child shape index stand for (null if none).
    static Collider* ResolveCollider(const btCollisionObject& object, int childIndex);
    // The second object that hears a collider's contacts when it belongs to `body`: the body's
    // object when that is not the collider's own (null if none).
    static GameObject* BodyObjectOf(const Collider& collider, const Rigidbody* body);

private:
    // A manifold's first touching point, as found in this step.
    struct Touch {
        const btManifoldPoint* point = nullptr;
        Collider* a = nullptr; // the lower id
        Collider* b = nullptr;
        bool swapped = false; // Bullet's body 0 is b
    };
    // What gets sorted: small records rather than whole pairs.
    struct TouchKey {
        uint64_t key = 0;
        uint32_t touch = 0; // index into m_touches, which is manifold order
        bool operator<(const TouchKey& other) const {
            return key != other.key ? key < other.key : touch < other.touch;
        }
    };
    struct Pair {
        uint64_t key = 0; // the two collider ids, lower one first
        Collider* a = nullptr;
        Collider* b = nullptr;
        Vector3 point{0.0f};
        Vector3 normal{0.0f}; // towards a
        Vector3 velocityA{0.0f};
        Vector3 velocityB{0.0f};
        bool trigger = false;
        bool enteredA = false; // a's side has had its begin call
        bool enteredB = false;
    };
    // One party of an ended pair, held weakly: it may be destroyed before the call is made.
    struct EndSide {
        Ref<Collider> collider;
        Ref<GameObject> object;
        Ref<GameObject> bodyObject; // the attached body's object when it is another one
        int layer = 0;
        Vector3 velocity{0.0f};
        bool entered = false;
    };
    struct End {
        EndSide a;
        EndSide b;
        Vector3 point{0.0f};
        Vector3 normal{0.0f}; // towards a
        bool trigger = false;
    };

    static GameObject* BodyObjectOf(const Collider& collider);
    static EndSide MakeEndSide(Collider& collider, const Vector3& velocity, bool entered);
    void QueueEnd(const Pair& pair);
    void FindTouches(btDispatcher& dispatcher);
    void SortTouches();
    static void Refresh(Pair& pair, const Touch& touch);
    void Merge();
    Pair* FindPair(uint64_t key);
    void BeginSide(Pair& pair, bool sideA);
    void EndCall(const End& end, bool sideA);

    std::vector<Pair> m_pairs;    // open pairs, sorted by key
    std::vector<Touch> m_touches; // scratch: this step's touching manifolds
    std::vector<TouchKey> m_unsorted;
    std::vector<TouchKey> m_found;     // scratch: sorted by key, one per pair
    std::vector<uint32_t> m_lastOrder; // last step's sorting, as indices into m_unsorted
    std::vector<Pair> m_next;          // scratch: the merged list
    std::vector<uint64_t> m_begun;
    std::vector<End> m_ends;
    bool m_dispatching = false;
};

} // namespace engine
