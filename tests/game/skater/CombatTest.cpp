#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/CharaSkaterTestAccess.h"
#include "game/MatchFixture.h"
#include "game/match/PlayerScoreUI.h"
#include "game/match/ResultUI.h"
#include "game/skater/StolenScore.h"

#include <algorithm>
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

// The player knocks down the last rival standing: the match ends at once, and the score that
// knock-down steals is the winner's although its tokens are still flying; the ranking is made
// final, the banner and the panel show the same score, the player is first and wears the crown.
TEST_F(CombatTest, TheLastKnockDownIsPaidToTheWinnerAtTheEnd) {
    StartMatch();
    CharaSkater* last = Skater(7);
    ParkAllBut({0, 7});
    for (int id = 1; id <= 6; ++id) {
        Master()->SkaterDead(id);
    }
    // The last rival leads (it wears the crown), the player has a little.
    CharaSkaterTestAccess::SetScore(*last, 40.0f);
    CharaSkaterTestAccess::SetScore(*Player(), 3.0f);
    Place(last, {-4.0f, 0.0f, -10.0f});
    Frames(10);
    ASSERT_EQ((*Last("crown"))["id"], 7);

    Place(Player(), {-5.6f, 0.6f, -10.0f}, {6.0f, 0.0f, 0.0f});
    CharaSkaterTestAccess::BeginAttack(*Player());
    ASSERT_TRUE(RunUntil([&] { return !Master()->IsPlaying(); }, 30));
    EXPECT_EQ(Master()->GetGameOverReason(), Skater::GameMaster::GameOverReason::SkaterAlone);
    EXPECT_TRUE(Master()->IsPlayerWon());
    EXPECT_EQ(Count("token"), 0u) << "the end comes before the first token leaves";
    EXPECT_NEAR(Player()->Score(), 43.0f, 1e-4f) << "the last steal counts";
    EXPECT_EQ(Master()->GetRanking(0), 0);
    EXPECT_EQ((*Last("crown"))["id"], 0);

    // The tokens still fly over, and pay nothing a second time.
    ASSERT_TRUE(RunUntil([&] { return Count("token") > 0 && Count("steal") == 1; }, 60));
    Frames(120);
    for (const auto& token : EventsNamed("token")) {
        EXPECT_FALSE(token["paid"].get<bool>());
    }
    EXPECT_NEAR(Player()->Score(), 43.0f, 1e-4f);

    // The result: "1st" and the final score, on the banner and on the panel alike.
    const Skater::ResultUI* result = Master()->m_resultUI;
    EXPECT_EQ(result->m_rankText->GetText(), "1st");
    EXPECT_NE(result->m_scoreText->GetText().find("43.00"), std::string::npos)
        << result->m_scoreText->GetText();
    EXPECT_EQ(Master()->m_playerScoreUI->m_scoreText->GetText(), "43.00");
}

// The player's knock-down of a rival holding 30: its score leaves in pieces of a fifteenth to
// a fifth of it, one or two a frame, the last taking the rest, and all of it reaches the
// player.
TEST_F(CombatTest, StolenScoreLeavesInPiecesOfAFifteenthToAFifthOneOrTwoAFrame) {
    StartMatch();
    CharaSkater* victim = Skater(2);
    ParkAllBut({0, 2});
    constexpr float kTotal = 30.0f;
    CharaSkaterTestAccess::SetScore(*victim, kTotal);
    Place(victim, {-4.0f, 0.0f, -10.0f});
    Frames(10);
    Place(Player(), {-5.6f, 0.6f, -10.0f}, {6.0f, 0.0f, 0.0f});
    CharaSkaterTestAccess::BeginAttack(*Player());
    ASSERT_TRUE(RunUntil([&] { return Count("steal") == 1; }, 60));
    // Tokens made per frame, from the frame of the first ones on.
    std::vector<int> perFrame;
    int made = Master()->ScoreObjectsMade();
    perFrame.push_back(made);
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
        perFrame.push_back(Master()->ScoreObjectsMade() - made);
        made = Master()->ScoreObjectsMade();
    }
    ASSERT_TRUE(RunUntil([&] { return Count("token") == static_cast<size_t>(made); }, 240));
    const auto tokens = EventsNamed("token");
    float paid = 0.0f;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const float amount = tokens[i]["amount"].get<float>();
        paid += amount;
        EXPECT_LE(amount, kTotal / 5.0f + 1e-4f) << "token " << i;
    }
    EXPECT_NEAR(paid, kTotal, 1e-3f);
    // The pieces came out as they were cut; only the last one may be under a fifteenth.
    int below = 0;
    for (const auto& token : tokens) {
        below += token["amount"].get<float>() < kTotal / 15.0f - 1e-4f ? 1 : 0;
    }
    EXPECT_LE(below, 1);
    const auto last = std::find(perFrame.begin() + 1, perFrame.end(), 0);
    for (auto it = perFrame.begin(); it != last; ++it) {
        EXPECT_GE(*it, 1);
        EXPECT_LE(*it, 2) << "frame " << (it - perFrame.begin());
    }
    EXPECT_TRUE(std::all_of(last, perFrame.end(), [](int n) { return n == 0; }));
    EXPECT_GE(tokens.size(), 5u);
}

// The player's own knock-down: the score panel counts down as the pieces leave, to 0, and
// the loss shows once as one large pop-up.
TEST_F(CombatTest, ThePlayersPanelCountsDownAsItsScoreLeaves) {
    StartMatch();
    CharaSkater* rival = Skater(3);
    ParkAllBut({0, 3});
    CharaSkaterTestAccess::SetScore(*Player(), 24.0f);
    Master()->SetPlayerTotalScore(24.0f);
    Place(Player(), {-4.0f, 0.0f, -10.0f});
    Frames(40);
    Place(rival, {-5.6f, 0.6f, -10.0f}, {6.0f, 0.0f, 0.0f});
    CharaSkaterTestAccess::BeginAttack(*rival);
    ASSERT_TRUE(RunUntil([&] { return Count("steal") == 1; }, 60));
    const Skater::PlayerScoreUI* panel = Master()->m_playerScoreUI;
    std::vector<float> targets{panel->TargetScore()};
    for (int frame = 0; frame < 12; ++frame) {
        Frame();
        targets.push_back(panel->TargetScore());
    }
    EXPECT_LT(targets.front(), 24.0f) << "the first pieces have left";
    EXPECT_TRUE(std::is_sorted(targets.rbegin(), targets.rend())) << "down, never up";
    EXPECT_EQ(targets.back(), 0.0f);
    Frames(40);
    EXPECT_EQ(panel->NowScore(), 0.0f);
    EXPECT_EQ(panel->m_scoreText->GetText(), "0.00");
}

// The blast throws the doll's parts with the attacker's speed plus 60 as its strength, from
// 1 below the contact point, falling off to nothing 10 away: the doll's horizontal momentum
// after the step is that push.
TEST_F(CombatTest, TheBlastPushesTheDollWithTheAttackersSpeedPlusSixty) {
    StartMatch();
    CharaSkater* a = Skater(1);
    CharaSkater* b = Skater(2);
    ParkAllBut({1, 2});
    Place(b, {-4.0f, 0.0f, -10.0f});
    Frames(10);
    Place(a, {-5.6f, 0.6f, -10.0f}, {6.0f, 0.0f, 0.0f});
    CharaSkaterTestAccess::BeginAttack(*a);
    ASSERT_TRUE(RunUntil([&] { return Count("knockdown") == 1; }, 30));
    const float power = (*Last("knockdown"))["power"].get<float>();
    const Vector3 contact = b->LastHit().point;
    const Vector3 centre(contact.x, contact.y - 1.0f, contact.z);
    std::vector<Rigidbody*> bodies;
    b->GetGameObject().GetComponentsInChildren(bodies);
    Vector3 expected(0.0f);
    for (const Rigidbody* body : bodies) {
        if (body->IsKinematic()) {
            continue;
        }
        const Vector3 away = body->Position() - centre;
        const float falloff = std::max(0.0f, 1.0f - glm::length(away) / 10.0f);
        expected += glm::normalize(away) * ((power + 60.0f) * falloff / 60.0f);
    }
    Frames(1);
    Vector3 momentum(0.0f);
    for (const Rigidbody* body : bodies) {
        momentum += body->IsKinematic() ? Vector3(0.0f) : body->Velocity() * body->Mass();
    }
    const float expectedAcross = std::hypot(expected.x, expected.z);
    ASSERT_GT(expectedAcross, 0.5f);
    EXPECT_NEAR(std::hypot(momentum.x, momentum.z), expectedAcross, 0.25f * expectedAcross);
}

// Two attackers that meet push each other off harder than the same bodies meeting in plain
// jumps: each skater's own call rebounds both bodies that still move towards the contact.
TEST_F(CombatTest, AClashReboundsBothHarderThanAPlainBump) {
    StartMatch();
    CharaSkater* a = Skater(1);
    CharaSkater* b = Skater(2);
    ParkAllBut({1, 2});
    auto separation = [&](bool attacking) {
        Place(a, {-8.0f, 0.0f, -10.0f});
        Place(b, {-2.0f, 0.0f, -10.0f});
        Frames(40);
        // a a little above b: the contact is off level, and after the bodies' bump each still
        // moves towards it across the ice, which is what the rebound turns back.
        Place(a, {-6.0f, 4.4f, -10.0f}, {5.0f, 0.0f, 0.0f});
        Place(b, {-4.6f, 3.0f, -10.0f}, {-5.0f, 0.0f, 0.0f});
        if (attacking) {
            CharaSkaterTestAccess::BeginAttack(*a);
            CharaSkaterTestAccess::BeginAttack(*b);
        } else {
            CharaSkaterTestAccess::BeginPlainFlight(*a);
            CharaSkaterTestAccess::BeginPlainFlight(*b);
        }
        Frames(12);
        return Body(b)->Velocity().x - Body(a)->Velocity().x;
    };
    const size_t clashesBefore = Count("clash");
    const float plain = separation(false);
    EXPECT_EQ(Count("clash"), clashesBefore);
    const float clash = separation(true);
    EXPECT_GT(Count("clash"), clashesBefore);
    // Each body gets 2 x 2 x (its speed into the contact) x 1/60 s on top of the bump.
    EXPECT_GT(clash - plain, 0.02f) << "plain " << plain << ", clash " << clash;
}

// At take-off with a target the attacker flies at where the target will be 0.3 s later, so
// as to be there then: a standing target 6 ahead is met at 20 m/s; one moving across is led.
TEST_F(CombatTest, AHomingTakeOffAimsToMeetTheTargetAThirdOfASecondLater) {
    StartMatch();
    CharaSkater* target = Skater(4);
    ParkAllBut({0, 4});
    struct Case {
        const char* what;
        Vector3 targetVelocity;
    };
    const Case cases[] = {{"standing", Vector3(0.0f)}, {"moving across", {0.0f, 0.0f, 3.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(Player(), {-10.0f, 0.0f, -8.0f}, {8.0f, 0.0f, 0.0f});
        Place(target, {-4.0f, 0.0f, -8.0f}, c.targetVelocity);
        Player()->AnimEvent_JumpUp();
        ASSERT_EQ(Player()->GetHomingTarget(), target);
        const Vector3 aim = target->GetTransform().Position() + Body(target)->Velocity() * 0.3f;
        const Vector3 own = Player()->GetTransform().Position();
        const Vector3 v = PlayerBody()->Velocity();
        EXPECT_NEAR(v.x, (aim.x - own.x) / 0.3f, 1e-3f);
        EXPECT_NEAR(v.z, (aim.z - own.z) / 0.3f, 1e-3f);
        Frames(2);
    }
}
