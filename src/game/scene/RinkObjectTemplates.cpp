#include "game/scene/RinkObjectTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/match/GateSign.h"
#include "game/skater/MultiGate.h"
#include "game/skater/ScarsOfIce.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <vector>

namespace Skater {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Scars: fine cuts of faint blue-white light added to the ice, the older end thinner and
// fainter. Light enough that crossing scars stay below white, so skaters and gates read on a
// rink full of them. Opaque colours of the light itself: the fade to black then dims a scar
// steadily (a faint colour with a low alpha would brighten on its way to opaque black).
constexpr float kScarTailWidth = 0.03f;
constexpr float kScarHeadWidth = 0.055f;
constexpr Color kScarTailColor{0.12f, 0.16f, 0.22f, 1.0f};
constexpr Color kScarHeadColor{0.24f, 0.3f, 0.38f, 1.0f};

// The gate's arch stands in the x-y plane, facing the match camera, which looks along +z:
// two posts and a half circle over an opening a few skaters wide.
constexpr float kOpeningHalfWidth = 1.7f;
constexpr float kPostHeight = 1.7f;
constexpr float kBeamThickness = 0.28f;
constexpr int kArchSegments = 13;
constexpr float kTriggerDepth = 0.8f;
constexpr float kSignSize = 1.3f;
constexpr Color kArchGold = Color::FromBytes(255, 196, 32);
constexpr Color kArchRed = Color::FromBytes(255, 84, 64);
constexpr Color kSignColor = Color::FromBytes(255, 244, 120);
constexpr Color kSignOutline{0.3f, 0.04f, 0.12f, 1.0f};
constexpr Color kCurtainColor{1.0f, 0.9f, 0.35f, 0.16f};

std::shared_ptr<engine::Material> Paint(const char* name, const Color& color, float glow) {
    auto material = engine::Material::Create(name, color);
    material->SetSmoothness(0.5f);
    material->SetEmission(color * Color{glow, glow, glow, 0.0f});
    return material;
}

// The opening's shape, seen from both sides: a rectangle up to the shoulders under a half
// circle. It is convex, so one fan from a point inside covers it.
std::shared_ptr<engine::Mesh> OpeningMesh() {
    std::vector<Vector3> outline{{-kOpeningHalfWidth, 0.0f, 0.0f}, {kOpeningHalfWidth, 0.0f, 0.0f}};
    for (int i = 0; i <= kArchSegments; ++i) {
        const float angle = static_cast<float>(i) / kArchSegments * glm::pi<float>();
        outline.push_back({std::cos(angle) * kOpeningHalfWidth,
                           kPostHeight + std::sin(angle) * kOpeningHalfWidth, 0.0f});
    }
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;
    for (const float facing : {-1.0f, 1.0f}) {
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.push_back({0.0f, kPostHeight * 0.6f, 0.0f});
        vertices.insert(vertices.end(), outline.begin(), outline.end());
        normals.resize(vertices.size(), Vector3(0.0f, 0.0f, facing));
        const auto count = static_cast<uint32_t>(outline.size());
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t a = base + 1 + i;
            const uint32_t b = base + 1 + (i + 1) % count;
            // The outline runs counter-clockwise seen from +z.
            indices.insert(indices.end(), {base, facing > 0.0f ? a : b, facing > 0.0f ? b : a});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("GateOpening");
    mesh->SetGeometry(std::move(vertices), std::move(normals), std::move(indices));
    return mesh;
}

struct GateLooks {
    std::shared_ptr<engine::Material> gold = Paint("GateGold", kArchGold, 0.35f);
    std::shared_ptr<engine::Material> red = Paint("GateRed", kArchRed, 0.35f);
    std::shared_ptr<engine::Material> curtain = [] {
        auto material = engine::Material::Create("GateCurtain", kCurtainColor);
        material->SetUnlit(true);
        return material;
    }();
    std::shared_ptr<engine::Mesh> post =
        engine::Mesh::Cylinder(kBeamThickness * 0.5f, kPostHeight, 12);
    // One segment of the half circle, long enough to close the gaps between neighbours.
    std::shared_ptr<engine::Mesh> segment = engine::Mesh::Box(
        {kBeamThickness, kOpeningHalfWidth* glm::pi<float>() / kArchSegments * 1.15f,
         kBeamThickness});
    std::shared_ptr<engine::Mesh> opening = OpeningMesh();
};

const GateLooks& Looks() {
    static const GateLooks looks;
    return looks;
}

GameObject* AddPart(GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                    std::shared_ptr<engine::Material> material, const Vector3& position,
                    float rollDegrees = 0.0f) {
    GameObject* part = GameObject::Create(name, &parent.GetTransform());
    part->GetTransform().SetLocalPosition(position);
    part->GetTransform().SetLocalRotation(
        engine::AngleAxis(rollDegrees, Vector3(0.0f, 0.0f, 1.0f)));
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetMaterial(std::move(material));
    return part;
}

GameObject* BuildScarsOfIce(engine::Transform* parent) {
    GameObject* root = GameObject::Create("Scars of ice", parent);
    auto* line = root->AddComponent<engine::LineRenderer>();
    line->SetUseWorldSpace(true);
    line->SetAlignment(engine::LineRenderer::Alignment::Flat);
    line->SetWidth(kScarTailWidth, kScarHeadWidth);
    line->SetStartColor(kScarTailColor);
    line->SetEndColor(kScarHeadColor);
    line->SetCastShadows(false);
    line->SetReceiveShadows(false);
    // Added light: the scar darkens to black as it ends, which fades it out of the ice.
    auto material = engine::Material::Create("Scar", Color::White());
    material->SetUnlit(true);
    material->SetAdditive(true);
    line->SetMaterial(std::move(material));
    root->AddComponent<ScarsOfIce>();
    return root;
}

GameObject* BuildMultiGate(engine::Transform* parent) {
    const GateLooks& looks = Looks();
    GameObject* root = GameObject::Create("MultiGate", parent);
    for (const float side : {-1.0f, 1.0f}) {
        AddPart(*root, "Post", looks.post, looks.red,
                {side * kOpeningHalfWidth, kPostHeight * 0.5f, 0.0f});
    }
    for (int i = 0; i < kArchSegments; ++i) {
        const float angle = (static_cast<float>(i) + 0.5f) / kArchSegments * glm::pi<float>();
        const Vector3 position{std::cos(angle) * kOpeningHalfWidth,
                               kPostHeight + std::sin(angle) * kOpeningHalfWidth, 0.0f};
        AddPart(*root, "Arch", looks.segment, i % 2 == 0 ? looks.gold : looks.red, position,
                glm::degrees(angle));
    }
    GameObject* curtain = AddPart(*root, "Curtain", looks.opening, looks.curtain, Vector3(0.0f));
    curtain->GetComponent<engine::MeshRenderer>()->SetCastShadows(false);

    // The sign hangs under the arch's top, above the skaters' heads.
    GameObject* sign = GameObject::Create("Sign", &root->GetTransform());
    sign->GetTransform().SetLocalPosition({0.0f, kPostHeight + kOpeningHalfWidth * 0.42f, 0.0f});
    auto* text = sign->AddComponent<engine::TextMesh>();
    text->SetText("\u00d72");
    text->SetCharacterSize(kSignSize);
    text->SetBold(true);
    text->SetColor(kSignColor);
    text->SetOutlineColor(kSignOutline);
    text->SetAnchor(engine::TextMesh::Anchor::MiddleCenter);
    root->AddComponent<GateSign>()->m_text = text;

    // The opening, from the ice to the arch's shoulders: skaters pass through it.
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->SetSize({kOpeningHalfWidth * 2.0f, kPostHeight + kOpeningHalfWidth, kTriggerDepth});
    trigger->SetCenter({0.0f, (kPostHeight + kOpeningHalfWidth) * 0.5f, 0.0f});
    trigger->SetTrigger(true);
    root->AddComponent<MultiGate>();
    return root;
}

} // namespace

engine::Template MakeScarsOfIceTemplate() {
    return engine::Template("Scars of ice", &BuildScarsOfIce);
}

engine::Template MakeMultiGateTemplate() {
    return engine::Template("MultiGate", &BuildMultiGate);
}

} // namespace Skater
