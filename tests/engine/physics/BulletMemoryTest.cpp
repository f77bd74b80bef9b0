#include "engine/physics/BulletMemory.h"

#include "PhysicsFixture.h"
#include "engine/physics/BulletReserve.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

int g_heapCalls = 0; // the pool's calls to the heap while a test counts them

void* CountedMalloc(std::size_t size) {
    ++g_heapCalls;
    return std::malloc(size);
}

void CountedFree(void* block) {
    std::free(block);
}

// Counts what Bullet's memory pool takes from the heap.
class HeapCount {
public:
    HeapCount() {
        g_heapCalls = 0;
        engine::BulletMemory::SetUpstream(&CountedMalloc, &CountedFree);
    }
    ~HeapCount() { engine::BulletMemory::SetUpstream(nullptr, nullptr); }
    HeapCount(const HeapCount&) = delete;
    HeapCount& operator=(const HeapCount&) = delete;

    int Calls() const { return g_heapCalls; }
};

bool Zeroed(const void* block, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false; // sanitizer builds keep Bullet's own allocator
#else
constexpr bool kPooled = true;
#endif

TEST(BulletMemoryTest, FreedBlocksServeLaterRequestsZeroedAndBigOnesGoToTheHeap) {
    if (!kPooled) {
        GTEST_SKIP() << "Bullet's own allocator";
    }
    const HeapCount heap;
    std::vector<void*> blocks;
    for (int i = 0; i < 6; ++i) {
        void* block = btAlignedAlloc(200, 16);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        EXPECT_TRUE(Zeroed(block, 200));
        std::memset(block, 0xab, 200);
        blocks.push_back(block);
    }
    EXPECT_LE(heap.Calls(), 1) << "six blocks from one slab at most";
    const int afterSlab = heap.Calls();
    for (void* block : blocks) {
        btAlignedFree(block);
    }
    const std::vector<void*> freed = blocks;
    for (void*& block : blocks) {
        block = btAlignedAlloc(200, 16);
        EXPECT_TRUE(std::find(freed.begin(), freed.end(), block) != freed.end());
        EXPECT_TRUE(Zeroed(block, 200)) << "a reused block comes back zeroed";
    }
    EXPECT_EQ(heap.Calls(), afterSlab) << "freed blocks take nothing more from the heap";
    for (void* block : blocks) {
        btAlignedFree(block);
    }

    void* big = btAlignedAlloc(100000, 16);
    EXPECT_EQ(heap.Calls(), afterSlab + 1) << "a big block is the heap's own";
    std::memset(big, 1, 100000);
    btAlignedFree(big);
}

TEST_F(PhysicsTest, ObjectsJoiningAndLeavingTheWorldTakeNothingFromTheHeapOnceWarm) {
    if (!kPooled) {
        GTEST_SKIP() << "Bullet's own allocator";
    }
    // A ground, balls dropped onto it again and again, and a trigger switched off and on: each
    // round makes and drops proxies, tree nodes, pairs, manifolds and algorithms.
    Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    std::vector<engine::Rigidbody*> balls;
    for (int i = 0; i < 6; ++i) {
        balls.push_back(Ball("Ball", {static_cast<float>(i) * 0.8f - 2.0f, 2.0f, 0.0f}));
    }
    engine::GameObject* zone = engine::GameObject::Create("Zone");
    auto* trigger = zone->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(3.0f);
    trigger->SetTrigger(true);
    auto round = [&] {
        for (engine::Rigidbody* ball : balls) {
            ball->SetPosition(ball->Position() + engine::Vector3(0.0f, 0.5f, 0.0f));
        }
        trigger->SetEnabled(false);
        Frames(2);
        trigger->SetEnabled(true);
        balls.front()->GetGameObject().SetActive(false);
        Frames(2);
        balls.front()->GetGameObject().SetActive(true);
        Frames(4);
    };
    round(); // warm: the pool holds what a round needs
    round();
    const HeapCount heap;
    for (int i = 0; i < 300; ++i) { // enough rounds to use up slabs if freed blocks were lost
        round();
    }
    EXPECT_EQ(heap.Calls(), 0);
}

// The reserved pair cache holds the same pairs in the same order as Bullet's own, and finds each,
// within its first room and past it (where it grows as Bullet's does), as pairs come and go.
TEST(ReservedPairCacheTest, KeepsThePairsAndTheirOrderOfBulletsOwnCache) {
    engine::ReservedPairCache reserved;
    btHashedOverlappingPairCache plain;
    std::vector<btBroadphaseProxy> proxies(40);
    for (size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = static_cast<int>(i) + 1;
        proxies[i].m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
        proxies[i].m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    auto pairOf = [&](size_t n) {
        return std::pair(&proxies[n % proxies.size()], &proxies[(n * 7 + 1) % proxies.size()]);
    };
    auto same = [&] {
        const btBroadphasePairArray& a = reserved.getOverlappingPairArray();
        const btBroadphasePairArray& b = plain.getOverlappingPairArray();
        if (a.size() != b.size()) {
            return false;
        }
        for (int i = 0; i < a.size(); ++i) {
            if (a[i].m_pProxy0 != b[i].m_pProxy0 || a[i].m_pProxy1 != b[i].m_pProxy1 ||
                reserved.findPair(a[i].m_pProxy0, a[i].m_pProxy1) != &a[i]) {
                return false;
            }
        }
        return true;
    };
    for (size_t n = 0; n < 700; ++n) { // past the reserved 256
        const auto [p, q] = pairOf(n);
        if (p == q) {
            continue;
        }
        reserved.addOverlappingPair(p, q);
        plain.addOverlappingPair(p, q);
        if (n % 3 == 0) {
            const auto [r, s] = pairOf(n / 2);
            reserved.removeOverlappingPair(r, s, nullptr);
            plain.removeOverlappingPair(r, s, nullptr);
        }
        ASSERT_TRUE(same()) << "after pair " << n;
    }
}
