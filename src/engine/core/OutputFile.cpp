#include "engine/core/OutputFile.h"

#include <cerrno>
#include <cstring>

namespace engine {

bool OutputFile::Open(const std::string& path, const char* mode) {
    m_file.reset(std::fopen(path.c_str(), mode));
    m_path = path;
    m_errno = m_file ? 0 : errno;
    return m_file != nullptr;
}

bool OutputFile::Write(std::string_view text) {
    if (!m_file) {
        return false;
    }
    errno = 0;
    return Check(std::fwrite(text.data(), 1, text.size(), m_file.get()) == text.size());
}

bool OutputFile::Flush() {
    if (!m_file) {
        return false;
    }
    errno = 0;
    return Check(std::fflush(m_file.get()) == 0);
}

bool OutputFile::Close() {
    if (!m_file) {
        return false;
    }
    errno = 0;
    const bool flushed = std::fflush(m_file.get()) == 0 && !std::ferror(m_file.get());
    const int flushErrno = errno;
    const bool closed = std::fclose(m_file.release()) == 0;
    if (!flushed || !closed) {
        m_errno = flushErrno != 0 ? flushErrno : errno;
        return false;
    }
    return true;
}

std::string OutputFile::LastError() const {
    return m_errno != 0 ? std::strerror(m_errno) : "write error";
}

bool OutputFile::Check(bool succeeded) {
    // The stream's error flag stays set once a buffered write has failed; clear it so that a
    // later write is tried afresh and its own outcome counts.
    if (succeeded && !std::ferror(m_file.get())) {
        return true;
    }
    m_errno = errno != 0 ? errno : m_errno;
    std::clearerr(m_file.get());
    return false;
}

} // namespace engine
