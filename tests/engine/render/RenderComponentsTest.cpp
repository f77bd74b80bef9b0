/*
 * Checks the values that render components and quality settings keep, without drawing a picture.
 * The tests set a value and read it straight back, with no frame run in between, so a setter has
 * to take effect at once. Indices, counts and distances out of range are fed in as well, and have
 * to be ignored or clamped.
 */
#include "engine/core/EngineFixture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

class RenderComponents : public EngineTest {};

TEST_F(RenderComponents, LinePointsGrowShrinkAndIgnoreBadIndices) {
    auto* line = GameObject::Create("Scar")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 0, 0});
    line->SetPosition(1, {2, 0, 0});
    // With two points the valid indices are 0 and 1, so both of these writes must leave the count
    // and the stored points as they were.
    line->SetPosition(5, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(2, 0, 0));
    EXPECT_EQ(line->GetPosition(7), Vector3(0.0f));
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), Vector3(0.0f));
    line->SetPositionCount(-4);
    EXPECT_EQ(line->PositionCount(), 0);
}

TEST_F(RenderComponents, LineInLocalSpaceFollowsItsObject) {
    GameObject* object = GameObject::Create("Line");
    object->GetTransform().SetPosition({0, 0, 5});
    auto* line = object->AddComponent<LineRenderer>();
    line->SetPositions({{1, 0, 0}});
    EXPECT_EQ(line->WorldPositions().front(), Vector3(1, 0, 0));
    line->SetUseWorldSpace(false);
    EXPECT_EQ(line->WorldPositions().front(), Vector3(1, 0, 5));
    line->SetWidth(0.2f, 0.0f);
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.1f);
    // The width runs from 0.2 to 0 along the line, which gives 0.1 halfway; a position past the
    // end takes the end width instead of extrapolating to -0.2.
    EXPECT_FLOAT_EQ(line->WidthAt(2.0f), 0.0f);
}

TEST_F(RenderComponents, GivingOneRendererAnotherMaterialLeavesTheOthers) {
    const auto shared = Material::Create("Rival", Color(1, 0, 0));
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    EXPECT_EQ(a->GetMaterial(), nullptr);
    a->SetMaterials({shared, shared});
    b->SetMaterial(shared);
    // Replaces slot 0 of this renderer's list. The material object itself is not changed, so slot
    // 1 and the other renderer still hold the shared one.
    a->SetMaterial(Material::Create("Player", Color(0, 0, 1)));
    EXPECT_EQ(a->GetMaterial()->Name(), "Player");
    EXPECT_EQ(a->Materials()[1], shared);
    EXPECT_EQ(b->GetMaterial(), shared);
}

TEST_F(RenderComponents, WorldBoundsCoverTheTurnedAndScaledMesh) {
    GameObject* object = GameObject::Create("Plank");
    object->GetTransform().SetPosition({10, 0, 0});
    object->GetTransform().SetRotation(AngleAxis(90.0f, kVectorUp));
    object->GetTransform().SetLocalScale({2, 1, 1});
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMesh(Mesh::Box({4, 1, 1}));
    const Bounds b = renderer->WorldBounds();
    EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f); // the long side now lies along z
    // The box is 4 long and scaled by 2, so 8 long and 4 from centre to end. The scale applies
    // along the mesh's own x before the quarter turn carries that side onto z.
    EXPECT_NEAR(b.extents.z, 4.0f, 1e-4f);
}

TEST_F(RenderComponents, ShadowDistanceIsASettingOfTheRunningEngine) {
    QualitySettings::SetShadowDistance(20.0f);
    EXPECT_FLOAT_EQ(QualitySettings::ShadowDistance(), 20.0f);
    QualitySettings::SetShadowDistance(-5.0f);
    EXPECT_FLOAT_EQ(QualitySettings::ShadowDistance(), 0.0f);
}

} // namespace
