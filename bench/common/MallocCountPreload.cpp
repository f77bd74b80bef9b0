// Preloaded into a program (LD_PRELOAD), counts its calls of the C allocator, operator new's
// included, and writes the count to the file named by SKATER_MALLOC_COUNT as the program ends.
// The match benchmark runs the game with it to count every allocation of the whole process.

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<unsigned long long> g_calls{0};

void Count() {
    g_calls.fetch_add(1, std::memory_order_relaxed);
}

// Written without the C library's buffered streams, which would allocate.
__attribute__((destructor)) void Report() {
    const char* path = std::getenv("SKATER_MALLOC_COUNT");
    if (path == nullptr) {
        return;
    }
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%llu\n", g_calls.load());
    const int file = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file >= 0) {
        (void)!::write(file, line, static_cast<size_t>(length));
        ::close(file);
    }
}

} // namespace

extern "C" void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size) {
    Count();
    return __libc_realloc(pointer, size);
}
extern "C" void* memalign(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
extern "C" void* aligned_alloc(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** pointer, size_t alignment, size_t size) {
    Count();
    *pointer = __libc_memalign(alignment, size);
    return *pointer != nullptr ? 0 : ENOMEM;
}
