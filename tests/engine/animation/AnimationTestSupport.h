#pragma once

#include "../core/EngineFixture.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"

#include <memory>
#include <string>
#include <vector>

// An engine stepped at 60 frames per second with one object "Actor" carrying an animator.
class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        actor = engine::GameObject::Create("Actor");
        animator = actor->AddComponent<engine::Animator>();
    }

    // A controller with one state playing `clip`.
    static std::shared_ptr<engine::AnimatorController>
    SingleState(std::shared_ptr<const engine::AnimationClip> clip) {
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddState("Only", std::move(clip));
        return controller;
    }

    engine::GameObject* actor = nullptr;
    engine::Animator* animator = nullptr;
};

// Collects the log's warnings while it lives.
class WarningLog {
public:
    WarningLog() {
        engine::Log::SetListener(
            [](engine::Log::Level level, std::string_view line, void* user) {
                if (level == engine::Log::Level::Warning) {
                    static_cast<WarningLog*>(user)->lines.emplace_back(line);
                }
            },
            this);
    }
    ~WarningLog() { engine::Log::SetListener(nullptr, nullptr); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    std::vector<std::string> lines;
};
