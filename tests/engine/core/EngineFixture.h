#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A running engine with an empty scene "Test", stepped at 60 frames per second.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        engine.RegisterScene("Test", [] {});
        engine.Start("Test");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }
    std::vector<std::string> log; // outlives the engine: components note into it until the end
    engine::Engine engine;
};

// Records the calls it gets into a shared log, as "name:Hook".
class Recorder : public engine::Component {
public:
    explicit Recorder(std::vector<std::string>& log, std::string name = "r")
        : m_log(log), m_name(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus" : "FocusLost"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void Note(const std::string& what) { m_log.push_back(m_name + ":" + what); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};
