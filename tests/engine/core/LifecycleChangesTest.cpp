// What the lifecycle calls may do to the objects they run on: add components, make or move
// children, activate, destroy. Each case makes one such change from inside one call and checks
// where the engine takes it; the sanitizer build checks that nothing touches freed memory.

#include "EngineFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

#include <functional>

using engine::GameObject;
using Log = std::vector<std::string>;

namespace {

// The calls a Meddler can act from. Start and the update calls are not among them, so a Meddler
// simply records those through Recorder.
enum class Hook { Awake, OnEnable, OnDisable, OnDestroy, Focus };

// A recorder that, once, runs `action` from inside one of its calls.
class Meddler : public Recorder {
public:
    using Action = std::function<void(Meddler&)>;
    // The action is kept until the chosen hook first runs. Adding a Meddler to an active object
    // can therefore run it before AddComponent returns, when the hook is Awake or OnEnable.
    Meddler(Log& log, std::string name, Hook hook, Action action)
        : Recorder(log, std::move(name)), m_hook(hook), m_action(std::move(action)) {}
    void Awake() override {
        // The qualified Recorder::Awake() skips virtual dispatch. A plain Awake() here would call
        // this override again and recurse without end. The other overrides follow the same
        // pattern.
        Call(Hook::Awake, [this] { Recorder::Awake(); });
    }
    void OnEnable() override {
        Call(Hook::OnEnable, [this] { Recorder::OnEnable(); });
    }
    void OnDisable() override {
        Call(Hook::OnDisable, [this] { Recorder::OnDisable(); });
    }
    void OnDestroy() override {
        Call(Hook::OnDestroy, [this] { Recorder::OnDestroy(); });
    }
    void OnApplicationFocus(bool focus) override {
        // Gaining and losing focus share one hook, so the action runs at whichever comes first.
        // Capturing `focus` by reference works because Call uses the lambda before it returns.
        Call(Hook::Focus, [&] { Recorder::OnApplicationFocus(focus); });
    }

private:
    // Logs the call first and then runs the action, so the meddler's own entry stands ahead of
    // everything the action causes: "maker:Awake" comes before "inner:Awake" in the last test
    // below.
    template <class Note> void Call(Hook hook, const Note& note) {
        note();
        if (hook == m_hook && m_action) {
            // The action may lead back into this same hook, as SetEnabled(false) inside OnDisable
            // could. Taking it out of the member first makes such a nested call find nothing to
            // run, and the local keeps the closure alive while it executes.
            Action action = std::move(m_action);
            // A moved-from std::function is valid but unspecified, so only this assignment
            // guarantees that the `m_action` test above fails from now on.
            m_action = nullptr;
            action(*this);
        }
    }
    Hook m_hook;
    Action m_action;
};

// Matches whole entries. Recorders that share a name are counted together, so twelve of them named
// "added" that each wake once give 12 for "added:Awake".
size_t CountOf(const Log& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

// Looks for a hook under whatever name, starting at index `from`. Callers pass the colon too, as
// in ":Start", so that the suffix covers the complete hook name. With `from` at the end of the log
// the answer is false.
bool HasEntryEndingWith(const Log& log, size_t from, const std::string& suffix) {
    for (size_t i = from; i < log.size(); ++i) {
        const std::string& e = log[i];
        // The length test has to come first: for an entry shorter than the suffix, the unsigned
        // subtraction would wrap and compare would throw out_of_range.
        if (e.size() >= suffix.size() &&
            e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return true;
        }
    }
    return false;
}

// Every component the engine counts sits on an object of a scene, and the other way round.
size_t ComponentsInScenes(engine::Engine& engine) {
    // Tests compare this sum with engine.ComponentCount(). A component the engine still counts
    // after its object has left both scenes makes the two numbers differ.
    size_t count = 0;
    for (engine::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        std::vector<GameObject*> roots;
        scene->GetRootObjects(roots);
        for (GameObject* root : roots) {
            std::vector<engine::Component*> found;
            // The list is fresh for each root, so its size adds the components of that one tree
            // and none are counted twice.
            root->GetComponentsInChildren(found, true);
            count += found.size();
        }
    }
    return count;
}

// All of the new recorders get the same name, which lets a single CountOf call check the whole
// batch.
void AddRecorders(GameObject& object, Log& log, const std::string& name, int count) {
    // More than fit the object's list, so the list grows while it is being walked.
    for (int i = 0; i < count; ++i) {
        object.AddComponent<Recorder>(log, name);
    }
}

} // namespace

// ----- destroying an object whose calls change its tree -----------------------------------------

namespace {

// Objects that a case expects gone after the frame, and live ones that must not keep a child.
struct Marks {
    // Held as Ref because they are tested after the objects should be gone. A raw pointer could
    // not tell whether its object still exists.
    std::vector<engine::Ref<GameObject>> gone;
    // Raw pointers are enough here: these objects must still be alive at the checks, which read
    // their transforms.
    std::vector<GameObject*> kept;
};

// One row of the destroy table. `arrange` runs before the meddler is added, so components it puts
// on `root` precede "m" in the object's list, and objects it makes are awake and started before
// the destruction.
struct DestroyCase {
    const char* name;
    Hook hook;
    // Builds around `root`; returns what the meddler "m" on `root` does from its `hook`.
    std::function<Meddler::Action(GameObject& root, Log& log, Marks& marks)> arrange;
    // May be left empty, in which case only the checks common to all cases apply. It sees the
    // complete log, including the entries from before the destruction.
    std::function<void(const Log& log)> check;
};

class DestroyDuringCallsTest : public EngineTest,
                               public ::testing::WithParamInterface<DestroyCase> {};

} // namespace

// Builds the tree, gives it one frame to start normally, destroys the root and lets a second frame
// finish the removal. The checks shared by all cases follow, then the case's own, and a third
// frame shows whether anything still gets calls.
TEST_P(DestroyDuringCallsTest, ChangesMadeByTheCallsGoWithTheTree) {
    const DestroyCase& c = GetParam();
    // The actions hold a reference to this and may add objects to it while the tree is dying, so
    // it must live until the frame after Destroy has run.
    Marks marks;
    GameObject* root = GameObject::Create("root");
    Meddler::Action action = c.arrange(*root, log, marks);
    root->AddComponent<Meddler>(log, "m", c.hook, std::move(action));
    marks.gone.emplace_back(root);
    Frames(1);
    // Everything before this index is the tree's ordinary start. Without the mark, the searches
    // below would find those earlier Awake, OnEnable and Start entries and fail.
    const size_t from = log.size();

    engine::Destroy(root);
    Frames(1);

    // Counted over the whole log, since neither call may have come before the destruction. Exactly
    // one also rules out a repeat when the action switches components or the object off and on.
    EXPECT_EQ(CountOf(log, "m:OnDisable"), 1u);
    EXPECT_EQ(CountOf(log, "m:OnDestroy"), 1u);
    EXPECT_FALSE(HasEntryEndingWith(log, from, ":Awake")) << "nothing wakes in a dying tree";
    EXPECT_FALSE(HasEntryEndingWith(log, from, ":OnEnable"));
    EXPECT_FALSE(HasEntryEndingWith(log, from, ":Start"));
    for (const auto& ref : marks.gone) {
        EXPECT_FALSE(ref) << "an object of the tree outlived its end of frame";
    }
    for (GameObject* kept : marks.kept) {
        // A child that moved here while dying must be unlinked when it is freed, or this parent
        // would keep a dangling pointer in its list.
        EXPECT_EQ(kept->GetTransform().ChildCount(), 0) << kept->Name() << " kept a freed child";
    }
    EXPECT_EQ(engine.ComponentCount(), ComponentsInScenes(engine)) << "a component leaked";
    if (c.check) {
        // Has to run before the log is cleared, because some cases count entries from the first
        // frame.
        c.check(log);
    }
    // Starting from an empty log makes a single late call of whatever kind enough to fail the
    // check.
    log.clear();
    Frames(1);
    EXPECT_TRUE(log.empty()) << "nothing of the tree gets calls afterwards";
}

// The last argument turns each case's `name` into part of the test name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyDuringCallsTest,
    ::testing::Values(
        DestroyCase{"OnDisableAddsComponents",
                    Hook::OnDisable,
                    [](GameObject&, Log& log, Marks&) {
                        // The action runs long after `arrange` has returned. That works because
                        // `log` is itself a reference, so the capture refers to the fixture's log
                        // and not to a dead parameter.
                        return [&log](Meddler& m) {
                            // Twelve components join the object in the middle of its OnDisable
                            // calls. They must go with it without an Awake, which the shared
                            // ":Awake" search confirms.
                            AddRecorders(m.GetGameObject(), log, "added", 12);
                        };
                    },
                    {}},
        DestroyCase{"OnDestroyAddsComponents",
                    Hook::OnDestroy,
                    [](GameObject&, Log& log, Marks&) {
                        return [&log](Meddler& m) {
                            // The same growth at a later step, from inside OnDestroy. Additions
                            // made this late must still be removed, or the engine's component
                            // count would exceed what the scenes hold.
                            AddRecorders(m.GetGameObject(), log, "added", 12);
                        };
                    },
                    {}},
        DestroyCase{"OnDestroyMakesAChild",
                    Hook::OnDestroy,
                    [](GameObject&, Log& log, Marks& marks) {
                        return [&log, &marks](Meddler& m) {
                            // The parent is already being destroyed when this child appears under
                            // it. The child must not wake, and must be gone by the end of the same
                            // frame.
                            GameObject* late = GameObject::Create("late", &m.GetTransform());
                            late->AddComponent<Recorder>(log, "late");
                            marks.gone.emplace_back(late);
                        };
                    },
                    {}},
        DestroyCase{"OnDisableMakesAGrandchild", Hook::OnDisable,
                    [](GameObject& root, Log& log, Marks& marks) {
                        // Made during the arrangement, so unlike "late" it has had its normal
                        // start and is owed an OnDestroy of its own.
                        GameObject* kid = GameObject::Create("kid", &root.GetTransform());
                        kid->AddComponent<Recorder>(log, "kid");
                        marks.gone.emplace_back(kid);
                        // `kid` is a local of the arrangement and so is copied into the action;
                        // `log` and `marks` are references to objects that outlive it.
                        return [&log, &marks, kid](Meddler&) {
                            // Attached to the child and not to the root, so the removal has to
                            // pick up additions deeper in the tree as well as directly under the
                            // destroyed object.
                            GameObject* late = GameObject::Create("late", &kid->GetTransform());
                            AddRecorders(*late, log, "late", 3);
                            marks.gone.emplace_back(late);
                        };
                    },
                    [](const Log& log) { EXPECT_EQ(CountOf(log, "kid:OnDestroy"), 1u); }},
        DestroyCase{"OnDestroyInstantiatesATemplateUnderIt",
                    Hook::OnDestroy,
                    [](GameObject&, Log& log, Marks& marks) {
                        // Only registers the builder. It runs later, when the action instantiates
                        // the template, and by then `parent` is the transform of the dying object.
                        engine::Template::Register("Sparks", [&log](engine::Transform* parent) {
                            GameObject* sparks = GameObject::Create("Sparks", parent);
                            sparks->AddComponent<Recorder>(log, "sparks");
                            // A second level below the template's root. It is not marked
                            // separately, but a recorder left behind by it would still upset the
                            // component count.
                            GameObject::Create("Spark", &sparks->GetTransform())
                                ->AddComponent<Recorder>(log, "spark");
                            return sparks;
                        });
                        return [&marks](Meddler& m) {
                            // Instantiate returns the template's top object, whose Ref must turn
                            // false with the rest of the tree.
                            marks.gone.emplace_back(
                                engine::Template::Find("Sparks").Instantiate(&m.GetTransform()));
                        };
                    },
                    {}},
        DestroyCase{"OnDestroyMovesALiveObjectUnderIt", Hook::OnDestroy,
                    [](GameObject&, Log& log, Marks& marks) {
                        // A root object of its own that nobody destroys. It is listed as gone
                        // because the action is going to hang it under the dying one.
                        GameObject* bystander = GameObject::Create("bystander");
                        bystander->AddComponent<Recorder>(log, "bystander");
                        marks.gone.emplace_back(bystander);
                        return [bystander](Meddler& m) {
                            // Joining a dying tree means sharing its end, even for an object that
                            // was live and enabled a moment before.
                            bystander->GetTransform().SetParent(&m.GetTransform());
                        };
                    },
                    [](const Log& log) {
                        // The bystander was enabled when it joined, so it is owed the full
                        // goodbye: one OnDisable and one OnDestroy, although the destruction had
                        // already begun.
                        EXPECT_EQ(CountOf(log, "bystander:OnDisable"), 1u);
                        EXPECT_EQ(CountOf(log, "bystander:OnDestroy"), 1u);
                    }},
        DestroyCase{"OnDisableMovesItsChildOut", Hook::OnDisable,
                    [](GameObject& root, Log& log, Marks& marks) {
                        GameObject* kid = GameObject::Create("kid", &root.GetTransform());
                        kid->AddComponent<Recorder>(log, "kid");
                        GameObject* outsider = GameObject::Create("outsider");
                        marks.gone.emplace_back(kid);
                        // The outsider survives, so the shared check demands that its child list
                        // is empty again once the kid has been removed.
                        marks.kept.push_back(outsider);
                        return [kid, outsider](Meddler&) {
                            // Leaving the tree during OnDisable does not rescue the kid: the
                            // destruction already covers it, and its new parent has to lose it.
                            kid->GetTransform().SetParent(&outsider->GetTransform());
                        };
                    },
                    [](const Log& log) { EXPECT_EQ(CountOf(log, "kid:OnDestroy"), 1u); }},
        DestroyCase{"OnDisableEnablesADisabledSibling", Hook::OnDisable,
                    [](GameObject& root, Log& log, Marks&) {
                        // Adding it to the active root enables it at once and SetEnabled(false)
                        // then turns it off. That gives the single OnEnable the check allows, so a
                        // second one could only come from the action.
                        root.AddComponent<Recorder>(log, "sibling")->SetEnabled(false);
                        return [](Meddler& m) {
                            // The loop reaches the meddler too, whose own OnDisable is still
                            // running. Enabling must have no effect on either component, as their
                            // object is going away.
                            for (const auto& component : m.GetGameObject().Components()) {
                                component->SetEnabled(true);
                            }
                        };
                    },
                    [](const Log& log) {
                        EXPECT_EQ(CountOf(log, "sibling:OnEnable"), 1u) << "only before";
                        EXPECT_EQ(CountOf(log, "sibling:OnDestroy"), 1u);
                    }},
        DestroyCase{"OnDisableReactivatesItsObject",
                    Hook::OnDisable,
                    [](GameObject& root, Log& log, Marks&) {
                        // A second component that would log an unwanted OnEnable if the switch off
                        // and on below took effect.
                        root.AddComponent<Recorder>(log, "other");
                        return [](Meddler& m) {
                            // Toggles the whole object from inside its own removal. No OnEnable
                            // may follow, and "m:OnDisable" must still be logged only once.
                            m.GetGameObject().SetActive(false);
                            m.GetGameObject().SetActive(true);
                        };
                    },
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Destroys one component and keeps its object. That separates the two rules: the dying component
// cannot be switched on again, while components added to the living object wake as usual.
TEST_F(EngineTest, AComponentWhoseDestroyCallsReEnableItStaysDisabledAndGoes) {
    GameObject* object = GameObject::Create("object");
    object->AddComponent<Recorder>(log, "other");
    // `log` is a member of the fixture, so it cannot be captured by its plain name. The
    // initializer binds a reference to it without capturing `this`.
    auto* meddler =
        object->AddComponent<Meddler>(log, "m", Hook::OnDisable, [&log = log](Meddler& m) {
            m.SetEnabled(false);
            m.SetEnabled(true);
            AddRecorders(m.GetGameObject(), log, "added", 12);
        });
    Frames(1);
    // Drops the meddler's first OnEnable, so that the count of 0 below speaks only of the attempt
    // made while it is being destroyed.
    log.clear();
    engine::Destroy(meddler);
    Frames(1);
    EXPECT_EQ(CountOf(log, "m:OnEnable"), 0u);
    EXPECT_EQ(CountOf(log, "m:OnDestroy"), 1u);
    EXPECT_EQ(CountOf(log, "added:Awake"), 12u) << "its object lives on: what it adds is normal";
    // The "other" recorder plus the 12 added ones make 13; the destroyed meddler is no longer in
    // the list.
    EXPECT_EQ(object->Components().size(), 13u);
    EXPECT_EQ(engine.ComponentCount(), ComponentsInScenes(engine));
}

// ----- activating and deactivating an object whose calls change it ------------------------------

namespace {

// One row of the activation table. Both functions are called without a test for empty, so each row
// must supply them.
struct ActivationCase {
    const char* name;
    // Builds under the inactive `root`; SetActive(true) follows, then one frame.
    std::function<void(GameObject& root, Log& log)> arrange;
    // Gets the root as well as the log, because some cases look at the child list and the active
    // state.
    std::function<void(GameObject& root, const Log& log)> check;
};

class ActivateDuringCallsTest : public EngineTest,
                                public ::testing::WithParamInterface<ActivationCase> {};

} // namespace

// Arranges everything under an inactive root, so that the meddler's action runs from inside
// SetActive(true). The single frame afterwards gives the components that are still active their
// Start.
TEST_P(ActivateDuringCallsTest, EveryComponentEndsInTheObjectsState) {
    GameObject* root = GameObject::Create("root");
    // Must come before the arrangement. On an active root the components would wake as they are
    // added, and the action would run too early, before the rest is in place.
    root->SetActive(false);
    GetParam().arrange(*root, log);
    root->SetActive(true);
    Frames(1);
    GetParam().check(*root, log);
    EXPECT_EQ(engine.ComponentCount(), ComponentsInScenes(engine));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActivateDuringCallsTest,
    ::testing::Values(
        ActivationCase{"AwakeAddsComponents",
                       [](GameObject& root, Log& log) {
                           root.AddComponent<Meddler>(log, "m", Hook::Awake, [&log](Meddler& m) {
                               AddRecorders(m.GetGameObject(), log, "added", 12);
                           });
                           // Stands behind the meddler in the list, so its turn comes after the
                           // list has grown by 12. It must be neither skipped nor enabled twice.
                           root.AddComponent<Recorder>(log, "last");
                       },
                       [](GameObject&, const Log& log) {
                           EXPECT_EQ(CountOf(log, "added:Awake"), 12u);
                           EXPECT_EQ(CountOf(log, "added:OnEnable"), 12u);
                           EXPECT_EQ(CountOf(log, "added:Start"), 12u);
                           EXPECT_EQ(CountOf(log, "last:OnEnable"), 1u);
                       }},
        ActivationCase{"OnEnableAddsComponents",
                       [](GameObject& root, Log& log) {
                           // The same growth one step later: the meddler is already awake and adds
                           // the components from its OnEnable.
                           root.AddComponent<Meddler>(log, "m", Hook::OnEnable, [&log](Meddler& m) {
                               AddRecorders(m.GetGameObject(), log, "added", 12);
                           });
                           root.AddComponent<Recorder>(log, "last");
                       },
                       [](GameObject&, const Log& log) {
                           EXPECT_EQ(CountOf(log, "added:OnEnable"), 12u);
                           EXPECT_EQ(CountOf(log, "last:OnEnable"), 1u);
                       }},
        ActivationCase{"AChildsAwakeAddsSiblings",
                       [](GameObject& root, Log& log) {
                           GameObject* kid = GameObject::Create("kid", &root.GetTransform());
                           kid->AddComponent<Meddler>(
                               log, "kid", Hook::Awake, [&log, &root](Meddler&) {
                                   // Adds eight children to the root while the root's children are
                                   // being woken, so the child list grows during the walk.
                                   for (int i = 0; i < 8; ++i) {
                                       GameObject::Create("sibling", &root.GetTransform())
                                           ->AddComponent<Recorder>(log, "sibling");
                                   }
                               });
                           // Follows the kid in the child list and is therefore reached only after
                           // the siblings have been added.
                           GameObject::Create("plain", &root.GetTransform())
                               ->AddComponent<Recorder>(log, "plain");
                       },
                       [](GameObject& root, const Log& log) {
                           // The kid, the plain child and the 8 siblings make 10.
                           EXPECT_EQ(root.GetTransform().ChildCount(), 10);
                           EXPECT_EQ(CountOf(log, "plain:Awake"), 1u);
                           EXPECT_EQ(CountOf(log, "sibling:Awake"), 8u);
                           EXPECT_EQ(CountOf(log, "sibling:Start"), 8u);
                       }},
        ActivationCase{
            "AChildsOnEnableDeactivatesTheParent",
            [](GameObject& root, Log& log) {
                // Turns the root off again in the middle of its own activation, when the first
                // child is enabled and the second may not have had its turn.
                GameObject::Create("first", &root.GetTransform())
                    ->AddComponent<Meddler>(log, "first", Hook::OnEnable,
                                            [&root](Meddler&) { root.SetActive(false); });
                GameObject::Create("second", &root.GetTransform())
                    ->AddComponent<Recorder>(log, "second");
            },
            [](GameObject& root, const Log& log) {
                EXPECT_FALSE(root.ActiveInHierarchy());
                for (const engine::Transform* child : root.GetTransform().Children()) {
                    EXPECT_FALSE(child->GetGameObject().ActiveInHierarchy());
                }
                // Does not fix whether the second child was reached: 0 and 0 passes, and so does 1
                // and 1. An OnEnable without its matching OnDisable fails.
                EXPECT_EQ(CountOf(log, "second:OnEnable"), CountOf(log, "second:OnDisable"));
                EXPECT_EQ(CountOf(log, "first:OnDisable"), 1u);
                // Everything is inactive again before the frame runs, so no Start is due.
                EXPECT_EQ(CountOf(log, "second:Start") + CountOf(log, "first:Start"), 0u);
            }},
        ActivationCase{"AChildsAwakeMovesItsSiblingAway",
                       [](GameObject& root, Log& log) {
                           // An inactive object outside the tree, so whatever moves under it has
                           // to stay asleep.
                           GameObject* away = GameObject::Create("away");
                           away->SetActive(false);
                           // Creation order matters: "first" has to wake before "second" has its
                           // turn, or the move would come too late to prevent the second Awake.
                           GameObject* first = GameObject::Create("first", &root.GetTransform());
                           GameObject* second = GameObject::Create("second", &root.GetTransform());
                           second->AddComponent<Recorder>(log, "second");
                           first->AddComponent<Meddler>(
                               log, "first", Hook::Awake, [away, second](Meddler&) {
                                   second->GetTransform().SetParent(&away->GetTransform());
                               });
                       },
                       [](GameObject& root, const Log& log) {
                           // Only "first" is left, which shows that the move itself took effect.
                           EXPECT_EQ(root.GetTransform().ChildCount(), 1);
                           EXPECT_EQ(CountOf(log, "second:Awake"), 0u)
                               << "it moved under an inactive object before its turn";
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// Components added while the object is being switched off land on an inactive object, so they
// sleep until the next activation wakes them together with the older ones.
TEST_F(EngineTest, DeactivatingCallsThatAddComponentsLeaveThemAsleepUntilActivation) {
    GameObject* object = GameObject::Create("object");
    object->AddComponent<Meddler>(log, "m", Hook::OnDisable, [&log = log](Meddler& m) {
        AddRecorders(m.GetGameObject(), log, "added", 12);
    });
    object->AddComponent<Recorder>(log, "last");
    Frames(1);
    object->SetActive(false);
    EXPECT_EQ(CountOf(log, "last:OnDisable"), 1u);
    // Checked without running a frame, as is the count of 12 below: both SetActive calls do their
    // work before they return.
    EXPECT_EQ(CountOf(log, "added:Awake"), 0u);
    object->SetActive(true);
    EXPECT_EQ(CountOf(log, "added:Awake"), 12u);
    // Once when it was added to the active object and once for the activation just made.
    EXPECT_EQ(CountOf(log, "last:OnEnable"), 2u);
}

TEST_F(EngineTest, FocusCallsThatAddComponentsDoNotReachTheNewOnes) {
    GameObject::Create("object")->AddComponent<Meddler>(
        log, "m", Hook::Focus,
        [&log = log](Meddler& m) { AddRecorders(m.GetGameObject(), log, "added", 12); });
    // The calls are made inside SetFocus, so the log can be read without running a frame.
    engine.SetFocus(false);
    EXPECT_EQ(CountOf(log, "m:FocusLost"), 1u);
    EXPECT_EQ(CountOf(log, "added:FocusLost"), 0u) << "they were made knowing the focus";
    // The meddler's action is already spent, so this second change adds no more components and the
    // count stays at 12.
    engine.SetFocus(true);
    EXPECT_EQ(CountOf(log, "added:Focus"), 12u);
}

TEST_F(EngineTest, ATemplateMadeInAnAwakeWakesBeforeItReturns) {
    // The outer template's other components wait for their turn; the inner template is awake
    // when Instantiate returns.
    engine::Template::Register("Inner", [&log = log](engine::Transform* parent) {
        GameObject* inner = GameObject::Create("Inner", parent);
        inner->AddComponent<Recorder>(log, "inner");
        return inner;
    });
    engine::Template::Register("Outer", [&log = log](engine::Transform* parent) {
        GameObject* outer = GameObject::Create("Outer", parent);
        outer->AddComponent<Meddler>(log, "maker", Hook::Awake, [](Meddler& m) {
            engine::Template::Find("Inner").Instantiate(&m.GetTransform());
            // Logged straight after Instantiate returns, which makes it the marker that inner's
            // Awake and OnEnable must precede.
            m.Note("made");
        });
        outer->AddComponent<Recorder>(log, "other");
        return outer;
    });
    engine::Template::Find("Outer").Instantiate();
    // Each component gets its Awake and OnEnable before the next one wakes. The inner template
    // runs entirely within maker's Awake, so maker's OnEnable and both of other's calls come after
    // "maker:made".
    EXPECT_EQ(log, (Log{"maker:Awake", "inner:Awake", "inner:OnEnable", "maker:made",
                        "maker:OnEnable", "other:Awake", "other:OnEnable"}));
}
