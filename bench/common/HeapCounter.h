#pragma once

#include <cstdint>

namespace bench {

// Calls of malloc, calloc and realloc made by the process so far. Linking the heap_counter
// library replaces the C allocator's entry points, so every allocation of a benchmark,
// operator new's included, is counted.
uint64_t MallocCalls();

} // namespace bench
