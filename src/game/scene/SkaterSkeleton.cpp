/*
 * Builds the skater's bone hierarchy from one constant table of names, parents and local offsets.
 * The builder walks the table once, creating each bone under its parent, and returns the bones
 * indexed by SkaterBone. Name lookup reads the same table, so names and built objects agree.
 */
#include "game/scene/SkaterSkeleton.h"

#include "engine/core/GameObject.h"
#include "persistence/CommonDefines.h"

namespace Skater {
namespace {

using engine::Vector3;

struct BoneLayout {
    const char* name;
    SkaterBone parent; // the bone itself for the one under the root
    Vector3 localPosition;
};

// In the order of SkaterBone; a parent always comes before its children.
constexpr std::array<BoneLayout, kSkaterBoneCount> kLayout{{
    {"Hips", SkaterBone::Hips, {0.0f, 0.95f, 0.0f}},
    {"Spine", SkaterBone::Hips, {0.0f, 0.12f, 0.0f}},
    {"Chest", SkaterBone::Spine, {0.0f, 0.22f, 0.0f}},
    {"Neck", SkaterBone::Chest, {0.0f, 0.2f, 0.0f}},
    {"Head", SkaterBone::Neck, {0.0f, 0.1f, 0.0f}},
    {"ScorePoint", SkaterBone::Head, {0.0f, 0.75f, 0.0f}},
    {"UpperArm.L", SkaterBone::Chest, {-0.22f, 0.14f, 0.0f}},
    {"LowerArm.L", SkaterBone::UpperArmL, {0.0f, -0.28f, 0.0f}},
    {"UpperArm.R", SkaterBone::Chest, {0.22f, 0.14f, 0.0f}},
    {"LowerArm.R", SkaterBone::UpperArmR, {0.0f, -0.28f, 0.0f}},
    {"UpperLeg.L", SkaterBone::Hips, {-0.1f, -0.05f, 0.0f}},
    {"LowerLeg.L", SkaterBone::UpperLegL, {0.0f, -0.42f, 0.0f}},
    {"Foot.L", SkaterBone::LowerLegL, {0.0f, -0.42f, 0.0f}},
    {"UpperLeg.R", SkaterBone::Hips, {0.1f, -0.05f, 0.0f}},
    {"LowerLeg.R", SkaterBone::UpperLegR, {0.0f, -0.42f, 0.0f}},
    {"Foot.R", SkaterBone::LowerLegR, {0.0f, -0.42f, 0.0f}},
}};

} // namespace

const char* SkaterBoneName(SkaterBone bone) {
    // The index is unchecked, so the value must be below kSkaterBoneCount.
    return kLayout[static_cast<std::size_t>(bone)].name;
}

SkaterSkeleton BuildSkaterSkeleton(engine::GameObject& root) {
    SkaterSkeleton skeleton;
    for (std::size_t i = 0; i < kSkaterBoneCount; ++i) {
        const BoneLayout& layout = kLayout[i];
        const auto parentIndex = static_cast<std::size_t>(layout.parent);
        // Hips names itself as parent and so goes under the root. Other bones look up a slot
        // filled earlier in this loop; a child listed before its parent would read one not yet
        // filled.
        engine::GameObject& parent = parentIndex == i ? root : *skeleton.m_bones[parentIndex];
        engine::GameObject* bone = engine::GameObject::Create(layout.name, &parent.GetTransform());
        // Offsets add up down the chain: a foot rests at 0.95 - 0.05 - 0.42 - 0.42 = 0.06 above
        // the root.
        bone->GetTransform().SetLocalPosition(layout.localPosition);
        bone->SetLayer(ProjectName::CommonDefines::OBJ_LAYER_SKATER);
        skeleton.m_bones[i] = bone;
    }
    return skeleton;
}

} // namespace Skater
