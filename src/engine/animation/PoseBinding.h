#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;
class AnimatorController;
class Transform;

// The bones and float channels that a controller's clips animate on one object, resolved
// once, with the buffers that sampling and blending use, so that a frame allocates nothing.
class PoseBinding {
public:
    // Resolves every state's clip against the hierarchy under `root` and records the bones'
    // current local transforms as the pose that channels missing from a clip blend with.
    // Logs one warning per clip that names bones which do not exist.
    void Bind(Transform& root, const AnimatorController& controller);
    void Clear();

    // Writes the pose of state `from` at its clip time `fromTime`, blended by `weight` towards
    // state `to` at `toTime` (`to` -1: `from` alone).
    void Sample(int from, double fromTime, int to, double toTime, float weight);

    // The last sampled value of a float channel, or `fallback` if no clip has one of that name.
    float CurveValue(int nameHash, float fallback) const;
    size_t BoneCount() const { return m_bones.size(); }

private:
    static constexpr uint8_t kPosition = 1;
    static constexpr uint8_t kRotation = 2;
    static constexpr uint8_t kScale = 4;

    struct BoneSlot {
        Transform* transform = nullptr;
        Ref<GameObject> object;
        Vector3 restPosition{0.0f};
        Quaternion restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 restScale{1.0f};
        Vector3 position[2];
        Quaternion rotation[2];
        Vector3 scale[2];
        uint8_t channels[2] = {0, 0};
    };
    struct CurveSlot {
        int nameHash = 0;
        float value = 0.0f;
        float sampled[2] = {0.0f, 0.0f};
        uint8_t present = 0; // bit 0: sampled[0] is set, bit 1: sampled[1]
    };
    struct ClipBinding {
        const AnimationClip* clip = nullptr;
        std::vector<int> trackSlots; // per track: bone slot, or -1 when the bone is missing
        std::vector<int> curveSlots; // per float track
    };

    int BoneSlotFor(Transform& bone);
    int CurveSlotFor(int nameHash);
    void SampleLayer(int state, double time, int layer);
    void WritePose(float weight);

    std::vector<BoneSlot> m_bones;
    std::vector<CurveSlot> m_curves;
    std::vector<ClipBinding> m_clips;
    std::vector<int> m_stateClip; // per state: index into m_clips, or -1
    std::vector<int> m_touched;   // bone slots written by the current sample
};

} // namespace engine
