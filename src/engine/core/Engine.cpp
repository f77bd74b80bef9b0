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
    m_fixedUpdateHooks.Reserve(1024);
    m_inputUpdateHooks.Reserve(1024);
    m_updateHooks.Reserve(1024);
    m_lateUpdateHooks.Reserve(1024);
    m_startQueue.reserve(256);
    m_awakeQueue.reserve(256);
    m_destroyQueue.reserve(256);
    m_scratchObjects.reserve(256);
    m_scratchChildren.reserve(256);
}

Engine::~Engine() {
    if (m_pendingSceneOperation) {
        Fail(*m_pendingSceneOperation,
             "the engine shut down before scene \"" + m_pendingScene + "\" loaded");
    }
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
//  0. Systems' BeforeFrame (the pause menu pauses or resumes here). A paused frame then only
//     advances the unscaled clock and routes the UI's pointers (RunPausedFrame).
//  1. The clock advances (capped by maximumDeltaTime, scaled by timeScale).
//  2. Components added since the last frame get their first run (Start). A scene loaded at
//     the end of the last frame becomes drawable here.
//  3. Physics: as many fixed steps as the accumulated game time holds; each step runs the
//     FixedUpdate calls, then the systems' FixedStep (simulation, joint breaking and
//     projection, pose write-back, then the contact calls).
//  4. First runs of components made during the physics steps.
//  5. Systems' BeforeUpdate (UI pointer routing, input sampling), then InputUpdate calls (in
//     creation order): controllers copy the input their readers use.
//  6. Update calls, in creation order.
//  7. Routines whose wait is over resume (one-frame waits, seconds, routines, operations).
//  8. Systems' BeforeLateUpdate (animation sampling).
//  9. LateUpdate calls.
// 10. End of frame: deferred destroys, systems' EndOfFrame, then a requested scene load
//     replaces the active scene (which is then not drawable until the next frame's step 2).
// The renderer draws after RunFrame returns, when FrameIsDrawable().
//
// Each loop over the components covers the ones there were when it began: components added
// by the calls get their first run at the next step 2 or 4 and their per-frame calls from the
// next loop on; destroys wait for step 10.
// ---------------------------------------------------------------------------------------------
void Engine::RunFrame(float deltaTime, double realtimeSinceStartup) {
    ForEachSystem([](EngineSystem& system) { system.BeforeFrame(); });
    if (m_paused) {
        RunPausedFrame(deltaTime, realtimeSinceStartup);
        return;
    }
    AdvanceClock(deltaTime, realtimeSinceStartup);
    RunPendingStarts();
    m_sceneAwaitsFirstRuns = false;
    RunPhysicsSteps();
    RunPendingStarts();

    ForEachSystem([&](EngineSystem& system) { system.BeforeUpdate(m_clock.deltaTime); });
    RunFrameHooks(m_inputUpdateHooks, FrameHook::InputUpdate,
                  [](Component& c) { c.InputUpdate(); });

    RunFrameHooks(m_updateHooks, FrameHook::Update, [](Component& c) { c.Update(); });

    m_routines.ResumeDue();

    ForEachSystem([&](EngineSystem& system) { system.BeforeLateUpdate(m_clock.deltaTime); });

    RunFrameHooks(m_lateUpdateHooks, FrameHook::LateUpdate, [](Component& c) { c.LateUpdate(); });

    RunEndOfFrame();
}

template <class Call>
void Engine::RunFrameHooks(FrameHookList& list, FrameHook hook, const Call& call) {
    const size_t count = list.Size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t place = list.At(i);
        if (place == FrameHookList::kDropped) {
            continue;
        }
        Component* component = m_components[place];
        if (component == nullptr || !component->m_started || !component->IsActiveAndEnabled()) {
            continue;
        }
        call(*component);
        // Still registered at its place (destroys wait for the end of the frame, but check).
        if (m_components[place] == component && component->HasEmptyHook(hook)) {
            list.Drop(i);
        }
    }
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

void Engine::AdvancePausedClock(float deltaTime, double realtimeSinceStartup) {
    TimeState& c = m_clock;
    ++c.frameCount;
    const float raw = c.captureFramerate > 0 ? 1.0f / static_cast<float>(c.captureFramerate)
                                             : std::max(deltaTime, 0.0f);
    const float capped = std::min(raw, c.maximumDeltaTime);
    c.unscaledDeltaTime = capped;
    c.unscaledTime += capped;
    c.deltaTime = 0.0f;
    c.realtimeSinceStartup =
        realtimeSinceStartup >= 0.0 ? realtimeSinceStartup : c.realtimeSinceStartup + raw;
}

void Engine::RunPausedFrame(float deltaTime, double realtimeSinceStartup) {
    AdvancePausedClock(deltaTime, realtimeSinceStartup);
    ForEachSystem([](EngineSystem& system) {
        if (system.RunsWhilePaused()) {
            system.BeforeUpdate(0.0f);
        }
    });
    CompactSystems();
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
    double& accumulator = c.fixedAccumulator;
    accumulator += c.deltaTime;
    const double step = c.fixedDeltaTime;
    if (step <= 0.0) {
        return;
    }
    const float frameDelta = c.deltaTime;
    while (accumulator + kStepTolerance >= step) {
        accumulator -= step;
        c.inFixedStep = true;
        c.fixedTime += step;
        c.deltaTime = c.fixedDeltaTime;
        RunFrameHooks(m_fixedUpdateHooks, FrameHook::FixedUpdate,
                      [](Component& c) { c.FixedUpdate(); });
        ForEachSystem([&](EngineSystem& system) { system.FixedStep(c.fixedDeltaTime); });
        c.inFixedStep = false;
        c.deltaTime = frameDelta;
    }
    accumulator = std::max(accumulator, 0.0);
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
    CompactSystems();

    ForEachSystem([](EngineSystem& system) { system.EndOfFrame(); });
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
        std::string known;
        for (const auto& [sceneName, builder] : m_sceneBuilders) {
            known += (known.empty() ? "" : ", ") + sceneName;
        }
        std::string error = "scene \"" + name + "\" is not registered; known scenes: " +
                            (known.empty() ? "none" : known);
        Log::Error(error);
        Fail(*operation, std::move(error));
        return operation;
    }
    if (m_pendingSceneOperation) {
        Fail(*m_pendingSceneOperation, "the load of scene \"" + m_pendingScene +
                                           "\" was replaced by a later load of \"" + name +
                                           "\" in the same frame");
    }
    m_pendingScene = name;
    m_pendingSceneOperation = operation;
    return operation;
}

void Engine::Fail(AsyncOperation& operation, std::string error) {
    operation.isFailed = true;
    operation.isDone = true;
    operation.error = std::move(error);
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
    m_sceneAwaitsFirstRuns = true;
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
    ForEachSystem([&](EngineSystem& system) { system.SceneUnloaded(scene); });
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
    // Components made by these calls were made knowing the new focus.
    const size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i) {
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
    const size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i) {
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
    // A system may go while the systems are being called: leave a hole, closed next frame.
    std::replace(m_systems.begin(), m_systems.end(), &system, static_cast<EngineSystem*>(nullptr));
}

void Engine::CompactSystems() {
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), nullptr), m_systems.end());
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
    // A hook known to be empty already (a passive component's) is never listed.
    for (const auto& [list, hook] : {std::pair{&m_fixedUpdateHooks, FrameHook::FixedUpdate},
                                     std::pair{&m_inputUpdateHooks, FrameHook::InputUpdate},
                                     std::pair{&m_updateHooks, FrameHook::Update},
                                     std::pair{&m_lateUpdateHooks, FrameHook::LateUpdate}}) {
        if (!component.HasEmptyHook(hook)) {
            list->Add(m_components.size());
        }
    }
    m_components.push_back(&component);
    ++m_liveComponents;
    GameObject& object = component.GetGameObject();
    if (object.m_destroying) {
        m_dyingTreeGrew = true; // it goes with its object, without ever waking
    } else if (object.ActiveInHierarchy()) {
        ActivateComponent(component);
    }
}

bool Engine::CanActivate(const Component& component) {
    return !component.m_destroyed && !component.m_destroying &&
           !component.GetGameObject().m_destroying;
}

void Engine::ActivateComponent(Component& component) {
    if (!CanActivate(component)) {
        return;
    }
    if (!component.m_awoken) {
        if (m_awakeDeferral > 0) {
            m_awakeQueue.push_back(&component);
            return;
        }
        component.m_awoken = true;
        component.Awake();
        if (!CanActivate(component) || !component.GetGameObject().ActiveInHierarchy()) {
            return;
        }
    }
    if (component.m_enabled && !component.m_enabledCalled) {
        component.m_enabledCalled = true;
        component.OnEnable();
    }
    if (component.m_enabled && !component.m_started && !component.m_startQueued &&
        CanActivate(component)) {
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
    // Awake may build more objects: directly made ones wake at once, a template's under a
    // deferral of its own that takes its entries off the end of the queue before it ends.
    std::vector<Component*>& queue = m_engine.m_awakeQueue;
    for (size_t i = m_firstQueued; i < queue.size(); ++i) {
        Component* component = queue[i];
        if (component != nullptr && component->GetGameObject().ActiveInHierarchy()) {
            m_engine.ActivateComponent(*component);
        }
    }
    queue.resize(m_firstQueued);
}

void Engine::RefreshActiveInHierarchy(GameObject& object) {
    const Transform* parent = object.GetTransform().Parent();
    const bool parentActive = parent == nullptr || parent->GetGameObject().ActiveInHierarchy();
    const bool nowActive = object.m_activeSelf && parentActive;
    if (nowActive == object.m_activeInHierarchy) {
        return;
    }
    object.m_activeInHierarchy = nowActive;
    OnHierarchyActiveChanged(object);
    // The calls above may add, remove or re-parent children, and so may the children's own:
    // walk a copy of the list. Each child reads its parent again, so a child that moved
    // elsewhere, or one made already in the new state, is left as it is.
    const size_t first = m_scratchChildren.size();
    for (Transform* child : object.GetTransform().Children()) {
        m_scratchChildren.push_back(child);
    }
    const size_t end = m_scratchChildren.size();
    for (size_t i = first; i < end; ++i) {
        RefreshActiveInHierarchy(m_scratchChildren[i]->GetGameObject());
    }
    m_scratchChildren.resize(first);
}

void Engine::OnHierarchyActiveChanged(GameObject& object) {
    // Components that the calls add were activated (or not) as they were attached; the loop
    // stops if a call flips the object back, since that flip has handled the rest.
    const bool active = object.ActiveInHierarchy();
    const size_t count = object.m_components.size();
    for (size_t i = 0; i < count && object.ActiveInHierarchy() == active; ++i) {
        Component& component = *object.m_components[i];
        if (component.m_destroyed) {
            continue;
        }
        if (active) {
            ActivateComponent(component);
        } else {
            DeactivateComponent(component);
            // Routines end when their object is deactivated.
            m_routines.StopAll(component);
        }
    }
}

void Engine::OnParentChanged(GameObject& object) {
    const Transform* parent = object.GetTransform().Parent();
    if (parent != nullptr) {
        GameObject& parentObject = parent->GetGameObject();
        if (&parentObject.GetScene() != object.m_scene) {
            MoveToScene(object, parentObject.GetScene());
        }
        if (parentObject.m_destroying) {
            JoinDyingTree(object);
        }
    }
    RefreshActiveInHierarchy(object);
}

void Engine::JoinDyingTree(GameObject& object) {
    object.m_destroying = true;
    object.m_destroyRequested = true;
    m_dyingTreeGrew = true;
    for (Transform* child : object.GetTransform().Children()) {
        JoinDyingTree(child->GetGameObject());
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

void Engine::CollectDyingTree(GameObject& root, size_t first) {
    m_scratchObjects.resize(first);
    m_scratchObjects.push_back(&root);
    for (size_t i = first; i < m_scratchObjects.size(); ++i) {
        GameObject& node = *m_scratchObjects[i];
        node.m_destroying = true;
        node.m_destroyRequested = true;
        for (Transform* child : node.GetTransform().Children()) {
            m_scratchObjects.push_back(&child->GetGameObject());
        }
    }
}

void Engine::DestroyObjectNow(GameObject& object) {
    // Every object of the tree gets its OnDisable calls, then every one its OnDestroy calls.
    // The tree is frozen (no re-parenting, no activation), but the calls may add components or
    // children to it: those go with it, so the passes repeat until one adds nothing. A
    // component added here never wakes; one that woke (moved in from outside) gets its calls.
    const size_t first = m_scratchObjects.size();
    do {
        m_dyingTreeGrew = false;
        CollectDyingTree(object, first);
        const size_t end = m_scratchObjects.size();
        for (size_t i = first; i < end; ++i) {
            GameObject& node = *m_scratchObjects[i];
            for (size_t c = 0; c < node.m_components.size(); ++c) {
                Component& component = *node.m_components[c];
                if (!component.m_destroyed) {
                    DeactivateComponent(component);
                    m_routines.StopAll(component);
                }
            }
        }
        for (size_t i = first; i < end; ++i) {
            GameObject& node = *m_scratchObjects[i];
            for (size_t c = 0; c < node.m_components.size(); ++c) {
                Component& component = *node.m_components[c];
                if (!component.m_destroyed) {
                    component.m_destroyed = true;
                    if (component.m_awoken) {
                        component.OnDestroy();
                    }
                    m_routines.StopAll(component);
                    Unregister(component);
                }
            }
        }
    } while (m_dyingTreeGrew);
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
    component.m_destroying = true; // its own calls cannot enable it again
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
    // Compacting walks the whole registry, and objects come and go in most frames (a token, a
    // scar): holes and dropped hooks, which every loop skips, gather until they are an eighth.
    const bool hooksDropped =
        m_fixedUpdateHooks.WantsCompacting() || m_inputUpdateHooks.WantsCompacting() ||
        m_updateHooks.WantsCompacting() || m_lateUpdateHooks.WantsCompacting();
    if (!hooksDropped && m_registryHoles * 8 <= m_components.size()) {
        return;
    }
    // New places first, so the hook lists can follow their components there.
    size_t kept = 0;
    for (Component* component : m_components) {
        if (component != nullptr) {
            component->m_registryIndex = kept++;
        }
    }
    const auto newPlace = [this](uint32_t place) {
        const Component* component = m_components[place];
        return component != nullptr ? static_cast<uint32_t>(component->m_registryIndex)
                                    : FrameHookList::kDropped;
    };
    m_fixedUpdateHooks.Compact(newPlace);
    m_inputUpdateHooks.Compact(newPlace);
    m_updateHooks.Compact(newPlace);
    m_lateUpdateHooks.Compact(newPlace);
    kept = 0;
    for (Component* component : m_components) {
        if (component != nullptr) {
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
