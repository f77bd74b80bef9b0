#pragma once

#include "engine/core/MathTypes.h"

#include <array>
#include <cstddef>

namespace engine {
class GameObject;
} // namespace engine

namespace Skater {

// The skater's bones. The skater template and its rag-doll template both build this skeleton,
// so the rag doll's parts find their bones by name and start from the same rest pose.
enum class SkaterBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    ScorePoint,
    UpperArmL,
    LowerArmL,
    UpperArmR,
    LowerArmR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
};

inline constexpr std::size_t kSkaterBoneCount = static_cast<std::size_t>(SkaterBone::FootR) + 1;

// The object's name of a bone ("Hips", "UpperArm.L", ...).
const char* SkaterBoneName(SkaterBone bone);

// The bones of one built skeleton.
class SkaterSkeleton {
public:
    engine::GameObject& operator[](SkaterBone bone) const {
        return *m_bones[static_cast<std::size_t>(bone)];
    }

private:
    friend SkaterSkeleton BuildSkaterSkeleton(engine::GameObject& root);
    std::array<engine::GameObject*, kSkaterBoneCount> m_bones{};
};

// Builds the bones under `root` (which stands at the feet, facing +z) in their rest pose: every
// bone turned like its parent, at its rest offset, on the skater layer.
SkaterSkeleton BuildSkaterSkeleton(engine::GameObject& root);

} // namespace Skater
