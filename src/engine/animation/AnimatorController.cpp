/*
 * Builds the state graph and resolves names to indices as it goes, so playback works with indices
 * alone. Names are looked up at the moment of each call: parameters must be added before the
 * states and conditions that use them, and states before the transitions that join them. Entries
 * are only appended, so an index once returned stays valid.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationHash.h"

#include <algorithm>

namespace engine {

int AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type,
                                     float defaultValue) {
    const int hash = AnimationHash(name);
    if (const int existing = FindParameter(hash); existing >= 0) {
        return existing;
    }
    const int index = static_cast<int>(m_parameters.size());
    m_parameters.push_back(AnimatorParameter{std::string(name), hash, type, defaultValue});
    // The parameters keep the order they were added in, while this list is sorted by hash for the
    // binary search in FindParameter. Adding hashes 50 and then 20 gives (20, 1), (50, 0).
    const std::pair<int, int> entry{hash, index};
    m_parameterIndex.insert(
        std::upper_bound(m_parameterIndex.begin(), m_parameterIndex.end(), entry), entry);
    return index;
}

int AnimatorController::AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip,
                                 float speed, std::string_view speedParameter) {
    AnimatorState state;
    state.name = std::string(name);
    state.nameHash = AnimationHash(name);
    state.clip = std::move(clip);
    state.speed = speed;
    // A name not defined yet also gives -1, and the state then plays at its plain speed.
    state.speedParameter =
        speedParameter.empty() ? -1 : FindParameter(AnimationHash(speedParameter));
    m_states.push_back(std::move(state));
    return static_cast<int>(m_states.size()) - 1;
}

bool AnimatorController::AddTransition(int from, AnimatorTransition transition) {
    const int count = static_cast<int>(m_states.size());
    // The destination must exist whatever the source is; the source may also be kAnyState, whose
    // -1 would otherwise fail the range test.
    if (transition.destination < 0 || transition.destination >= count ||
        (from != kAnyState && (from < 0 || from >= count))) {
        return false;
    }
    auto& list = from == kAnyState ? m_anyState : m_states[from].transitions;
    list.push_back(std::move(transition));
    return true;
}

AnimatorCondition AnimatorController::Condition(std::string_view parameter, ConditionMode mode,
                                                float threshold) const {
    return AnimatorCondition{FindParameter(AnimationHash(parameter)), mode, threshold};
}

int AnimatorController::FindParameter(int nameHash) const {
    const auto found = std::lower_bound(
        m_parameterIndex.begin(), m_parameterIndex.end(), nameHash,
        [](const std::pair<int, int>& entry, int hash) { return entry.first < hash; });
    return found != m_parameterIndex.end() && found->first == nameHash ? found->second : -1;
}

int AnimatorController::FindState(int nameHash) const {
    // AddState accepts a repeated name, and this search then returns the first state that has it.
    for (size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i].nameHash == nameHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace engine
