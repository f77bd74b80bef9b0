#include "game/skater/SkaterAccent.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/skater/CharaSkater.h"

#include <array>

namespace Skater {
namespace {

using engine::Color;

// Far apart in lightness and hue, also under red-, green- and blue-weak vision.
constexpr std::array<Color, SkaterAccent::COUNT> kAccents{{
    Color::FromBytes(255, 92, 120),  // the player's pink
    Color::FromBytes(255, 228, 60),  // yellow
    Color::FromBytes(245, 140, 0),   // orange
    Color::FromBytes(0, 196, 180),   // teal
    Color::FromBytes(245, 245, 245), // white
    Color::FromBytes(35, 35, 45),    // charcoal
    Color::FromBytes(100, 60, 210),  // violet
    Color::FromBytes(40, 120, 40),   // green
}};

int Wrap(int id) {
    return ((id % SkaterAccent::COUNT) + SkaterAccent::COUNT) % SkaterAccent::COUNT;
}

} // namespace

const Color& SkaterAccent::Color(int id) {
    return kAccents[static_cast<size_t>(Wrap(id))];
}

const std::shared_ptr<engine::Material>& SkaterAccent::Material(int id) {
    static const auto materials = [] {
        std::array<std::shared_ptr<engine::Material>, COUNT> made;
        for (int i = 0; i < COUNT; ++i) {
            made[static_cast<size_t>(i)] =
                engine::Material::Create("SkaterAccent", kAccents[static_cast<size_t>(i)]);
            made[static_cast<size_t>(i)]->SetSmoothness(0.3f);
        }
        return made;
    }();
    return materials[static_cast<size_t>(Wrap(id))];
}

void SkaterAccent::Start() {
    // The id is given after the skater is made, before its first run.
    const CharaSkater* skater = GetComponent<CharaSkater>();
    auto* body = GetComponent<engine::SkinnedMeshRenderer>();
    if (skater == nullptr || body == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<engine::Material>> materials = body->Materials();
    if (m_slot < 0 || m_slot >= static_cast<int>(materials.size())) {
        return;
    }
    materials[static_cast<size_t>(m_slot)] = Material(skater->GetId());
    body->SetMaterials(std::move(materials));
}

} // namespace Skater
