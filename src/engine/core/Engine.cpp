#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
Engine* g_instance = nullptr;
// Steps whose accumulated time falls short of a whole step by less than this still run, so
// that float rounding of 1/60 s frames never skips a step.
constexpr double kStepTolerance = 1e-7;
} // namespace

Engine::Engine() {
    assert(g_instance == nullptr && "one engine at a time");
    g_instance = this;
    m_activeScene = std::make_unique<Scene>("Untitled");
    m_components.reserve(1024);
    m_startQueue.reserve(256);
    m_awakeQueue.reserve(256);
    m_destroyQueue.reserve(256);
    m_scratchObjects.reserve(256);
}

Engine::~Engine() {
    UnloadScene(*m_activeScene);
    UnloadScene(m_persistentScene);
    m_systems.clear();
    while (!m_ownedSystems.empty()) {
        m_ownedSystems.pop_back(); // newest first: later systems may use earlier ones
    }
    g_instance = nullptr;
}

Engine& Engine::Instance() {
    assert(g_instance != nullptr && "no engine running");
    return *g_instance;
}

bool Engine::Exists() {
    return g_instance != nullptr;
}

// ---------------------------------------------------------------------------------------------
// The frame. Everything a frame does happens here, in this order:
//
//  1. The clock advances (capped by maximumDeltaTime, scaled by timeScale).
//  2. Components added since the last frame get their first run (Start).
//  3. Physics: as many fixed steps as the accumulated game time holds; each step runs the
//     FixedUpdate calls, then the systems' FixedStep (simulation, then contact calls).
//  4. First runs of components made during the physics steps.
//  5. Update calls, in creation order.
//  6. Routines whose wait is over resume (one-frame waits, seconds, routines, operations).
//  7. Systems' BeforeLateUpdate (animation sampling).
//  8. LateUpdate calls.
//  9. End of frame: deferred destroys, systems' EndOfFrame, then a requested scene load
//     replaces the active scene.
// The renderer draws after RunFrame returns.
// ---------------------------------------------------------------------------------------------
void Engine::RunFrame(float deltaTime, double realtimeSinceStartup) {
    AdvanceClock(deltaTime, realtimeSinceStartup);
    RunPendingStarts();
    RunPhysicsSteps();
    RunPendingStarts();

    const size_t updateCount = m_components.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Component* component = m_components[i];
        if (component != nullptr && component->m_started && component->IsActiveAndEnabled()) {
            component->Update();
        }
    }

    m_routines.ResumeDue();

    for (EngineSystem* system : m_systems) {
        system->BeforeLateUpdate(m_clock.deltaTime);
    }

    const size_t lateCount = m_components.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* component = m_components[i];
        if (component != nullptr && component->m_started && component->IsActiveAndEnabled()) {
            component->LateUpdate();
        }
    }

    RunEndOfFrame();
}

void Engine::AdvanceClock(float deltaTime, double realtimeSinceStartup) {
    TimeState& c = m_clock;
    ++c.frameCount; // the first frame is frame 1; between frames it reads the last one
    const float raw = c.captureFramerate > 0 ? 1.0f / static_cast<float>(c.captureFramerate)
                                             : std::max(deltaTime, 0.0f);
    const float capped = std::min(raw, c.maximumDeltaTime);
    c.unscaledDeltaTime = capped;
    c.deltaTime = capped * c.timeScale;
    c.unscaledTime += capped;
    c.time += c.deltaTime;
    c.realtimeSinceStartup =
        realtimeSinceStartup >= 0.0 ? realtimeSinceStartup : c.realtimeSinceStartup + raw;
    c.smoothDeltaTime = c.frameCount == 1
                            ? c.deltaTime
                            : c.smoothDeltaTime + (c.deltaTime - c.smoothDeltaTime) * 0.2f;
}

void Engine::RunPendingStarts() {
    // Start may add components (and queue them); those run in this same pass.
    for (size_t i = 0; i < m_startQueue.size(); ++i) {
        Component* component = m_startQueue[i];
        if (component == nullptr) {
            continue;
        }
        component->m_startQueued = false;
        if (!component->m_started && component->IsActiveAndEnabled()) {
            component->m_started = true;
            component->Start();
        }
    }
    m_startQueue.clear();
}

void Engine::RunPhysicsSteps() {
    TimeState& c = m_clock;
    m_fixedAccumulator += c.deltaTime;
    const double step = c.fixedDeltaTime;
    if (step <= 0.0) {
        return;
    }
    const float frameDelta = c.deltaTime;
    while (m_fixedAccumulator + kStepTolerance >= step) {
        m_fixedAccumulator -= step;
        c.inFixedStep = true;
        c.fixedTime += step;
        c.deltaTime = c.fixedDeltaTime;
        const size_t count = m_components.size();
        for (size_t i = 0; i < count; ++i) {
            Component* component = m_components[i];
            if (component != nullptr && component->m_started && component->IsActiveAndEnabled()) {
                component->FixedUpdate();
            }
        }
        for (EngineSystem* system : m_systems) {
            system->FixedStep(c.fixedDeltaTime);
        }
        c.inFixedStep = false;
        c.deltaTime = frameDelta;
    }
    m_fixedAccumulator = std::max(m_fixedAccumulator, 0.0);
}

void Engine::RunEndOfFrame() {
    // Destroys that are due; destroys requested by OnDestroy calls run in this same pass.
    size_t kept = 0;
    for (size_t i = 0; i < m_destroyQueue.size(); ++i) {
        PendingDestroy entry = m_destroyQueue[i];
        if (!entry.target) {
            continue;
        }
        if (entry.time > m_clock.time) {
            m_destroyQueue[kept++] = entry;
            continue;
        }
        if (entry.object != nullptr) {
            DestroyObjectNow(*entry.object);
        } else if (entry.component != nullptr) {
            DestroyComponentNow(*entry.component);
        }
    }
    m_destroyQueue.resize(kept);

    if (m_scenesDirty) {
        m_activeScene->Compact();
        m_persistentScene.Compact();
        m_scenesDirty = false;
    }
    CompactRegistry();

    for (EngineSystem* system : m_systems) {
        system->EndOfFrame();
    }
    LoadPendingScene();
}

// ----- scenes -----------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    m_sceneBuilders[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const {
    return m_sceneBuilders.count(name) > 0;
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : m_sceneBuilders) {
        names.push_back(name);
    }
    return names;
}

void Engine::AddStartupHook(std::function<void()> hook) {
    m_startupHooks.push_back(std::move(hook));
}

void Engine::Start(const std::string& firstScene) {
    for (auto& hook : m_startupHooks) {
        hook();
    }
    LoadSceneAsync(firstScene);
    LoadPendingScene();
}

AsyncOperationPtr Engine::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        Log::Error("scene \"" + name + "\" is not registered");
        return operation;
    }
    m_pendingScene = name;
    m_pendingSceneOperation = operation;
    return operation;
}

void Engine::LoadPendingScene() {
    if (m_pendingScene.empty()) {
        return;
    }
    const std::string name = std::exchange(m_pendingScene, {});
    AsyncOperationPtr operation = std::exchange(m_pendingSceneOperation, {});
    UnloadScene(*m_activeScene);
    m_activeScene = std::make_unique<Scene>(name);
    m_clock.levelLoadTime = m_clock.time;
    {
        AwakeDeferral deferral(*this);
        m_sceneBuilders[name]();
    }
    if (operation) {
        operation->progress = 1.0f;
        operation->isDone = true;
    }
}

void Engine::UnloadScene(Scene& scene) {
    // OnDestroy calls may make objects in the scene that is going: they go with it.
    std::vector<GameObject*> roots;
    do {
        roots.clear();
        scene.GetRootObjects(roots);
        for (GameObject* root : roots) {
            DestroyObjectNow(*root);
        }
        scene.Compact();
    } while (scene.ObjectCount() > 0);
    CompactRegistry();
    for (EngineSystem* system : m_systems) {
        system->SceneUnloaded(scene);
    }
}

// ----- templates --------------------------------------------------------------------------------

void Engine::RegisterTemplate(const std::string& name, Template::Factory factory) {
    m_templates[name] = std::move(factory);
}

Template Engine::FindTemplate(const std::string& name) const {
    const auto found = m_templates.find(name);
    return found == m_templates.end() ? Template{} : Template(name, found->second);
}

// ----- focus, quit, systems
// ------------------------------------------------------------------------

void Engine::SetFocus(bool hasFocus) {
    if (m_hasFocus == hasFocus) {
        return;
    }
    m_hasFocus = hasFocus;
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (Component* component = m_components[i]; component != nullptr && component->m_awoken) {
            component->OnApplicationFocus(hasFocus);
        }
    }
}

void Engine::SendQuit() {
    if (m_quitSent) {
        return;
    }
    m_quitSent = true;
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (Component* component = m_components[i]; component != nullptr && component->m_awoken) {
            component->OnApplicationQuit();
        }
    }
}

void Engine::AddSystem(EngineSystem& system) {
    if (std::find(m_systems.begin(), m_systems.end(), &system) == m_systems.end()) {
        m_systems.push_back(&system);
    }
}

void Engine::RemoveSystem(EngineSystem& system) {
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), &system), m_systems.end());
}

// ----- objects and components ------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent != nullptr ? parent->GetGameObject().GetScene() : *m_activeScene;
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene));
    GameObject* raw = object.get();
    scene.Add(std::move(object));
    if (parent != nullptr) {
        raw->GetTransform().SetParent(parent, false);
    }
    return raw;
}

void Engine::OnComponentAttached(Component& component) {
    component.m_registryIndex = m_components.size();
    m_components.push_back(&component);
    ++m_liveComponents;
    if (component.GetGameObject().ActiveInHierarchy()) {
        ActivateComponent(component);
    }
}

void Engine::ActivateComponent(Component& component) {
    if (!component.m_awoken) {
        if (m_awakeDeferral > 0) {
            m_awakeQueue.push_back(&component);
            return;
        }
        component.m_awoken = true;
        component.Awake();
        if (component.m_destroyed || !component.GetGameObject().ActiveInHierarchy()) {
            return;
        }
    }
    if (component.m_enabled && !component.m_enabledCalled) {
        component.m_enabledCalled = true;
        component.OnEnable();
    }
    if (component.m_enabled && !component.m_started && !component.m_startQueued) {
        component.m_startQueued = true;
        m_startQueue.push_back(&component);
    }
}

void Engine::DeactivateComponent(Component& component) {
    if (component.m_enabledCalled) {
        component.m_enabledCalled = false;
        component.OnDisable();
    }
}

Engine::AwakeDeferral::~AwakeDeferral() {
    if (--m_engine.m_awakeDeferral > 0) {
        return;
    }
    // Awake may build more objects (and queue more awakes): run until the queue is empty.
    for (size_t i = 0; i < m_engine.m_awakeQueue.size(); ++i) {
        Component* component = m_engine.m_awakeQueue[i];
        if (component != nullptr && !component->m_destroyed &&
            component->GetGameObject().ActiveInHierarchy()) {
            m_engine.ActivateComponent(*component);
        }
    }
    m_engine.m_awakeQueue.clear();
}

void Engine::OnHierarchyActiveChanged(GameObject& object) {
    for (const auto& component : object.m_components) {
        if (component->m_destroyed) {
            continue;
        }
        if (object.ActiveInHierarchy()) {
            ActivateComponent(*component);
        } else {
            DeactivateComponent(*component);
            // Routines end when their object is deactivated.
            m_routines.StopAll(*component);
        }
    }
}

void Engine::OnComponentEnabledChanged(Component& component) {
    if (component.m_destroyed || !component.GetGameObject().ActiveInHierarchy()) {
        return;
    }
    if (component.m_enabled) {
        ActivateComponent(component);
    } else {
        DeactivateComponent(component);
    }
}

void Engine::RequestDestroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        object.m_destroyRequested = true;
    }
    m_destroyQueue.push_back(
        {Ref<Object>(&object), &object, nullptr, m_clock.time + std::max(delaySeconds, 0.0f)});
}

void Engine::RequestDestroy(Component& component, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        component.m_destroyRequested = true;
    }
    m_destroyQueue.push_back({Ref<Object>(&component), nullptr, &component,
                              m_clock.time + std::max(delaySeconds, 0.0f)});
}

void Engine::DestroyObjectNow(GameObject& object) {
    // Collect the tree first: OnDisable / OnDestroy may touch other objects of it.
    const size_t first = m_scratchObjects.size();
    m_scratchObjects.push_back(&object);
    for (size_t i = first; i < m_scratchObjects.size(); ++i) {
        for (Transform* child : m_scratchObjects[i]->GetTransform().Children()) {
            m_scratchObjects.push_back(&child->GetGameObject());
        }
    }
    for (size_t i = first; i < m_scratchObjects.size(); ++i) {
        GameObject* node = m_scratchObjects[i];
        node->m_destroyRequested = true;
        for (const auto& component : node->m_components) {
            if (!component->m_destroyed) {
                DeactivateComponent(*component);
                m_routines.StopAll(*component);
            }
        }
    }
    for (size_t i = first; i < m_scratchObjects.size(); ++i) {
        for (const auto& component : m_scratchObjects[i]->m_components) {
            if (!component->m_destroyed) {
                component->m_destroyed = true;
                if (component->m_awoken) {
                    component->OnDestroy();
                }
                m_routines.StopAll(*component);
                Unregister(*component);
            }
        }
    }
    object.GetTransform().DetachFromParent();
    // Delete children before parents: a child's transform refers to its parent.
    for (size_t i = m_scratchObjects.size(); i-- > first;) {
        GameObject* node = m_scratchObjects[i];
        node->m_scene->Take(*node).reset();
    }
    m_scenesDirty = true;
    m_scratchObjects.resize(first);
}

void Engine::DestroyComponentNow(Component& component) {
    if (component.m_destroyed) {
        return;
    }
    DeactivateComponent(component);
    component.m_destroyed = true;
    m_routines.StopAll(component);
    if (component.m_awoken) {
        component.OnDestroy();
    }
    m_routines.StopAll(component);
    Unregister(component);
    auto& components = component.GetGameObject().m_components;
    for (auto it = components.begin(); it != components.end(); ++it) {
        if (it->get() == &component) {
            components.erase(it);
            break;
        }
    }
}

void Engine::Unregister(Component& component) {
    if (component.m_registryIndex < m_components.size() &&
        m_components[component.m_registryIndex] == &component) {
        m_components[component.m_registryIndex] = nullptr;
        ++m_registryHoles;
        --m_liveComponents;
    }
    if (component.m_startQueued) {
        std::replace(m_startQueue.begin(), m_startQueue.end(), &component,
                     static_cast<Component*>(nullptr));
        component.m_startQueued = false;
    }
    std::replace(m_awakeQueue.begin(), m_awakeQueue.end(), &component,
                 static_cast<Component*>(nullptr));
}

void Engine::CompactRegistry() {
    if (m_registryHoles == 0) {
        return;
    }
    size_t kept = 0;
    for (Component* component : m_components) {
        if (component != nullptr) {
            component->m_registryIndex = kept;
            m_components[kept++] = component;
        }
    }
    m_components.resize(kept);
    m_registryHoles = 0;
}

void Engine::KeepAcrossLoads(GameObject& object) {
    GameObject& root = object.GetTransform().Root().GetGameObject();
    if (root.m_scene != &m_persistentScene) {
        MoveToScene(root, m_persistentScene);
    }
}

void Engine::MoveToScene(GameObject& object, Scene& scene) {
    if (object.m_scene != &scene) {
        scene.Add(object.m_scene->Take(object));
        m_scenesDirty = true;
        object.m_scene = &scene;
    }
    for (Transform* child : object.GetTransform().Children()) {
        MoveToScene(child->GetGameObject(), scene);
    }
}

} // namespace engine
