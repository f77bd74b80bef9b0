#pragma once

#include "engine/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f; // bools and triggers: non-zero is set
};

// If / IfNot test a bool or trigger; Greater / Less an int or float; Equals / NotEqual an int.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1; // index into the controller's parameters; -1 never holds
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

// A move to state `destination` when every condition holds and, with `hasExitTime`, the
// source state has played to `exitTime` (normalised). Triggers among the conditions are reset
// by the transition that fires. The cross-fade lasts `duration` seconds.
struct AnimatorTransition {
    int destination = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    // Only for transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    std::shared_ptr<const AnimationClip> clip; // null: an empty state one second long
    float speed = 1.0f;
    int speedParameter = -1; // a float parameter that multiplies `speed`, or -1
    std::vector<AnimatorTransition> transitions;
};

// The state graph of one layer and the parameters that drive it. Shared, read-only, by every
// animator that plays it; built in code or loaded by AnimationLibrary.
class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    // Returns the parameter's index; a name given twice keeps the first definition.
    int AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue = 0.0f);
    // Returns the state's index. The first state added is the default one until changed.
    int AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip,
                 float speed = 1.0f, std::string_view speedParameter = {});
    // From state `from`, or from any state with kAnyState; false when a state is unknown.
    bool AddTransition(int from, AnimatorTransition transition);
    // A condition on the named parameter (one that never holds if the name is unknown).
    AnimatorCondition Condition(std::string_view parameter, ConditionMode mode,
                                float threshold = 0.0f) const;
    void SetDefaultState(int state) { m_defaultState = state; }

    const std::vector<AnimatorParameter>& Parameters() const { return m_parameters; }
    const std::vector<AnimatorState>& States() const { return m_states; }
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return m_anyState; }
    int DefaultState() const { return m_defaultState; }

    // Index of the parameter or state with this name hash, or -1.
    int FindParameter(int nameHash) const;
    int FindState(int nameHash) const;

private:
    std::vector<AnimatorParameter> m_parameters;
    std::vector<std::pair<int, int>> m_parameterIndex; // (hash, index), sorted by hash
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_anyState;
    int m_defaultState = 0;
};

} // namespace engine
