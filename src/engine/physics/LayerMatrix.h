#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace engine {

// Which of the 32 layers collide with which; all pairs collide until told otherwise.
class LayerMatrix {
public:
    static constexpr int kLayerCount = 32;

    LayerMatrix() { m_masks.fill(~0u); }

    static bool IsValid(int layer) { return layer >= 0 && layer < kLayerCount; }

    bool Collides(int a, int b) const {
        return IsValid(a) && IsValid(b) && (m_masks[a] & (1u << b)) != 0;
    }

    static uint32_t Bit(int layer) { return IsValid(layer) ? 1u << layer : 0u; }

    // Whether any layer of the set `a` collides with any of the set `b` (sets of layer bits).
    bool CollidesAny(uint32_t a, uint32_t b) const {
        for (uint32_t rest = a; rest != 0; rest &= rest - 1) {
            if ((m_masks[static_cast<size_t>(std::countr_zero(rest))] & b) != 0) {
                return true;
            }
        }
        return false;
    }

    void SetCollides(int a, int b, bool collides) {
        if (!IsValid(a) || !IsValid(b)) {
            return;
        }
        if (collides) {
            m_masks[a] |= 1u << b;
            m_masks[b] |= 1u << a;
        } else {
            m_masks[a] &= ~(1u << b);
            m_masks[b] &= ~(1u << a);
        }
    }

private:
    std::array<uint32_t, kLayerCount> m_masks;
};

} // namespace engine
