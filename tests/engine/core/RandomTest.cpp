/*
 * Draws numbers from the seeded generator and checks the ends of its ranges and that a seed
 * repeats its sequence.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <set>

TEST(RandomTest, IntegerDrawsExcludeTheUpperEndAndFloatsIncludeBoth) {
    engine::Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const int v = engine::Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    // An empty or reversed range gives its first argument: 5 for both calls.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    EXPECT_EQ(engine::Random::Range(5, 2), 5);
    for (int i = 0; i < 10000; ++i) {
        const float f = engine::Random::Range(15.0f, 22.0f);
        ASSERT_GE(f, 15.0f);
        ASSERT_LE(f, 22.0f);
    }
    // The span, 4294967295, does not fit in an int.
    const int extremes = engine::Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(extremes, INT32_MAX);
}

TEST(RandomTest, SameSeedSameSequence) {
    engine::Random::InitState(7);
    const float a = engine::Random::Value();
    const int b = engine::Random::Range(0, 1000);
    // Seeding again must rewind integer and float draws alike.
    engine::Random::InitState(7);
    EXPECT_EQ(engine::Random::Value(), a);
    EXPECT_EQ(engine::Random::Range(0, 1000), b);
}
