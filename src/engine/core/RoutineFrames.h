#pragma once

#include <cstddef>

namespace engine {

// Where routines keep their coroutine frames. A frame given back is kept for the next routine
// of a similar size, so a game that keeps starting short routines (an action chain, a timer
// per pop-up) allocates nothing once it has run each kind once. The cache is per thread;
// sanitizer builds use plain new and delete so that a stale frame is still caught.
class RoutineFrames {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
};

} // namespace engine
