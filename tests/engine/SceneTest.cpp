/*
 * Checks which objects live and die when scenes are loaded. LoadSceneAsync only queues a load and
 * a later RunFrame carries it out, so the tests ask for a scene, run a frame, then count objects
 * or find them by name. Objects given to DontDestroyOnLoad sit in a separate persistent scene that
 * loads leave alone.
 */
#include "EngineFixture.h"

using engine::GameObject;

namespace {
// Counts its own destruction in the caller's variable. `destroyed` must be set right after
// AddComponent, as OnDestroy() uses it without a null test.
struct Counter : engine::Component {
    int* destroyed = nullptr;
    void OnDestroy() override { ++*destroyed; }
};
} // namespace

TEST(SceneLoadTest, ReloadKeepsPersistentObjectsAndDropsTheRest) {
    engine::Engine engine;
    int builds = 0;
    int destroyed = 0;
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
        // The child is made after its parent became persistent and must land in the persistent
        // scene with it, which gives the count of 2 at the end.
        GameObject* keeper = GameObject::Create("Keeper");
        engine::DontDestroyOnLoad(keeper);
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
    // Only the first build's X has gone; the second build's X is alive and shares the same
    // counter.
    EXPECT_EQ(destroyed, 1);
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
    // 32 and -1 are out of range and leave the layer as it was, so the last accepted value, 9,
    // stays.
    a->SetLayer(32);
    a->SetLayer(-1);
    EXPECT_EQ(a->Layer(), 9);
}

TEST(SceneLoadTest, UnknownSceneIsRefusedAndTheCurrentOneStays) {
    engine::Engine engine;
    engine.RegisterScene("Game", [] { GameObject::Create("Thing"); });
    engine.Start("Game");
    auto op = engine.LoadSceneAsync("Nowhere");
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("Thing"), nullptr);
}

namespace {
// Leaves something behind when it goes, as an explosion effect would.
struct Spawner : engine::Component {
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override {
        GameObject::Create("Debris")->AddComponent<Recorder>(*log, "debris");
    }
};
} // namespace

TEST(SceneLoadTest, ObjectsMadeWhileTheSceneUnloadsGoWithIt) {
    std::vector<std::string> log;
    engine::Engine engine;
    engine.RegisterScene("Game",
                         [&] { GameObject::Create("Bomb")->AddComponent<Spawner>()->log = &log; });
    engine.Start("Game");
    engine.RunFrame(1.0f / 60.0f);
    // Unloading destroys the bomb, whose OnDestroy() creates Debris in the middle of the unload.
    // The new object must go in the same pass, or it would end up beside the reloaded scene's
    // objects.
    engine.LoadSceneAsync("Game");
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(GameObject::Find("Debris"), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "debris:OnDestroy"), log.end());
    EXPECT_EQ(engine.ComponentCount(), 1u) << "only the new scene's bomb is left";
    log.clear();
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(log.empty()) << "nothing of the unloaded scene gets calls";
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
    // By now O0, O2, O4 and O5 are active and O3 is persistent. After this round O0 and O2 remain
    // active and O5 alone is persistent, since O3 is destroyed out of the persistent scene.
    engine::Destroy(objects[4]);
    engine::DontDestroyOnLoad(objects[5]);
    engine::Destroy(objects[3]);
    Frames(1);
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
    EXPECT_EQ(GameObject::Find("O5"), objects[5]);
}
