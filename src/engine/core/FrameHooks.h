#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The per-frame hooks a component may override; a bit each in Component::m_emptyHooks.
enum class FrameHook : uint8_t { FixedUpdate = 1, InputUpdate = 2, Update = 4, LateUpdate = 8 };
inline constexpr uint8_t kEveryFrameHook = 1 | 2 | 4 | 8;

// The registry places (in the engine's component list) of the components whose hook of one
// kind may do something, in creation order. A component whose hook turned out to be the base
// class's empty one is dropped, so a frame's loop visits only components with work to do.
class FrameHookList {
public:
    static constexpr uint32_t kDropped = UINT32_MAX;

    size_t Size() const { return m_places.size(); }
    uint32_t At(size_t i) const { return m_places[i]; }
    void Add(size_t place) { m_places.push_back(static_cast<uint32_t>(place)); }
    void Drop(size_t i) {
        m_places[i] = kDropped;
        ++m_dropped;
    }
    // Whether dropped entries, which every loop skips, are an eighth of the list or more.
    bool WantsCompacting() const { return m_dropped * 8 > m_places.size(); }

    // Keeps the entries `newPlace` maps to a place (it returns kDropped for the others), in
    // their order.
    template <class Remap> void Compact(const Remap& newPlace) {
        size_t kept = 0;
        for (const uint32_t place : m_places) {
            const uint32_t moved = place == kDropped ? kDropped : newPlace(place);
            if (moved != kDropped) {
                m_places[kept++] = moved;
            }
        }
        m_places.resize(kept);
        m_dropped = 0;
    }
    void Reserve(size_t count) { m_places.reserve(count); }
    void Clear() {
        m_places.clear();
        m_dropped = 0;
    }

private:
    std::vector<uint32_t> m_places;
    size_t m_dropped = 0;
};

} // namespace engine
