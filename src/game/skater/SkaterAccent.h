#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Material;
} // namespace engine

namespace Skater {

// Gives a skater the colour of its own by id (its hat and scarf), so that each rival can be
// told apart at a glance. The body keeps its controller's material.
class SkaterAccent : public engine::Component {
public:
    // The number of accents: the player's and one per rival.
    static constexpr int COUNT = 8;

    // The accent of skater `id`: 0 the player's pink, 1 to 7 the rivals' colours, chosen to
    // stay apart from each other and from the pink for colour-blind eyes too. Other ids wrap.
    static const engine::Color& Color(int id);
    // One shared material per accent, so the skaters wearing it draw together.
    static const std::shared_ptr<engine::Material>& Material(int id);

    // `slot` is the accent's index in the body renderer's materials.
    explicit SkaterAccent(int slot) : m_slot(slot) {}
    void Start() override;

private:
    int m_slot;
};

} // namespace Skater
