#include "CharaSkaterTestAccess.h"
#include "MatchFixture.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/skater/StolenScore.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using engine::Rigidbody;
using engine::Vector3;
using Skater::CharaSkater;
using State = Skater::CharaSkater::State;

namespace {
float HorizontalSpeed(const Vector3& v) {
    return std::hypot(v.x, v.z);
}
} // namespace

// The rivals stand still where the set-up put them until a test places them.
class CombatTest : public MatchTest {
protected:
    CombatTest() { m_holdRivals = true; }
    CharaSkater* Skater(int id) const {
        for (const auto& skater : Master()->GetAllSkaterList()) {
            if (skater && skater->GetId() == id) {
                return skater.Get();
            }
        }
        return nullptr;
    }
    static Rigidbody* Body(CharaSkater* skater) { return skater->GetComponent<Rigidbody>(); }
    static void Place(CharaSkater* skater, const Vector3& position,
                      const Vector3& velocity = Vector3(0.0f)) {
        Body(skater)->SetPosition(position);
        Body(skater)->SetVelocity(velocity);
    }
    // Moves every skater but `keep` to the far side of the rink, each well apart from the rest.
    void ParkAllBut(std::initializer_list<int> keep) {
        for (int id = 0; id <= Skater::GameMaster::RIVAL_NUM; ++id) {
            if (std::find(keep.begin(), keep.end(), id) == keep.end()) {
                Place(Skater(id), {-14.0f + 4.0f * static_cast<float>(id), 0.0f, 14.0f});
            }
        }
    }
    size_t Count(const std::string& name) const { return EventsNamed(name).size(); }
    std::optional<nlohmann::json> Last(const std::string& name) const {
        const auto named = EventsNamed(name);
        return named.empty() ? std::nullopt : std::optional(named.back());
    }
};

// The homing search on one table of layouts: the searcher at a spot clear of the others,
// moving along +x (or standing), candidates placed around it.
TEST_F(CombatTest, HomingReachAndTheLowestEvaluation) {
    StartMatch();
    struct Case {
        const char* what;
        Vector3 velocity;
        std::vector<Vector3> offsets; // of rivals 1, 2, ...
        int expected;                 // index into offsets, -1 for no target
    };
    const Vector3 ahead(8.0f, 0.0f, 0.0f);
    const Case cases[] = {
        {"exactly 10 ahead is out of reach", ahead, {{10.0f, 0.0f, 0.0f}}, -1},
        {"9.9 ahead is in reach", ahead, {{9.9f, 0.0f, 0.0f}}, 0},
        {"3 behind is out of reach (2.5)", ahead, {{-3.0f, 0.0f, 0.0f}}, -1},
        {"2.4 behind is in reach", ahead, {{-2.4f, 0.0f, 0.0f}}, 0},
        {"6.2 to the side is in reach (6.25)", ahead, {{0.0f, 0.0f, 6.2f}}, 0},
        {"6.3 to the side is not", ahead, {{0.0f, 0.0f, -6.3f}}, -1},
        {"3 ahead (11) against 9 ahead (5): the lower evaluation",
         ahead,
         {{3.0f, 0.0f, 0.0f}, {9.0f, 0.0f, 0.0f}},
         1},
        {"ahead (10 - 6 + 4) against the side (10 - 2): the lower evaluation",
         ahead,
         {{6.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}},
         0},
        {"standing: 6.2 away in any direction is in reach",
         Vector3(0.0f),
         {{0.0f, 0.0f, 6.3f}, {-6.2f, 0.0f, 0.0f}},
         1},
        {"standing: 10 - d, so the farther one",
         Vector3(0.0f),
         {{2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -6.0f}},
         1},
        {"nobody near", ahead, {}, -1},
    };
    const Vector3 spot(-4.0f, 0.0f, -8.0f);
    for (const Case& c : cases) {
        ParkAllBut({0});
        Place(Player(), spot, c.velocity);
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            Place(Skater(static_cast<int>(i) + 1), spot + c.offsets[i]);
        }
        const CharaSkater* found = CharaSkaterTestAccess::FindHomingTarget(*Player());
        const CharaSkater* expected = c.expected < 0 ? nullptr : Skater(c.expected + 1);
        EXPECT_EQ(found, expected) << c.what;
    }

    // Knocked-down skaters and the searcher itself are never targets.
    ParkAllBut({0});
    Place(Player(), spot, ahead);
    Place(Skater(1), spot + Vector3(4.0f, 0.0f, 0.0f));
    CharaSkaterTestAccess::SetDead(*Skater(1));
    EXPECT_EQ(CharaSkaterTestAccess::FindHomingTarget(*Player()), nullptr);
}

// Two attackers meet in the air: both bounce, neither falls, and each keeps the other's attack
// id as withstood. That attack cannot knock the skater down later, even after its own jump has
// ended; the attacker's next attack can.
TEST_F(CombatTest, AClashBouncesBothAndTheWithstoodAttackNeverHits) {
    StartMatch();
    CharaSkater* a = Skater(1);
    CharaSkater* b = Skater(2);
    ParkAllBut({1, 2});
    const float z = -10.0f;
    Place(a, {-6.0f, 3.0f, z}, {5.0f, 0.0f, 0.0f});
    Place(b, {-4.6f, 3.0f, z}, {-5.0f, 0.0f, 0.0f});
    const int attackA = CharaSkaterTestAccess::BeginAttack(*a);
    const int attackB = CharaSkaterTestAccess::BeginAttack(*b);
    ASSERT_TRUE(RunUntil([&] { return Count("clash") >= 2; }, 30));
    const auto clashes = EventsNamed("clash");
    ASSERT_EQ(clashes.size(), 2u) << "one call for each skater of the contact";
    for (const auto& clash : clashes) {
        const bool fromA = clash["id"] == 1;
        EXPECT_EQ(clash["other"], fromA ? 2 : 1);
        EXPECT_EQ(clash["attackId"], fromA ? attackA : attackB);
    }
    Frames(2);
    EXPECT_EQ(Count("knockdown"), 0u);
    EXPECT_NE(a->GetState(), State::Dead);
    EXPECT_NE(b->GetState(), State::Dead);
    EXPECT_LE(Body(a)->Velocity().x - Body(b)->Velocity().x, 0.0f) << "they no longer close in";
    EXPECT_EQ(b->DefendedAttackIds(), std::vector<int>{attackA});
    EXPECT_EQ(a->DefendedAttackIds(), std::vector<int>{attackB});

    ASSERT_TRUE(RunUntil(
        [&] { return a->GetState() == State::Skating && b->GetState() == State::Skating; }, 180))
        << "both land";

    // b stands on the ice; a flies into it again with attack `attackA`: withstood.
    auto flyInto = [&](CharaSkater& attacker, const CharaSkater& victim) {
        const Vector3 target = victim.GetTransform().Position();
        Place(&attacker, target + Vector3(-1.6f, 0.6f, 0.0f), {6.0f, 0.0f, 0.0f});
    };
    Place(b, {-4.0f, 0.0f, z});
    Frames(10);
    flyInto(*a, *b);
    CharaSkaterTestAccess::BeginAttack(*a, attackA);
    bool touched = false;
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        touched = touched || HorizontalSpeed(Body(b)->Velocity()) > 0.05f;
    }
    EXPECT_TRUE(touched) << "a flew into b";
    EXPECT_NE(b->GetState(), State::Dead) << "a withstood attack does not knock down";
    EXPECT_EQ(Count("knockdown"), 0u);

    ASSERT_TRUE(RunUntil([&] { return a->GetState() == State::Skating; }, 180));
    flyInto(*a, *b);
    const int nextAttack = CharaSkaterTestAccess::BeginAttack(*a);
    EXPECT_GT(nextAttack, attackB);
    ASSERT_TRUE(RunUntil([&] { return Count("knockdown") == 1; }, 30)) << "a new attack hits";
    EXPECT_EQ((*Last("knockdown"))["attackId"], nextAttack);
    EXPECT_EQ(b->GetState(), State::Dead);
    Frames(30);
    EXPECT_EQ(Count("steal"), 0u) << "a victim holding no score loses nothing";
    EXPECT_EQ(a->Score(), 0.0f);
}

// A hit takes a fifth of the attacker's horizontal speed, also once the match has ended, when
// the victim is no longer knocked down. Compared with the same flight as a plain jump.
TEST_F(CombatTest, AHitSlowsTheAttackerAlsoAfterTheEnd) {
    StartMatch();
    CharaSkater* a = Skater(1);
    CharaSkater* b = Skater(2);
    ParkAllBut({1, 2});
    Master()->TimeOut();
    ASSERT_FALSE(Master()->IsPlaying());

    // The attacker's horizontal speed in the frame the victim starts to move.
    auto speedAtContact = [&](bool attacking) {
        Place(b, {-4.0f, 0.0f, -10.0f});
        Place(a, {-8.0f, 3.0f, -10.0f});
        Frames(30);
        Place(a, {-5.6f, 0.6f, -10.0f}, {6.0f, 0.0f, 0.0f});
        if (attacking) {
            CharaSkaterTestAccess::BeginAttack(*a);
        }
        for (int frame = 0; frame < 30; ++frame) {
            Frame();
            if (HorizontalSpeed(Body(b)->Velocity()) > 0.05f) {
                return HorizontalSpeed(Body(a)->Velocity());
            }
        }
        ADD_FAILURE() << "no contact";
        return 0.0f;
    };
    const float plain = speedAtContact(false);
    const float attacked = speedAtContact(true);
    EXPECT_NEAR(attacked / plain, 0.8f, 0.02f);
    EXPECT_NE(b->GetState(), State::Dead);
    EXPECT_EQ(Count("knockdown"), 0u);
}

// An attacker hits a rival holding score: the victim turns into a blown-away rag doll, its
// score drops to 0 at once, its death is reported in the same frame, and 0.2 s later the
// attacker (a rival too) gets the whole score in one piece.
TEST_F(CombatTest, AKnockDownMakesABlownRagDollAndMovesTheScore) {
    StartMatch();
    CharaSkater* a = Skater(1);
    CharaSkater* b = Skater(2);
    ParkAllBut({1, 2});
    CharaSkaterTestAccess::SetScore(*b, 5.0f);
    Place(b, {-4.0f, 0.0f, -10.0f});
    Frames(10);
    const auto* renderer = b->GetComponent<engine::SkinnedMeshRenderer>();
    const Vector3 boundsBefore = renderer->LocalBounds().Size();
    Place(a, {-5.6f, 0.6f, -10.0f}, {6.0f, 0.0f, 0.0f});
    const int attack = CharaSkaterTestAccess::BeginAttack(*a);
    ASSERT_TRUE(RunUntil([&] { return Count("knockdown") == 1; }, 30));

    const auto knockdown = *Last("knockdown");
    EXPECT_EQ(knockdown["id"], 2);
    EXPECT_EQ(knockdown["attacker"], 1);
    EXPECT_EQ(knockdown["attackId"], attack);
    EXPECT_NEAR(knockdown["lost"].get<float>(), 5.0f, 1e-6f);
    EXPECT_GT(knockdown["power"].get<float>(), 2.0f) << "the attacker's speed";
    EXPECT_EQ(b->Score(), 0.0f) << "the score leaves at once";
    EXPECT_EQ(b->GetState(), State::Dead);
    EXPECT_TRUE(b->IsRagdoll());
    EXPECT_TRUE(Body(b)->IsKinematic());
    EXPECT_FALSE(b->GetComponent<engine::Animator>()->IsEnabled());
    EXPECT_FALSE(b->GetComponent<engine::CapsuleCollider>()->IsEnabled());
    EXPECT_EQ(Count("dead"), 1u) << "a rival's death is reported in its first dead step";
    EXPECT_EQ((*Last("dead"))["id"], 2);
    EXPECT_EQ(renderer->LocalBounds().Size() - boundsBefore, Vector3(100.0f));

    // The blast, from below the contact point, throws the doll's parts along the hit.
    std::vector<Rigidbody*> bodies;
    b->GetGameObject().GetComponentsInChildren(bodies);
    ASSERT_GT(bodies.size(), 5u) << "the rag doll's parts";
    Frames(1);
    Vector3 momentum(0.0f);
    for (const Rigidbody* body : bodies) {
        momentum += body->Velocity() * body->Mass();
    }
    EXPECT_GT(momentum.x, 0.5f) << "away from the attacker";
    EXPECT_GT(momentum.y, 0.0f) << "and up";

    // Rival to rival: the whole score, in one piece, 0.2 s after the hit.
    EXPECT_EQ(a->Score(), 0.0f);
    int frames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            ++frames;
            return Count("steal") == 1;
        },
        30));
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
    EXPECT_EQ((*Last("steal"))["from"], 2);
    EXPECT_EQ((*Last("steal"))["to"], 1);
    EXPECT_NEAR(a->Score(), 5.0f, 1e-5f);
    EXPECT_EQ(Count("token"), 0u) << "nothing flies between rivals";
    Frames(60);
    EXPECT_EQ(Count("dead"), 1u) << "reported once";
    EXPECT_TRUE(Master()->IsPlaying());
}

// The player's skater knocked down: its score leaves as tokens at once, and the match ends
// 1.5 s after the hit, not before.
TEST_F(CombatTest, ThePlayersKnockDownEndsTheMatchOneAndAHalfSecondsLater) {
    StartMatch();
    CharaSkater* rival = Skater(3);
    ParkAllBut({0, 3});
    CharaSkaterTestAccess::SetScore(*Player(), 6.0f);
    Place(Player(), {-4.0f, 0.0f, -10.0f});
    Frames(10);
    Place(rival, {-5.6f, 0.6f, -10.0f}, {6.0f, 0.0f, 0.0f});
    CharaSkaterTestAccess::BeginAttack(*rival);
    ASSERT_TRUE(RunUntil([&] { return Count("knockdown") == 1; }, 30));
    EXPECT_EQ((*Last("knockdown"))["id"], 0);
    EXPECT_EQ(Player()->Score(), 0.0f);

    int frames = 0;
    while (Count("dead") == 0 && frames < 120) {
        EXPECT_TRUE(Master()->IsPlaying()) << "frame " << frames;
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 90) << "1.5 s at 60 frames per second";
    EXPECT_EQ((*Last("dead"))["id"], 0);
    EXPECT_EQ(Master()->GetGameOverReason(), Skater::GameMaster::GameOverReason::PlayerDead);
    EXPECT_FALSE(Master()->IsPlayerWon());

    const auto steal = Last("steal");
    ASSERT_TRUE(steal.has_value()) << "the player's score leaves as tokens";
    EXPECT_EQ((*steal)["from"], 0);
    EXPECT_EQ((*steal)["to"], 3);
}

// Into the abyss: any skater is seen falling, only the player's fall ends the match, at once.
TEST_F(CombatTest, OnlyThePlayersFallIntoTheAbyssEndsTheMatch) {
    StartMatch();
    const float radius = Master()->SkatingRinkRadius();
    // Off the rink's edge, a little above the abyss volume: they drop into it.
    Place(Skater(4), {radius + 3.0f, -2.0f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return Count("abyss") == 1; }, 60));
    EXPECT_EQ((*Last("abyss"))["id"], 4);
    Frames(2);
    EXPECT_TRUE(Master()->IsPlaying()) << "a rival falls without effect";

    Place(Player(), {-(radius + 3.0f), -2.0f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return Count("abyss") == 2; }, 60));
    EXPECT_EQ((*Last("abyss"))["id"], 0);
    EXPECT_EQ(Master()->GetGameOverReason(), Skater::GameMaster::GameOverReason::FallAbyss)
        << "in the frame of the fall";
}

// A knocked-down skater's doll is a tree of bodies of its own: its fall into the abyss is still
// reported (once) for its skater, and changes nothing else, for a rival or for the player.
TEST_F(CombatTest, AKnockedDownSkatersDollFallingIntoTheAbyssIsReported) {
    StartMatch();
    const float radius = Master()->SkatingRinkRadius();
    for (const int victim : {2, 0}) {
        CharaSkater* attacker = Skater(victim == 0 ? 3 : 1);
        CharaSkater* doll = Skater(victim);
        ParkAllBut({attacker->GetId(), victim});
        Place(doll, {-4.0f, 0.0f, -10.0f});
        Frames(10);
        Place(attacker, {-5.6f, 0.6f, -10.0f}, {6.0f, 0.0f, 0.0f});
        const size_t knockdowns = Count("knockdown");
        const size_t falls = Count("abyss");
        CharaSkaterTestAccess::BeginAttack(*attacker);
        ASSERT_TRUE(RunUntil([&] { return Count("knockdown") > knockdowns; }, 30)) << victim;
        Frames(10); // past the blast
        // The doll's parts moved together off the rink's edge, a little above the abyss volume.
        std::vector<Rigidbody*> parts;
        doll->GetGameObject().GetComponentsInChildren(parts);
        std::erase_if(parts, [](const Rigidbody* part) { return part->IsKinematic(); });
        ASSERT_GT(parts.size(), 5u);
        const Vector3 shift = Vector3(radius + 6.0f, -3.0f, 0.0f) - parts.front()->Position();
        for (Rigidbody* part : parts) {
            part->SetPosition(part->Position() + shift);
            part->SetVelocity(Vector3(0.0f));
        }
        ASSERT_TRUE(RunUntil([&] { return Count("abyss") > falls; }, 60)) << victim;
        EXPECT_EQ((*Last("abyss"))["id"], victim);
        Frames(30);
        EXPECT_EQ(Count("abyss"), falls + 1) << "once per skater";
    }
    ASSERT_TRUE(RunUntil([&] { return !Master()->IsPlaying(); }, 120));
    EXPECT_EQ(Master()->GetGameOverReason(), Skater::GameMaster::GameOverReason::PlayerDead)
        << "the player's doll falling does not turn the knock-down into a fall";
}

// The whole fight through the player's stick: skate up to attacking speed, jump, home onto a
// rival ahead, knock it down and collect its score as it flies over in tokens.
TEST_F(CombatTest, ThePlayerHomesOntoARivalAndCollectsItsScore) {
    StartMatch();
    CharaSkater* rival = Skater(5);
    ParkAllBut({0, 5});
    CharaSkaterTestAccess::SetScore(*rival, 12.0f);
    Place(rival, {0.0f, 0.0f, 18.0f}); // out of the way while the player builds speed
    Place(Player(), {-16.0f, 0.0f, -4.0f});

    const float stick = Master()->GetJoystick()->RadiusInPixels();
    Press();
    Drag(360.0f + stick, 400.0f); // full right: world +x
    ASSERT_TRUE(RunUntil([&] { return HorizontalSpeed(PlayerBody()->Velocity()) >= 8.5f; }, 240));
    // The rival waits a few metres ahead, a little off the line.
    const Vector3 p = Player()->GetTransform().Position();
    Place(rival, {p.x + 6.0f, 0.0f, p.z + 1.0f});
    Release(360.0f + stick, 400.0f);

    ASSERT_TRUE(RunUntil([&] { return Count("jump") == 1; }, 5));
    EXPECT_EQ((*Last("jump"))["attack"], true);
    ASSERT_TRUE(RunUntil([&] { return Count("takeoff") == 1; }, 60));
    ASSERT_EQ(Count("homing"), 1u);
    EXPECT_EQ((*Last("homing"))["id"], 0);
    EXPECT_EQ((*Last("homing"))["target"], 5);
    EXPECT_EQ(Player()->GetHomingTarget(), rival);

    ASSERT_TRUE(RunUntil([&] { return Count("knockdown") == 1; }, 60));
    EXPECT_EQ((*Last("knockdown"))["id"], 5);
    EXPECT_EQ((*Last("knockdown"))["attacker"], 0);
    EXPECT_TRUE(rival->IsRagdoll());

    // The tokens pay the player as they arrive, the whole score in all (besides what its own
    // jump pays at the landing).
    auto tokensPaid = [&] {
        float paid = 0.0f;
        for (const auto& token : EventsNamed("token")) {
            EXPECT_EQ(token["to"], 0);
            EXPECT_TRUE(token["paid"].get<bool>());
            paid += token["amount"].get<float>();
        }
        return paid;
    };
    ASSERT_TRUE(RunUntil([&] { return tokensPaid() > 12.0f - 1e-3f; }, 180));
    EXPECT_NEAR(tokensPaid(), 12.0f, 1e-3f);
    EXPECT_GE(Count("token"), 3u);
    float ownScore = 0.0f;
    for (const auto& score : EventsNamed("score")) {
        ownScore += score["id"] == 0 ? score["amount"].get<float>() : 0.0f;
    }
    EXPECT_NEAR(Player()->Score(), 12.0f + ownScore, 1e-3f);
    EXPECT_EQ((*Last("steal"))["amount"], 12.0f);
    EXPECT_TRUE(Master()->IsPlaying());
}
