/*
 * Turns clips into bone poses and curve values. Bind resolves each clip's tracks to slots once, so
 * that sampling needs no lookups by name. Sample then evaluates up to two states into layers 0 and
 * 1 of those slots, and WritePose blends the layers, writes to the transforms and clears the marks
 * for the next frame. Bones that neither state animates are left alone.
 */
#include "engine/animation/PoseBinding.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {
namespace {

// Clip time of a state's playing time: wrapped for looping clips, held at the ends otherwise.
float ClipTime(const AnimationClip& clip, double time) {
    const double length = clip.Length();
    if (clip.IsLooping()) {
        // fmod keeps the sign of the time, so negative times from backward play need the shift:
        // with a length of 2, 5.0 gives 1.0, and -0.5 stays -0.5 and becomes 1.5.
        double wrapped = std::fmod(time, length);
        if (wrapped < 0.0) {
            wrapped += length;
        }
        return static_cast<float>(wrapped);
    }
    return static_cast<float>(std::clamp(time, 0.0, length));
}

} // namespace

void PoseBinding::Clear() {
    m_bones.clear();
    m_curves.clear();
    m_clips.clear();
    m_stateClip.clear();
    m_touched.clear();
}

void PoseBinding::Bind(Transform& root, const AnimatorController& controller) {
    Clear();
    for (const AnimatorState& state : controller.States()) {
        const AnimationClip* clip = state.clip.get();
        if (clip == nullptr) {
            // One entry is pushed for every state, clip or not, so that m_stateClip can be indexed
            // by state.
            m_stateClip.push_back(-1);
            continue;
        }
        int index = -1;
        for (size_t i = 0; i < m_clips.size(); ++i) {
            // States that play the same clip share one binding, which also keeps the warning below
            // to one per clip.
            if (m_clips[i].clip == clip) {
                index = static_cast<int>(i);
                break;
            }
        }
        if (index >= 0) {
            m_stateClip.push_back(index);
            continue;
        }

        ClipBinding binding;
        binding.clip = clip;
        std::string missing;
        for (const BoneTrack& track : clip->Tracks()) {
            // An empty path means the animator's own object.
            Transform* bone = track.path.empty() ? &root : root.Find(track.path);
            if (bone == nullptr) {
                missing += (missing.empty() ? "\"" : ", \"") + track.path + "\"";
            }
            // A missing bone still takes a place, as -1, because SampleLayer pairs tracks and
            // slots by position.
            binding.trackSlots.push_back(bone != nullptr ? BoneSlotFor(*bone) : -1);
        }
        for (const FloatTrack& track : clip->FloatTracks()) {
            binding.curveSlots.push_back(CurveSlotFor(track.nameHash));
        }
        if (!missing.empty()) {
            Log::Warning("animator on \"" + root.GetGameObject().Name() + "\": clip \"" +
                         clip->Name() + "\" animates missing bones " + missing +
                         "; their tracks are skipped");
        }
        m_stateClip.push_back(static_cast<int>(m_clips.size()));
        m_clips.push_back(std::move(binding));
    }
    m_touched.reserve(m_bones.size());
}

int PoseBinding::BoneSlotFor(Transform& bone) {
    // Clips that move the same bone must get the same slot, or a cross-fade between them could not
    // blend the two values.
    for (size_t i = 0; i < m_bones.size(); ++i) {
        if (m_bones[i].transform == &bone) {
            return static_cast<int>(i);
        }
    }
    BoneSlot slot;
    slot.transform = &bone;
    // The transform is a plain pointer and cannot tell when its bone is gone; WritePose asks this
    // reference before using it.
    slot.object = Ref<GameObject>(&bone.GetGameObject());
    // The rest pose is whatever the bone holds at the time of binding, so a later Rebind takes the
    // pose of that moment.
    slot.restPosition = bone.LocalPosition();
    slot.restRotation = bone.LocalRotation();
    slot.restScale = bone.LocalScale();
    m_bones.push_back(slot);
    return static_cast<int>(m_bones.size()) - 1;
}

int PoseBinding::CurveSlotFor(int nameHash) {
    for (size_t i = 0; i < m_curves.size(); ++i) {
        if (m_curves[i].nameHash == nameHash) {
            return static_cast<int>(i);
        }
    }
    m_curves.push_back(CurveSlot{nameHash});
    return static_cast<int>(m_curves.size()) - 1;
}

float PoseBinding::CurveValue(int nameHash, float fallback) const {
    for (const CurveSlot& curve : m_curves) {
        if (curve.nameHash == nameHash) {
            return curve.value;
        }
    }
    return fallback;
}

void PoseBinding::Sample(int from, double fromTime, int to, double toTime, float weight) {
    SampleLayer(from, fromTime, 0);
    if (to >= 0) {
        SampleLayer(to, toTime, 1);
    } else {
        // With no second state, layer 1 is empty and would blend towards the rest pose; a weight
        // of 0 keeps layer 0 as it is.
        weight = 0.0f;
    }
    WritePose(weight);
}

void PoseBinding::SampleLayer(int state, double time, int layer) {
    // A state without a clip marks no channels, so in a fade the bones of the other state blend to
    // or from their rest pose.
    if (state < 0 || state >= static_cast<int>(m_stateClip.size()) || m_stateClip[state] < 0) {
        return;
    }
    const ClipBinding& binding = m_clips[m_stateClip[state]];
    const AnimationClip& clip = *binding.clip;
    const float t = ClipTime(clip, time);

    const auto& tracks = clip.Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        const int slotIndex = binding.trackSlots[i];
        if (slotIndex < 0) {
            continue;
        }
        BoneSlot& slot = m_bones[slotIndex];
        // Tested before this track sets its own bits: a slot with bits set was queued by an
        // earlier track or layer and must not be queued again.
        if ((slot.channels[0] | slot.channels[1]) == 0) {
            m_touched.push_back(slotIndex);
        }
        const BoneTrack& track = tracks[i];
        if (!track.position.Empty()) {
            slot.position[layer] = track.position.Evaluate(t);
            slot.channels[layer] |= kPosition;
        }
        if (!track.rotation.Empty()) {
            slot.rotation[layer] = track.rotation.Evaluate(t);
            slot.channels[layer] |= kRotation;
        }
        if (!track.scale.Empty()) {
            slot.scale[layer] = track.scale.Evaluate(t);
            slot.channels[layer] |= kScale;
        }
    }

    const auto& floats = clip.FloatTracks();
    for (size_t i = 0; i < floats.size(); ++i) {
        CurveSlot& curve = m_curves[binding.curveSlots[i]];
        curve.sampled[layer] = floats[i].curve.Evaluate(t);
        // Bit 0 stands for layer 0 and bit 1 for layer 1, as WritePose reads them.
        curve.present |= static_cast<uint8_t>(1 << layer);
    }
}

void PoseBinding::WritePose(float weight) {
    for (const int slotIndex : m_touched) {
        BoneSlot& slot = m_bones[slotIndex];
        const uint8_t from = slot.channels[0];
        const uint8_t to = slot.channels[1];
        // Cleared even when the bone turns out to be gone. Bits left behind would make SampleLayer
        // believe the slot is queued already.
        slot.channels[0] = slot.channels[1] = 0;
        if (!slot.object) {
            continue; // the bone was destroyed
        }
        Transform& bone = *slot.transform;
        const uint8_t written = from | to;
        if ((written & kPosition) != 0) {
            // A channel that only one state animates blends with the rest value. With x = 4 in
            // layer 0, nothing in layer 1, a rest value of 0 and a weight of 0.25, the bone gets
            // 3.
            const Vector3 a = (from & kPosition) != 0 ? slot.position[0] : slot.restPosition;
            const Vector3 b = (to & kPosition) != 0 ? slot.position[1] : slot.restPosition;
            bone.SetLocalPosition(glm::mix(a, b, weight));
        }
        if ((written & kRotation) != 0) {
            const Quaternion a = (from & kRotation) != 0 ? slot.rotation[0] : slot.restRotation;
            const Quaternion b = (to & kRotation) != 0 ? slot.rotation[1] : slot.restRotation;
            // At weight 0 the sampled rotation is passed on unchanged, without a Slerp.
            bone.SetLocalRotation(weight <= 0.0f ? a : Slerp(a, b, weight));
        }
        if ((written & kScale) != 0) {
            const Vector3 a = (from & kScale) != 0 ? slot.scale[0] : slot.restScale;
            const Vector3 b = (to & kScale) != 0 ? slot.scale[1] : slot.restScale;
            bone.SetLocalScale(glm::mix(a, b, weight));
        }
    }
    m_touched.clear();

    for (CurveSlot& curve : m_curves) {
        // A curve that neither state samples keeps its last value, and CurveValue goes on
        // returning it.
        if (curve.present == 0) {
            continue;
        }
        // Curves have no rest value, so the missing side is the value from the last write. If that
        // was 0.8 and only layer 1 samples, giving 0.4, a weight of 0.5 yields 0.6.
        const float a = (curve.present & 1) != 0 ? curve.sampled[0] : curve.value;
        const float b = (curve.present & 2) != 0 ? curve.sampled[1] : curve.value;
        curve.value = a + (b - a) * weight;
        curve.present = 0;
    }
}

} // namespace engine
