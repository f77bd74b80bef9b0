#include "app/AllocationCounter.h"

#include <gtest/gtest.h>
#include <new>

namespace {

// --stats reports our heap from these figures: a block counts from its new to its delete.
TEST(AllocationCounterTest, LiveBytesFollowNewAndDeleteAndThePeakStays) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "sanitizer builds keep their own operator new and count nothing";
#endif
    constexpr long long kBytes = 8 * 1024 * 1024;
    const long long before = app::AllocationCounter::LiveBytes();
    // operator new called by name: a new-expression whose block is freed unread may be left
    // out altogether (clang does), and then nothing is counted.
    void* block = ::operator new(kBytes);
    static_cast<char*>(block)[kBytes - 1] = 1;
    EXPECT_GE(app::AllocationCounter::LiveBytes() - before, kBytes);
    EXPECT_GE(app::AllocationCounter::PeakBytes(), before + kBytes);
    ::operator delete(block);
    EXPECT_LT(app::AllocationCounter::LiveBytes() - before, kBytes);
    EXPECT_GE(app::AllocationCounter::PeakBytes(), before + kBytes);
}

} // namespace
