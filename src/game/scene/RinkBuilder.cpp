#include "game/scene/RinkBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/skater/SkatingRink.h"
#include "persistence/CommonDefines.h"

namespace Skater {
namespace {

using engine::GameObject;
using engine::Vector3;
using ProjectName::CommonDefines;

constexpr float kGroundThickness = 1.0f;
constexpr float kAbyssDepth = 6.0f; // how far below the ice a falling skater is caught
constexpr float kIceFriction = 0.05f;

void AddMesh(GameObject& object, std::shared_ptr<engine::Mesh> mesh, const engine::Color& color,
             bool receiveShadows = true) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetMaterial(engine::Material::Create(object.Name(), color));
    renderer->SetReceiveShadows(receiveShadows);
}

// One static cylinder on the ground layer under the ice: its top is the rink's surface and
// its rim the rink's edge, with no seams for a skater to catch on.
void BuildGround(GameObject& rink, float radius) {
    GameObject* ground = GameObject::Create("Ground", &rink.GetTransform());
    ground->SetLayer(CommonDefines::OBJ_LAYER_GROUND);
    auto* cylinder = ground->AddComponent<engine::CylinderCollider>();
    cylinder->SetRadius(radius);
    cylinder->SetHeight(kGroundThickness);
    cylinder->SetCenter({0.0f, -0.5f * kGroundThickness, 0.0f});
    cylinder->SetFriction(kIceFriction);
}

} // namespace

GameObject* BuildRink(float radius) {
    GameObject* rink = GameObject::Create("SkatingRink");
    rink->SetLayer(CommonDefines::OBJ_LAYER_GROUND);
    AddMesh(*rink, engine::Mesh::Disc(radius, 96), engine::Color::FromBytes(214, 238, 252));
    rink->AddComponent<SkatingRink>();

    GameObject* rim = GameObject::Create("Rim", &rink->GetTransform());
    rim->GetTransform().SetLocalPosition({0.0f, 0.01f, 0.0f});
    AddMesh(*rim, engine::Mesh::Ring(radius - 0.35f, radius, 96),
            engine::Color::FromBytes(70, 120, 220));

    GameObject* block = GameObject::Create("IceBlock", &rink->GetTransform());
    block->GetTransform().SetLocalPosition({0.0f, -1.5f, 0.0f});
    AddMesh(*block, engine::Mesh::Cylinder(radius, 3.0f, 96),
            engine::Color::FromBytes(120, 170, 230), false);

    BuildGround(*rink, radius);

    GameObject* abyss = GameObject::Create("Abyss");
    abyss->SetLayer(CommonDefines::OBJ_LAYER_ABYSS);
    abyss->GetTransform().SetPosition({0.0f, -kAbyssDepth, 0.0f});
    auto* volume = abyss->AddComponent<engine::BoxCollider>();
    volume->SetSize({radius * 12.0f, 4.0f, radius * 12.0f});
    volume->SetTrigger(true);
    return rink;
}

} // namespace Skater
