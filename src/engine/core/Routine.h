#pragma once

#include "engine/core/RoutineFrames.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

// What a routine can wait for, with `co_await`:
//   co_await NextFrame();                 // the next frame, after its per-frame calls
//   co_await WaitForSeconds{s};           // seconds of game (scaled) time
//   co_await WaitForSecondsRealtime{s};   // seconds of unscaled time
//   co_await StartRoutine(CoOther());     // until that routine has ended
//   co_await operation;                   // a shared_ptr<AsyncOperation>, until it is done
struct NextFrame {};
struct WaitForSeconds {
    float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};

// An operation that completes in a later frame, such as a scene load. A failed operation is
// done too (so whatever waits for it goes on) and says why in `error`.
struct AsyncOperation {
    bool isDone = false;
    bool isFailed = false;
    float progress = 0.0f;
    std::string error;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// Names one started routine; stays valid (and reads as finished) after the routine ends.
struct RoutineHandle {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    bool IsValid() const { return slot != UINT32_MAX; }
};

enum class RoutineWait : uint8_t { None, Frame, Seconds, RealSeconds, Routine, Operation };

// The return type of every routine: a coroutine that is created suspended and runs its first
// step inside Component::StartRoutine.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type& promise;
        RoutineWait kind;
        float seconds;
        RoutineHandle routine;
        AsyncOperationPtr operation; // shared: the routine keeps the operation it waits for
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<>) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = UINT32_MAX;

        // Frames come from a cache, so starting routines in steady play allocates nothing.
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::Free(frame, size);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        WaitAwaiter await_transform(NextFrame) { return {*this, RoutineWait::Frame, 0.0f, {}, {}}; }
        WaitAwaiter await_transform(WaitForSeconds wait) {
            return {*this, RoutineWait::Seconds, wait.seconds, {}, {}};
        }
        WaitAwaiter await_transform(WaitForSecondsRealtime wait) {
            return {*this, RoutineWait::RealSeconds, wait.seconds, {}, {}};
        }
        WaitAwaiter await_transform(RoutineHandle other) {
            return {*this, RoutineWait::Routine, 0.0f, other, {}};
        }
        WaitAwaiter await_transform(const AsyncOperationPtr& operation) {
            return {*this, RoutineWait::Operation, 0.0f, {}, operation};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    void Reset() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    Handle m_handle;
};

} // namespace engine
