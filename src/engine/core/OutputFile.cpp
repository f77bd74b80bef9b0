#include "engine/core/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

bool OutputFile::Open(const std::string& path, const char* mode, Place place) {
    m_file.reset();
    m_path = path;
    const bool append = std::string_view(mode).find('a') != std::string_view::npos;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    mode_t permissions = 0666; // less the user's umask
    if (place == Place::DataFolder) {
        // A link planted in the data folder must not turn a write into one somewhere else.
        flags |= O_NOFOLLOW;
        permissions = 0600;
    }
    const int fd = ::open(path.c_str(), flags, permissions);
    if (fd < 0) {
        m_errno = errno;
        return false;
    }
    m_file.reset(::fdopen(fd, append ? "a" : "w"));
    if (!m_file) {
        m_errno = errno;
        ::close(fd);
        return false;
    }
    m_errno = 0;
    return true;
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
