/*
 * Runs coroutines on components inside a stepped engine and checks when they resume, what they may
 * wait for and what ends them. Most tests start routines on a Runner, advance whole frames and
 * read the shared log, where the Runner's "update" lines show the order within a frame. The last
 * two tests use the coroutine frame allocator directly, without an engine.
 */
#include "engine/core/Routine.h"

#include "EngineFixture.h"
#include "engine/core/RoutineFrames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

using engine::GameObject;
using engine::Routine;
using Log = std::vector<std::string>;

namespace {

struct Runner : engine::Component {
    // Update writes through this pointer, so it must be set before the first frame runs.
    Log* log = nullptr;
    void Note(const std::string& s) { log->push_back(s); }

    // Takes `count` frames after its start: with 2 it logs "step0" at once, "step1" in the next
    // frame and "done" in the one after.
    Routine CoFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Note("step" + std::to_string(i));
            co_await engine::NextFrame();
        }
        Note("done");
    }
    Routine CoSeconds(float seconds) {
        Note("wait");
        co_await engine::WaitForSeconds{seconds};
        Note("woke@" + std::to_string(engine::Time::FrameCount()));
    }
    Routine CoRealSeconds(float seconds) {
        co_await engine::WaitForSecondsRealtime{seconds};
        Note("real@" + std::to_string(engine::Time::FrameCount()));
    }
    Routine CoParent() {
        Note("parent");
        // StartRoutine runs the child's first step before the parent begins to wait, so "step0"
        // directly follows "parent".
        co_await StartRoutine(CoFrames(2));
        Note("parent after child@" + std::to_string(engine::Time::FrameCount()));
    }
    Routine CoOperation(engine::AsyncOperationPtr op) {
        co_await op;
        Note("op@" + std::to_string(engine::Time::FrameCount()));
    }
    // Awaited as a member, so a test can drop the owner's share while the routine is still
    // waiting.
    engine::AsyncOperationPtr pending;
    Routine CoPending() {
        co_await pending;
        Note("pending done");
    }
    // A chain: each link waits a frame, then starts the next one as it ends.
    Routine CoLink(int left, std::array<int, 8> payload) {
        co_await engine::NextFrame();
        Note("link" + std::to_string(left) + ":" + std::to_string(payload[7]));
        if (left > 0) {
            // The array is a by-value parameter and so lives in this link's own coroutine frame.
            // Each successor gets a copy that is one higher.
            payload[7] += 1;
            StartRoutine(CoLink(left - 1, payload));
        }
    }
    void Update() override { Note("update"); }
};

} // namespace

class RoutineTest : public EngineTest {
protected:
    // Gives the new component one frame to start and then empties the log, also of entries from
    // runners made earlier.
    Runner* MakeRunner() {
        Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
        runner->log = &log;
        Frames(1);
        log.clear();
        return runner;
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndLaterStepsAfterUpdate) {
    Runner* runner = MakeRunner();
    runner->StartRoutine(runner->CoFrames(2));
    EXPECT_EQ(log, (Log{"step0"}));
    Frames(1);
    EXPECT_EQ(log, (Log{"step0", "update", "step1"}));
    Frames(1);
    EXPECT_EQ(log, (Log{"step0", "update", "step1", "update", "done"}));
}

TEST_F(RoutineTest, SecondWaitsUseGameTimeAndRealtimeWaitsIgnoreTimeScale) {
    Runner* runner = MakeRunner();
    engine::Time::SetTimeScale(0.5f);
    const uint64_t start = engine::Time::FrameCount();
    runner->StartRoutine(runner->CoSeconds(0.5f));
    runner->StartRoutine(runner->CoRealSeconds(0.5f));
    // Runs ten frames past the later of the two wake-ups.
    Frames(70);
    // 0.5 s of unscaled time is 30 frames; 0.5 s of game time at half speed is 60 frames.
    EXPECT_NE(std::find(log.begin(), log.end(), "real@" + std::to_string(start + 30)), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "woke@" + std::to_string(start + 60)), log.end());
}

TEST_F(RoutineTest, WaitingForAnotherRoutineResumesWhenItEnds) {
    Runner* runner = MakeRunner();
    runner->StartRoutine(runner->CoParent());
    Frames(3);
    // Leaves out the "update" lines, so the order of the routine steps can be compared on its own.
    const Log routineLines = [&] {
        Log lines;
        for (const auto& l : log) {
            if (l != "update") {
                lines.push_back(l);
            }
        }
        return lines;
    }();
    // The parent must have resumed in the frame numbered one below the current count: if that is
    // 10, the line ends in "@9".
    const std::string end = "parent after child@" + std::to_string(engine::Time::FrameCount() - 1);
    EXPECT_EQ(routineLines, (Log{"parent", "step0", "step1", "done", end}));
}

TEST_F(RoutineTest, AsyncOperationWaitEndsWhenDone) {
    Runner* runner = MakeRunner();
    auto op = std::make_shared<engine::AsyncOperation>();
    runner->StartRoutine(runner->CoOperation(op));
    Frames(3);
    EXPECT_TRUE(
        std::none_of(log.begin(), log.end(), [](auto& l) { return l.rfind("op@", 0) == 0; }));
    op->isDone = true;
    Frames(1);
    EXPECT_EQ(log.back().rfind("op@", 0), 0u);
}

TEST_F(RoutineTest, AWaitedOperationStaysAliveWhenItsOwnerLetsGo) {
    Runner* runner = MakeRunner();
    runner->pending = std::make_shared<engine::AsyncOperation>();
    // Watches the operation without keeping it alive, so only the waiting routine's share can hold
    // it after the reset below.
    std::weak_ptr<engine::AsyncOperation> watch = runner->pending;
    runner->StartRoutine(runner->CoPending());
    runner->pending.reset(); // the member it waits on is dropped while it waits
    ASSERT_FALSE(watch.expired());
    watch.lock()->isDone = true;
    Frames(1);
    EXPECT_EQ(log.back(), "pending done");
    EXPECT_TRUE(watch.expired()) << "released once the routine ended";
}

TEST_F(RoutineTest, StopOneStopAllAndDestroyEndRoutines) {
    Runner* runner = MakeRunner();
    auto a = runner->StartRoutine(runner->CoFrames(100));
    auto b = runner->StartRoutine(runner->CoFrames(100));
    EXPECT_EQ(engine.Routines().ActiveCount(), 2u);
    runner->StopRoutine(a);
    EXPECT_FALSE(runner->IsRoutineRunning(a));
    EXPECT_TRUE(runner->IsRoutineRunning(b));
    runner->StopAllRoutines();
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);

    runner->StartRoutine(runner->CoFrames(100));
    engine::Destroy(&runner->GetGameObject());
    Frames(1);
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
    log.clear();
    Frames(2);
    EXPECT_TRUE(log.empty()) << "no routine resumes after its component is gone";
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutines) {
    Runner* runner = MakeRunner();
    runner->StartRoutine(runner->CoFrames(100));
    runner->GetGameObject().SetActive(false);
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
    // A routine cannot start on an inactive object; the handle it returns is invalid.
    EXPECT_FALSE(runner->StartRoutine(runner->CoFrames(1)).IsValid());
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndAllOfItsSiblings) {
    struct SelfStopper : engine::Component {
        int steps = 0;
        Routine CoLoop() {
            while (true) {
                // Both loops share `steps`. Their starts make it 2, and the first to resume makes
                // it 3 and stops both. The caller itself still runs on to its co_await, so its
                // coroutine frame must last until then.
                if (++steps == 3) {
                    StopAllRoutines();
                }
                co_await engine::NextFrame();
            }
        }
    };
    auto* stopper = GameObject::Create("s")->AddComponent<SelfStopper>();
    Frames(1);
    stopper->StartRoutine(stopper->CoLoop());
    stopper->StartRoutine(stopper->CoLoop());
    Frames(5);
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
    // A loop that survived the stop would have pushed this past 3 during the remaining frames.
    EXPECT_EQ(stopper->steps, 3);
}

TEST_F(RoutineTest, StopAllEndsOnlyItsOwnRoutinesAcrossReusedSlots) {
    Runner* a = MakeRunner();
    Runner* b = MakeRunner();
    // Interleave the owners, let some routines end so their slots are reused, then start more.
    a->StartRoutine(a->CoFrames(1));
    const auto bLong = b->StartRoutine(b->CoFrames(100));
    a->StartRoutine(a->CoFrames(100));
    b->StartRoutine(b->CoFrames(1));
    Frames(2);
    const auto aNew = a->StartRoutine(a->CoFrames(100));
    const auto bNew = b->StartRoutine(b->CoFrames(100));
    // Both one-step routines have ended. The two long ones started first and the two new ones
    // remain.
    EXPECT_EQ(engine.Routines().ActiveCount(), 4u);

    a->StopAllRoutines();
    EXPECT_FALSE(a->IsRoutineRunning(aNew));
    EXPECT_TRUE(b->IsRoutineRunning(bLong));
    EXPECT_TRUE(b->IsRoutineRunning(bNew));
    EXPECT_EQ(engine.Routines().ActiveCount(), 2u);

    // A routine of b waits for one of a; stopping a's wakes it in the next frame.
    const auto aWaited = a->StartRoutine(a->CoFrames(100));
    struct Waiter : engine::Component {
        bool resumed = false;
        Routine CoWaitFor(engine::RoutineHandle other) {
            co_await other;
            resumed = true;
        }
    };
    auto* waiter = b->GetGameObject().AddComponent<Waiter>();
    waiter->StartRoutine(waiter->CoWaitFor(aWaited));
    // Ends the routine being waited for without letting it finish. The waiter must be released by
    // this too, but only when the next frame runs.
    a->StopAllRoutines();
    EXPECT_FALSE(waiter->resumed);
    Frames(1);
    EXPECT_TRUE(waiter->resumed);
    // The waiter's routine has already run to its end, so b's two long ones are the last to go.
    b->StopAllRoutines();
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatStartsItsSuccessorAsItEndsKeepsAChainGoing) {
    Runner* runner = MakeRunner();
    runner->StartRoutine(runner->CoLink(200, {}));
    // Link 200 ends in the first frame with 0 in its payload, and link 0 in frame 201 with 200.
    Frames(201);
    ASSERT_GE(log.size(), 2u);
    // A single "update" before the last link means that a successor started in one frame does not
    // resume until the next.
    EXPECT_EQ(log[log.size() - 2], "update");
    EXPECT_EQ(log.back(), "link0:200") << "every link kept its own state";
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

TEST(RoutineFramesTest, AFrameGivenBackServesTheNextOfItsSizeAndBigFramesStillWork) {
    void* first = engine::RoutineFrames::Allocate(200);
    std::memset(first, 1, 200);
    engine::RoutineFrames::Free(first, 200);
    void* second = engine::RoutineFrames::Allocate(230);
#if !defined(__SANITIZE_ADDRESS__) // sanitizer builds hand out fresh memory on purpose
    EXPECT_EQ(second, first) << "200 and 230 bytes share a class";
#endif
    void* big = engine::RoutineFrames::Allocate(100000);
    std::memset(big, 2, 100000);
    engine::RoutineFrames::Free(big, 100000);
    // Free takes the size the frame was last requested with, here 230 and not 200.
    engine::RoutineFrames::Free(second, 230);
}

TEST(RoutineFramesTest, ManyLiveFramesOfMixedSizesKeepTheirOwnBytesAndComeBackAfterTheyGo) {
    // More than a block holds, of every kept class and a few bigger: each frame is filled with
    // its own byte, and a frame overlapping another, misaligned or handed out twice shows.
    struct Live {
        unsigned char* bytes;
        size_t size;
    };
    std::vector<Live> live;
    for (size_t i = 0; i < 1500; ++i) {
        // Gives 1, 98, 195 and so on, wrapping within 1 to 4200, so a few sizes exceed the 4096
        // used as the limit below.
        const size_t size = 1 + (i * 97) % 4200;
        auto* bytes = static_cast<unsigned char*>(engine::RoutineFrames::Allocate(size));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(bytes) % alignof(std::max_align_t), 0u) << size;
        std::memset(bytes, static_cast<int>(i % 251), size);
        live.push_back({bytes, size});
    }
    // Starts only after all the frames are filled, so a later one that overlaps an earlier one has
    // already done its damage.
    for (size_t i = 0; i < live.size(); ++i) {
        const Live& frame = live[i];
        const auto expected = static_cast<unsigned char>(i % 251);
        ASSERT_TRUE(std::all_of(frame.bytes, frame.bytes + frame.size,
                                [&](unsigned char b) { return b == expected; }))
            << "frame " << i << " of " << frame.size << " bytes was overwritten";
    }
    for (const Live& frame : live) {
        engine::RoutineFrames::Free(frame.bytes, frame.size);
    }
#if !defined(__SANITIZE_ADDRESS__)
    // Given back in reverse, the same sizes again take the very same frames.
    std::vector<void*> again;
    // The frames were freed first to last, so the most recently freed are asked for first. That is
    // why again[i] pairs with live[size - 1 - i].
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        again.push_back(engine::RoutineFrames::Allocate(it->size));
    }
    for (size_t i = 0; i < again.size(); ++i) {
        const Live& frame = live[live.size() - 1 - i];
        // Frames above 4096 bytes are not expected to come back at the same address.
        if (frame.size <= 4096) {
            EXPECT_EQ(again[i], frame.bytes) << "a kept frame of " << frame.size << " bytes";
        }
    }
    for (size_t i = 0; i < again.size(); ++i) {
        engine::RoutineFrames::Free(again[i], live[live.size() - 1 - i].size);
    }
#endif
}
