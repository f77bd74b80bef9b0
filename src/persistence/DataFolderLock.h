#pragma once

#include <string>

namespace Brimwick {

// An advisory lock on a data folder, held while it lives, so that two games never share one
// folder (each would remove the other's temporary files and lose a save). The lock is the
// kernel's (flock on `skater.lock` in the folder): a game that dies, however it dies, leaves
// no stale lock behind.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False, with `error` for the player, when another process holds the folder or the lock
    // file cannot be made.
    bool Acquire(const std::string& folder, std::string& error);
    void Release();

    static constexpr const char* kFileName = "skater.lock";

private:
    int m_fd = -1;
};

} // namespace Brimwick
