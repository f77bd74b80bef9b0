// A whole headless match with eight skaters, played by the player bot: how many times faster
// than real time the 40 s of play run on one core, and how many heap allocations (operator new)
// a frame of play makes, apart for frames with events: paying score (they make pop-ups), a blade
// touching down or lifting off (a scar is made or starts to fade), a knock-down (with the frame
// after it, whose step brings the rag doll into the physics world), the gates going up, the
// match's end. Frames without events still grow every blade's scar by a point. Then, on the
// result screen with the winner's show stopped, what sixteen stolen-score tokens in flight add
// to a frame. Then, in a match of its own, what a frame costs in which the player's homing
// attack knocks a rival down (there the rivals stand still where they are put); last, in another
// won by the player, what the winner's show costs a frame (confetti and bouquets allocate only in
// the frames that make them). Then the cost of a frame of play with 8, 16, 32 and 64 skaters (a
// benchmark-only setting of the match), the peak memory of a whole headless match run by the game
// itself, and the allocations a frame the game's whole process makes over frames 1250-2450 of
// seed 7. Each figure is printed beside its target.

#include "BotMatch.h"
#include "app/AllocationCounter.h"
#include "app/Autopilot.h"
#include "app/FrameRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/match/ClockUI.h"
#include "game/match/GameMaster.h"
#include "game/rivals/ControlRival.h"
#include "game/show/ConfettiForPlayer.h"
#include "game/show/WinnerBouquet.h"
#include "game/skater/CharaSkater.h"
#include "game/skater/ScarsOfIce.h"
#include "game/skater/StolenScore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Skater::GameMaster;

// Speed of a headless match of eight skaters, in game seconds per wall-clock second.
constexpr double kTargetSpeed = 1500.0;
constexpr double kFlagSpeed = 1000.0;

bool Playing() {
    const GameMaster* master = GameMaster::Instance();
    return master != nullptr && master->IsPlaying() && master->GetClockUI()->GetTime() > 0.0f &&
           master->GetPlayerSkater() != nullptr &&
           master->GetPlayerSkater()->GetState() != Skater::CharaSkater::State::Ready;
}

// The scores of all skaters together: a change marks a frame that paid score.
int RagdollCount() {
    int count = 0;
    for (const auto& skater : GameMaster::Instance()->GetAllSkaterList()) {
        count += skater && skater->IsRagdoll() ? 1 : 0;
    }
    return count;
}

float ScoreSum() {
    float sum = 0.0f;
    for (const auto& skater : GameMaster::Instance()->GetAllSkaterList()) {
        if (skater) {
            sum += skater->Score();
        }
    }
    return sum;
}

// The match's scars of ice as a frame leaves them: how many live, how many fading, and the
// running number of the newest. Reading them allocates nothing.
struct ScarCount {
    int alive = 0;
    int ending = 0;
    int newest = -1;

    static ScarCount Of(const GameMaster& master) {
        ScarCount count;
        for (const engine::Transform* child : master.GetTransform().Children()) {
            const engine::GameObject& object = child->GetGameObject();
            const auto* scars = object.GetComponent<Skater::ScarsOfIce>();
            if (scars == nullptr || object.IsDestroyRequested()) {
                continue;
            }
            ++count.alive;
            count.ending += scars->IsEnding() ? 1 : 0;
            const std::string& name = object.Name(); // "Scars of ice :0042"
            const size_t digits = name.find(':') + 1;
            int number = -1;
            std::from_chars(name.data() + digits, name.data() + name.size(), number);
            count.newest = std::max(count.newest, number);
        }
        return count;
    }
};

// The rag dolls' moving parts: how many there are, how many Bullet still simulates, and how
// many have fallen off the rink (rivals that fall keep falling, awake, until the match ends).
struct DollParts {
    int parts = 0;
    int awake = 0;
    int falling = 0;
};

class DollCounter {
public:
    DollParts Count(const GameMaster& master) {
        DollParts count;
        for (const auto& skater : master.GetAllSkaterList()) {
            if (!skater || !skater->IsRagdoll()) {
                continue;
            }
            m_bodies.clear(); // the search adds to the list
            skater->GetGameObject().GetComponentsInChildren(m_bodies);
            for (const engine::Rigidbody* body : m_bodies) {
                if (body->IsKinematic()) {
                    continue;
                }
                ++count.parts;
                count.awake += body->IsSleeping() ? 0 : 1;
                count.falling += body->GetTransform().Position().y < -2.0f ? 1 : 0;
            }
        }
        return count;
    }

private:
    std::vector<engine::Rigidbody*> m_bodies;
};

// What happened in a frame of play, from the state before and after it.
struct FrameEvents {
    int scarsMade = 0; // in frames that pay no score
    int scarsEnded = 0;
    bool paidScore = false;
    bool madeGates = false;
    bool fought = false; // a knock-down (a rag doll's parts) or new stolen-score tokens
};

struct FrameCost {
    double seconds = 0.0;
    long long allocations = 0;
    long long bulletAllocations = 0; // of them
    int frames = 0;
};

// Times `frames` frames, counting their allocations.
void TimeFrames(app::HeadlessRunner& runner, int frames, FrameCost& cost) {
    app::AllocationCounter::BeginFrame();
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        runner.Step();
        cost.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        app::AllocationCounter::BeginFrame();
        cost.allocations += app::AllocationCounter::LastFrame();
        cost.bulletAllocations += app::AllocationCounter::LastFrameOfBullet();
        ++cost.frames;
    }
}

// Runs frames until the match controller has left play for its result.
void UntilResult(app::HeadlessRunner& runner) {
    for (int i = 0;
         i < 10 && GameMaster::Instance()->GetPlayingMode() == GameMaster::PlayingMode::Game; ++i) {
        runner.Step(); // the clock's end reaches the match controller within a frame or two
    }
}

// Ends the winner's show and removes its objects: the token bench times a plain result screen.
void StopWinnerShow(app::HeadlessRunner& runner) {
    GameMaster* master = GameMaster::Instance();
    if (Skater::ConfettiForPlayer* confetti = master->m_confettiForPlayer.Get()) {
        confetti->GetGameObject().SetActive(false);
    }
    if (auto* thrower = master->GetComponent<Skater::WinnerBouquet>()) {
        thrower->StopAllRoutines();
    }
    for (int i = 0; i < Skater::WinnerBouquet::MAX_BOUQUET; ++i) {
        engine::Destroy(engine::GameObject::Find("Bouquet:" + std::to_string(i)));
    }
    runner.Step();
}

// A match of its own, won by the player 3 s into play (every rival reported down), then 8 s of
// the winner's show: the cost of a frame, and the allocations of the frames that make a salvo or
// throw a bouquet against those of the frames in between.
int BenchWinnerShow() {
    bench::BotMatch match;
    app::HeadlessRunner& runner = match.Runner();
    app::Autopilot& autopilot = match.Bot();
    bool steering = true;
    runner.SetInputSource([&](engine::InputState& input) {
        if (steering) {
            autopilot.BeforeFrame(input);
        }
    });
    runner.SetObserver([&] { autopilot.AfterFrame(); });
    for (int frame = 0; frame < 60 * 10 && !Playing(); ++frame) {
        runner.Step();
    }
    for (int frame = 0; frame < 60 * 3 && Playing(); ++frame) {
        runner.Step();
    }
    runner.SetObserver({}); // the bot is done with this match
    GameMaster* master = GameMaster::Instance();
    if (master == nullptr || !master->IsPlaying()) {
        std::fprintf(stderr, "the winner's show match did not play\n");
        return 1;
    }
    steering = false; // nobody touches the result screen
    for (int id = 1; id <= GameMaster::RIVAL_NUM; ++id) {
        master->SkaterDead(id);
    }
    UntilResult(runner);
    Skater::ConfettiForPlayer* confetti = master->m_confettiForPlayer.Get();
    if (master->GetPlayingMode() != GameMaster::PlayingMode::GameClear || confetti == nullptr) {
        std::fprintf(stderr, "the winner's show did not start\n");
        return 1;
    }

    const auto& launchers = confetti->GetLauncherTrList();
    const engine::Transform* newestSalvo = nullptr;
    int bouquets = 0;
    FrameCost making;
    FrameCost between;
    int mostParticles = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        FrameCost frame;
        TimeFrames(runner, 1, frame);
        bool made = false;
        while (engine::GameObject::Find("Bouquet:" + std::to_string(bouquets)) != nullptr) {
            ++bouquets;
            made = true;
        }
        const engine::Transform* first = launchers.empty() ? nullptr : launchers.front();
        if (first != nullptr && first->ChildCount() > 0) {
            const engine::Transform* newest = first->GetChild(first->ChildCount() - 1);
            made = made || newest != newestSalvo;
            newestSalvo = newest;
        }
        FrameCost& cost = made ? making : between;
        cost.seconds += frame.seconds;
        cost.allocations += frame.allocations;
        ++cost.frames;
        int particles = 0;
        for (const engine::Transform* launcher : launchers) {
            for (const engine::Transform* effect : launcher->Children()) {
                if (const auto* system =
                        effect->GetGameObject().GetComponent<engine::ParticleSystem>()) {
                    particles += system->AliveCount();
                }
            }
        }
        mostParticles = std::max(mostParticles, particles);
    }
    const int frames = making.frames + between.frames;
    std::printf("winner's show: %.1f us per frame over %d frames, %d confetti bits in the air at "
                "most, %d bouquets thrown; the %d frames that make a salvo or a bouquet allocate "
                "%.1f each, the %d others %.3f\n",
                (making.seconds + between.seconds) / frames * 1e6, frames, mostParticles, bouquets,
                making.frames, static_cast<double>(making.allocations) / std::max(making.frames, 1),
                between.frames,
                static_cast<double>(between.allocations) / std::max(between.frames, 1));
    return 0;
}

// Sixteen tokens thrown at the player from the rivals' bodies, timed over their first half
// second (they cannot arrive before), against as many frames without tokens.
void BenchTokens(app::HeadlessRunner& runner) {
    constexpr int kTokens = 16;
    constexpr int kRounds = 12;
    constexpr int kFramesPerRound = 29;
    GameMaster* master = GameMaster::Instance();
    Skater::CharaSkater* player = master->GetPlayerSkater();
    FrameCost without;
    FrameCost with;
    std::vector<engine::Ref<Skater::StolenScore>> tokens;
    for (int i = 0; i < 90; ++i) {
        runner.Step(); // past the result's first second, which sets up the result screen
    }
    for (int round = 0; round < kRounds; ++round) {
        TimeFrames(runner, kFramesPerRound, without);
        tokens.clear();
        for (int i = 0; i < kTokens; ++i) {
            const auto& from = master->GetAllSkaterList()[1 + i % GameMaster::RIVAL_NUM];
            Skater::StolenScore* token =
                master->CreateStolenScore(1.0f, from->GetBodyTr(), player->GetScoreTr());
            token->SetReceiver(player);
            tokens.emplace_back(token);
        }
        TimeFrames(runner, kFramesPerRound, with);
        int inFlight = 0;
        for (const auto& token : tokens) {
            inFlight += token ? 1 : 0;
            engine::Destroy(token ? &token->GetGameObject() : nullptr);
        }
        if (inFlight != kTokens) {
            std::printf("a token arrived early\n");
        }
        runner.Step();
    }
    const double perFrameWithout = without.seconds / without.frames * 1e6;
    const double perFrameWith = with.seconds / with.frames * 1e6;
    std::printf("16 tokens in flight: %.1f us per frame against %.1f us without (%.2f us per "
                "token); allocations per frame %.3f against %.3f\n",
                perFrameWith, perFrameWithout, (perFrameWith - perFrameWithout) / kTokens,
                static_cast<double>(with.allocations) / with.frames,
                static_cast<double>(without.allocations) / without.frames);
}

Skater::CharaSkater* SkaterWithId(int id) {
    for (const auto& skater : GameMaster::Instance()->GetAllSkaterList()) {
        if (skater && skater->GetId() == id) {
            return skater.Get();
        }
    }
    return nullptr;
}

void Place(Skater::CharaSkater& skater, const engine::Vector3& position) {
    auto* body = skater.GetComponent<engine::Rigidbody>();
    body->SetPosition(position);
    body->SetVelocity(engine::Vector3(0.0f));
}

// The player knocks six rivals down one after another with real homing attacks: the stick
// pushes it up to attacking speed, a rival holding score is put a few metres ahead, and the
// release jumps. Times the knock-down frames against the frames of the run-ups, before the
// first knock-down and with the rag dolls of five lying on the ice.
int BenchKnockDowns() {
    engine::Platform::Instance().SetKind(engine::PlatformKind::TouchDevice);
    engine::Platform::Instance().GetInput().Clear();
    bench::BotMatch match; // the touches below play, not the bot
    app::HeadlessRunner& runner = match.Runner();
    enum class Touch { None, Began, Held, Ended };
    Touch touch = Touch::None;
    engine::Vector2 at{360.0f, 400.0f};
    runner.SetInputSource([&](engine::InputState& input) {
        switch (touch) {
        case Touch::None:
            return;
        case Touch::Began:
            input.SetTouch(0, engine::TouchPhase::Began, at);
            touch = Touch::Held;
            return;
        case Touch::Held:
            input.SetTouch(0, engine::TouchPhase::Moved, at);
            return;
        case Touch::Ended:
            input.SetTouch(0, engine::TouchPhase::Ended, at);
            touch = Touch::None;
            return;
        }
    });
    auto runUntil = [&](const std::function<bool()>& done, int maxFrames) {
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            runner.Step();
        }
        return done();
    };
    const bool settingUp = runUntil(
        [] {
            return GameMaster::Instance() != nullptr &&
                   GameMaster::Instance()->GetPlayingMode() == GameMaster::PlayingMode::Game;
        },
        120);
    if (!settingUp) {
        std::fprintf(stderr, "the knock-down match did not set up\n");
        return 1;
    }
    runUntil([] { return false; }, 40); // past the fade-in
    // The rivals' controllers go: the victims stay where they are put.
    for (int id = 1; id <= GameMaster::RIVAL_NUM; ++id) {
        engine::Destroy(SkaterWithId(id)->GetComponent<Skater::ControlRival>());
    }
    touch = Touch::Began;
    runner.Step();
    touch = Touch::Ended;
    runner.Step();

    GameMaster* master = GameMaster::Instance();
    Skater::CharaSkater* player = master->GetPlayerSkater();
    const auto* playerBody = player->GetComponent<engine::Rigidbody>();
    const float stick = master->GetJoystick()->RadiusInPixels();
    for (int id = 1; id <= GameMaster::RIVAL_NUM; ++id) {
        Place(*SkaterWithId(id), {-14.0f + 4.0f * static_cast<float>(id), 0.0f, 18.0f});
    }

    constexpr int kVictims = 6; // the seventh would end the match
    FrameCost firstRunUp;
    FrameCost lastRunUp;
    FrameCost knockDowns;
    FrameCost firstKnockDown;
    for (int id = 1; id <= kVictims; ++id) {
        Skater::CharaSkater* rival = SkaterWithId(id);
        rival->GetScore(30.0f);
        Place(*player, {-16.0f, 0.0f, -4.0f});
        at = {360.0f, 400.0f};
        touch = Touch::Began;
        runner.Step();
        at = {360.0f + stick, 400.0f}; // full right
        FrameCost& runUp = id == 1 ? firstRunUp : lastRunUp;
        for (int frame = 0; frame < 240; ++frame) {
            TimeFrames(runner, 1, runUp);
            const engine::Vector3 v = playerBody->Velocity();
            if (std::hypot(v.x, v.z) >= 8.5f) {
                break;
            }
        }
        const engine::Vector3 p = player->GetTransform().Position();
        Place(*rival, {p.x + 6.0f, 0.0f, p.z + 1.0f});
        touch = Touch::Ended;
        FrameCost frame;
        for (int i = 0; i < 120 && rival->GetState() != Skater::CharaSkater::State::Dead; ++i) {
            frame = {};
            TimeFrames(runner, 1, frame);
        }
        if (rival->GetState() != Skater::CharaSkater::State::Dead) {
            std::fprintf(stderr, "rival %d was not knocked down\n", id);
            return 1;
        }
        knockDowns.seconds += frame.seconds;
        knockDowns.allocations += frame.allocations;
        ++knockDowns.frames;
        if (id == 1) {
            firstKnockDown = frame;
        }
        runUntil(
            [&] {
                return player->GetState() == Skater::CharaSkater::State::Skating &&
                       player->IsOnGround();
            },
            240);
        runUntil([] { return false; }, 90); // the tokens arrive
        if (id == 1) {
            lastRunUp = {};
        }
    }
    // Frames 5 s after the last knock-down, when the dolls lie on the ice.
    runUntil([] { return false; }, 300);
    // A doll whose parts are all asleep costs the physics step little: count the awake ones
    // over the timed frames, not only after them.
    FrameCost settled;
    DollCounter dolls;
    int parts = 0;
    int awakeSum = 0;
    for (int frame = 0; frame < 60; ++frame) {
        TimeFrames(runner, 1, settled);
        const DollParts now = dolls.Count(*master);
        parts = now.parts;
        awakeSum += now.awake;
    }
    const int awakeAtEnd = dolls.Count(*master).awake;
    auto perFrame = [](const FrameCost& cost) { return cost.seconds / cost.frames * 1e6; };
    auto allocations = [](const FrameCost& cost) {
        return static_cast<double>(cost.allocations) / cost.frames;
    };
    std::printf("knock-down frame: %.1f us the first, %.1f us on average, %.0f allocations (the "
                "rag doll's parts), against %.1f us and %.3f allocations per run-up frame; %.1f us "
                "with five rag dolls down; %.1f us (%.3f allocations) with six down for 5 s, %.1f "
                "of their %d parts awake on average over those frames, %d at the end\n",
                perFrame(firstKnockDown), perFrame(knockDowns), allocations(knockDowns),
                perFrame(firstRunUp), allocations(firstRunUp), perFrame(lastRunUp),
                perFrame(settled), allocations(settled), awakeSum / 60.0, parts, awakeAtEnd);
    const double runUps = perFrame(settled) / perFrame(firstRunUp);
    std::printf("six rag dolls down cost %.2f run-up frames a frame (target <= 3)%s\n", runUps,
                runUps > 3.0 ? ": over the target" : "");
    return 0;
}

// Where the scaling runs put rival `id`: rings around the rink's middle, 2.5 m or more apart,
// clear of the player's start.
engine::Vector3 RingSpot(int id) {
    int index = id - 1;
    for (float radius = 5.0f;; radius += 3.0f) {
        const int places = static_cast<int>(2.0f * 3.14159265f * radius / 2.5f);
        if (index < places) {
            const float angle = 2.0f * 3.14159265f * static_cast<float>(index) / places;
            return {radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
        }
        index -= places;
    }
}

struct ScalingRun {
    int skaters = 0;
    double microsecondsPerFrame = 0.0;
    double firstSecondsPerFrame = 0.0; // the first 2 s, before the fights
    int frames = 0;
    int ragdolls = 0; // skaters down at the end
};

// A match with `skaters` skaters in all, played by the bot; the rivals are held on their ring
// spots until play starts. Times the first 10 s of play (less if the match ends sooner).
std::optional<ScalingRun> BenchScaling(int skaters) {
    engine::Random::InitState(1);
    engine::Platform::Instance().GetInput().Clear();
    bench::BotMatch match;
    GameMaster::Instance()->m_rivalCount = skaters - 1;
    app::HeadlessRunner& runner = match.Runner();
    match.LetTheBotPlay();
    for (int frame = 0; frame < 60 * 10 && !Playing(); ++frame) {
        runner.Step();
        for (const auto& skater : GameMaster::Instance()->GetAllSkaterList()) {
            if (skater && skater->GetId() > 0) {
                Place(*skater, RingSpot(skater->GetId()));
            }
        }
    }
    std::optional<ScalingRun> run;
    if (Playing() &&
        static_cast<int>(GameMaster::Instance()->GetAllSkaterList().size()) == skaters) {
        FrameCost early; // the first 2 s
        FrameCost later;
        int frames = 0;
        while (frames < 60 * 10 && Playing()) {
            TimeFrames(runner, 1, frames < 60 * 2 ? early : later);
            ++frames;
        }
        run = ScalingRun{skaters, (early.seconds + later.seconds) / frames * 1e6,
                         early.seconds / std::max(early.frames, 1) * 1e6, frames, RagdollCount()};
    } else {
        std::fprintf(stderr, "the match with %d skaters did not start\n", skaters);
    }
    runner.SetObserver({});
    return run;
}

int BenchScalingTable() {
    std::printf("skaters  us per frame  us per skater  first 2 s  per skater  (10 s of play each, "
                "rivals on rings)\n");
    std::optional<ScalingRun> first;
    std::optional<ScalingRun> last;
    for (const int skaters : {8, 16, 32, 64}) {
        const std::optional<ScalingRun> run = BenchScaling(skaters);
        if (!run) {
            return 1;
        }
        std::printf("%7d  %12.1f  %13.2f  %9.1f  %10.2f  (%d frames, %d skaters down at the "
                    "end)\n",
                    run->skaters, run->microsecondsPerFrame,
                    run->microsecondsPerFrame / run->skaters, run->firstSecondsPerFrame,
                    run->firstSecondsPerFrame / run->skaters, run->frames, run->ragdolls);
        first = first ? first : run;
        last = run;
    }
    // Linear: the cost of each skater added stays that of the first ones. The first 2 s come
    // before the knock-downs, whose rag dolls add to the whole run's figure.
    for (const bool early : {true, false}) {
        const double firstCost = early ? first->firstSecondsPerFrame : first->microsecondsPerFrame;
        const double lastCost = early ? last->firstSecondsPerFrame : last->microsecondsPerFrame;
        const double perSkater = firstCost / first->skaters;
        const double added = (lastCost - firstCost) / (last->skaters - first->skaters);
        std::printf("%s: each skater past 8 adds %.2f us a frame against %.2f us per skater at "
                    "8: %s\n",
                    early ? "first 2 s" : "10 s", added, perSkater,
                    added <= 1.5 * perSkater ? "linear" : "grows faster than the skaters");
    }
    return 0;
}

// The peak resident memory of `skater --headless` playing a whole match, from the kernel's
// accounting of a child process.
int BenchMatchMemory(const std::filesystem::path& data) {
    constexpr double kTargetMegabytes = 32.0;
    const std::string dataDir = (data / "memory").string();
    const pid_t child = ::fork();
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        ::execl(SKATER_PROGRAM, SKATER_PROGRAM, "--headless", "--scene", "Game", "--autopilot",
                "--seed", "1", "--seconds", "45", "--data-dir", dataDir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the headless match for the memory figure failed\n");
        return 1;
    }
    const double megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is KiB
    std::printf("headless match peak memory: %.1f MB resident (target <= %.0f MB)%s\n", megabytes,
                kTargetMegabytes, megabytes > kTargetMegabytes ? ": over the target" : "");
    return 0;
}

// Every malloc the game's whole process makes in `frames` frames of a headless match of `seed`
// played by the bot (start-up and exit included), counted by a preloaded counter.
std::optional<unsigned long long> ProcessMallocs(const std::filesystem::path& data, int seed,
                                                 int frames) {
    const std::string name = "mallocs-" + std::to_string(seed) + "-" + std::to_string(frames);
    const std::string dataDir = (data / name).string();
    const std::string countFile = (data / (name + ".count")).string();
    const std::string seedText = std::to_string(seed);
    const std::string framesText = std::to_string(frames);
    const pid_t child = ::fork();
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        ::setenv("LD_PRELOAD", MALLOC_COUNT_PRELOAD, 1);
        ::setenv("SKATER_MALLOC_COUNT", countFile.c_str(), 1);
        ::execl(SKATER_PROGRAM, SKATER_PROGRAM, "--headless", "--scene", "Game", "--autopilot",
                "--seed", seedText.c_str(), "--frames", framesText.c_str(), "--data-dir",
                dataDir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    unsigned long long count = 0;
    FILE* file = std::fopen(countFile.c_str(), "r");
    const bool read = file != nullptr && std::fscanf(file, "%llu", &count) == 1;
    if (file != nullptr) {
        std::fclose(file);
    }
    return read ? std::optional(count) : std::nullopt;
}

// Allocations a frame over frames 1250-2450 of seed 7 (knock-downs, pop-ups and gates among
// them), by the whole process: the count of a run to frame 2450 less that of a run to 1250.
int BenchProcessAllocations(const std::filesystem::path& data) {
    constexpr int kSeed = 7;
    constexpr int kFirst = 1250;
    constexpr int kLast = 2450;
    constexpr double kTarget = 3.0;
    const std::optional<unsigned long long> before = ProcessMallocs(data, kSeed, kFirst);
    const std::optional<unsigned long long> after = ProcessMallocs(data, kSeed, kLast);
    if (!before || !after) {
        std::fprintf(stderr, "the headless matches for the whole process's allocations failed\n");
        return 1;
    }
    const double perFrame = static_cast<double>(static_cast<long long>(*after - *before)) /
                            static_cast<double>(kLast - kFirst);
    std::printf("whole process, any malloc, frames %d-%d of seed %d: %.2f allocations a frame "
                "(target <= %.0f)%s\n",
                kFirst, kLast, kSeed, perFrame, kTarget,
                perFrame > kTarget ? ": over the target" : "");
    return 0;
}

} // namespace

int main() {
    const bench::BenchSettings settings("skater-match-bench", 1);
    int exitCode = 0;
    {
        bench::BotMatch match;
        app::HeadlessRunner& runner = match.Runner();
        match.LetTheBotPlay();

        for (int frame = 0; frame < 60 * 10 && !Playing(); ++frame) {
            runner.Step();
        }
        if (!Playing()) {
            std::fprintf(stderr, "the match did not start\n");
            return 1;
        }

        long long allocations = 0;
        long long worstFrame = 0;
        int framesWithAllocations = 0;
        int frames = 0;
        FrameCost quiet; // frames without events
        FrameCost paying;
        FrameCost fighting; // knock-downs and new tokens (and no score paid)
        FrameCost making;   // frames that make scars (and pay no score)
        FrameCost ending;   // frames that only end scars
        int scarsMade = 0;  // in frames that pay no score
        int scarsEnded = 0;
        long long gatesAllocations = 0;
        long long endAllocations = 0; // in the frame that ends play
        ScarCount scars = ScarCount::Of(*GameMaster::Instance());
        DollCounter dolls;
        DollParts dollSum; // over every tenth frame
        int dollSamples = 0;
        bool dollJoining = false; // a skater went down in the last frame
        long long touchingPairs = 0;
        long long jointRows = 0;
        long long bulletAllocations = 0;
        const engine::PhysicsWorld& physics = engine::Physics::World();
        std::vector<double> frameSeconds;
        frameSeconds.reserve(60 * 45); // before the counted frames
        const auto start = std::chrono::steady_clock::now();
        while (Playing() && frames < 60 * 45) {
            const float scoreBefore = ScoreSum();
            const int ragdollsBefore = RagdollCount();
            const int scoreObjectsBefore = GameMaster::Instance()->ScoreObjectsMade();
            const size_t gatesBefore = GameMaster::Instance()->GetMultiGateList().size();
            app::AllocationCounter::BeginFrame();
            const auto frameStart = std::chrono::steady_clock::now();
            runner.Step();
            frameSeconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart)
                    .count());
            app::AllocationCounter::BeginFrame();
            const long long made = app::AllocationCounter::LastFrame();
            bulletAllocations += app::AllocationCounter::LastFrameOfBullet();
            touchingPairs += physics.TouchingPairCount();
            jointRows += physics.JointRowCount();
            allocations += made;
            worstFrame = std::max(worstFrame, made);
            framesWithAllocations += made > 0 ? 1 : 0;
            ++frames;
            const GameMaster* master = GameMaster::Instance();
            if (master == nullptr) {
                continue;
            }
            if (frames % 10 == 0) {
                const DollParts now = dolls.Count(*master);
                dollSum.parts += now.parts;
                dollSum.awake += now.awake;
                dollSum.falling += now.falling;
                ++dollSamples;
            }
            const ScarCount after = ScarCount::Of(*master);
            FrameEvents events;
            events.scarsMade = after.newest - scars.newest;
            // Scars go only after fading, so those gone were ending before.
            const int gone = scars.alive + events.scarsMade - after.alive;
            events.scarsEnded = after.ending - scars.ending + gone;
            events.paidScore = ScoreSum() != scoreBefore;
            events.madeGates = master->GetMultiGateList().size() != gatesBefore;
            // A knock-down shows from the frame the skater goes down through the next, whose
            // first step brings the rag doll's parts (bodies, joints) into the physics world.
            const bool wentDown = RagdollCount() != ragdollsBefore;
            events.fought = wentDown || dollJoining ||
                            (!events.paidScore && master->ScoreObjectsMade() != scoreObjectsBefore);
            dollJoining = wentDown;
            scars = after;
            scarsEnded += events.scarsEnded;
            if (events.madeGates) {
                gatesAllocations += made;
                continue;
            }
            if (!Playing()) {
                endAllocations += made; // the match's end: the result is decided
                continue;
            }
            scarsMade += events.paidScore ? 0 : events.scarsMade;
            FrameCost& cost = events.paidScore        ? paying
                              : events.fought         ? fighting
                              : events.scarsMade > 0  ? making
                              : events.scarsEnded > 0 ? ending
                                                      : quiet;
            cost.allocations += made;
            cost.bulletAllocations += app::AllocationCounter::LastFrameOfBullet();
            ++cost.frames;
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double played = frames / 60.0;
        auto perFrame = [](const FrameCost& cost) {
            return static_cast<double>(cost.allocations) / std::max(cost.frames, 1);
        };
        std::printf("match play: %d frames (%.1f s of game) in %.3f s: %.0fx real time (target "
                    ">= %.0fx, flagged below %.0fx), %.1f us per frame (target <= %.1f us)\n",
                    frames, played, wall, played / wall, kTargetSpeed, kFlagSpeed,
                    wall / frames * 1e6, 1e6 / (60.0 * kTargetSpeed));
        const double samples = std::max(dollSamples, 1);
        std::printf("rag-doll parts per frame of play: %.1f, %.1f of them awake, %.1f fallen off "
                    "the rink\n",
                    dollSum.parts / samples, dollSum.awake / samples, dollSum.falling / samples);
        std::printf("physics per frame of play: %.1f touching shape pairs, %.1f joint rows\n",
                    static_cast<double>(touchingPairs) / frames,
                    static_cast<double>(jointRows) / frames);
        std::sort(frameSeconds.begin(), frameSeconds.end());
        const double p99 =
            frameSeconds[std::min(frameSeconds.size() - 1, frameSeconds.size() * 99 / 100)];
        std::printf("frame of play: %.1f us on average, %.1f us 99th percentile, %.1f us worst\n",
                    wall / frames * 1e6, p99 * 1e6, frameSeconds.back() * 1e6);
        std::printf("allocations per frame of play: %.3f on average (%.3f of them Bullet's), %lld "
                    "at most, %d of %d frames allocate\n",
                    static_cast<double>(allocations) / frames,
                    static_cast<double>(bulletAllocations) / frames, worstFrame,
                    framesWithAllocations, frames);
        std::printf("allocations per frame without events: %.3f, Bullet's %.3f (%d frames, every "
                    "blade's scar growing; target 0)\n",
                    perFrame(quiet),
                    static_cast<double>(quiet.bulletAllocations) / std::max(quiet.frames, 1),
                    quiet.frames);
        std::printf("  paying score (pop-ups): %.1f per frame (%d frames)\n", perFrame(paying),
                    paying.frames);
        std::printf("  knock-downs (and the frame after, in which the rag doll joins the physics "
                    "world) and new tokens: %.1f per frame (%d frames)\n",
                    perFrame(fighting), fighting.frames);
        std::printf("  making scars: %.1f per frame (%d frames, %.1f per scar, %d scars)\n",
                    perFrame(making), making.frames,
                    static_cast<double>(making.allocations) / std::max(scarsMade, 1), scarsMade);
        std::printf("  only ending scars: %.1f per frame (%d frames, %d scars ended in all)\n",
                    perFrame(ending), ending.frames, scarsEnded);
        std::printf("  making the gates: %lld\n", gatesAllocations);
        std::printf("  the match's last frame: %lld\n", endAllocations);
        if (GameMaster::Instance() != nullptr) {
            // The result screen waits for a touch: nobody touches, so the scene stays.
            runner.SetInputSource({});
            runner.SetObserver({});
            UntilResult(runner);
            StopWinnerShow(runner);
            BenchTokens(runner);
        }
        if (played / wall < kFlagSpeed) {
            std::printf("match play is below %.0fx real time\n", kFlagSpeed);
            exitCode = 2;
        }
    }
    const int knockDowns = BenchKnockDowns();
    exitCode = exitCode != 0 ? exitCode : knockDowns;
    const int show = BenchWinnerShow();
    exitCode = exitCode != 0 ? exitCode : show;
    const int scaling = BenchScalingTable();
    exitCode = exitCode != 0 ? exitCode : scaling;
    const int memory = BenchMatchMemory(settings.Folder());
    exitCode = exitCode != 0 ? exitCode : memory;
    const int processAllocations = BenchProcessAllocations(settings.Folder());
    exitCode = exitCode != 0 ? exitCode : processAllocations;
    return exitCode;
}
