/*
 * Runs a state machine over animation clips and writes the resulting pose to the bones. Each
 * Advance steps the current state, and the one being faded out if there is one, firing clip events
 * on the way; it then checks transitions and samples the pose. Setters only store parameter
 * values, which take effect when transitions or state speeds next read them. Event handlers can
 * call back into the animator in the middle of a step, so m_generation is raised by SetController
 * and Play, and the step gives up when it sees the number change.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// A frame that passes more loops of a very short clip than this fires the events of this
// many loops only, so that a broken speed or length cannot stall the frame.
constexpr int kMaxLoopsPerFrame = 256;

} // namespace

void Animator::Awake() {
    Engine::Instance().GetSystem<AnimationSystem>().Register(*this);
    m_registered = true;
}

// The flag keeps an animator that never woke from unregistering, and the lookup may find no
// system, in which case there is no list to leave.
void Animator::OnDestroy() {
    if (m_registered) {
        if (auto* system = Engine::Instance().FindSystem<AnimationSystem>(); system != nullptr) {
            system->Unregister(*this);
        }
        m_registered = false;
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    // Raised even when the new controller is null, so that an event loop running in a caller stops
    // before it goes on with the old state.
    ++m_generation;
    m_pose.Clear();
    m_parameters.clear();
    m_unhandledReported.clear();
    m_current = Playback{};
    m_fadeFrom = Playback{};
    m_bindPending = m_controller != nullptr;
    if (m_controller == nullptr) {
        return;
    }
    // m_parameters stays parallel to the controller's Parameters(), so one index serves both. All
    // three fields are filled and the parameter's type decides which is read later: a default of
    // 2.7 gives f 2.7, i 2 and b true.
    for (const AnimatorParameter& parameter : m_controller->Parameters()) {
        ParameterValue value;
        value.f = parameter.defaultValue;
        value.i = static_cast<int>(parameter.defaultValue);
        value.b = parameter.defaultValue != 0.0f;
        m_parameters.push_back(value);
    }
    const int stateCount = static_cast<int>(m_controller->States().size());
    if (stateCount > 0) {
        const int initial = m_controller->DefaultState();
        // A default state outside the list falls back to state 0. With no states at all,
        // m_current.state stays -1 and Advance does nothing.
        m_current.state = initial >= 0 && initial < stateCount ? initial : 0;
        m_current.entered = true;
    }
}

void Animator::Rebind() {
    if (m_controller != nullptr) {
        m_pose.Bind(GetTransform(), *m_controller);
        m_bindPending = false;
    }
}

// ----- parameters ------------------------------------------------------------------------------

int Animator::ParameterIndex(int id, AnimatorParameterType type) const {
    if (m_controller == nullptr) {
        return -1;
    }
    const int index = m_controller->FindParameter(id);
    // A wrong type gives -1 just like an unknown id, which lets every setter and getter treat both
    // cases as one.
    return index >= 0 && m_controller->Parameters()[index].type == type ? index : -1;
}

void Animator::SetBool(int id, bool value) {
    if (const int index = ParameterIndex(id, AnimatorParameterType::Bool); index >= 0) {
        m_parameters[index].b = value;
    }
}

void Animator::SetInteger(int id, int value) {
    if (const int index = ParameterIndex(id, AnimatorParameterType::Int); index >= 0) {
        m_parameters[index].i = value;
    }
}

void Animator::SetFloat(int id, float value) {
    if (const int index = ParameterIndex(id, AnimatorParameterType::Float); index >= 0) {
        m_parameters[index].f = value;
    }
}

void Animator::SetTrigger(int id) {
    if (const int index = ParameterIndex(id, AnimatorParameterType::Trigger); index >= 0) {
        m_parameters[index].b = true;
    }
}

void Animator::ResetTrigger(int id) {
    if (const int index = ParameterIndex(id, AnimatorParameterType::Trigger); index >= 0) {
        m_parameters[index].b = false;
    }
}

bool Animator::GetBool(int id) const {
    const int index = ParameterIndex(id, AnimatorParameterType::Bool);
    return index >= 0 && m_parameters[index].b;
}

int Animator::GetInteger(int id) const {
    const int index = ParameterIndex(id, AnimatorParameterType::Int);
    return index >= 0 ? m_parameters[index].i : 0;
}

float Animator::GetFloat(int id) const {
    const int index = ParameterIndex(id, AnimatorParameterType::Float);
    return index >= 0 ? m_parameters[index].f : 0.0f;
}

// ----- states ----------------------------------------------------------------------------------

float Animator::StateSpeed(int state) const {
    const AnimatorState& s = m_controller->States()[state];
    // speedParameter is an index into m_parameters, not a name id, and a negative one means no
    // multiplier. The float is read on every call, so SetFloat changes the speed of a state that
    // is already playing.
    return s.speedParameter >= 0 ? s.speed * m_parameters[s.speedParameter].f : s.speed;
}

float Animator::StateLength(int state) const {
    const AnimatorState& s = m_controller->States()[state];
    // A state without a clip counts as one second long, so its normalized time equals its clock in
    // seconds and exit times still work.
    return s.clip != nullptr ? s.clip->Length() : 1.0f;
}

double Animator::NormalizedTime(const Playback& playback) const {
    // Not wrapped at the loop's end: 3 seconds into a 2 second clip gives 1.5.
    return playback.time / StateLength(playback.state);
}

AnimatorStateInfo Animator::InfoOf(const Playback& playback) const {
    if (m_controller == nullptr || playback.state < 0) {
        return {};
    }
    const AnimatorState& state = m_controller->States()[playback.state];
    AnimatorStateInfo info;
    info.shortNameHash = state.nameHash;
    info.normalizedTime = static_cast<float>(NormalizedTime(playback));
    info.length = StateLength(playback.state);
    info.speed = StateSpeed(playback.state);
    info.loop = state.clip != nullptr && state.clip->IsLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) {
        return {};
    }
    // During a fade m_current already holds the destination, so the state being left is reported
    // as current and m_current as next.
    return InfoOf(m_fadeFrom.state >= 0 ? m_fadeFrom : m_current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer != 0 || m_fadeFrom.state < 0) {
        return {};
    }
    return InfoOf(m_current);
}

bool Animator::IsInTransition(int layer) const {
    return layer == 0 && m_fadeFrom.state >= 0;
}

void Animator::Play(int stateNameHash, float normalizedTime) {
    if (m_controller == nullptr) {
        return;
    }
    const int state = m_controller->FindState(stateNameHash);
    if (state < 0) {
        return;
    }
    ++m_generation; // events of the state left behind stop firing
    m_fadeFrom = Playback{};
    // The start is converted to clip seconds: 0.5 in a 2 second clip starts at 1.0. Being marked
    // as entered, the state still fires an event placed exactly there on its next step.
    m_current = Playback{state, static_cast<double>(normalizedTime) * StateLength(state), true};
}

// ----- the frame -------------------------------------------------------------------------------

void Animator::Advance(float deltaTime) {
    if (m_controller == nullptr || m_current.state < 0) {
        return;
    }
    if (m_bindPending) {
        Rebind();
    }
    const float dt = deltaTime * m_speed;
    // Must be read before Step moves the clock, because ExitTimeReached compares both ends of the
    // frame.
    const double before = NormalizedTime(m_current);
    // When a handler interrupts the step, the rest of the update is dropped, pose included, since
    // the states may no longer be those the frame began with.
    if (!Step(m_current, dt)) {
        return;
    }
    if (m_fadeFrom.state >= 0) {
        if (!Step(m_fadeFrom, dt)) {
            return;
        }
        // Fades run on time scaled by the animator's speed but not by the state's; the absolute
        // value lets them finish when playing backwards. With a duration of 0.25 and steps of 0.1
        // the weight is 0.4, then 0.8, and the third step ends the fade.
        m_fadeElapsed += std::abs(dt);
        if (m_fadeElapsed >= m_fadeDuration) {
            m_fadeFrom = Playback{};
        }
    }
    // A fade that ended just above already counts as over, so the state's own transitions are open
    // in the same update.
    EvaluateTransitions(before, m_fadeFrom.state < 0);
    if (m_fadeFrom.state >= 0) {
        // m_fadeDuration is above zero here, because StartTransition sets m_fadeFrom only for a
        // positive duration.
        const float weight = std::clamp(m_fadeElapsed / m_fadeDuration, 0.0f, 1.0f);
        m_pose.Sample(m_fadeFrom.state, m_fadeFrom.time, m_current.state, m_current.time, weight);
    } else {
        m_pose.Sample(m_current.state, m_current.time, -1, 0.0, 0.0f);
    }
}

bool Animator::Step(Playback& playback, float deltaTime) {
    const double from = playback.time;
    const bool includeFrom = playback.entered;
    // Cleared before events fire, and even when the step covers no time, so the start moment is
    // included only once.
    playback.entered = false;
    playback.time += static_cast<double>(deltaTime) * StateSpeed(playback.state);
    const AnimationClip* clip = m_controller->States()[playback.state].clip.get();
    if (clip == nullptr || clip->Events().empty()) {
        return true;
    }
    return FireEvents(*clip, from, playback.time, includeFrom);
}

bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
    // Events fire as time runs forward: each one whose moment lies in (from, to], or in
    // [from, to] on the first step of a state.
    if (to < from || (to == from && !includeFrom) || !std::isfinite(to) || !std::isfinite(from)) {
        return true;
    }
    // Hold the clip and controller while handlers run: they may replace the controller.
    const std::shared_ptr<const AnimatorController> keep = m_controller;
    const uint32_t generation = m_generation;
    auto passed = [&](double moment) {
        // Leaving out the start keeps an event from firing twice: one at 0.5 fires in the frame
        // from 0.4 to 0.5 and not in the next, which starts at 0.5.
        return (includeFrom ? moment >= from : moment > from) && moment <= to;
    };
    const auto& events = clip.Events();
    const double length = clip.Length();
    const double firstLoop = clip.IsLooping() ? std::floor(from / length) : 0.0;
    const double lastLoop =
        clip.IsLooping() ? std::min(std::floor(to / length), firstLoop + kMaxLoopsPerFrame) : 0.0;
    // Counted in whole loops: at clock values past 2^53 `loop += 1` would stand still.
    const int64_t loops =
        static_cast<int64_t>(std::min(lastLoop - firstLoop, double{kMaxLoopsPerFrame}));
    // Every loop the frame touches is checked, both ends included. With a 1 second clip going from
    // 0.9 to 2.1, loops 0 to 2 are visited, and an event at 0.5 fires once, at 1.5.
    for (int64_t i = 0; i <= loops; ++i) {
        const double loop = firstLoop + static_cast<double>(i);
        for (const AnimationEvent& event : events) {
            if (!passed(loop * length + event.time)) {
                continue;
            }
            FireEvent(event);
            // Checked after each event, as any handler may jump, swap the controller or switch the
            // animator off. The clock has already moved, so the events left in this frame are not
            // fired later.
            if (m_generation != generation || !IsActiveAndEnabled()) {
                return false;
            }
        }
    }
    return true;
}

void Animator::FireEvent(const AnimationEvent& event) {
    if (AnimationEvents::Dispatch(event.handlerId, GetGameObject(), event.floatParameter)) {
        return;
    }
    // Each handler id is reported once until SetController clears the list; otherwise a looping
    // clip would log on every pass.
    if (std::find(m_unhandledReported.begin(), m_unhandledReported.end(), event.handlerId) ==
        m_unhandledReported.end()) {
        m_unhandledReported.push_back(event.handlerId);
        Log::Warning("animator on \"" + GetGameObject().Name() +
                     "\": no component handles event \"" + event.functionName + "\"");
    }
}

// ----- transitions -----------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    const auto& parameters = m_controller->Parameters();
    // All conditions must hold, so a transition with none passes at once and depends on its exit
    // time alone.
    for (const AnimatorCondition& condition : transition.conditions) {
        // A condition without a parameter blocks its transition, which also means StartTransition
        // never indexes with a negative number.
        if (condition.parameter < 0) {
            return false;
        }
        const ParameterValue& value = m_parameters[condition.parameter];
        float number = 0.0f;
        switch (parameters[condition.parameter].type) {
        case AnimatorParameterType::Float:
            number = value.f;
            break;
        case AnimatorParameterType::Int:
            number = static_cast<float>(value.i);
            break;
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            number = value.b ? 1.0f : 0.0f;
            break;
        }
        bool holds = false;
        switch (condition.mode) {
        case ConditionMode::If:
            holds = number != 0.0f;
            break;
        case ConditionMode::IfNot:
            holds = number == 0.0f;
            break;
        case ConditionMode::Greater:
            holds = number > condition.threshold;
            break;
        case ConditionMode::Less:
            holds = number < condition.threshold;
            break;
        case ConditionMode::Equals:
            holds = number == condition.threshold;
            break;
        case ConditionMode::NotEqual:
            holds = number != condition.threshold;
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& transition, double before,
                               double after) const {
    const AnimationClip* clip = m_controller->States()[m_current.state].clip.get();
    const bool loop = clip != nullptr && clip->IsLooping();
    const double exit = transition.exitTime;
    // An exit time of 1 or more counts whole plays from entry, even when looping: 2.5 is reached
    // after two and a half loops.
    if (!loop || exit >= 1.0) {
        return after >= exit;
    }
    // A looping state is ready from its exit point to the end of every loop; a frame that
    // steps over the exit point and the loop's end counts too.
    return after - std::floor(after) >= exit ||
           std::floor(after - exit) > std::floor(before - exit);
}

void Animator::EvaluateTransitions(double normalizedBefore, bool includeStateTransitions) {
    const double after = NormalizedTime(m_current);
    // List order is priority: the first match wins, any-state transitions come before the state's
    // own, and at most one starts per update.
    for (const AnimatorTransition& transition : m_controller->AnyStateTransitions()) {
        // Without this skip, a condition that stays true would restart the destination from time 0
        // on every update.
        if (!transition.canTransitionToSelf && transition.destination == m_current.state) {
            continue;
        }
        if ((!transition.hasExitTime || ExitTimeReached(transition, normalizedBefore, after)) &&
            ConditionsHold(transition)) {
            StartTransition(transition);
            return;
        }
    }
    if (!includeStateTransitions) {
        return;
    }
    for (const AnimatorTransition& transition :
         m_controller->States()[m_current.state].transitions) {
        if ((!transition.hasExitTime || ExitTimeReached(transition, normalizedBefore, after)) &&
            ConditionsHold(transition)) {
            StartTransition(transition);
            return;
        }
    }
}

void Animator::StartTransition(const AnimatorTransition& transition) {
    const auto& parameters = m_controller->Parameters();
    // Triggers are used up only by the transition taken; those named by transitions that were
    // passed over stay set for a later update.
    for (const AnimatorCondition& condition : transition.conditions) {
        if (parameters[condition.parameter].type == AnimatorParameterType::Trigger) {
            m_parameters[condition.parameter].b = false;
        }
    }
    if (transition.duration > 0.0f) {
        // A fade interrupted by an any-state transition fades on from the state it led to.
        m_fadeFrom = m_current;
        m_fadeDuration = transition.duration;
        m_fadeElapsed = 0.0f;
    } else {
        m_fadeFrom = Playback{};
    }
    // Must follow the copy into m_fadeFrom, which needs the old state and clock. The new state is
    // first stepped in the next update, when events at time 0 fire.
    m_current = Playback{transition.destination, 0.0, true};
}

} // namespace engine
