#include "game/scene/ConfettiTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Skater {
namespace {

using engine::Color;

engine::ParticleSystem::Settings ConfettiSettings() {
    engine::ParticleSystem::Settings settings;
    settings.capacity = 90;
    settings.burstCount = 90;
    settings.coneAngle = 22.0f;
    settings.speedMin = 9.0f;
    settings.speedMax = 17.0f;
    // Paper: a strong drag and a slow fall, so the bits hang in the air.
    settings.drag = 2.6f;
    settings.gravity = {0.0f, -6.0f, 0.0f};
    settings.lifetimeMin = 2.6f;
    settings.lifetimeMax = 3.8f; // all gone before the salvo's object goes at 4 s
    settings.fadeOutTime = 0.6f;
    settings.sizeMin = 0.18f;
    settings.sizeMax = 0.3f;
    settings.aspect = 0.55f;
    settings.spinMin = 240.0f;
    settings.spinMax = 900.0f;
    // The launchers ride with the camera: so does their confetti, which stays around the winner
    // however fast the winner skates.
    settings.space = engine::ParticleSystem::SimulationSpace::Local;
    settings.palette = {
        Color::FromBytes(255, 64, 96),   Color::FromBytes(255, 206, 30),
        Color::FromBytes(60, 200, 110),  Color::FromBytes(40, 150, 255),
        Color::FromBytes(190, 90, 255),  Color::FromBytes(255, 140, 30),
        Color::FromBytes(255, 255, 255),
    };
    return settings;
}

engine::GameObject* BuildConfetti(const engine::ParticleSystem::Settings& settings,
                                  engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("Confetti", parent);
    auto* particles = root->AddComponent<engine::ParticleSystem>();
    particles->SetSettings(settings);
    particles->SetCastShadows(false);
    return root;
}

} // namespace

engine::Template MakeConfettiTemplate() {
    return engine::Template("Confetti", [settings = ConfettiSettings()](engine::Transform* parent) {
        return BuildConfetti(settings, parent);
    });
}

} // namespace Skater
