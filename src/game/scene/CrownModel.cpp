#include "game/scene/CrownModel.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/show/Crown.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace Skater {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr float kPi = 3.14159265f;
// Over the bobble hat of the skater's head bone: the band's foot hugs the hat's widest part.
constexpr float kBandBase = 0.34f;
constexpr float kBandRadius = 0.29f;
constexpr float kBandThickness = 0.03f;
constexpr float kBandHeight = 0.1f;  // from the foot to the valleys between the points
constexpr float kPointHeight = 0.2f; // from the valleys to the tips
constexpr int kPoints = 5;
constexpr int kStepsPerFlank = 3; // columns on each slope of a point
// The flare: the band widens a little towards the top, as crowns do.
constexpr float kFlare = 0.04f;
// Where the crown waits before anybody leads: over the rink's centre at head height.
constexpr Vector3 kWaitingPlace{0.0f, 1.3f, 0.0f};

std::shared_ptr<engine::Material> Shiny(const char* name, const Color& color, const Color& glow) {
    auto material = engine::Material::Create(name, color);
    material->SetEmission(glow);
    material->SetSmoothness(0.9f);
    return material;
}

// Adds the quad a-b-c-d (in order around it) with its front towards `outward`.
void AddQuad(std::vector<uint32_t>& indices, const std::vector<Vector3>& vertices, uint32_t a,
             uint32_t b, uint32_t c, uint32_t d, const Vector3& outward) {
    const Vector3 normal = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (glm::dot(normal, outward) >= 0.0f) {
        indices.insert(indices.end(), {a, b, c, a, c, d});
    } else {
        indices.insert(indices.end(), {a, c, b, a, d, c});
    }
}

// The band as a thin, slightly flared tube whose top edge rises into straight-sided points.
std::shared_ptr<engine::Mesh> BandMesh() {
    constexpr int columns = kPoints * 2 * kStepsPerFlank;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;
    // Per column: outer foot, outer top, inner foot, inner top, rim outer, rim inner (the rim
    // pair repeats the tops with an upward normal for the band's top edge).
    for (int k = 0; k <= columns; ++k) {
        const float angle = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(columns);
        const Vector3 radial(std::cos(angle), 0.0f, std::sin(angle));
        // 0 at a valley, 1 at a tip, straight in between.
        const int step = k % (2 * kStepsPerFlank);
        const float rise =
            1.0f - std::abs(static_cast<float>(step - kStepsPerFlank) / kStepsPerFlank);
        const float top = kBandBase + kBandHeight + kPointHeight * rise;
        const float topRadius =
            kBandRadius + kFlare * (top - kBandBase) / (kBandHeight + kPointHeight);
        const Vector3 outerFoot = radial * kBandRadius + Vector3(0.0f, kBandBase, 0.0f);
        const Vector3 outerTop = radial * topRadius + Vector3(0.0f, top, 0.0f);
        const Vector3 inward = -radial * kBandThickness;
        vertices.insert(vertices.end(), {outerFoot, outerTop, outerFoot + inward, outerTop + inward,
                                         outerTop, outerTop + inward});
        normals.insert(normals.end(),
                       {radial, radial, -radial, -radial, engine::kVectorUp, engine::kVectorUp});
    }
    for (int k = 0; k < columns; ++k) {
        const auto at = [&](int column, int corner) {
            return static_cast<uint32_t>(column * 6 + corner);
        };
        const Vector3 radial = normals[at(k, 0)] + normals[at(k + 1, 0)];
        AddQuad(indices, vertices, at(k, 0), at(k + 1, 0), at(k + 1, 1), at(k, 1), radial);
        AddQuad(indices, vertices, at(k, 2), at(k + 1, 2), at(k + 1, 3), at(k, 3), -radial);
        AddQuad(indices, vertices, at(k, 4), at(k + 1, 4), at(k + 1, 5), at(k, 5),
                engine::kVectorUp);
    }
    auto mesh = std::make_shared<engine::Mesh>("CrownBand");
    mesh->SetGeometry(std::move(vertices), std::move(normals), std::move(indices));
    return mesh;
}

void AddPart(GameObject& crown, const char* name, const std::shared_ptr<engine::Mesh>& mesh,
             const std::shared_ptr<engine::Material>& material, const Vector3& position,
             const Vector3& scale = Vector3(1.0f)) {
    GameObject* part = GameObject::Create(name, &crown.GetTransform());
    part->GetTransform().SetLocalPosition(position);
    part->GetTransform().SetLocalScale(scale);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetMaterial(material);
}

} // namespace

Crown* BuildCrown() {
    const auto gold =
        Shiny("CrownGold", Color::FromBytes(255, 196, 36), Color::FromBytes(90, 58, 0));
    const auto pearl =
        Shiny("CrownPearl", Color::FromBytes(255, 250, 236), Color::FromBytes(60, 56, 48));
    const std::array<std::shared_ptr<engine::Material>, 3> gems = {
        Shiny("CrownRuby", Color::FromBytes(235, 20, 70), Color::FromBytes(110, 0, 24)),
        Shiny("CrownSapphire", Color::FromBytes(30, 110, 255), Color::FromBytes(0, 30, 110)),
        Shiny("CrownEmerald", Color::FromBytes(20, 210, 110), Color::FromBytes(0, 80, 36)),
    };
    const auto ball = engine::Mesh::Sphere(1.0f, 10, 6);
    const auto ring = engine::Mesh::Cylinder(1.0f, 1.0f, 32);

    GameObject* crown = GameObject::Create("Crown");
    crown->GetTransform().SetPosition(kWaitingPlace);
    AddPart(*crown, "Band", BandMesh(), gold, Vector3(0.0f));
    // A rolled rim round the foot of the band.
    AddPart(*crown, "Rim", ring, gold, {0.0f, kBandBase + 0.012f, 0.0f},
            {kBandRadius + 0.012f, 0.028f, kBandRadius + 0.012f});
    for (int i = 0; i < kPoints; ++i) {
        const float angle = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / kPoints;
        const Vector3 radial(std::cos(angle), 0.0f, std::sin(angle));
        const float tipRadius = kBandRadius + kFlare;
        AddPart(*crown, "Pearl", ball, pearl,
                radial * tipRadius +
                    Vector3(0.0f, kBandBase + kBandHeight + kPointHeight + 0.02f, 0.0f),
                Vector3(0.035f));
        AddPart(*crown, "Gem", ball, gems[static_cast<size_t>(i) % gems.size()],
                radial * (kBandRadius + 0.012f) + Vector3(0.0f, kBandBase + 0.07f, 0.0f),
                Vector3(0.05f));
    }
    return crown->AddComponent<Crown>();
}

} // namespace Skater
