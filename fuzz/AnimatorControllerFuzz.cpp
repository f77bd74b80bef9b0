// libFuzzer target: the animator controller parser. Every clip path loads an empty clip except
// those under "Missing/", which fail. A refused controller says why in one line that names the
// file; an accepted one only holds indices that lead somewhere.
#include "AnimationEventNames.h"
#include "engine/animation/AnimationJson.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Stands in for the asset folder, so no file is read. The parity of the path's length picks the
// clip's last argument, letting inputs reach both values: "Run.json" has 8 characters and gives
// true.
std::shared_ptr<const engine::AnimationClip> LoadClip(const std::string& path, std::string& error) {
    if (!path.starts_with("Missing/")) {
        return std::make_shared<engine::AnimationClip>(path, 1.0f, path.size() % 2 == 0);
    }
    // This text starts with the clip's path, so a parser that refuses the controller over it must
    // put the controller's name in front to pass the prefix check below.
    error = path + ": (file): cannot be read from the asset folder";
    return nullptr;
}

// Checks the indices against the controller's own lists: with 3 states a destination may be 0 to
// 2, and with no parameters any condition at all aborts.
void CheckTransitions(const std::vector<engine::AnimatorTransition>& transitions,
                      const engine::AnimatorController& controller) {
    const auto states = static_cast<int>(controller.States().size());
    const auto parameters = static_cast<int>(controller.Parameters().size());
    for (const engine::AnimatorTransition& transition : transitions) {
        if (transition.destination < 0 || transition.destination >= states ||
            !(transition.exitTime >= 0.0f) || !(transition.duration >= 0.0f) ||
            !std::isfinite(transition.exitTime) || !std::isfinite(transition.duration)) {
            std::abort();
        }
        for (const engine::AnimatorCondition& condition : transition.conditions) {
            if (condition.parameter < 0 || condition.parameter >= parameters ||
                !std::isfinite(condition.threshold)) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto controller =
        engine::ParseAnimatorController(text, "Fuzz/Skater.controller", &LoadClip, error);
    if (controller == nullptr) {
        if (!error.starts_with("Fuzz/Skater.controller: ") ||
            error.find('\n') != std::string::npos) {
            std::abort();
        }
        return 0;
    }
    const auto states = static_cast<int>(controller->States().size());
    // An accepted controller needs at least one state, since no default index could be valid
    // without one.
    if (states == 0 || controller->DefaultState() < 0 || controller->DefaultState() >= states) {
        std::abort();
    }
    for (const engine::AnimatorState& state : controller->States()) {
        // A clip that failed to load must make the parser refuse the controller, not leave an
        // empty pointer in a state.
        if (state.clip == nullptr || !std::isfinite(state.speed)) {
            std::abort();
        }
        CheckTransitions(state.transitions, *controller);
    }
    // These transitions belong to no single state, so the loop above does not reach them.
    CheckTransitions(controller->AnyStateTransitions(), *controller);
    return 0;
}
