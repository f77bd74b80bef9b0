#pragma once

namespace app {

// Counts the program's heap allocations (operator new) so the debug overlay can show how
// many a frame makes, and the bytes they hold. The counting operator new lives in
// AllocationCounter.cpp. C code (the GL driver, SDL, the C library) allocates with malloc and
// is not counted; C++ code in the GL driver (Mesa's LLVM) is. Sanitizer builds count nothing.
class AllocationCounter {
public:
    static void BeginFrame();
    // Allocations made during the last whole frame.
    static long long LastFrame();
    // Bytes held by operator new now, and at most so far (malloc's usable sizes).
    static long long LiveBytes();
    static long long PeakBytes();
};

} // namespace app
