#pragma once

#include <cstdint>

namespace engine {

// Bytes of heap memory the program has allocated and not yet freed. Cheap enough to sample
// every frame; forces nothing.
int64_t HeapBytesInUse();

} // namespace engine
