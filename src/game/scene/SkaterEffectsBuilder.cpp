/*
 * Gives a skater its fight visuals: line renderers for the ribbons, hung under it as children, and
 * a template for the particle burst. The SkaterEffects component is added first, because its trail
 * array decides how many ribbons are built and receives them. The burst is only prepared here; its
 * particles come into being when the template is instantiated.
 */
#include "game/scene/SkaterEffectsBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/show/SkaterEffects.h"

#include <memory>

namespace Skater {
namespace {

using engine::Color;

engine::ParticleSystem::Settings BurstSettings() {
    engine::ParticleSystem::Settings settings;
    // Room for one whole burst: capacity and burstCount go together, so raise both.
    settings.capacity = 64;
    settings.burstCount = 64;
    settings.coneAngle = 75.0f; // a wide fountain about the up axis
    settings.speedMin = 5.0f;
    settings.speedMax = 13.0f;
    settings.drag = 3.0f;
    settings.gravity = {0.0f, -14.0f, 0.0f};
    settings.lifetimeMin = 0.45f;
    settings.lifetimeMax = 1.1f;
    // Kept below the shortest lifetime: a piece living 0.45 s still has 0.15 s before its fade.
    settings.fadeOutTime = 0.3f;
    settings.sizeMin = 0.14f;
    settings.sizeMax = 0.3f;
    settings.aspect = 0.9f;
    settings.spinMin = 360.0f;
    settings.spinMax = 1080.0f;
    // Gold stars and deep blue ice chips: both stand out on the pale ice.
    settings.palette = {
        Color::FromBytes(255, 214, 40),  Color::FromBytes(255, 160, 20),
        Color::FromBytes(255, 246, 170), Color::FromBytes(40, 120, 255),
        Color::FromBytes(20, 70, 200),
    };
    settings.seed = 23;
    return settings;
}

engine::GameObject* BuildHitBurst(const engine::ParticleSystem::Settings& settings,
                                  engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("HitBurst", parent);
    auto* particles = root->AddComponent<engine::ParticleSystem>();
    particles->SetSettings(settings);
    particles->SetCastShadows(false);
    return root;
}

} // namespace

engine::Template MakeHitBurstTemplate() {
    // The settings are captured by value, so they outlive this call and are worked out once per
    // template, not once per burst.
    return engine::Template("HitBurst", [settings = BurstSettings()](engine::Transform* parent) {
        return BuildHitBurst(settings, parent);
    });
}

void AddSkaterEffects(engine::GameObject& skater) {
    // One look for every ribbon: unlit and blended, its colour from the line's own.
    static const std::shared_ptr<engine::Material> material = [] {
        // Made on the first call and shared by every later skater, so a change to it shows on all
        // ribbons.
        auto made = engine::Material::Create("SpinTrail", Color(1.0f, 1.0f, 1.0f, 0.99f));
        made->SetUnlit(true);
        return made;
    }();
    auto* effects = skater.AddComponent<SkaterEffects>();
    for (size_t i = 0; i < effects->m_trails.size(); ++i) {
        engine::GameObject* object = engine::GameObject::Create(
            i == 0 ? "SpinTrail.A" : "SpinTrail.B", &skater.GetTransform());
        auto* line = object->AddComponent<engine::LineRenderer>();
        // The ribbon's points stay where they were laid on the rink, though its object moves and
        // turns with the skater.
        line->SetUseWorldSpace(true);
        line->SetAlignment(engine::LineRenderer::Alignment::View);
        line->SetCastShadows(false);
        line->SetReceiveShadows(false);
        line->SetMaterial(material);
        effects->m_trails[i] = line;
    }
    effects->m_burstTemplate = MakeHitBurstTemplate();
}

} // namespace Skater
