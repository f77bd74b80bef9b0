#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"

#include <algorithm>
#include <functional>

namespace engine {

bool Routine::WaitAwaiter::await_ready() const noexcept {
    // Waiting for a routine that has already ended, or an operation already done, goes on.
    if (kind == RoutineWait::Routine) {
        return !promise.scheduler->IsRunning(routine);
    }
    if (kind == RoutineWait::Operation) {
        return operation == nullptr || operation->isDone;
    }
    return false;
}

void Routine::WaitAwaiter::await_suspend(std::coroutine_handle<>) const noexcept {
    promise.scheduler->SetWait(promise.slot, kind, seconds, routine, operation);
}

namespace {

// A match runs up to about two hundred routines at once (each fading scar has one): about
// 40 KB of records.
constexpr size_t kReservedSlots = 512;

} // namespace

RoutineScheduler::RoutineScheduler(const TimeState& clock) : m_clock(clock) {
    m_records.reserve(kReservedSlots);
    m_freeSlots.reserve(kReservedSlots);
}

RoutineScheduler::~RoutineScheduler() {
    for (Record& record : m_records) {
        if (record.active && record.handle) {
            record.handle.destroy();
        }
    }
}

uint32_t RoutineScheduler::AllocateSlot() {
    // The lowest free slot, kept on top of a min-heap: then the order in which a scene's
    // routines resume depends only on that scene's own history, not on which slots earlier
    // scenes freed, so a match loaded after others runs as it does in a fresh engine.
    if (!m_freeSlots.empty()) {
        std::pop_heap(m_freeSlots.begin(), m_freeSlots.end(), std::greater<>());
        const uint32_t slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        return slot;
    }
    m_records.emplace_back();
    // Every slot may be free at once: then a routine's end never grows the free list.
    m_freeSlots.reserve(m_records.capacity());
    return static_cast<uint32_t>(m_records.size() - 1);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    const uint32_t slot = AllocateSlot();
    Record& record = m_records[slot];
    record.handle = handle;
    record.owner = &owner;
    // Handles to the slot's former routine stop matching: once {3, 1} has ended, the next routine
    // in slot 3 is {3, 2}, and IsRunning({3, 1}) stays false.
    record.generation += 1;
    record.wait = RoutineWait::None;
    record.active = true;
    record.running = false;
    record.stopRequested = false;
    record.waitedOn = false;
    record.operation = nullptr;
    record.prevOfOwner = kNoSlot;
    // The new routine goes in at the head of the owner's list, so linking needs no walk and
    // StopAll meets the newest first.
    record.nextOfOwner = owner.m_firstRoutineSlot;
    if (owner.m_firstRoutineSlot != kNoSlot) {
        m_records[owner.m_firstRoutineSlot].prevOfOwner = slot;
    }
    owner.m_firstRoutineSlot = slot;
    // Set before the first step, because the awaiters reach the scheduler and their slot through
    // the promise.
    handle.promise().scheduler = this;
    handle.promise().slot = slot;
    ++m_activeCount;
    ++owner.m_routineCount;

    // Built before Resume, which may leave `record` dangling. The first step may also end the
    // routine; the handle then already reads as finished.
    const RoutineHandle result{slot, record.generation};
    Resume(slot);
    return result;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle.IsValid() || handle.slot >= m_records.size()) {
        return false;
    }
    const Record& record = m_records[handle.slot];
    // A routine asked to stop counts as ended although it is still on the stack, so a second Stop
    // does nothing and a new wait for it goes on at once.
    return record.active && record.generation == handle.generation && !record.stopRequested;
}

void RoutineScheduler::SetWait(uint32_t slot, RoutineWait kind, float seconds,
                               RoutineHandle routine, const AsyncOperationPtr& operation) {
    Record& record = m_records[slot];
    record.wait = kind;
    // Keeps ResumeDue from resuming the routine twice in one frame: a wait set in frame 10 is
    // looked at from frame 11 on, even WaitForSeconds{0}.
    record.readyFrame = m_clock.frameCount + 1;
    record.waitedRoutine = routine;
    record.operation = operation;
    record.wakeTime = 0.0;
    if (kind == RoutineWait::Routine && IsRunning(routine)) {
        m_records[routine.slot].waitedOn = true;
    }
    if (kind == RoutineWait::Seconds) {
        record.wakeTime = m_clock.time + seconds;
    } else if (kind == RoutineWait::RealSeconds) {
        record.wakeTime = m_clock.unscaledTime + seconds;
    }
}

void RoutineScheduler::Resume(uint32_t slot) {
    m_records[slot].running = true;
    m_records[slot].wait = RoutineWait::None;
    Routine::Handle handle = m_records[slot].handle; // resume() is not const before C++20
    handle.resume();
    // The vector may have grown while the routine ran: index it again.
    Record& record = m_records[slot];
    record.running = false;
    if (handle.done() || record.stopRequested) {
        Finish(slot, true);
    }
}

void RoutineScheduler::Finish(uint32_t slot, bool wakeWaitersNow) {
    // Both are read before Release, which clears waitedOn and frees the slot for reuse.
    const uint32_t generation = m_records[slot].generation;
    const bool waitedOn = m_records[slot].waitedOn;
    Release(slot);
    if (waitedOn) {
        WakeWaitersOf(slot, generation, wakeWaitersNow);
    }
}

void RoutineScheduler::Release(uint32_t slot) {
    Record& record = m_records[slot];
    // final_suspend leaves an ended coroutine suspended, so its frame has to be destroyed here
    // too.
    if (record.handle) {
        record.handle.destroy();
    }
    record.handle = {};
    record.active = false;
    record.stopRequested = false;
    record.waitedOn = false;
    record.wait = RoutineWait::None;
    record.operation.reset();
    if (record.owner != nullptr) {
        --record.owner->m_routineCount;
        if (record.prevOfOwner != kNoSlot) {
            m_records[record.prevOfOwner].nextOfOwner = record.nextOfOwner;
        } else {
            record.owner->m_firstRoutineSlot = record.nextOfOwner;
        }
        if (record.nextOfOwner != kNoSlot) {
            m_records[record.nextOfOwner].prevOfOwner = record.prevOfOwner;
        }
    }
    record.owner = nullptr;
    record.prevOfOwner = kNoSlot;
    record.nextOfOwner = kNoSlot;
    --m_activeCount;
    m_freeSlots.push_back(slot);
    std::push_heap(m_freeSlots.begin(), m_freeSlots.end(), std::greater<>());
}

void RoutineScheduler::WakeWaitersOf(uint32_t slot, uint32_t generation, bool immediately) {
    for (uint32_t i = 0; i < m_records.size(); ++i) {
        Record& waiter = m_records[i];
        // The generation is compared as well, because a waiter resumed earlier in this loop may
        // have started a new routine in the freed slot.
        if (!waiter.active || waiter.running || waiter.wait != RoutineWait::Routine ||
            waiter.waitedRoutine.slot != slot || waiter.waitedRoutine.generation != generation) {
            continue;
        }
        if (immediately) {
            // A chain unwinds within one frame: if A waits for B and B for C, the end of C resumes
            // B, and if B then ends, A resumes too.
            Resume(i);
        } else {
            // Woken from a stop: resume in the next pass rather than inside the stop call.
            waiter.wait = RoutineWait::Frame;
            // Passes the frame test at once: a pass now running still reaches the waiter if its
            // slot lies ahead, otherwise the next pass does.
            waiter.readyFrame = 0;
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) {
        return;
    }
    Record& record = m_records[handle.slot];
    if (record.running) {
        // It is on the stack: it ends at its next wait.
        record.stopRequested = true;
        return;
    }
    Finish(handle.slot, false);
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Stopping one never ends another at once (woken waiters resume later), so the next
    // link stays valid.
    for (uint32_t slot = owner.m_firstRoutineSlot; slot != kNoSlot;) {
        const uint32_t next = m_records[slot].nextOfOwner;
        Stop({slot, m_records[slot].generation});
        slot = next;
    }
}

void RoutineScheduler::ResumeDue() {
    const size_t count = m_records.size();
    for (uint32_t i = 0; i < count; ++i) {
        const Record& record = m_records[i];
        if (!record.active || record.running || record.stopRequested ||
            record.readyFrame > m_clock.frameCount) {
            continue;
        }
        bool due = false;
        switch (record.wait) {
        case RoutineWait::Frame:
            due = true;
            break;
        case RoutineWait::Seconds:
            due = m_clock.time >= record.wakeTime;
            break;
        case RoutineWait::RealSeconds:
            due = m_clock.unscaledTime >= record.wakeTime;
            break;
        case RoutineWait::Operation:
            due = record.operation == nullptr || record.operation->isDone;
            break;
        // Not polled: WakeWaitersOf ends this wait when the other routine finishes.
        case RoutineWait::Routine:
        case RoutineWait::None:
            break;
        }
        if (due) {
            Resume(i);
        }
    }
}

} // namespace engine
