#include "EngineFixture.h"

using engine::GameObject;

namespace {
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
