#pragma once

#include "engine/animation/AnimationHash.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/PoseBinding.h"
#include "engine/core/Component.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// What a layer is playing: the state's name hash and how far it has played. normalizedTime is
// 1 after one play of the clip and keeps counting (loops add one each; a clip that does not
// loop holds its last pose while it counts on).
struct AnimatorStateInfo {
    int shortNameHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f; // seconds of one play of the clip
    float speed = 1.0f;  // the state's speed with its multiplier
    bool loop = false;

    bool IsName(std::string_view name) const { return AnimationHash(name) == shortNameHash; }
};

// Plays an AnimatorController on this object: its parameters, the current state and
// cross-fades, the clips' events and the pose of the bones below the object. Updated by
// AnimationSystem after the frame's per-frame calls and routines, before the late calls.
// Switched off (SetEnabled(false), or its object inactive), it samples nothing and fires no
// event; the bones keep whatever pose they have, so physics can take them over.
class Animator : public Component {
public:
    static constexpr int StringToHash(std::string_view name) { return AnimationHash(name); }

    // Resets the parameters to the controller's defaults and starts its default state. The
    // bones are looked up at the next update (or Rebind), so the hierarchy may be built after.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return m_controller.get(); }
    // Looks up the bones again, e.g. after bones were added or renamed.
    void Rebind();

    // Parameters by id (StringToHash of the name). Ids the controller does not define, and
    // values of another kind than the parameter's, are ignored; reads of them give 0 / false.
    void SetBool(int id, bool value);
    void SetInteger(int id, int value);
    void SetFloat(int id, float value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool GetBool(int id) const;
    int GetInteger(int id) const;
    float GetFloat(int id) const;

    // Only the base layer, 0, exists; other layers read as an empty state.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state a cross-fade leads to; empty when none runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Jumps to a state at once (no cross-fade); unknown hashes are ignored.
    void Play(int stateNameHash, float normalizedTime = 0.0f);
    void Play(std::string_view stateName, float normalizedTime = 0.0f) {
        Play(StringToHash(stateName), normalizedTime);
    }

    // The blended value of a clip's float channel ("alpha"), 0 when no clip has it.
    float GetCurveValue(std::string_view name) const { return GetCurveValue(StringToHash(name)); }
    float GetCurveValue(int nameHash) const { return m_pose.CurveValue(nameHash, 0.0f); }

    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    // One frame of `deltaTime` seconds: advances the states, fires the events passed, takes a
    // transition whose conditions hold, and writes the pose. Called by AnimationSystem.
    void Advance(float deltaTime);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Playback {
        int state = -1;
        double time = 0.0;    // seconds of clip time since the state was entered
        bool entered = false; // not stepped yet: events at the start time are still due
    };
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    int ParameterIndex(int id, AnimatorParameterType type) const;
    float StateSpeed(int state) const;
    float StateLength(int state) const;
    double NormalizedTime(const Playback& playback) const;
    AnimatorStateInfo InfoOf(const Playback& playback) const;
    // Advances a playback and fires its clip's events; false when a handler switched the
    // animator off or changed its controller.
    bool Step(Playback& playback, float deltaTime);
    bool FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
    void FireEvent(const AnimationEvent& event);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool ExitTimeReached(const AnimatorTransition& transition, double before, double after) const;
    // Any-state transitions always; the current state's only when no cross-fade runs.
    void EvaluateTransitions(double normalizedBefore, bool includeStateTransitions);
    void StartTransition(const AnimatorTransition& transition);

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<ParameterValue> m_parameters;
    PoseBinding m_pose;
    Playback m_current;
    Playback m_fadeFrom; // state == -1: no cross-fade
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = 0.0f;
    float m_speed = 1.0f;
    uint32_t m_generation = 0; // counts controller changes and jumps, so event loops notice
    std::vector<int> m_unhandledReported;
    bool m_bindPending = false;
    bool m_registered = false;
};

} // namespace engine
