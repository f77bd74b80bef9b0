#pragma once

namespace app {

// Counts the program's heap allocations (operator new) so the debug overlay can show how
// many a frame makes. The counting operator new lives in AllocationCounter.cpp.
class AllocationCounter {
public:
    static void BeginFrame();
    // Allocations made during the last whole frame.
    static long long LastFrame();
};

} // namespace app
