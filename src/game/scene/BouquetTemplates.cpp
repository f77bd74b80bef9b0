/*
 * Makes the templates that spawn bouquets and sets what bouquets collide with.
 * MakeBouquetTemplates creates three materials per colour variant and stores them in a template's
 * callback; each spawn runs BuildBouquet, which puts a rigid body and a capsule on a root object
 * and hangs the visible parts under it through AddPart. Meshes and the green materials are common
 * to all variants and come from Looks. SetUpBouquetCollisions is separate and works on the layer
 * BuildBouquet gives the root, so both have to use the same one.
 */
#include "game/scene/BouquetTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "persistence/CommonDefines.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace Skater {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using ProjectName::CommonDefines;

constexpr float kPi = 3.14159265f;
constexpr float kMass = 0.2f;
// Larger than life, so that a bouquet on the ice reads as one from the match camera.
constexpr float kScale = 1.4f;
// One stem in the middle and the rest in a ring. Has to be at least 2, because the ring's angle is
// divided by kStems - 1.
constexpr int kStems = 5;
constexpr float kStemLength = 0.5f;
constexpr float kStemSpread = 16.0f; // degrees each stem leans out from the middle

struct BouquetColours {
    const char* name;
    Color wrap;
    Color blossom;
    Color heart;    // the blossoms' middles, and every other blossom
    Vector3 tumble; // radians per second at the throw
};

// One template is made per entry, in this order. The name becomes part of the template's and the
// materials' names.
constexpr std::array<BouquetColours, 4> kVariants = {{
    {"Roses",
     Color::FromBytes(255, 246, 250),
     Color::FromBytes(232, 24, 64),
     Color::FromBytes(255, 120, 150),
     {2.5f, 0.6f, 4.0f}},
    {"Sunflowers",
     Color::FromBytes(70, 130, 255),
     Color::FromBytes(255, 206, 24),
     Color::FromBytes(255, 128, 20),
     {-3.5f, 1.2f, 2.0f}},
    {"Violets",
     Color::FromBytes(255, 220, 90),
     Color::FromBytes(150, 70, 235),
     Color::FromBytes(90, 160, 255),
     {3.0f, -0.8f, -3.0f}},
    {"Tulips",
     Color::FromBytes(120, 210, 140),
     Color::FromBytes(255, 96, 196),
     Color::FromBytes(255, 255, 255),
     {-2.0f, 2.0f, -4.5f}},
}};

// The parts that don't depend on the variant. One sphere mesh serves as blossom, heart and leaf,
// each stretched by its own scale, so a change to it shows in all three.
struct BouquetLooks {
    std::shared_ptr<engine::Mesh> stem = engine::Mesh::Cylinder(0.016f, kStemLength, 6);
    std::shared_ptr<engine::Mesh> blossom = engine::Mesh::Sphere(1.0f, 10, 6);
    std::shared_ptr<engine::Mesh> wrap = engine::Mesh::Cone(0.17f, 0.42f, 12);
    std::shared_ptr<engine::Material> green = Material("Stem", Color::FromBytes(60, 170, 70));
    std::shared_ptr<engine::Material> leaf = Material("Leaf", Color::FromBytes(40, 140, 60));

    // Inside this struct the plain name Material means this function, so the type has to be
    // written engine::Material.
    static std::shared_ptr<engine::Material> Material(const std::string& name, const Color& color) {
        auto material = engine::Material::Create(name, color);
        material->SetSmoothness(0.3f);
        return material;
    }
};

const BouquetLooks& Looks() {
    // Built on the first call, not during static initialisation, and kept until the program ends;
    // later bouquets reuse the same meshes and materials.
    static const BouquetLooks looks;
    return looks;
}

// Position, rotation and scale are local to the parent, so the root's scale applies on top of
// them: a stem 0.5 long comes out 0.7 long at kScale.
void AddPart(GameObject& parent, const char* name, const std::shared_ptr<engine::Mesh>& mesh,
             const std::shared_ptr<engine::Material>& material, const Vector3& position,
             const engine::Quaternion& rotation, const Vector3& scale) {
    GameObject* part = GameObject::Create(name, &parent.GetTransform());
    part->GetTransform().SetLocalPosition(position);
    part->GetTransform().SetLocalRotation(rotation);
    part->GetTransform().SetLocalScale(scale);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetMaterial(material);
}

struct VariantMaterials {
    std::shared_ptr<engine::Material> wrap;
    std::shared_ptr<engine::Material> blossom;
    std::shared_ptr<engine::Material> heart;
};

// The bouquet stands along its local y: the cone's tip at the bottom, blossoms on top.
GameObject* BuildBouquet(const BouquetColours& colours, const VariantMaterials& materials,
                         engine::Transform* parent) {
    const BouquetLooks& looks = Looks();
    GameObject* root = GameObject::Create("Bouquet", parent);
    // The capsule sits on the root and AddPart adds no colliders, so this layer is the one that
    // decides what a bouquet hits.
    root->SetLayer(CommonDefines::OBJ_LAYER_BOUQUET);
    root->GetTransform().SetLocalScale(Vector3(kScale));
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(kMass);
    body->SetDrag(0.2f);
    body->SetAngularDrag(0.8f);
    // A small thrown body can cover more than its own size in one physics step; continuous
    // detection keeps it from passing through the ground.
    body->SetContinuousCollision(true);
    // Only the spin is set here; the root gets no linear velocity.
    body->SetAngularVelocity(colours.tumble);
    auto* collider = root->AddComponent<engine::CapsuleCollider>();
    collider->SetRadius(0.16f);
    collider->SetHeight(0.9f);
    collider->SetCenter({0.0f, 0.38f, 0.0f});
    collider->SetFriction(0.8f);
    collider->SetBounciness(0.1f);

    // The paper wrap, upside down: its tip holds the stems together.
    AddPart(*root, "Wrap", looks.wrap, materials.wrap, {0.0f, 0.42f, 0.0f},
            engine::AngleAxis(180.0f, engine::kVectorRight), Vector3(1.0f));
    for (int i = 0; i < kStems; ++i) {
        // One stem up the middle, the others leaning out around it.
        const bool middle = i == 0;
        // With five stems the ring gets 90, 180, 270 and 360 degrees for i from 1 to 4; the value
        // for i = 0 goes unused.
        const float around = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kStems - 1);
        const Vector3 lean =
            middle ? Vector3(0.0f) : Vector3(std::cos(around), 0.0f, std::sin(around));
        // The axis is level and at right angles to the lean, so the turn tips the stem from
        // upright towards it. The middle stem has a zero lean, whose cross product is no axis at
        // all, hence the identity.
        const engine::Quaternion tilt =
            middle ? engine::IdentityRotation()
                   : engine::AngleAxis(kStemSpread, glm::cross(engine::kVectorUp, lean));
        const Vector3 foot(0.0f, 0.08f, 0.0f);
        // The middle blossom sits at height 0.08 + 0.58 = 0.66. An outer one ends up at about 0.56
        // and 0.14 to the side, so the middle stands out above the ring.
        const Vector3 tip =
            foot + tilt * Vector3(0.0f, kStemLength + (middle ? 0.08f : 0.0f), 0.0f);
        AddPart(*root, "Stem", looks.stem, looks.green,
                foot + tilt * Vector3(0.0f, kStemLength * 0.5f, 0.0f), tilt, Vector3(1.0f));
        // A blossom: a round head with a paler heart on its top.
        const float size = middle ? 0.1f : 0.085f;
        // Even stems have a head in the blossom colour with a heart in the other, odd stems the
        // reverse, so the colours alternate around the ring.
        AddPart(*root, "Blossom", looks.blossom, i % 2 == 0 ? materials.blossom : materials.heart,
                tip, tilt, {size, size * 0.8f, size});
        AddPart(*root, "Heart", looks.blossom, i % 2 == 0 ? materials.heart : materials.blossom,
                tip + tilt * Vector3(0.0f, size * 0.7f, 0.0f), tilt,
                {size * 0.45f, size * 0.3f, size * 0.45f});
    }
    // Two leaves sticking out of the wrap.
    for (const float side : {-1.0f, 1.0f}) {
        const engine::Quaternion tilt = engine::AngleAxis(side * 35.0f, engine::kVectorForward);
        AddPart(*root, "Leaf", looks.blossom, looks.leaf, Vector3(side * 0.1f, 0.46f, 0.0f), tilt,
                {0.03f, 0.12f, 0.06f});
    }
    return root;
}

} // namespace

std::vector<engine::Template> MakeBouquetTemplates() {
    std::vector<engine::Template> templates;
    for (const BouquetColours& colours : kVariants) {
        const std::string name = colours.name;
        const VariantMaterials materials{
            BouquetLooks::Material("Wrap" + name, colours.wrap),
            BouquetLooks::Material("Blossom" + name, colours.blossom),
            BouquetLooks::Material("Heart" + name, colours.heart),
        };
        // Captured by value: the copies of the shared pointers keep the materials alive as long as
        // the callback exists. All bouquets of one template share them, so changing a material on
        // one bouquet changes the others.
        templates.emplace_back("Bouquet" + name, [colours, materials](engine::Transform* parent) {
            return BuildBouquet(colours, materials, parent);
        });
    }
    return templates;
}

void SetUpBouquetCollisions() {
    for (int layer = 0; layer < GameObject::kLayerCount; ++layer) {
        const bool meets =
            layer == CommonDefines::OBJ_LAYER_GROUND || layer == CommonDefines::OBJ_LAYER_BOUQUET;
        // The last argument means ignore, hence the negation. Every layer is written, including
        // the two that collide, so earlier settings for bouquets don't survive and calling this
        // again changes nothing.
        engine::Physics::IgnoreLayerCollision(CommonDefines::OBJ_LAYER_BOUQUET, layer, !meets);
    }
}

} // namespace Skater
