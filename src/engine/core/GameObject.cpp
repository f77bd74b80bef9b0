/*
 * Changes an object's own fields here and leaves the consequences, such as activation, component
 * registration and destruction, to the single running Engine. Apart from SetLayer, the calls that
 * do work therefore need an Engine to exist.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene)
    : m_name(std::move(name)), m_transform(*this), m_scene(&scene) {}

// Defined here because the component list's unique_ptrs need the complete Component type, which
// the header only forward-declares.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Instance().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& engine = Engine::Instance();
    if (GameObject* found = engine.ActiveScene().FindActive(nameOrPath); found != nullptr) {
        return found;
    }
    return engine.PersistentScene().FindActive(nameOrPath);
}

void GameObject::SetLayer(int layer) {
    // An out-of-range value such as 32 leaves the previous layer in place.
    if (layer >= 0 && layer < kLayerCount) {
        m_layer = layer;
    }
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    // Set before the refresh, so the engine sees the new flag.
    m_activeSelf = active;
    Engine::Instance().RefreshActiveInHierarchy(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    // Stays valid after the move below: the vector takes over the pointer, and the component
    // itself stays put on the heap.
    Component& raw = *component;
    raw.m_gameObject = this;
    if (m_components.empty()) {
        // Most objects carry up to four: one allocation serves them all.
        m_components.reserve(4);
    }
    m_components.push_back(std::move(component));
    Engine::Instance().OnComponentAttached(raw);
}

void Destroy(GameObject* object, float delaySeconds) {
    if (object != nullptr) {
        Engine::Instance().RequestDestroy(*object, delaySeconds);
    }
}

void Destroy(Component* component, float delaySeconds) {
    if (component != nullptr) {
        Engine::Instance().RequestDestroy(*component, delaySeconds);
    }
}

void DontDestroyOnLoad(GameObject* object) {
    if (object != nullptr) {
        Engine::Instance().KeepAcrossLoads(*object);
    }
}

} // namespace engine
