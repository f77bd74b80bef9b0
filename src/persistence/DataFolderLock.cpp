/*
 * Takes a non-blocking exclusive flock on a file in the data folder and keeps the descriptor open
 * as the lock itself, so an m_fd of -1 means nothing is held.
 */
#include "persistence/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Brimwick {

DataFolderLock::~DataFolderLock() {
    Release();
}

bool DataFolderLock::Acquire(const std::string& folder, std::string& error) {
    // A lock already held is given up first, even when the new attempt then fails.
    Release();
    const std::string path = folder + "/" + kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot lock the data folder " + folder + " (" + std::strerror(errno) + ")";
        return false;
    }
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // The text is built before the close below, which could change the errno left by flock.
        error = errno == EWOULDBLOCK
                    ? "another game is running on the data folder " + folder +
                          "; quit it first or give another folder with --data-dir DIR"
                    : "cannot lock the data folder " + folder + " (" + std::strerror(errno) + ")";
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void DataFolderLock::Release() {
    if (m_fd >= 0) {
        ::close(m_fd); // closing the only descriptor drops the lock
        m_fd = -1;
    }
}

} // namespace Brimwick
