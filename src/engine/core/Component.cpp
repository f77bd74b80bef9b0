/*
 * Forwards a component's requests to its game object and to the one Engine instance, whose
 * Routines() starts, stops and tracks its routines.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

Transform& Component::GetTransform() const {
    return m_gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    // Set before the engine is told, so that it sees the new state.
    m_enabled = enabled;
    Engine::Instance().OnComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Tests m_destroyed first, so a destroyed component does not touch m_gameObject. m_enabled is
    // not consulted.
    if (m_destroyed || !m_gameObject->ActiveInHierarchy()) {
        return {}; // an inactive object runs no routines; the routine is dropped
    }
    return Engine::Instance().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Instance().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Instance().Routines().StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return Engine::Instance().Routines().IsRunning(handle);
}

} // namespace engine
