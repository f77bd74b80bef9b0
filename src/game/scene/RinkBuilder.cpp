#include "game/scene/RinkBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/skater/SkatingRink.h"
#include "persistence/CommonDefines.h"

#include <cmath>
#include <vector>

namespace Skater {
namespace {

using engine::GameObject;
using engine::Vector3;
using ProjectName::CommonDefines;

constexpr float kGroundThickness = 1.0f;
constexpr float kAbyssDepth = 6.0f; // how far below the ice a falling skater is caught
constexpr float kIceFriction = 0.05f;
constexpr float kBlockHeight = 3.0f;
// The glow along the rink's edge: hot coral, apart from the cool ice and the player's pink.
constexpr engine::Color kEdgeGlow = engine::Color::FromBytes(255, 110, 70);

engine::MeshRenderer* AddMesh(GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetMaterial(std::move(material));
    return renderer;
}

std::shared_ptr<engine::Material> Surface(const char* name, const engine::Color& color,
                                          float smoothness) {
    auto material = engine::Material::Create(name, color);
    material->SetSmoothness(smoothness);
    return material;
}

// Painted circles under the ice: they give the flat disc scale and depth. All share one mesh
// and material, so they cost one draw call together.
void BuildMarkings(GameObject& rink, float radius) {
    static const auto ring = engine::Mesh::Ring(0.985f, 1.0f, 96);
    const auto paint = Surface("Marking", engine::Color::FromBytes(110, 168, 230), 0.7f);
    for (const float fraction : {0.18f, 0.5f, 0.86f}) {
        GameObject* marking = GameObject::Create("Marking", &rink.GetTransform());
        marking->GetTransform().SetLocalPosition({0.0f, 0.004f, 0.0f});
        marking->GetTransform().SetLocalScale(Vector3(radius * fraction, 1.0f, radius * fraction));
        AddMesh(*marking, ring, paint)->SetCastShadows(false);
    }
}

// Light spilling from the edge over the drop: flat rings of added coral light just past the
// ice, each fainter than the one inside it, so that together they fade out like a glow. Lines
// only, no collider: nothing holds a skater at the edge.
void BuildEdgeHalo(GameObject& rink, float radius) {
    constexpr int kPoints = 129;
    constexpr float kBandWidth = 0.32f;
    const struct {
        float offset;
        engine::Color light;
    } bands[] = {{0.16f, engine::Color(0.36f, 0.14f, 0.09f)},
                 {0.48f, engine::Color(0.2f, 0.08f, 0.06f)},
                 {0.8f, engine::Color(0.1f, 0.04f, 0.04f)},
                 {1.12f, engine::Color(0.04f, 0.015f, 0.02f)}};
    for (const auto& band : bands) {
        std::vector<Vector3> points;
        for (int i = 0; i < kPoints; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / (kPoints - 1);
            const float r = radius + band.offset;
            points.emplace_back(std::sin(angle) * r, -0.02f, std::cos(angle) * r);
        }
        GameObject* halo = GameObject::Create("EdgeHalo", &rink.GetTransform());
        auto* line = halo->AddComponent<engine::LineRenderer>();
        line->SetUseWorldSpace(false);
        line->SetAlignment(engine::LineRenderer::Alignment::Flat);
        line->SetWidth(kBandWidth, kBandWidth);
        line->SetStartColor(band.light);
        line->SetEndColor(band.light);
        line->SetCastShadows(false);
        line->SetReceiveShadows(false);
        auto material = engine::Material::Create("EdgeHalo", engine::Color::White());
        material->SetUnlit(true);
        material->SetAdditive(true);
        line->SetMaterial(std::move(material));
        line->SetPositions(std::move(points));
    }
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
    // The ice draws its own frost, its darker rim and, in its glow colour, the hot line along
    // the edge that says "this is where the ice ends".
    auto ice = Surface("SkatingRink", engine::Color::FromBytes(128, 188, 238), 0.8f);
    ice->SetPattern(engine::Material::Pattern::Ice, radius);
    ice->SetEmission(kEdgeGlow);
    AddMesh(*rink, engine::Mesh::Disc(radius, 144, 32), std::move(ice))->SetCastShadows(false);
    rink->AddComponent<SkatingRink>();
    BuildMarkings(*rink, radius);

    // The ice's thickness, whose sides darken into the drop below under a glowing lip.
    GameObject* block = GameObject::Create("IceBlock", &rink->GetTransform());
    block->GetTransform().SetLocalPosition({0.0f, -1.52f, 0.0f}); // its top just under the ice
    auto wall = Surface("IceBlock", engine::Color::FromBytes(110, 190, 245), 0.6f);
    wall->SetPattern(engine::Material::Pattern::IceWall, kBlockHeight);
    wall->SetEmission(kEdgeGlow * engine::Color(0.7f, 0.7f, 0.7f, 1.0f));
    auto* sides =
        AddMesh(*block, engine::Mesh::Cylinder(radius, kBlockHeight, 128), std::move(wall));
    sides->SetReceiveShadows(false);
    sides->SetCastShadows(false);

    BuildEdgeHalo(*rink, radius);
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
