/*
 * Builds a small fixed scene in code, with every position and colour given here or computed from
 * an index. BuildRink creates the objects one after another and passes the solid shapes through
 * AddMesh, which joins a mesh and a material on a new object. It returns no handles, and each call
 * adds another full set of objects.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

#include <cmath>
#include <string>

// A rink like the match's: the ice, its rim, eight skaters of capsules and spheres (the
// first in the player's colour), a ribbon, score text, a light and the main camera.
namespace demo {

// With inline, all source files that include this header share one object per colour; plain const
// would give each file its own.
inline const engine::Color kIce = engine::Color::FromBytes(200, 232, 255);
inline const engine::Color kPlayer = engine::Color::FromBytes(255, 80, 60);
inline const engine::Color kRival = engine::Color::FromBytes(60, 120, 255);
inline const engine::Color kSky = engine::Color::FromBytes(16, 20, 40);

// The position is relative to the parent. Mesh and material arrive as shared pointers by value, so
// a caller can keep its own and hand the same ones to many objects.
inline engine::MeshRenderer* AddMesh(const std::string& name, engine::Transform* parent,
                                     std::shared_ptr<engine::Mesh> mesh,
                                     std::shared_ptr<engine::Material> material,
                                     const engine::Vector3& position) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(position);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetMaterial(std::move(material));
    return renderer;
}

inline void BuildRink(int skaters = 8) {
    using namespace engine;
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetBackgroundColor(kSky);
    camera->SetFieldOfView(50.0f);
    cameraObject->GetTransform().SetPosition({0.0f, 16.0f, -14.0f});
    cameraObject->GetTransform().LookAt({0.0f, 0.0f, 0.0f});

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetRotation(LookRotation(glm::normalize(Vector3(0.4f, -1.0f, 0.3f))));
    sun->AddComponent<Light>();

    auto ice = Material::Create("Ice", kIce);
    ice->SetSmoothness(0.6f);
    AddMesh("Ice", nullptr, Mesh::Disc(10.0f, 48), ice, {0, 0, 0});
    // The ring starts at radius 10, where the ice ends, and lies 0.02 above the ice's plane.
    AddMesh("Rim", nullptr, Mesh::Ring(10.0f, 10.6f, 48),
            Material::Create("Rim", Color::FromBytes(255, 200, 40)), {0, 0.02f, 0});

    auto player = Material::Create("Player", kPlayer);
    auto rival = Material::Create("Rival", kRival);
    // Built once, outside the loop, so all skaters share the same two meshes.
    auto body = Mesh::Capsule(0.35f, 1.4f, 12, 3);
    auto head = Mesh::Sphere(0.3f, 12, 6);
    for (int i = 0; i < skaters; ++i) {
        // Steps of 45 degrees in radians: skater 0 stands at (0, 0, 4), skater 2 at (4, 0, 0).
        // Eight fill the circle, and a ninth would stand on the first.
        const float angle = static_cast<float>(i) * 0.785398f;
        const Vector3 at{std::sin(angle) * 4.0f, 0.0f, std::cos(angle) * 4.0f};
        GameObject* root = GameObject::Create("Skater_" + std::to_string(i));
        root->GetTransform().SetPosition(at);
        const auto& look = i == 0 ? player : rival;
        // The capsule is centred on its origin and 1.4 high, so 0.7 puts its foot on the ice and
        // its top at 1.4, where the head of radius 0.3 centred at 1.7 begins.
        AddMesh("Body", &root->GetTransform(), body, look, {0, 0.7f, 0});
        AddMesh("Head", &root->GetTransform(), head, look, {0, 1.7f, 0});
    }

    auto* scar = GameObject::Create("Scar")->AddComponent<LineRenderer>();
    scar->SetAlignment(LineRenderer::Alignment::Flat);
    scar->SetWidth(0.3f, 0.3f);
    scar->SetStartColor(Color(0.1f, 0.2f, 0.4f, 0.8f));
    scar->SetEndColor(Color(0.1f, 0.2f, 0.4f, 0.8f));
    scar->SetPositions({{-6, 0, -2}, {-3, 0, -4}, {0, 0, -5}, {3, 0, -4}});

    GameObject* label = GameObject::Create("Score");
    label->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    auto* text = label->AddComponent<TextMesh>();
    text->SetText("+120");
    text->SetColor(Color::FromBytes(255, 230, 60));
}

} // namespace demo
