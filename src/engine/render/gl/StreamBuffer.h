#pragma once

#include "engine/render/gl/GlApi.h"

#include <cstddef>

namespace engine::gl {

// A vertex buffer for data rewritten every frame. Writes go one after another into storage
// that is sized once and grows rarely; when a write no longer fits behind the others the
// storage is orphaned (the driver keeps the old one for draws still reading it) and writing
// starts again at the front. Nothing is re-specified per draw.
class StreamBuffer {
public:
    static constexpr size_t kMinimumCapacity = 64 * 1024;

    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void Init();
    GLuint Id() const { return m_id; }
    // Binds the buffer to GL_ARRAY_BUFFER, copies `bytes` into it at a multiple of
    // `alignment` and returns that offset.
    size_t Write(const void* data, size_t bytes, size_t alignment);
    size_t Capacity() const { return m_capacity; }
    // Times the storage was given a new size or orphaned.
    long long StorageChanges() const { return m_storageChanges; }

private:
    void Specify();

    GLuint m_id = 0;
    size_t m_capacity = 0;
    size_t m_used = 0;
    long long m_storageChanges = 0;
};

} // namespace engine::gl
