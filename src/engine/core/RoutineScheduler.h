#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <vector>

namespace engine {

// Owns every started routine and resumes them; one per engine. Records live in slots that are
// reused (a new routine takes the lowest free one), so a steady state of routines allocates
// nothing; room for a match's routines is reserved up front.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step at once; it belongs to `owner` from then on.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;

    // Resumes every routine whose wait is over, in slot order.
    void ResumeDue();

    size_t ActiveCount() const { return m_activeCount; }

    // Called by the awaiters of a suspending routine.
    void SetWait(uint32_t slot, RoutineWait kind, float seconds, RoutineHandle routine,
                 const AsyncOperationPtr& operation);

private:
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    struct Record {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint32_t generation = 0;
        RoutineWait wait = RoutineWait::None;
        bool active = false;
        bool running = false;
        bool stopRequested = false;
        bool waitedOn = false;          // another routine waits for this one to end
        uint32_t prevOfOwner = kNoSlot; // the owner's routines form a list, so stopping
        uint32_t nextOfOwner = kNoSlot; // them never walks every record
        uint64_t readyFrame = 0;
        double wakeTime = 0.0;
        RoutineHandle waitedRoutine;
        AsyncOperationPtr operation;
    };

    uint32_t AllocateSlot();
    void Resume(uint32_t slot);
    void Release(uint32_t slot);
    void Finish(uint32_t slot, bool wakeWaitersNow);
    void WakeWaitersOf(uint32_t slot, uint32_t generation, bool immediately);

    std::vector<Record> m_records;
    std::vector<uint32_t> m_freeSlots;
    size_t m_activeCount = 0;
    const TimeState& m_clock;
};

} // namespace engine
