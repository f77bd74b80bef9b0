// Scars of ice laid by the skaters' blades and the score-doubling gates, in real matches.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/CharaSkaterTestAccess.h"
#include "game/MatchFixture.h"
#include "game/match/GateSign.h"
#include "game/skater/IceBlade.h"
#include "game/skater/MultiGate.h"
#include "game/skater/ScarsOfIce.h"
#include "persistence/CommonDefines.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using ProjectName::CommonDefines;
using Skater::CharaSkater;
using Skater::ScarsOfIce;

namespace {

// Counts the colliders that enter the trigger on its object, by their object's name.
class EnterLog : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        entered.push_back(other.GetGameObject().Name());
    }
    std::vector<std::string> entered;
};

const engine::LineRenderer& Line(const ScarsOfIce& scars) {
    return *scars.GetComponent<engine::LineRenderer>();
}

} // namespace

class RinkObjectsTest : public MatchTest {
protected:
    // The live scars, oldest first (the match makes them under its own object).
    std::vector<ScarsOfIce*> Scars() const {
        std::vector<ScarsOfIce*> found;
        for (engine::Transform* child : Master()->GetTransform().Children()) {
            GameObject& object = child->GetGameObject();
            ScarsOfIce* scars = object.GetComponent<ScarsOfIce>();
            if (scars != nullptr && !object.IsDestroyRequested()) {
                found.push_back(scars);
            }
        }
        return found;
    }
    CharaSkater* Skater(int id) const {
        for (const auto& skater : Master()->GetAllSkaterList()) {
            if (skater && skater->GetId() == id) {
                return skater.Get();
            }
        }
        return nullptr;
    }
};

// A scar laid by hand: the 127-point cap, the centre rule, when its line shows, and that its
// points never move to new storage (appending within its capacity allocates nothing).
TEST_F(RinkObjectsTest, AScarKeepsItsNewest127PointsAndMovesItsNewestNearTheCentre) {
    UntilWaitingForTouch();
    ScarsOfIce* scars = Master()->CreateScarsOfIce({5.0f, 0.01f, 0.0f});
    ASSERT_NE(scars, nullptr);
    const engine::LineRenderer& line = Line(*scars);
    EXPECT_EQ(scars->Positions().size(), 1u);
    EXPECT_EQ(scars->GetTransform().Position(), Vector3(5.0f, 0.01f, 0.0f));
    EXPECT_FALSE(line.IsEnabled()) << "hidden with one point";
    EXPECT_GE(scars->Positions().capacity(), 128u);
    const Vector3* storage = scars->Positions().data();

    scars->SetPosition({5.0f, 0.01f, 0.5f});
    EXPECT_EQ(scars->Positions().size(), 2u);
    EXPECT_TRUE(line.IsEnabled()) << "shown with its second point";
    EXPECT_EQ(line.Positions(), scars->Positions());
    const Vector3* lineStorage = line.Positions().data();

    // Within 0.25 of the centre: the newest point moves there, none is added.
    for (const Vector3 nearCentre : {Vector3(0.2f, 0.01f, 0.1f), Vector3(0.0f, 0.01f, -0.24f)}) {
        scars->SetPosition(nearCentre);
        EXPECT_EQ(scars->Positions().size(), 2u);
        EXPECT_EQ(scars->Positions().back(), nearCentre);
        EXPECT_EQ(line.Positions(), scars->Positions());
    }
    // Just past 0.25 counts as far.
    scars->SetPosition({0.0f, 0.01f, 0.26f});
    EXPECT_EQ(scars->Positions().size(), 3u);

    // A long glide: only the newest 127 points stay.
    for (int i = 0; i < 200; ++i) {
        scars->SetPosition({6.0f, 0.01f, 0.01f * static_cast<float>(i)});
    }
    ASSERT_EQ(scars->Positions().size(), 127u);
    EXPECT_EQ(scars->Positions().front(), Vector3(6.0f, 0.01f, 0.01f * 73.0f));
    EXPECT_EQ(scars->Positions().back(), Vector3(6.0f, 0.01f, 0.01f * 199.0f));
    EXPECT_EQ(line.PositionCount(), 127);
    EXPECT_EQ(line.Positions(), scars->Positions());
    EXPECT_TRUE(line.IsEnabled());
    EXPECT_EQ(scars->Positions().data(), storage) << "the points never moved: no allocation";
    EXPECT_EQ(line.Positions().data(), lineStorage) << "nor did the line's";
}

// A scar left by its blade waits 10 s, darkens to opaque black over 10 s and goes.
TEST_F(RinkObjectsTest, AnEndedScarWaitsTenSecondsFadesTenSecondsToBlackThenGoes) {
    UntilWaitingForTouch();
    ScarsOfIce* made = Master()->CreateScarsOfIce({-4.0f, 0.01f, 3.0f});
    made->SetPosition({-4.0f, 0.01f, 4.0f});
    const engine::Ref<ScarsOfIce> scars = made;
    const engine::LineRenderer& line = Line(*made);
    const engine::Color tail = line.StartColor();
    const engine::Color head = line.EndColor();
    made->EndScars();

    Frames(599); // 9.98 s
    EXPECT_EQ(line.StartColor(), tail) << "still waiting";
    EXPECT_EQ(line.EndColor(), head);
    Frames(301); // 15 s: half way
    const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    const engine::Color halfTail = engine::Color::Lerp(tail, black, 0.5f);
    EXPECT_NEAR(line.StartColor().r, halfTail.r, 0.01f);
    EXPECT_NEAR(line.StartColor().a, halfTail.a, 0.01f);
    EXPECT_NEAR(line.EndColor().g, engine::Color::Lerp(head, black, 0.5f).g, 0.01f);
    Frames(298); // 19.97 s
    ASSERT_TRUE(scars);
    EXPECT_LT(line.EndColor().g, 0.01f);
    EXPECT_GT(line.EndColor().a, 0.99f) << "opaque black";
    Frames(4);
    EXPECT_FALSE(scars) << "gone 20 s after its blade left";
}

// Every blade makes a scar as it touches down, adds no second point in that frame, lays one
// point per frame after it, and leaves the scar to fade when it lifts off.
TEST_F(RinkObjectsTest, ABladeTouchingDownMakesAScarAndLiftingOffEndsIt) {
    ASSERT_TRUE(RunUntil([&] { return Master() != nullptr && !Scars().empty(); }, 60));
    // In the frame of the touch-down: only the starting point.
    std::vector<ScarsOfIce*> first = Scars();
    EXPECT_EQ(first[0]->GetGameObject().Name(), "Scars of ice :0000");
    for (ScarsOfIce* scars : first) {
        EXPECT_EQ(scars->Positions().size(), 1u);
        EXPECT_FALSE(Line(*scars).IsEnabled());
    }
    Frame();
    for (ScarsOfIce* scars : first) {
        EXPECT_EQ(scars->Positions().size(), 2u);
        EXPECT_TRUE(Line(*scars).IsEnabled());
        EXPECT_FLOAT_EQ(scars->Positions().back().y, Skater::IceBlade::SCARS_POS_Y);
    }
    UntilWaitingForTouch();
    const std::vector<ScarsOfIce*> standing = Scars();
    ASSERT_EQ(standing.size(), 16u) << "two blades for each of the eight skaters";
    for (size_t i = 0; i < standing.size(); ++i) {
        char name[40]; // room for the widest size_t, so the name is never cut
        std::snprintf(name, sizeof name, "Scars of ice :%04zu", i);
        EXPECT_EQ(standing[i]->GetGameObject().Name(), name);
    }

    // The player's skater is lifted off the ice: its two scars stop growing and fade.
    engine::Rigidbody* body = PlayerBody();
    const Vector3 foot = body->Position();
    std::vector<engine::Ref<ScarsOfIce>> playerScars;
    for (ScarsOfIce* scars : standing) {
        const Vector3 p = scars->Positions().back();
        if (std::hypot(p.x - foot.x, p.z - foot.z) < 0.5f) {
            playerScars.emplace_back(scars);
        }
    }
    ASSERT_EQ(playerScars.size(), 2u);
    body->SetKinematic(true);
    body->SetPosition(foot + Vector3(0.0f, 1.0f, 0.0f));
    Frames(2);
    const size_t laid = playerScars[0]->Positions().size();
    Frames(30);
    EXPECT_EQ(playerScars[0]->Positions().size(), laid) << "no more points once lifted";
    EXPECT_EQ(Scars().size(), 16u);
    Frames(20 * 60);
    EXPECT_FALSE(playerScars[0]);
    EXPECT_FALSE(playerScars[1]);
    EXPECT_EQ(Scars().size(), 14u) << "the others' blades are still on the ice";

    // Back on the ice: two new scars.
    body->SetKinematic(false);
    ASSERT_TRUE(RunUntil([&] { return Scars().size() == 16u; }, 120));
    EXPECT_EQ(Scars()[14]->GetGameObject().Name(), "Scars of ice :0016");
    EXPECT_EQ(Scars()[15]->GetGameObject().Name(), "Scars of ice :0017");
}

class GateTest : public RinkObjectsTest {
protected:
    GameObject* MakeGate(const Vector3& position) {
        GameObject* gate = Master()->m_multiGateTemplate.Instantiate();
        gate->GetTransform().SetPosition(position);
        return gate;
    }
    static void Pass(GameObject& gate, CharaSkater& skater) {
        gate.GetComponent<Skater::MultiGate>()->OnTriggerEnter(
            *skater.GetComponent<engine::CapsuleCollider>());
    }
};

// Skating through a gate's opening: the skater's body colliders enter (the blades, on their own
// layer, do not), and the score doubles once.
TEST_F(GateTest, ASkaterPassingThroughDoublesOnceWhateverItsColliders) {
    StartMatch();
    CharaSkater* player = Player();
    CharaSkaterTestAccess::SetScore(*player, 3.0f);
    // A second body collider on the skater layer, as a costume part would add.
    GameObject* pad = GameObject::Create("Pad", &player->GetTransform());
    pad->SetLayer(CommonDefines::OBJ_LAYER_SKATER);
    pad->GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    pad->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    GameObject* gate = MakeGate({-6.0f, 0.0f, -10.0f});
    auto* log = gate->AddComponent<EnterLog>();

    PlayerBody()->SetDrag(0.0f);
    player->GetComponent<engine::CapsuleCollider>()->SetFriction(0.0f);
    PlayerBody()->SetPosition({-6.0f, 0.0f, -13.0f});
    PlayerBody()->SetVelocity({0.0f, 0.0f, 6.0f});
    ASSERT_TRUE(RunUntil([&] { return PlayerBody()->Position().z > -8.0f; }, 120));
    std::vector<std::string> entered = log->entered;
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, (std::vector<std::string>{"Pad", "Skater_0"}));
    EXPECT_EQ(player->Score(), 6.0f);
    ASSERT_EQ(EventsNamed("gate").size(), 1u);
    EXPECT_EQ(EventsNamed("gate")[0]["id"], 0);
    ASSERT_EQ(EventsNamed("vibrate").size(), 1u) << "the player feels the gate";
    EXPECT_EQ(EventsNamed("vibrate")[0]["strength"], "Small2");
}

// One gate counts a skater again only after 0.75 s of real time, also while the game's time
// stands still; other gates and other skaters count apart.
TEST_F(GateTest, AGateCountsEachSkaterOncePerThreeQuartersOfASecondOfRealTime) {
    StartMatch();
    CharaSkater* player = Player();
    CharaSkater* rival = Skater(3);
    CharaSkaterTestAccess::SetScore(*player, 1.0f);
    CharaSkaterTestAccess::SetScore(*rival, 1.0f);
    GameObject* gateA = MakeGate({-15.0f, 0.0f, 0.0f});
    GameObject* gateB = MakeGate({15.0f, 0.0f, 0.0f});
    Frame();

    Pass(*gateA, *player);
    EXPECT_EQ(player->Score(), 2.0f);
    Pass(*gateA, *player);
    EXPECT_EQ(player->Score(), 2.0f) << "a second collider of the same pass";
    Pass(*gateA, *rival);
    EXPECT_EQ(rival->Score(), 2.0f) << "another skater counts apart";

    engine::Time::SetTimeScale(0.0f); // the game stands still, real time goes on
    Frames(44);                       // 0.73 s
    Pass(*gateA, *player);
    EXPECT_EQ(player->Score(), 2.0f) << "too soon after the last pass";
    Pass(*gateB, *player);
    EXPECT_EQ(player->Score(), 4.0f) << "another gate counts apart";
    Frames(2); // 0.77 s
    Pass(*gateA, *player);
    EXPECT_EQ(player->Score(), 8.0f);
    Pass(*gateB, *player);
    EXPECT_EQ(player->Score(), 8.0f) << "gate B last counted 0.03 s ago";
    engine::Time::SetTimeScale(1.0f);

    // Only skater-layer objects under a skater count: not a stray one, not a blade.
    Frames(60);
    GameObject* stray = GameObject::Create("Stray");
    stray->SetLayer(CommonDefines::OBJ_LAYER_SKATER);
    auto* multiGate = gateA->GetComponent<Skater::MultiGate>();
    multiGate->OnTriggerEnter(*stray->AddComponent<engine::SphereCollider>());
    std::vector<engine::SphereCollider*> blades;
    player->GetGameObject().GetComponentsInChildren(blades);
    ASSERT_EQ(blades.size(), 2u);
    multiGate->OnTriggerEnter(*blades[0]);
    EXPECT_EQ(player->Score(), 8.0f);
    EXPECT_EQ(EventsNamed("gate").size(), 4u);
}

// The match puts its gates on the ice in the first frame with less than 15 s left, evenly round
// a circle, and takes them away at the time-out.
TEST_F(GateTest, GatesStandOnTheIceWithFifteenSecondsLeftAndGoAtTheTimeOut) {
    m_holdRivals = true; // the player lives to the time-out whatever the rivals would do
    StartMatch();
    ASSERT_TRUE(RunUntil(
        [&] {
            EXPECT_TRUE(Master()->GetClockUI()->GetTime() < 15.0f ||
                        Master()->GetMultiGateList().empty());
            return !Master()->GetMultiGateList().empty();
        },
        40 * 60));
    // The play loop reads the clock as the frame before left it.
    EXPECT_LT(Master()->GetClockUI()->GetTime(), 15.0f);
    EXPECT_GT(Master()->GetClockUI()->GetTime(), 15.0f - 2.5f / 60.0f);
    ASSERT_EQ(EventsNamed("gates").size(), 1u);
    EXPECT_EQ(EventsNamed("gates")[0]["count"], 4);
    const auto& gates = Master()->GetMultiGateList();
    ASSERT_EQ(gates.size(), 4u);
    const Vector3 first = gates[0]->GetTransform().Position();
    const float radius = std::hypot(first.x, first.z);
    EXPECT_GE(radius, 15.0f);
    EXPECT_LE(radius, 22.0f);
    for (size_t i = 0; i < gates.size(); ++i) {
        ASSERT_TRUE(gates[i]);
        EXPECT_NE(gates[i]->GetComponent<Skater::MultiGate>(), nullptr);
        const Vector3 p = gates[i]->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        EXPECT_NEAR(std::hypot(p.x, p.z), radius, 1e-3f);
        const Vector3 expected =
            engine::AngleAxis(90.0f * static_cast<float>(i), engine::kVectorUp) * first;
        EXPECT_NEAR(glm::distance(p, expected), 0.0f, 1e-3f) << i;
    }

    ASSERT_TRUE(RunUntil([&] { return !EventsNamed("result").empty(); }, 16 * 60));
    EXPECT_EQ(EventsNamed("result")[0]["reason"], "TimeOut");
    for (const auto& gate : gates) {
        EXPECT_FALSE(gate) << "destroyed at the time-out";
    }
    EXPECT_EQ(EventsNamed("gates").size(), 1u) << "made once";
}

// The gate's "x2" stays readable without hiding the player: it fades while the player's
// skater is at the gate and comes back once it has skated on.
TEST_F(GateTest, TheSignFadesWhileThePlayerPassesThroughTheGate) {
    StartMatch();
    GameObject* gate = MakeGate({-6.0f, 0.0f, -10.0f});
    const auto* sign = gate->GetComponent<Skater::GateSign>();
    ASSERT_NE(sign, nullptr);
    PlayerBody()->SetPosition({6.0f, 0.0f, -10.0f});
    Frames(30);
    EXPECT_GT(sign->Opacity(), 0.95f) << "far from the player";
    PlayerBody()->SetPosition({-6.0f, 0.0f, -10.0f});
    Frames(30);
    EXPECT_LT(sign->Opacity(), 0.25f) << "the player in the opening";
    PlayerBody()->SetPosition({-6.0f, 0.0f, -2.0f});
    Frames(30);
    EXPECT_GT(sign->Opacity(), 0.9f) << "skated on";
}
