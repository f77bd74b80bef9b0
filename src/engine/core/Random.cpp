/*
 * Produces random numbers from one shared 128-bit state, which every draw advances. The same seed
 * followed by the same calls therefore repeats the same numbers, and an extra draw anywhere shifts
 * all later ones. Until a seed is set, the state starts from fixed values.
 */
#include "engine/core/Random.h"

#include <array>
#include <random>

namespace engine {
namespace {

struct GeneratorState {
    std::array<uint32_t, 4> s{0x9e3779b9u, 0x243f6a88u, 0xb7e15162u, 0x6a09e667u};
};

GeneratorState& State() {
    static GeneratorState state;
    return state;
}

// k must be 1 to 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

void Random::InitState(uint64_t seed) {
    auto& s = State().s;
    // Each call advances the local copy of `seed`, so the two halves differ.
    const uint64_t a = SplitMix(seed);
    const uint64_t b = SplitMix(seed);
    s = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
         static_cast<uint32_t>(b >> 32)};
    // Shifts, xors and rotations of zero stay zero, so an all-zero state would return 0 for ever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) {
        s[0] = 1;
    }
}

void Random::InitFromEntropy() {
    std::random_device device;
    InitState((static_cast<uint64_t>(device()) << 32) ^ device());
}

uint32_t Random::NextBits() {
    auto& s = State().s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] changes below; the order of these steps is part of the sequence.
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range uses no draw, so the sequence does not move.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened first, because the distance between two ints can exceed an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Scales 32 bits down to 0 to span - 1: with span 6, a draw of 0x80000000 gives 3.
    const uint64_t draw = (static_cast<uint64_t>(NextBits()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    constexpr float kSteps = 16777215.0f;
    return static_cast<float>(NextBits() >> 8) / kSteps;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace engine
