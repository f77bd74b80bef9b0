/*
 * Hands out slices of one GL buffer from front to back, with m_used marking the end of the last
 * one. Init must have run, with a context current, before the first Write, which binds whatever id
 * it finds.
 */
#include "engine/render/gl/StreamBuffer.h"

#include <algorithm>

namespace engine::gl {

StreamBuffer::~StreamBuffer() {
    if (m_id != 0) {
        glDeleteBuffers(1, &m_id);
    }
}

void StreamBuffer::Init() {
    if (m_id == 0) {
        glGenBuffers(1, &m_id);
    }
}

void StreamBuffer::Specify() {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
    m_used = 0;
    ++m_storageChanges;
}

size_t StreamBuffer::Write(const void* data, size_t bytes, size_t alignment) {
    glBindBuffer(GL_ARRAY_BUFFER, m_id);
    if (bytes > m_capacity) {
        // Room for a few frames of this size, so that orphaning stays rare.
        m_capacity = std::max({bytes * 4, m_capacity * 2, kMinimumCapacity});
        Specify();
    }
    // Rounds up to the next multiple of `alignment`, which must not be zero: 100 bytes used at
    // alignment 24 give 123 / 24 * 24 = 120.
    size_t offset = (m_used + alignment - 1) / alignment * alignment;
    if (offset + bytes > m_capacity) {
        Specify();
        offset = 0;
    }
    if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                        static_cast<GLsizeiptr>(bytes), data);
    }
    m_used = offset + bytes;
    return offset;
}

} // namespace engine::gl
