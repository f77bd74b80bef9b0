/*
 * Steps the engine frame by frame and checks the order in which components, systems and clocks are
 * served. In the ordering tests, recorders append name and hook to the fixture's shared log; the
 * test clears it to drop the calls made by its setup, runs some frames and compares the whole log,
 * so an extra call fails as surely as a missing one. Frame counts stand for time at 60 frames per
 * second. Other tests follow object lifetime through deferred destroys, inactive parents,
 * templates and Refs.
 */
#include "EngineFixture.h"
#include "engine/core/Template.h"

using engine::GameObject;
using Log = std::vector<std::string>;

TEST_F(EngineTest, FirstFrameRunsStartBeforePhysicsAndUpdateThenLate) {
    // On an active object AddComponent itself runs Awake and OnEnable, before any frame; Start
    // waits for the next frame.
    GameObject::Create("a")->AddComponent<Recorder>(log);
    EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable"}));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (Log{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (Log{"r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
    struct Spawner : engine::Component {
        Log* log = nullptr;
        // Keeps the spawner to one object, as its Update runs again in the second frame.
        bool done = false;
        void Update() override {
            if (!done) {
                done = true;
                GameObject::Create("b")->AddComponent<Recorder>(*log, "b");
            }
        }
    };
    GameObject::Create("a")->AddComponent<Spawner>()->log = &log;
    Frames(1);
    // The frame that created b gives it no LateUpdate either, although that phase comes after the
    // Update that made it.
    EXPECT_EQ(log, (Log{"b:Awake", "b:OnEnable"}));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (Log{"b:Start", "b:FixedUpdate", "b:Update", "b:LateUpdate"}));
}

TEST_F(EngineTest, DestroyIsDeferredToEndOfFrameAndDelayable) {
    GameObject* now = GameObject::Create("now");
    now->AddComponent<Recorder>(log, "now");
    GameObject* later = GameObject::Create("later");
    later->AddComponent<Recorder>(log, "later");
    Frames(1);
    log.clear();

    engine::Destroy(now);
    engine::Destroy(later, 0.5f);
    EXPECT_NE(GameObject::Find("now"), nullptr) << "still there until the end of the frame";
    Frames(1);
    EXPECT_EQ(GameObject::Find("now"), nullptr);
    EXPECT_NE(GameObject::Find("later"), nullptr);
    // Searched for instead of comparing the whole log, which also holds the ordinary frame calls
    // of both objects.
    EXPECT_NE(std::find(log.begin(), log.end(), "now:OnDestroy"), log.end());

    Frames(28); // 29 frames = 0.483 s after the request
    EXPECT_NE(GameObject::Find("later"), nullptr);
    // 31 frames are 0.517 s, one frame more than the 0.5 s delay needs, so rounding in the summed
    // time cannot decide the result.
    Frames(2);
    EXPECT_EQ(GameObject::Find("later"), nullptr);
}

TEST_F(EngineTest, DestroyingAParentTakesItsChildrenAndRefsTurnNull) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    child->AddComponent<Recorder>(log, "child");
    engine::Ref<GameObject> childRef(child);
    // Only the parent is named; the child's OnDestroy, its null Ref and the object count of 0 must
    // all follow from it.
    engine::Destroy(parent);
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_NE(std::find(log.begin(), log.end(), "child:OnDestroy"), log.end());
    EXPECT_EQ(engine.ActiveScene().ObjectCount(), 0u);
}

TEST_F(EngineTest, InactiveObjectsGetNoCallsUntilActivated) {
    GameObject* parent = GameObject::Create("parent");
    // Switched off before the child exists, so the child is inactive from birth and its Awake is
    // held back, not just its frame calls.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    child->AddComponent<Recorder>(log);
    EXPECT_FALSE(child->ActiveInHierarchy());
    Frames(2);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    // Both calls come from within SetActive, with no frame in between; Start still waits for the
    // next one.
    EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable"}));
    Frames(1);
    EXPECT_EQ(log.at(2), "r:Start");
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (Log{"r:OnDisable"}));
}

TEST_F(EngineTest, FocusAndQuitReachComponents) {
    GameObject::Create("a")->AddComponent<Recorder>(log);
    log.clear();
    engine.SetFocus(false);
    engine.SetFocus(true);
    engine.SendQuit();
    // The repeated request must not reach the components: the log below holds a single Quit.
    engine.SendQuit();
    EXPECT_EQ(log, (Log{"r:FocusLost", "r:Focus", "r:Quit"}));
}

TEST_F(EngineTest, TemplateAwakeSeesValuesSetByTheFactory) {
    struct Tuned : engine::Component {
        float speed = 1.0f;
        float seenInAwake = 0.0f;
        void Awake() override { seenInAwake = speed; }
    };
    engine::Template::Register("Tuned", [](engine::Transform* parent) {
        GameObject* root = GameObject::Create("Tuned", parent);
        // Speed is set only after AddComponent returns. On an active object Awake would already
        // have run and seen 1, so Instantiate has to hold Awake back until the factory is done.
        root->AddComponent<Tuned>()->speed = 7.0f;
        GameObject::Create("Child", &root->GetTransform());
        return root;
    });
    GameObject* holder = GameObject::Create("holder");
    GameObject* made = engine::Template::Find("Tuned").Instantiate(&holder->GetTransform());
    EXPECT_EQ(made->GetComponent<Tuned>()->seenInAwake, 7.0f);
    EXPECT_EQ(made->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_NE(made->GetTransform().Find("Child"), nullptr);
    // An unknown name yields an unset template instead of an error, and instantiating that gives
    // null.
    EXPECT_FALSE(engine::Template::Find("Missing").IsSet());
    EXPECT_EQ(engine::Template::Find("Missing").Instantiate(), nullptr);
}

TEST_F(EngineTest, ComponentsAreFoundOnChildrenAndAncestors) {
    struct Marker : engine::Component {};
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->GetTransform());
    GameObject* leaf = GameObject::Create("leaf", &mid->GetTransform());
    Marker* marker = mid->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), marker);
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), marker);
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    // With mid inactive the search from root passes over its components, unless the argument true
    // asks for inactive objects too.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), marker);
}

TEST_F(EngineTest, TimeScaleAndMaximumDeltaShapeTheClock) {
    engine::Time::SetTimeScale(0.5f);
    // 60 frames are 1 s of unscaled time, and at half speed 0.5 s of game time.
    Frames(60);
    EXPECT_NEAR(engine::Time::CurrentTime(), 0.5, 1e-6);
    EXPECT_NEAR(engine::Time::UnscaledTime(), 1.0, 1e-6);
    // Back to full speed first, or the capped step would be halved and not equal the maximum.
    engine::Time::SetTimeScale(1.0f);
    engine.RunFrame(2.0f); // a long hitch is capped
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), engine::Time::MaximumDeltaTime());
    EXPECT_EQ(engine::Time::FrameCount(), 61u);
}

namespace {

// Overrides Update alone: the engine stops calling its empty FixedUpdate and LateUpdate.
class UpdateOnly : public engine::Component {
public:
    UpdateOnly(std::vector<std::string>& log, std::string name)
        : m_log(log), m_name(std::move(name)) {}
    void Update() override { m_log.push_back(m_name + ":Update"); }

private:
    // Borrowed from the test, so the log has to outlive the component.
    std::vector<std::string>& m_log;
    std::string m_name;
};

} // namespace

// Components whose hooks are the empty base ones leave the frame's loops; those left must
// still be called in creation order after destroys have compacted the engine's lists.
TEST_F(EngineTest, HooksRunInCreationOrderAroundEmptyAndDestroyedComponents) {
    GameObject* object = GameObject::Create("o");
    // A plain component has only empty hooks; this one and the one between b and c leave gaps in
    // the order of creation that the loops must step over.
    object->AddComponent<engine::Component>();
    object->AddComponent<UpdateOnly>(log, "a");
    engine::Component* doomed = object->AddComponent<Recorder>(log, "b");
    object->AddComponent<engine::Component>();
    object->AddComponent<Recorder>(log, "c");
    // Lets the Starts pass and the engine see which hooks are empty before b is destroyed.
    Frames(2);
    engine::Destroy(doomed);
    Frames(1); // b's last frame: destroyed at its end
    object->AddComponent<UpdateOnly>(log, "d");
    object->AddComponent<Recorder>(log, "e");
    log.clear();
    Frames(2);
    // Grouped by hook first and by creation order within each hook. a and d override Update alone
    // and so appear once per frame, while c and e appear in all three groups.
    const std::vector<std::string> frame = {"c:FixedUpdate", "e:FixedUpdate", "a:Update",
                                            "c:Update",      "d:Update",      "e:Update",
                                            "c:LateUpdate",  "e:LateUpdate"};
    std::vector<std::string> expected = {"e:Start"}; // before the first frame's physics step
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(log, expected);
}

// A paused game stands still: no component call, routine, start, destroy or game time; only
// the unscaled clock, the frame count, the systems' BeforeFrame and the BeforeUpdate of the
// systems that run while paused. Resuming carries on from the same state.
TEST_F(EngineTest, APausedFrameRunsOnlyTheClockAndThePauseSystems) {
    struct Counting : engine::EngineSystem {
        // The two systems below differ only in this flag, so a difference in their counts comes
        // from the pause.
        bool whilePaused = false;
        int beforeFrames = 0;
        int beforeUpdates = 0;
        void BeforeFrame() override { ++beforeFrames; }
        void BeforeUpdate(float) override { ++beforeUpdates; }
        bool RunsWhilePaused() const override { return whilePaused; }
    };
    Counting ui;
    ui.whilePaused = true;
    Counting physics;
    engine.AddSystem(ui);
    engine.AddSystem(physics);
    struct Ticker : engine::Component {
        int ticks = 0;
        void Start() override { StartRoutine(Tick()); }
        engine::Routine Tick() {
            for (;;) {
                co_await engine::WaitForSeconds{0.05f};
                ++ticks;
            }
        }
    };
    auto* ticker = GameObject::Create("ticker")->AddComponent<Ticker>();
    GameObject::Create("a")->AddComponent<Recorder>(log);
    Frames(6);
    const int ticks = ticker->ticks;
    const double time = engine.Clock().time;
    const double unscaled = engine.Clock().unscaledTime;
    const uint64_t frame = engine.Clock().frameCount;
    // Made and marked for destruction just before the pause, so that both a Start and a destroy
    // are pending while the game stands still.
    GameObject* doomed = GameObject::Create("doomed");
    doomed->AddComponent<Recorder>(log, "doomed");
    engine::Destroy(doomed);
    log.clear();

    engine.SetPaused(true);
    Frames(30);
    // The streamed log.front() is evaluated only when the check fails, that is when the log has an
    // entry.
    EXPECT_TRUE(log.empty()) << log.front(); // not even the doomed object's destroy or Start
    EXPECT_EQ(ticker->ticks, ticks);
    EXPECT_EQ(engine.Clock().time, time);
    EXPECT_EQ(engine.Clock().deltaTime, 0.0f);
    EXPECT_NEAR(engine.Clock().unscaledTime, unscaled + 0.5, 1e-6);
    EXPECT_EQ(engine.Clock().frameCount, frame + 30);
    // 6 frames before the pause and 30 during it make 36; the system that does not run while
    // paused stays at 6, yet still gets its BeforeFrame in all 36.
    EXPECT_EQ(ui.beforeUpdates, 36);
    EXPECT_EQ(physics.beforeUpdates, 6);
    EXPECT_EQ(ui.beforeFrames, 36);
    EXPECT_EQ(physics.beforeFrames, 36);

    engine.SetPaused(false);
    Frames(1);
    // The pending destroy does not cancel the pending Start: doomed lives through one whole frame
    // and goes at its end.
    EXPECT_EQ(log, (Log{"doomed:Start", "r:FixedUpdate", "doomed:FixedUpdate", "r:Update",
                        "doomed:Update", "r:LateUpdate", "doomed:LateUpdate", "doomed:OnDisable",
                        "doomed:OnDestroy"}));
    Frames(5);
    EXPECT_GT(ticker->ticks, ticks);
    // Measured from the time before the pause: 1 + 5 frames are 0.1 s, with nothing added for the
    // 30 paused ones.
    EXPECT_NEAR(engine.Clock().time, time + 0.1, 1e-6);
    // The engine works on these local objects themselves, not on copies, so they are taken out
    // before they go out of scope.
    engine.RemoveSystem(ui);
    engine.RemoveSystem(physics);
}

namespace {

// Stands for the input sampling: each frame's BeforeUpdate sets a new value.
class FrameInput : public engine::EngineSystem {
public:
    void BeforeUpdate(float) override { ++value; }
    int value = 0;
};

// Copies the frame's input into a record of its own, as a controller does.
class CopyingController : public engine::Component {
public:
    explicit CopyingController(const FrameInput& input) : m_input(input) {}
    // Has to run after the systems' BeforeUpdate, or it would copy the last frame's value, and
    // before any component's Update, or a reader made earlier would see an old record.
    void InputUpdate() override { record = m_input.value; }
    int record = -1;

private:
    const FrameInput& m_input;
};

// Reads the controller's record in its Update, as a skater does.
class RecordReader : public engine::Component {
public:
    // -1 marks both a missing controller and a record not yet copied; neither may turn up in the
    // expected values.
    void Update() override { seen.push_back(m_controller != nullptr ? m_controller->record : -1); }
    CopyingController* m_controller = nullptr;
    std::vector<int> seen;
};

} // namespace

// A reader's Update sees the input of its own frame whether its controller was made before or
// after it.
TEST_F(EngineTest, InputUpdateCopiesBeforeEveryUpdateWhateverTheCreationOrder) {
    FrameInput input;
    engine.AddSystem(input);
    for (const bool controllerFirst : {true, false}) {
        GameObject* object =
            GameObject::Create(controllerFirst ? "controller first" : "reader first");
        CopyingController* controller = nullptr;
        RecordReader* reader = nullptr;
        if (controllerFirst) {
            controller = object->AddComponent<CopyingController>(input);
            reader = object->AddComponent<RecordReader>();
        } else {
            reader = object->AddComponent<RecordReader>();
            controller = object->AddComponent<CopyingController>(input);
        }
        reader->m_controller = controller;
        Frames(3);
        // Taken from the input instead of a fixed number, since the value keeps counting through
        // both rounds and the cleanup frame between them. Readings one frame late would begin at
        // last - 3.
        const int last = input.value;
        EXPECT_EQ(reader->seen, (std::vector<int>{last - 2, last - 1, last})) << object->Name();
        engine::Destroy(object);
        Frames(1);
    }
    engine.RemoveSystem(input);
}

// Liveness flags are pooled: flags freed by objects gone (and by every Ref to them) serve new
// objects, while a Ref to a gone object still held keeps its flag, reading null.
TEST_F(EngineTest, RefsReadTheirOwnObjectsThroughRoundsOfObjectsMadeAndDestroyed) {
    std::vector<engine::Ref<GameObject>> kept;
    // Keeps one round's Refs alive while the next round's objects are made, so new objects appear
    // while flags of dead ones are still held.
    std::vector<engine::Ref<GameObject>> gone;
    for (int round = 0; round < 5; ++round) {
        std::vector<GameObject*> made;
        for (int i = 0; i < 400; ++i) {
            made.push_back(GameObject::Create("o"));
            made.back()->AddComponent<Recorder>(log);
        }
        gone.clear(); // the last round's gone objects let go of their flags
        for (size_t i = 0; i < made.size(); ++i) {
            // Indices 0, 3, ... 399 keep 134 of the 400 objects in each round; the other 266 are
            // destroyed and free their flags for later rounds.
            if (i % 3 == 0) {
                kept.emplace_back(made[i]);
            } else {
                gone.emplace_back(made[i]);
                engine::Destroy(made[i]);
            }
        }
        Frames(1);
        for (const auto& ref : gone) {
            ASSERT_FALSE(ref) << "round " << round;
        }
        // Goes through the survivors of all rounds so far, so a flag handed to a new object while
        // an older one still uses it would show up here.
        for (const auto& ref : kept) {
            ASSERT_TRUE(ref) << "round " << round;
            ASSERT_EQ(ref->Name(), "o");
        }
    }
}
