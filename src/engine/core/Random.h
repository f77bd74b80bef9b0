#pragma once

#include <cstdint>

namespace engine {

// The one general random generator (xoshiro128**). The game never seeds it; the runner's
// --seed and tests do.
class Random {
public:
    static void InitState(uint64_t seed);
    // Seeds from the operating system's entropy: what a normal start does.
    static void InitFromEntropy();

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive]: both ends can come up.
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends included.
    static float Value();

    static uint32_t NextBits();
};

} // namespace engine
