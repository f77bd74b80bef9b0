#pragma once

#include "engine/core/Contact.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace engine {

class Collider;
class GameObject;
class Transform;

// A behaviour attached to a scene object. The engine calls the virtual hooks in the order
// that Engine::RunFrame documents; every hook is optional.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, not destroyed, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyRequested() const { return m_destroyRequested; }

    template <class T> T* GetComponent() const;

    // Starts a routine on this component: its first step runs before this returns.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Lifecycle, in order: Awake when created (or first activated), OnEnable, Start before the
    // first per-frame call, then FixedUpdate / InputUpdate / Update / LateUpdate, OnDisable,
    // OnDestroy.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty base hooks note that they are empty: the engine stops calling them.
    virtual void FixedUpdate() { NoteEmptyHook(FrameHook::FixedUpdate); }
    // Right after the frame's input is sampled and before every Update: where a controller
    // copies input into what other components read, so that they see this frame's input in
    // their Update whatever the order they were made in.
    virtual void InputUpdate() { NoteEmptyHook(FrameHook::InputUpdate); }
    virtual void Update() { NoteEmptyHook(FrameHook::Update); }
    virtual void LateUpdate() { NoteEmptyHook(FrameHook::LateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

protected:
    // For a class that overrides none of the per-frame hooks (see PassiveComponent).
    void NoteEveryHookEmpty() { m_emptyHooks = kEveryFrameHook; }

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;

    void NoteEmptyHook(FrameHook hook) { m_emptyHooks |= static_cast<uint8_t>(hook); }
    bool HasEmptyHook(FrameHook hook) const {
        return (m_emptyHooks & static_cast<uint8_t>(hook)) != 0;
    }

    GameObject* m_gameObject = nullptr;
    size_t m_registryIndex = 0;
    uint32_t m_routineCount = 0;
    uint32_t m_firstRoutineSlot = UINT32_MAX; // head of this component's routines
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_enabledCalled = false; // OnEnable was called and OnDisable not yet
    bool m_destroyRequested = false;
    bool m_destroying = false; // its destroy calls are running: no more activation
    bool m_destroyed = false;
    uint8_t m_emptyHooks = 0; // FrameHook bits of the base hooks that ran
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

inline bool Component::IsActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_gameObject->ActiveInHierarchy();
}

template <class T> T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

} // namespace engine
