#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>

namespace bench {

// A component with a per-frame call that does a little real work.
class Ticker : public engine::Component {
public:
    void Update() override { m_ticks += 1; }
    uint64_t Ticks() const { return m_ticks; }

private:
    uint64_t m_ticks = 0;
};

// A component that only hosts routines.
class RoutineHost : public engine::Component {
public:
    // Waits one frame, for ever.
    engine::Routine CoEveryFrame() {
        for (;;) {
            m_resumes += 1;
            co_await engine::NextFrame();
        }
    }
    uint64_t Resumes() const { return m_resumes; }

private:
    uint64_t m_resumes = 0;
};

constexpr float kFrameTime = 1.0f / 60.0f;

// An engine with an empty scene, the way the runner starts one.
class BenchEngine {
public:
    BenchEngine() {
        m_engine.RegisterScene("Bench", [] {});
        m_engine.Start("Bench");
    }
    engine::Engine& Get() { return m_engine; }
    void Frame() { m_engine.RunFrame(kFrameTime); }

    // `count` objects, each with one Ticker.
    void AddTickers(int count) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject::Create("Ticker" + std::to_string(i))->AddComponent<Ticker>();
        }
    }
    // One object whose component runs `count` routines that each wait one frame.
    RoutineHost& AddRoutines(int count) {
        auto* host = engine::GameObject::Create("Routines")->AddComponent<RoutineHost>();
        for (int i = 0; i < count; ++i) {
            host->StartRoutine(host->CoEveryFrame());
        }
        return *host;
    }

private:
    engine::Engine m_engine;
};

} // namespace bench
