// Scars of ice laid by the skaters' blades and the score-doubling gates, in real matches.
#include "CharaSkaterTestAccess.h"
#include "MatchFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/skater/IceBlade.h"
#include "game/skater/MultiGate.h"
#include "game/skater/ScarsOfIce.h"
#include "persistence/CommonDefines.h"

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
        char name[32];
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
