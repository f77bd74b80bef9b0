#pragma once

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;

// A subsystem that the frame loop drives at fixed points (physics, animation, ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // One physics step of `fixedDeltaTime`, after the components' FixedUpdate calls.
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    // After the physics steps and the first runs, before the Update calls (input routing), so
    // every Update of the frame sees what it did, whatever the components' creation order.
    virtual void BeforeUpdate(float /*deltaTime*/) {}
    // After the routines resumed, before the late per-frame calls.
    virtual void BeforeLateUpdate(float /*deltaTime*/) {}
    // After the deferred destroys of the frame, before a requested scene load.
    virtual void EndOfFrame() {}
    // Every object of `scene` has been destroyed; the scene is about to go.
    virtual void SceneUnloaded(Scene& /*scene*/) {}
};

// The running engine: scenes, objects, components, routines and the frame loop. One exists at
// a time (the app's, or a test's); the static facades (Time, GameObject::Find, ...) use it.
class Engine {
public:
    using SceneBuilder = std::function<void()>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Instance();
    static bool Exists();

    TimeState& Clock() { return m_clock; }
    const TimeState& Clock() const { return m_clock; }
    RoutineScheduler& Routines() { return m_routines; }

    // Scenes and start-up.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    std::vector<std::string> SceneNames() const;
    void AddStartupHook(std::function<void()> hook);
    // Runs the start-up hooks, then loads `firstScene` at once.
    void Start(const std::string& firstScene);
    // Loads the scene at the end of the frame; the operation is done once it has loaded. An
    // unknown name fails the operation at once (and logs the known scenes) and leaves any
    // earlier request standing. Of several requests in one frame the last one loads: each
    // earlier operation fails when a later request replaces it. A request made while a load
    // runs (in the old scene's OnDestroy calls or the new scene's builder) loads at the end of
    // the next frame.
    AsyncOperationPtr LoadSceneAsync(const std::string& name);
    Scene& ActiveScene() { return *m_activeScene; }
    // False when the active scene was loaded at the end of the last frame: its objects have
    // not had their first runs (Start, the first step of the routines it starts), so drawing
    // it would show the scene before it set itself up. The next frame's first runs make it
    // drawable again.
    bool FrameIsDrawable() const { return !m_sceneAwaitsFirstRuns; }
    Scene& PersistentScene() { return m_persistentScene; }

    // Templates.
    void RegisterTemplate(const std::string& name, Template::Factory factory);
    Template FindTemplate(const std::string& name) const;

    // Runs one frame of `deltaTime` seconds. `realtimeSinceStartup` below 0 advances the real
    // clock by the frame time (the headless, virtual clock).
    void RunFrame(float deltaTime, double realtimeSinceStartup = -1.0);

    void SetFocus(bool hasFocus);
    bool HasFocus() const { return m_hasFocus; }
    // Sends the quit calls to every component (once).
    void SendQuit();
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);
    // The engine's own instance of system T (physics, animation, ...), made and registered on
    // first use and destroyed with the engine, after the scenes.
    template <class T> T& GetSystem() {
        for (const auto& owned : m_ownedSystems) {
            if (auto* match = dynamic_cast<T*>(owned.get()); match != nullptr) {
                return *match;
            }
        }
        auto system = std::make_unique<T>();
        T& raw = *system;
        m_ownedSystems.push_back(std::move(system));
        AddSystem(raw);
        return raw;
    }
    template <class T> T* FindSystem() const {
        for (const auto& owned : m_ownedSystems) {
            if (auto* match = dynamic_cast<T*>(owned.get()); match != nullptr) {
                return match;
            }
        }
        return nullptr;
    }

    size_t ComponentCount() const { return m_liveComponents; }

    // Used by GameObject and Component.
    GameObject* CreateObject(std::string name, Transform* parent);
    void RequestDestroy(GameObject& object, float delaySeconds);
    void RequestDestroy(Component& component, float delaySeconds);
    void KeepAcrossLoads(GameObject& object);
    void OnComponentAttached(Component& component);
    void RefreshActiveInHierarchy(GameObject& object);
    void OnParentChanged(GameObject& object);
    void OnComponentEnabledChanged(Component& component);
    void MoveToScene(GameObject& object, Scene& scene);

    // While one of these lives, Awake calls wait; they run in order when the last one ends.
    // A deferral opened inside an Awake call (a template made there) runs only the awakes
    // queued under it, before it ends.
    class AwakeDeferral {
    public:
        explicit AwakeDeferral(Engine& engine)
            : m_engine(engine), m_firstQueued(engine.m_awakeQueue.size()) {
            ++m_engine.m_awakeDeferral;
        }
        ~AwakeDeferral();
        AwakeDeferral(const AwakeDeferral&) = delete;
        AwakeDeferral& operator=(const AwakeDeferral&) = delete;

    private:
        Engine& m_engine;
        size_t m_firstQueued;
    };

private:
    struct PendingDestroy {
        Ref<Object> target;
        GameObject* object = nullptr;
        Component* component = nullptr;
        double time = 0.0;
    };

    void AdvanceClock(float deltaTime, double realtimeSinceStartup);
    void RunPendingStarts();
    void RunPhysicsSteps();
    void RunEndOfFrame();
    static bool CanActivate(const Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void OnHierarchyActiveChanged(GameObject& object);
    void DestroyObjectNow(GameObject& object);
    void CollectDyingTree(GameObject& root, size_t first);
    void JoinDyingTree(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Unregister(Component& component);
    void CompactRegistry();
    // Calls `hook` on the started, active and enabled components of `list` there were when
    // it began, dropping those whose hook is the empty base one.
    template <class Call> void RunFrameHooks(FrameHookList& list, FrameHook hook, const Call& call);
    void LoadPendingScene();
    // Calls the systems there were when it began; ones removed meanwhile are skipped.
    template <class Call> void ForEachSystem(const Call& call) {
        const size_t count = m_systems.size();
        for (size_t i = 0; i < count; ++i) {
            if (EngineSystem* system = m_systems[i]; system != nullptr) {
                call(*system);
            }
        }
    }
    void CompactSystems();
    static void Fail(AsyncOperation& operation, std::string error);
    void UnloadScene(Scene& scene);

    TimeState m_clock;
    RoutineScheduler m_routines{m_clock};
    std::map<std::string, SceneBuilder> m_sceneBuilders;
    std::map<std::string, Template::Factory> m_templates;
    std::vector<std::function<void()>> m_startupHooks;
    std::unique_ptr<Scene> m_activeScene;
    Scene m_persistentScene{"DontDestroyOnLoad"};
    std::string m_pendingScene;
    AsyncOperationPtr m_pendingSceneOperation;
    std::vector<EngineSystem*> m_systems;
    std::vector<std::unique_ptr<EngineSystem>> m_ownedSystems;

    std::vector<Component*> m_components; // creation order; null where destroyed
    FrameHookList m_fixedUpdateHooks;
    FrameHookList m_inputUpdateHooks;
    FrameHookList m_updateHooks;
    FrameHookList m_lateUpdateHooks;
    std::vector<Component*> m_startQueue;
    std::vector<Component*> m_awakeQueue;
    std::vector<PendingDestroy> m_destroyQueue;
    std::vector<GameObject*> m_scratchObjects; // trees being destroyed
    std::vector<Transform*> m_scratchChildren; // children being (de)activated
    size_t m_liveComponents = 0;
    size_t m_registryHoles = 0;
    int m_awakeDeferral = 0;
    bool m_hasFocus = true;
    bool m_quitSent = false;
    bool m_quitRequested = false;
    bool m_scenesDirty = false;
    bool m_dyingTreeGrew = false; // something joined a tree while its destroy calls ran
    bool m_sceneAwaitsFirstRuns = false;
};

} // namespace engine
