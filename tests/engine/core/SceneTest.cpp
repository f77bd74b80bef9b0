/*
 * Checks how the engine swaps scenes and keeps count of objects while it does. The tests register
 * builder lambdas by name, start one scene, request another with LoadSceneAsync and then run a
 * frame, because the swap waits for the end of the frame; the returned operation tells whether it
 * worked. Objects given to DontDestroyOnLoad move to the persistent scene and outlive the swap.
 * Small components report what happened to them through pointers into the test's locals or through
 * a list of notes.
 */
#include "EngineFixture.h"
#include "LogCapture.h"

using engine::GameObject;

namespace {
// Adds one to an outside integer when the component is destroyed. OnDestroy dereferences the
// pointer unchecked, so it has to be set as soon as the component is added.
struct Counter : engine::Component {
    int* destroyed = nullptr;
    void OnDestroy() override { ++*destroyed; }
};
} // namespace

TEST(SceneLoadTest, ReloadKeepsPersistentObjectsAndDropsTheRest) {
    engine::Engine engine;
    int builds = 0;
    int destroyed = 0;
    // Runs once for Start and once more for the reload. The captures are by reference, so both
    // counters add up over the two builds.
    engine.RegisterScene("Game", [&] {
        ++builds;
        GameObject::Create("Drelm");
        GameObject* drelm = GameObject::Find("Drelm");
        GameObject::Create("X", &drelm->GetTransform())->AddComponent<Counter>()->destroyed =
            &destroyed;
    });
    bool hookRan = false;
    engine.AddStartupHook([&] {
        hookRan = true;
        EXPECT_EQ(builds, 0) << "the start-up hook runs before the first scene";
        GameObject* keeper = GameObject::Create("Keeper");
        engine::DontDestroyOnLoad(keeper);
        // The child is never passed to DontDestroyOnLoad itself; it stays because its parent does,
        // which is why the persistent scene counts 2 objects at the end.
        GameObject::Create("KeeperChild", &keeper->GetTransform());
    });
    engine.Start("Game");
    EXPECT_TRUE(hookRan);
    EXPECT_EQ(builds, 1);
    EXPECT_NE(GameObject::Find("Drelm/X"), nullptr);
    EXPECT_EQ(GameObject::Find("Drelm/Y"), nullptr);

    auto op = engine.LoadSceneAsync("Game");
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(builds, 1) << "loading happens at the end of the frame";
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(builds, 2);
    // Only the X of the first build has gone; the one from the second build is alive.
    EXPECT_EQ(destroyed, 1);
    // Drelm and X of the second build. Leftovers from the first would make it 4, and the Keeper
    // pair is counted by the persistent scene instead.
    EXPECT_EQ(engine.ActiveScene().ObjectCount(), 2u);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper/KeeperChild"), nullptr);
    EXPECT_EQ(engine.PersistentScene().ObjectCount(), 2u);
}

TEST_F(EngineTest, FindSkipsInactiveObjectsAndLayersStayInRange) {
    GameObject* a = GameObject::Create("A");
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    a->SetActive(true);
    EXPECT_EQ(GameObject::Find("A"), a);
    a->SetLayer(9);
    // Both 32 and -1 are ignored rather than clamped or wrapped, so the earlier 9 stands.
    a->SetLayer(32);
    a->SetLayer(-1);
    EXPECT_EQ(a->Layer(), 9);
}

namespace {
// Waits for a load in a routine and notes how it ended, which shows that a failed operation
// resumes its waiters just as a finished one does.
struct Loader : engine::Component {
    std::vector<std::string> notes;
    // The handle is taken by value, so the coroutine frame keeps its own copy for the reads after
    // the wait.
    engine::Routine CoAwait(engine::AsyncOperationPtr operation) {
        co_await operation;
        notes.push_back(operation->isFailed ? "failed: " + operation->error : "loaded");
    }
};
} // namespace

TEST(SceneLoadTest, UnknownSceneFailsItsOperationAndTheCurrentOneStays) {
    LogCapture capture;
    engine::Engine engine;
    engine.RegisterScene("Logo", [] {});
    engine.RegisterScene("Game", [] { GameObject::Create("Thing"); });
    engine.RegisterScene("Boot", [] {});
    engine.Start("Game");
    // The loader belongs to the Game scene, so its notes are read before the frame that swaps in
    // Logo, and not after.
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    engine.RunFrame(1.0f / 60.0f);

    auto pending = engine.LoadSceneAsync("Logo");
    auto op = engine.LoadSceneAsync("Gmae");
    // The operation has already failed here, so the routine runs through its wait to the end
    // without a frame in between; the notes are checked right below.
    loader->StartRoutine(loader->CoAwait(op));
    // The known names are listed in alphabetical order, not in the order of registration (Logo,
    // Game, Boot).
    const std::string expected = "scene \"Gmae\" is not registered; known scenes: Boot, Game, Logo";
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->isFailed);
    EXPECT_EQ(op->error, expected);
    EXPECT_EQ(capture.errors, (std::vector<std::string>{expected}));
    EXPECT_EQ(loader->notes, (std::vector<std::string>{"failed: " + expected}))
        << "a routine waiting for it goes on";
    EXPECT_FALSE(pending->isDone) << "an unknown name leaves the earlier request standing";

    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(pending->isDone);
    EXPECT_FALSE(pending->isFailed);
    EXPECT_EQ(engine.ActiveScene().Name(), "Logo");
}

TEST(SceneLoadTest, OfTwoLoadsInOneFrameTheLastWinsAndTheFirstFails) {
    engine::Engine engine;
    std::vector<std::string> built;
    engine.RegisterScene("Logo", [&] { built.push_back("Logo"); });
    engine.RegisterScene("Game", [&] { built.push_back("Game"); });
    engine.RegisterScene("Boot", [&] { built.push_back("Boot"); });
    engine.Start("Boot");
    // The loader sits on a persistent object because its routines must still be there after Boot
    // has been unloaded.
    GameObject* keeper = GameObject::Create("Keeper");
    engine::DontDestroyOnLoad(keeper);
    auto* loader = keeper->AddComponent<Loader>();
    engine.RunFrame(1.0f / 60.0f);

    auto first = engine.LoadSceneAsync("Logo");
    auto second = engine.LoadSceneAsync("Game");
    loader->StartRoutine(loader->CoAwait(first));
    loader->StartRoutine(loader->CoAwait(second));
    EXPECT_TRUE(first->isFailed);
    EXPECT_EQ(first->error,
              "the load of scene \"Logo\" was replaced by a later load of \"Game\" in the same "
              "frame");
    EXPECT_FALSE(second->isDone);
    engine.RunFrame(1.0f / 60.0f);
    // Logo is missing from the list: the replaced load never gets as far as running its builder.
    EXPECT_EQ(built, (std::vector<std::string>{"Boot", "Game"}));
    EXPECT_TRUE(second->isDone);
    EXPECT_FALSE(second->isFailed);
    // One more frame gives the routine waiting for the second load time to resume after the swap.
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(loader->notes.size(), 2u) << "neither waiting routine hangs";
    EXPECT_EQ(loader->notes.back(), "loaded");
}

TEST(SceneLoadTest, ALoadedSceneIsNotDrawnBeforeItsFirstRuns) {
    // The scene's look is set in Start (a fade cover, say): the frame that loads it must not
    // be drawn, the next one may.
    struct Cover : engine::Component {
        // Set by the builder right after AddComponent, well before Start writes through it one
        // frame later.
        bool* covered = nullptr;
        void Start() override { *covered = true; }
    };
    engine::Engine engine;
    bool covered = false;
    engine.RegisterScene("Logo", [] {});
    engine.RegisterScene(
        "Game", [&] { GameObject::Create("Fade")->AddComponent<Cover>()->covered = &covered; });
    engine.Start("Logo");
    EXPECT_FALSE(engine.FrameIsDrawable()) << "nothing has run yet";
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(engine.FrameIsDrawable());

    engine.LoadSceneAsync("Game");
    // This frame builds Game at its end, so Cover exists but its Start has not run. The next frame
    // runs Start, and from then on drawing is allowed.
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(engine.ActiveScene().Name(), "Game");
    EXPECT_FALSE(covered);
    EXPECT_FALSE(engine.FrameIsDrawable());
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(covered);
    EXPECT_TRUE(engine.FrameIsDrawable());
}

namespace {
// Leaves something behind when it goes, as an explosion effect would.
struct Spawner : engine::Component {
    // Handed on to the Recorder on the debris, so the test can see which calls the new object
    // received.
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override {
        GameObject::Create("Debris")->AddComponent<Recorder>(*log, "debris");
    }
};
} // namespace

TEST(SceneLoadTest, ObjectsMadeWhileTheSceneUnloadsGoWithIt) {
    // Declared before the engine and so destroyed after it: components hold a pointer to this
    // list.
    std::vector<std::string> log;
    engine::Engine engine;
    engine.RegisterScene("Game",
                         [&] { GameObject::Create("Bomb")->AddComponent<Spawner>()->log = &log; });
    engine.Start("Game");
    engine.RunFrame(1.0f / 60.0f);
    engine.LoadSceneAsync("Game");
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(GameObject::Find("Debris"), nullptr);
    // The debris was not just dropped with the old scene; it got its OnDestroy call like other
    // objects.
    EXPECT_NE(std::find(log.begin(), log.end(), "debris:OnDestroy"), log.end());
    EXPECT_EQ(engine.ComponentCount(), 1u) << "only the new scene's bomb is left";
    // Emptied so that the check after the next frame sees new calls alone.
    log.clear();
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(log.empty()) << "nothing of the unloaded scene gets calls";
}

TEST(SceneLoadTest, ChildrenMadeUnderAGoingObjectWhileTheSceneUnloadsGoWithIt) {
    // Unlike Spawner, it hangs the new object under its own transform, which is already being
    // destroyed.
    struct Shedder : engine::Component {
        std::vector<std::string>* log = nullptr;
        void OnDestroy() override {
            GameObject::Create("Shell", &GetTransform())->AddComponent<Recorder>(*log, "shell");
        }
    };
    std::vector<std::string> log;
    engine::Engine engine;
    engine.RegisterScene("Game",
                         [&] { GameObject::Create("Crab")->AddComponent<Shedder>()->log = &log; });
    engine.Start("Game");
    engine.RunFrame(1.0f / 60.0f);
    engine.LoadSceneAsync("Game");
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(GameObject::Find("Crab/Shell"), nullptr);
    // Even OnDestroy is left out for the shell, whereas the debris of the test above, made at the
    // top level, did receive it.
    EXPECT_TRUE(log.empty()) << "a component made on a going object never wakes";
    EXPECT_EQ(engine.ActiveScene().ObjectCount(), 1u);
    EXPECT_EQ(engine.ComponentCount(), 1u);
}

TEST_F(EngineTest, DestroyAndKeepFindTheRightObjectsAfterOthersWent) {
    // Removing objects reuses no search: each object must still know where it is after
    // earlier ones were destroyed, moved to the persistent scene and the lists compacted.
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(GameObject::Create("O" + std::to_string(i)));
    }
    engine::Destroy(objects[1]);
    engine::DontDestroyOnLoad(objects[3]);
    Frames(1);
    engine::Destroy(objects[4]);
    engine::DontDestroyOnLoad(objects[5]);
    // By now this object has moved to the persistent scene, so destroying it must take it out of
    // that list and not out of the active one.
    engine::Destroy(objects[3]);
    Frames(1);
    // O0 and O2 remain. O1 and O4 were destroyed here, O3 and O5 moved away, and O3 was destroyed
    // after its move.
    EXPECT_EQ(engine.ActiveScene().ObjectCount(), 2u);
    EXPECT_EQ(engine.PersistentScene().ObjectCount(), 1u);
    for (const char* name : {"O0", "O2", "O5"}) {
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    }
    for (const char* name : {"O1", "O3", "O4"}) {
        EXPECT_EQ(GameObject::Find(name), nullptr) << name;
    }
    engine.LoadSceneAsync("Test");
    Frames(1);
    EXPECT_EQ(engine.ActiveScene().ObjectCount(), 0u);
    // Comparing the pointer, not just the name, proves that the same object survived the load.
    EXPECT_EQ(GameObject::Find("O5"), objects[5]);
}
