#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// FNV-1a, 32 bits, of a name: the id of animator parameters, states and curves. Stable across
// runs and builds, so ids may be computed once and kept in constants.
constexpr int AnimationHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

} // namespace engine
