#pragma once

#include <cstddef>

namespace engine {

// Where routines keep their coroutine frames. Frames are cut from large blocks, and a frame
// given back is kept for the next routine of a similar size, so a game that keeps starting
// short routines (an action chain, a timer per pop-up, one routine for each of many rivals)
// allocates a block at its first routine and then nothing while its routines fit in it. The
// cache is per thread and lasts from match to match: a frame is freed on the thread that made
// it, as an engine's routines all run on the engine's thread. Sanitizer builds use plain new and
// delete so that a stale frame is still caught.
class RoutineFrames {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
};

} // namespace engine
