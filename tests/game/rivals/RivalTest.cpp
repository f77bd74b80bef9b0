/*
 * Checks how rivals choose and carry out their actions, from the bare weight table up to a full
 * match. The decision tests need no engine; the match tests watch seven rivals after a tap; the
 * remaining ones put one rival on an empty rink and start single actions through the access
 * struct. Those last tests share the global random generator with the rival: they seed it, repeat
 * the rival's draws in the same order to predict the outcome, then seed it again before the rival
 * acts. A draw added, removed or moved in the rival's routines therefore shifts each later
 * prediction.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/MatchFixture.h"
#include "game/rivals/ControlRival.h"
#include "game/scene/RinkBuilder.h"
#include "game/scene/SkaterTemplate.h"
#include "game/skater/VirtualInput.h"

#include <algorithm>
#include <cmath>
#include <map>

using Skater::CharaSkater;
using Skater::ControlRival;
using Action = ControlRival::Action;
using engine::Vector2;
using engine::Vector3;

// Starts single actions on a rival whose own chain is stopped.
struct ControlRivalTestAccess {
    static void StartJump(ControlRival& rival) {
        // The rival's own chain has to stop first, or two routines would write the same stick.
        // StartRoutine runs the new one up to its first wait at once, so callers can read the
        // action and input without stepping a frame.
        rival.StopAllRoutines();
        rival.StartRoutine(rival.CoJump());
    }
    // The decision a rival makes when an action ends, made now.
    static void Decide(ControlRival& rival) {
        rival.StopAllRoutines();
        // Called directly rather than as a routine: the chosen action has already begun when this
        // returns.
        rival.RandomActionDecision();
    }
    static void StartBackToCenter(ControlRival& rival, Vector2 direction) {
        rival.StopAllRoutines();
        // Set before the routine starts, because turning back swings away from whatever direction
        // the stick holds at its first step.
        rival.m_virtualInput.Direction = direction;
        rival.StartRoutine(rival.CoBackToCenter());
    }
};

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

// Heading of a stick direction in degrees, clockwise from +y (the world's +z) towards +x.
float Heading(Vector2 d) {
    // The arguments are swapped from the usual order so that zero lies on +y: (0, 1) gives 0, (1,
    // 0) gives 90 and (-1, 0) gives -90.
    return glm::degrees(std::atan2(d.x, d.y));
}
float HeadingGap(float a, float b) {
    // The remainder brings the difference into -180 to 180, so 315 and -45 count as the same
    // heading, and 350 and -5 are 5 degrees apart.
    return std::abs(std::remainder(a - b, 360.0f));
}

// The first seed from `from` on whose first draw in [min, max] lands within [low, high].
uint64_t SeedWhoseFirstDrawIsIn(float min, float max, float low, float high, uint64_t from = 1) {
    // The wanted window must overlap the drawn range, since the search has no upper limit. It
    // leaves the generator one draw past the seed, so callers seed again before they use the
    // result.
    for (uint64_t seed = from;; ++seed) {
        engine::Random::InitState(seed);
        const float draw = engine::Random::Range(min, max);
        if (draw >= low && draw <= high) {
            return seed;
        }
    }
}

} // namespace

TEST(RivalDecisionTest, SpeedSetsTheCandidatesAndTheirWeights) {
    struct Row {
        float speed;
        std::vector<std::pair<Action, int>> candidates;
    };
    // Going straight loses 2.5 of weight per unit of speed and turning back gains it, the two
    // adding up to 35. At speed 9 the straight weight of 7.5 shows as 8 and the other as 27. From
    // 10 upwards the weights stay put, and the jump's 8 comes on top of the 35.
    const Row rows[] = {
        {0.0f, {{Action::GoStraight, 30}, {Action::BackToCenter, 5}}},
        {4.0f, {{Action::GoStraight, 20}, {Action::BackToCenter, 15}}},
        {8.0f, {{Action::GoStraight, 10}, {Action::BackToCenter, 25}}}, // jumps need more than 8
        {8.0001f, {{Action::GoStraight, 10}, {Action::Jump, 8}, {Action::BackToCenter, 25}}},
        {9.0f, {{Action::GoStraight, 8}, {Action::Jump, 8}, {Action::BackToCenter, 27}}},
        {10.0f, {{Action::GoStraight, 5}, {Action::Jump, 8}, {Action::BackToCenter, 30}}},
        {20.0f, {{Action::GoStraight, 5}, {Action::Jump, 8}, {Action::BackToCenter, 30}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.speed);
        const ControlRival::CandidateList list = ControlRival::DecisionCandidates(row.speed);
        std::vector<std::pair<Action, int>> got;
        for (const ControlRival::Candidate& c : list.Items()) {
            got.emplace_back(c.m_action, c.m_possibility);
        }
        // Comparing whole lists checks their order too, which matters because a draw is matched to
        // the candidates in that order.
        EXPECT_EQ(got, row.candidates);
    }
}

TEST(RivalDecisionTest, ADrawLandsOnTheCandidatesInListOrder) {
    const ControlRival::CandidateList fast = ControlRival::DecisionCandidates(10.0f);
    ASSERT_EQ(fast.Sum(), 43);
    std::map<Action, int> hits;
    // Trying each draw from 0 to 42 once makes the hit counts equal the weights: 0 to 4 go
    // straight, 5 to 12 jump and 13 to 42 turn back.
    for (int r = 0; r < fast.Sum(); ++r) {
        ++hits[fast.Pick(r)];
    }
    EXPECT_EQ(hits[Action::GoStraight], 5);
    EXPECT_EQ(hits[Action::Jump], 8);
    EXPECT_EQ(hits[Action::BackToCenter], 30);
    EXPECT_EQ(fast.Pick(0), Action::GoStraight);
    EXPECT_EQ(fast.Pick(4), Action::GoStraight);
    EXPECT_EQ(fast.Pick(5), Action::Jump);
    EXPECT_EQ(fast.Pick(13), Action::BackToCenter);
    EXPECT_EQ(fast.Pick(42), Action::BackToCenter);
}

// The rivals in a real match, started by a tap and played for the whole 40 s.
class RivalMatchTest : public MatchTest {
protected:
    // Empty list entries are skipped, and an id that is not found gives null.
    CharaSkater* Rival(int id) const {
        for (CharaSkater* skater : Master()->GetAllSkaterList()) {
            if (skater != nullptr && skater->GetId() == id) {
                return skater;
            }
        }
        return nullptr;
    }
    // Needs an id whose skater is in the list, because the lookup result is used directly.
    ControlRival* Control(int id) const { return Rival(id)->GetComponent<ControlRival>(); }
};

TEST_F(RivalMatchTest, EachRivalFirstSkatesStraightAlongItsFacingForHalfASecondToTwo) {
    UntilWaitingForTouch();
    for (int id = 1; id <= 7; ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(Control(id), nullptr);
        EXPECT_EQ(Control(id)->GetCharaType(), Skater::ControlCharaBase::CharaType::Rival);
        EXPECT_EQ(Rival(id)->MaterialNo(), 1);
        // Compares addresses: the skater must read the very object its control writes, not a copy
        // of it.
        EXPECT_EQ(Rival(id)->GetVirtualInput(), &Control(id)->GetVirtualInput());
        EXPECT_EQ(Control(id)->GetCurrentAction(), Action::None) << "waits for the match";
        EXPECT_EQ(Control(id)->GetVirtualInput().Direction, Vector2(0.0f));
    }
    Tap();

    std::map<int, Vector2> firstDirection;
    std::map<int, int> framesHeld;
    std::map<int, bool> powerMoved;
    std::map<int, bool> done;
    // Three seconds cover the longest first action of 2 s with time to spare; the loop ends sooner
    // once all seven rivals have finished theirs.
    for (int frame = 0; frame < 3 * 60 && done.size() < 7; ++frame) {
        for (int id = 1; id <= 7; ++id) {
            const ControlRival& control = *Control(id);
            const Skater::VirtualInput& input = control.GetVirtualInput();
            if (done.count(id) != 0 || control.GetCurrentAction() == Action::None) {
                continue;
            }
            if (firstDirection.count(id) == 0) {
                ASSERT_EQ(control.GetCurrentAction(), Action::GoStraight) << id;
                const Vector3 f = Rival(id)->GetTransform().Forward();
                // Rival 1 faces 45 degrees and rival 7 faces 315, which Heading reports as -45;
                // HeadingGap evens that out.
                const float facing = 45.0f * static_cast<float>(id);
                EXPECT_LT(HeadingGap(Heading({f.x, f.z}), facing), 0.5f) << id;
                EXPECT_NEAR(glm::length(input.Direction), 1.0f, 1e-5f) << "power starts at 1";
                EXPECT_LT(HeadingGap(Heading(input.Direction), Heading({f.x, f.z})), 1e-3f);
                firstDirection[id] = input.Direction;
            }
            // The exact comparison is meant: the stick is written once and held, while the power
            // drifts separately without touching it. A changed direction or a released touch marks
            // the end of the action.
            if (input.Direction == firstDirection[id] && input.IsTouching) {
                ++framesHeld[id];
                powerMoved[id] = powerMoved[id] || control.GetPower() != 1.0f;
            } else {
                done[id] = true;
            }
        }
        Frame();
    }
    ASSERT_EQ(done.size(), 7u);
    for (int id = 1; id <= 7; ++id) {
        SCOPED_TRACE(id);
        // Half a second is 30 frames and 2 s is 120; the one extra allows for the frame in which
        // the start is first seen.
        EXPECT_GE(framesHeld[id], 30);
        EXPECT_LE(framesHeld[id], 2 * 60 + 1);
        EXPECT_TRUE(powerMoved[id]) << "the power drifted while the direction held";
    }
}

TEST_F(RivalMatchTest, AWholeMatchOfRivalsSkatesJumpsAndStaysOnTheIce) {
    StartMatch();
    std::map<Action, int> actionFrames;
    // The starting values lie on the wrong side of the power range, so the first sample replaces
    // both.
    float lowest = 10.0f;
    float highest = 0.0f;
    float farthest = 0.0f;
    const float radius = Master()->SkatingRinkRadius();
    int frames = 0;
    for (; frames < 41 * 60 && Master()->IsPlaying(); ++frames) {
        Frame();
        for (int id = 1; id <= 7; ++id) {
            const ControlRival& control = *Control(id);
            ++actionFrames[control.GetCurrentAction()];
            lowest = std::min(lowest, control.GetPower());
            highest = std::max(highest, control.GetPower());
            if (Rival(id)->GetState() != CharaSkater::State::Dead) { // a rag doll may fly off
                const Vector3 p = Rival(id)->GetTransform().Position();
                farthest = std::max(farthest, std::hypot(p.x, p.z));
            }
        }
    }
    // A match that ended early would give too few frames for the counts below to mean much.
    ASSERT_GT(frames, 30 * 60) << "the player stood long enough";
    EXPECT_GE(lowest, ControlRival::POWER_MIN);
    EXPECT_LE(highest, ControlRival::POWER_MAX);
    EXPECT_LT(highest - lowest, ControlRival::POWER_MAX - ControlRival::POWER_MIN);
    EXPECT_GT(actionFrames[Action::GoStraight], 0);
    EXPECT_GT(actionFrames[Action::Jump], 0);
    EXPECT_GT(actionFrames[Action::BackToCenter], actionFrames[Action::GoStraight])
        << "fast rivals mostly turn back";
    // No action is expected only before play begins, so a single such frame here would mean that a
    // rival's chain had stopped between two actions.
    EXPECT_EQ(actionFrames[Action::None], 0);
    EXPECT_LT(farthest, radius) << "the edge guard keeps rivals on the ice";
    int rivalJumps = 0;
    for (const auto& jump : EventsNamed("jump")) {
        // Id 0 is the player, whose jumps are left out. A jump is a candidate above a speed of 8,
        // and the check allows 0.1 less at the jump itself.
        rivalJumps += jump["id"].get<int>() != 0 ? 1 : 0;
        if (jump["id"].get<int>() != 0) {
            EXPECT_GT(jump["speed"].get<float>(), 7.9f) << "rivals only jump fast";
        }
    }
    EXPECT_GE(rivalJumps, 7);
}

// One rival skater from the real template, alone on the rink, outside any match.
class RivalAloneTest : public ::testing::Test {
protected:
    RivalAloneTest() {
        engine::Log::SetMinimumLevel(engine::Log::Level::Warning);
        engine.RegisterScene("Rink", [] { Skater::BuildRink(26.0f); });
        engine.Start("Rink");
    }

    // The control is added after the skater exists, and half a second passes for it to settle. A
    // failed assertion here leaves only this helper, not the test that called it.
    void Make(const Vector3& at, float facingDegrees = 90.0f) {
        engine::GameObject* object = Skater::MakeSkaterTemplate().Instantiate(
            at, engine::AngleAxis(facingDegrees, engine::kVectorUp));
        skater = object->GetComponent<CharaSkater>();
        body = object->GetComponent<engine::Rigidbody>();
        rival = object->AddComponent<ControlRival>();
        Frames(30); // it settles on the ice; the rival waits for the skater to be playable
        ASSERT_TRUE(skater->IsOnGround());
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(kFrameTime);
        }
    }
    const Skater::VirtualInput& Input() const { return rival->GetVirtualInput(); }

    engine::Engine engine;
    // These are null until Make runs, and a test that loads the scene again must call Make again
    // to get the new objects.
    CharaSkater* skater = nullptr;
    engine::Rigidbody* body = nullptr;
    ControlRival* rival = nullptr;
};

TEST_F(RivalAloneTest, ThePowerDriftsFromOneAndSettlesExactlyOnItsDrawWhileTheDirectionHolds) {
    Make({-15.0f, 0.0f, 0.0f});
    // The rival's first draws: the first action's length, then the drift's bounds and its
    // first target.
    const uint64_t seed = 11;
    engine::Random::InitState(seed);
    // The upper bound's range begins at the lower bound just drawn, and the target lies between
    // the two, so these lines cannot be reordered.
    const float duration = engine::Random::Range(0.5f, 2.0f);
    const float powerMin = engine::Random::Range(0.4f, 0.8f);
    const float powerMax = engine::Random::Range(powerMin, 1.2f);
    const float newPower = engine::Random::Range(powerMin, powerMax);
    ASSERT_GT(std::abs(newPower - 1.0f), 0.05f);
    ASSERT_GT(duration, 1.1f) << "pick a seed whose first action outlasts the power change";

    // The prediction has used up the draws, so the generator goes back to the seed just before the
    // rival is let go.
    engine::Random::InitState(seed);
    skater->StartToPlay();
    Frames(1);
    ASSERT_EQ(rival->GetCurrentAction(), Action::GoStraight);
    const Vector2 direction = Input().Direction;
    EXPECT_NEAR(direction.x, 1.0f, 1e-6f) << "along the facing, at the power of 1";
    // The change is linear over 1 s, so the first frame covers a sixtieth of the way: a target of
    // 0.7 would give 1 - 0.3 / 60 = 0.995.
    EXPECT_NEAR(rival->GetPower(), 1.0f + (newPower - 1.0f) * kFrameTime, 1e-6f);

    float last = rival->GetPower();
    // With the frame already run this makes 61 steps, one more than a 1 s change needs, so the
    // last one can settle on the target.
    for (int frame = 1; frame < 61; ++frame) {
        EXPECT_EQ(Input().Direction, direction);
        Frames(1);
        const float power = rival->GetPower();
        EXPECT_TRUE(newPower < 1.0f ? power <= last : power >= last) << "one way, frame " << frame;
        last = power;
    }
    EXPECT_EQ(rival->GetPower(), newPower) << "the change ends exactly on its draw";
    // Stops just short of the action's end. A duration of 1.5 s gives 90 - 1 = 89, so frames 61 to
    // 88 are checked, and the three frames after the loop cross the end.
    for (int frame = 61; frame < static_cast<int>(duration * 60.0f) - 1; ++frame) {
        EXPECT_EQ(Input().Direction, direction) << frame;
        EXPECT_EQ(rival->GetPower(), newPower) << "the hold lasts 2 s at least";
        Frames(1);
    }
    Frames(3);
    EXPECT_NE(Input().Direction, direction) << "the next action takes over";
}

TEST_F(RivalAloneTest, AJumpThatNeverLeavesTheIceEndsAfterHalfASecond) {
    Make({-15.0f, 0.0f, 0.0f}); // never playable: the skater ignores the release
    ControlRivalTestAccess::StartJump(*rival);
    EXPECT_EQ(rival->GetCurrentAction(), Action::Jump);
    EXPECT_FALSE(Input().IsTouching);
    // The limit of half a second is 30 frames: 29 must pass with the touch released, and two more
    // carry the rival over it.
    for (int frame = 0; frame < 29; ++frame) {
        Frames(1);
        ASSERT_FALSE(Input().IsTouching) << frame;
    }
    Frames(2);
    EXPECT_EQ(skater->GetState(), CharaSkater::State::Ready);
    EXPECT_TRUE(Input().IsTouching);
    // At speed 0 the list holds only going straight and turning back, so the follow-up action
    // cannot be another jump.
    EXPECT_NE(rival->GetCurrentAction(), Action::Jump) << "at rest there is no jump candidate";
    EXPECT_NE(rival->GetCurrentAction(), Action::None);
}

TEST_F(RivalAloneTest, TurningBackAimsOnItsFirstFrameAndAgainOneFrameAfterTheHalfSecond) {
    Make({0.0f, 0.0f, 0.0f}); // at the centre, so an aim's heading is its angle
    // A seed whose action lasts 1 s (up to 1.02 s: 61 or 62 frames at 60 fps).
    const uint64_t seed = SeedWhoseFirstDrawIsIn(1.0f, 3.0f, 1.0f, 1.02f);
    engine::Random::InitState(seed);
    // The draws run in the order action time, angle, distance, then angle again for the second
    // aim. Seen from the centre the distance does not change the heading, but it still has to be
    // drawn to keep its place.
    const float time = engine::Random::Range(1.0f, 3.0f);
    const float firstAim = std::remainder(static_cast<float>(engine::Random::Range(0, 360)), 360.f);
    engine::Random::Range(1.0f, 3.0f);
    const float secondAim =
        std::remainder(static_cast<float>(engine::Random::Range(0, 360)), 360.0f);
    // Both swings must be wide enough to tell a moving heading from a resting one.
    ASSERT_GT(HeadingGap(firstAim, secondAim), 10.0f) << "pick a seed with two distinct aims";
    ASSERT_GT(HeadingGap(firstAim, -90.0f), 10.0f);

    engine::Random::InitState(seed);
    ControlRivalTestAccess::StartBackToCenter(*rival, {-1.0f, 0.0f}); // heading -90
    // The first step ran inside the start call, so its heading is recorded before any frame and
    // the count begins at 1.
    std::vector<float> headings{Heading(Input().Direction)};
    int steps = 1;
    while (rival->GetCurrentAction() == Action::BackToCenter && steps < 200) {
        Frames(1);
        headings.push_back(Heading(Input().Direction));
        ++steps;
    }
    // The last heading belongs to the next action.
    headings.pop_back();
    --steps;
    // A time of 1.01 s is 60.6 frames and so takes 61 steps. The small subtraction keeps a whole
    // number of frames from being rounded up to one more.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(time / kFrameTime - 1e-3f)))
        << "one step a frame while the time lasts";
    ASSERT_GE(headings.size(), 61u);

    EXPECT_LT(HeadingGap(headings[0], -90.0f), 1e-3f) << "the first step starts from the stick";
    EXPECT_GT(HeadingGap(headings[1], -90.0f), 0.1f) << "and swings from the next";
    // The half-second timer runs out after the 30th step; its aim is reached there.
    EXPECT_GT(HeadingGap(headings[29], firstAim), 0.1f);
    EXPECT_LT(HeadingGap(headings[30], firstAim), 1e-2f);
    EXPECT_LT(HeadingGap(headings[31], firstAim), 1e-2f) << "the re-aim step starts from it";
    // The second aim swings on by a thirtieth of its turn a step until the action ends.
    const float turn = std::remainder(secondAim - firstAim, 360.0f);
    // The turn goes the shorter way round and grows by equal parts: at step 32 a turn of 60
    // degrees has covered 2. With at most 62 headings the last index is 61, just where the 30
    // parts are complete, so the second aim is not passed.
    for (size_t step = 32; step < headings.size(); ++step) {
        const float expected = firstAim + turn * static_cast<float>(step - 31) / 30.0f;
        EXPECT_LT(HeadingGap(headings[step], expected), 1e-2f) << "no third aim, step " << step;
    }
}

TEST_F(RivalAloneTest, AJumpRightAfterAJumpReleasesInTheSameFrameAndCoasts) {
    // Whichever seed makes the decision at the landing draw a second jump: the landing's
    // speed is kept above 8 so that a jump is a candidate.
    for (uint64_t seed = 1; seed < 200; ++seed) {
        // A new scene for each seed gives each attempt the same start, and the frame after it lets
        // the load take effect before Make runs.
        engine.LoadSceneAsync("Rink");
        Frames(1);
        Make({-20.0f, 0.0f, 0.0f});
        skater->StartToPlay();
        // Stopped before any frame runs, so the rival makes no decision of its own while the touch
        // is being held.
        rival->StopAllRoutines();
        Frames(10); // touching for longer than 0.05 s
        engine::Random::InitState(seed);
        ControlRivalTestAccess::StartJump(*rival);
        bool jumped = false;
        bool landed = false;
        for (int frame = 0; frame < 240 && !landed; ++frame) {
            const Vector3 v = body->Velocity();
            // Keeps the sideways speed above 8 for the decision at the landing and leaves the
            // vertical part alone, so the jump still rises and falls. Even 4 s at this speed lead
            // from -20 to about 16, inside the rim at 26.
            body->SetVelocity({9.0f, v.y, 0.0f});
            Frames(1);
            // The skater is also skating before it takes off, so a landing counts only after a
            // jump has been seen.
            jumped = jumped || skater->GetState() == CharaSkater::State::Jumping;
            landed = jumped && skater->GetState() == CharaSkater::State::Skating;
        }
        ASSERT_TRUE(landed) << "the first release jumps and lands";
        if (rival->GetCurrentAction() != Action::Jump) {
            continue; // the decision took something else
        }
        SCOPED_TRACE(seed);
        // This release follows the landing with no time spent touching, unlike the first one, so
        // the skater stays on the ice while the rival waits out its half second.
        EXPECT_FALSE(Input().IsTouching) << "the second jump let go in the landing's frame";
        for (int frame = 0; frame < 29; ++frame) {
            Frames(1);
            EXPECT_EQ(skater->GetState(), CharaSkater::State::Skating) << "no jump: " << frame;
            EXPECT_FALSE(Input().IsTouching);
        }
        Frames(2);
        EXPECT_TRUE(Input().IsTouching) << "after half a second it touches and decides anew";
        EXPECT_EQ(skater->GetState(), CharaSkater::State::Skating);
        return;
    }
    FAIL() << "no seed drew a second jump";
}

// Decisions of a standing rival, replayed draw by draw over a run of seeds: going straight on
// turns its facing by up to a right angle either way; turning back aims, from where it
// stands, at a point 1 to 3 m from the rink's centre in any direction.
TEST_F(RivalAloneTest, ADecisionTurnsUpToARightAngleOrAimsBackNearTheCentre) {
    // Standing 6 m out makes the heading depend on the aim's distance as well as its angle. Aims
    // lie at most 3 m from the centre, so none falls on the rival itself.
    const Vector3 start(6.0f, 0.0f, 0.0f);
    constexpr float kFacing = 30.0f;
    Make(start, kFacing); // never playable: it stands where it is
    const ControlRival::CandidateList atRest = ControlRival::DecisionCandidates(0.0f);
    int straight = 0;
    int back = 0;
    float widestTurn = 0.0f;
    for (uint64_t seed = 1; seed < 80 && (straight < 10 || back < 3); ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        // The same draw the rival makes first: of the 35 values, 0 to 29 go straight and 30 to 34
        // turn back.
        const Action action = atRest.Pick(engine::Random::Range(0, atRest.Sum()));
        float expected = 0.0f;
        int frames = 0;
        if (action == Action::GoStraight) {
            const float turn = engine::Random::Range(-90.0f, 90.0f);
            widestTurn = std::max(widestTurn, std::abs(turn));
            expected = kFacing + turn;
            ++straight;
        } else {
            engine::Random::Range(1.0f, 3.0f); // how long it turns back
            const int angle = engine::Random::Range(0, 360);
            const float radius = engine::Random::Range(1.0f, 3.0f);
            // An angle of 90 and a radius of 2 give the point (2, 0, 0), which from (6, 0, 0) lies
            // along -x, a heading of -90.
            const Vector3 aim = engine::AngleAxis(static_cast<float>(angle), engine::kVectorUp) *
                                Vector3(0.0f, 0.0f, radius);
            expected = Heading({aim.x - start.x, aim.z - start.z});
            frames = 30; // the aim is reached when the half-second re-aim timer runs out
            ++back;
        }
        engine::Random::InitState(seed);
        ControlRivalTestAccess::Decide(*rival);
        ASSERT_EQ(rival->GetCurrentAction(), action);
        // Going straight needs no frames, because its direction is on the stick as soon as the
        // decision returns.
        Frames(frames);
        EXPECT_LT(HeadingGap(Heading(Input().Direction), expected), 0.05f);
    }
    EXPECT_GE(straight, 10);
    EXPECT_GE(back, 3);
    EXPECT_GT(widestTurn, 60.0f) << "the seeds cover wide turns";
}
