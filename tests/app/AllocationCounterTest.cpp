#include "app/AllocationCounter.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// --stats reports our heap from these figures: a block counts from its new to its delete.
TEST(AllocationCounterTest, LiveBytesFollowNewAndDeleteAndThePeakStays) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "sanitizer builds keep their own operator new and count nothing";
#endif
    constexpr long long kBytes = 8 * 1024 * 1024;
    const long long before = app::AllocationCounter::LiveBytes();
    auto block = std::make_unique<char[]>(kBytes);
    block[kBytes - 1] = 1;
    EXPECT_GE(app::AllocationCounter::LiveBytes() - before, kBytes);
    EXPECT_GE(app::AllocationCounter::PeakBytes(), before + kBytes);
    block.reset();
    EXPECT_LT(app::AllocationCounter::LiveBytes() - before, kBytes);
    EXPECT_GE(app::AllocationCounter::PeakBytes(), before + kBytes);
}

} // namespace
