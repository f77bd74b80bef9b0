/*
 * Gives physics tests a started engine with an empty scene, helpers that place boxes and balls in
 * it, and a component that writes down the contact calls it receives. A test creates its objects,
 * can attach a ContactLog that refers to the fixture's log, and steps the engine with Frames; the
 * collision and trigger hooks then append text entries, which Count tallies. The fixture owns both
 * the log and the engine, and the log has to live longer.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A running engine with an empty scene, stepped at 60 frames per second (one physics step each).
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        // Registered first, since Start picks the scene by name. The builder does nothing, so the
        // objects in play are the ones a test makes.
        engine.RegisterScene("Test", [] {});
        engine.Start("Test");
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }

    static engine::GameObject* Box(const std::string& name, const engine::Vector3& position,
                                   const engine::Vector3& size, int layer = 0) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }

    static engine::Rigidbody* Ball(const std::string& name, const engine::Vector3& position,
                                   float radius = 0.5f, float mass = 1.0f, int layer = 0) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        object->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    // Members are destroyed in reverse order of declaration, so the engine goes first. A
    // ContactLog holds a reference to this vector, which would dangle during the engine's teardown
    // if the two lines were swapped.
    std::vector<std::string> log; // outlives the engine
    engine::Engine engine;
};

// Notes every contact call as "owner:Hook:other" and keeps a ground counter like the skater's.
class ContactLog : public engine::Component {
public:
    ContactLog(std::vector<std::string>& log, int groundLayer = 8)
        : m_log(log), m_groundLayer(groundLayer) {}

    void OnCollisionEnter(const engine::Collision& c) override {
        Note("Enter", c.gameObject != nullptr ? c.gameObject->Name() : "?");
        if (c.layer == m_groundLayer) {
            ++ground;
        }
        lastEnter = c;
    }
    void OnCollisionExit(const engine::Collision& c) override {
        Note("Exit", c.gameObject != nullptr ? c.gameObject->Name() : "?");
        if (c.layer == m_groundLayer) {
            --ground;
        }
    }
    void OnTriggerEnter(engine::Collider& other) override {
        Note("TriggerEnter", other.GetGameObject().Name());
    }
    void OnTriggerExit(engine::Collider& other) override {
        Note("TriggerExit", other.GetGameObject().Name());
    }

    // Enters minus exits on the ground layer: touching two ground objects makes it 2, leaving one
    // brings it back to 1, and zero means no ground contact.
    int ground = 0;
    engine::Collision lastEnter;

private:
    void Note(const char* hook, const std::string& other) {
        m_log.push_back(GetGameObject().Name() + ":" + hook + ":" + other);
    }

    std::vector<std::string>& m_log;
    int m_groundLayer;
};

inline int Count(const std::vector<std::string>& log, const std::string& entry) {
    int count = 0;
    for (const auto& line : log) {
        // Whole entries are compared, so "a:Enter:b" does not count "a:TriggerEnter:b".
        count += line == entry ? 1 : 0;
    }
    return count;
}
