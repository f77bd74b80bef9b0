#include "engine/platform/HeapStats.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

int64_t HeapBytesInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // glibc's allocator statistics: bytes in use in the arenas plus the large blocks it
    // mapped separately. mallinfo2 walks the arenas' bins, not the allocations, and takes
    // no lock the program holds for long.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#else
    return 0; // no allocator statistics on this platform
#endif
}

} // namespace engine
