#pragma once

#include "persistence/SaveCipher.h"

#include <cstddef>
#include <span>
#include <string>

namespace Brimwick {

// File operations for data that must survive a crash or a power cut: reads with a size cap,
// new files that never follow or reuse an existing name, and folder flushes. Errors name the
// path and the system's reason.

struct FileRead {
    enum class Status { Read, Missing, TooLarge, Failed };
    Status status = Status::Failed;
    Bytes bytes;       // when Read
    std::string error; // when TooLarge or Failed
};

// The whole file when it holds at most `maxBytes`; a larger file is refused without being read.
FileRead ReadFileUpTo(const std::string& path, size_t maxBytes);

// Creates `path`, which must not exist (not even as a symbolic link), writes `bytes` and
// flushes them to disk. A file left half-written by a failure is removed.
bool WriteNewFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

// A second name for `from` at `to` (which must not exist): a hard link, or a flushed copy on a
// file system without them. False with `error` empty when `from` does not exist.
bool LinkOrCopy(const std::string& from, const std::string& to, std::string& error);

// rename(2); `error` names both paths on failure.
bool RenameFile(const std::string& from, const std::string& to, std::string& error);

// Removes `path` (a symbolic link itself, never its target); a missing file is no error.
bool RemoveFile(const std::string& path, std::string& error);

// Flushes the folder's entries (names made, renamed or removed) to disk.
bool SyncFolder(const std::string& folder, std::string& error);

// `base` when nothing is there, else the first of `base.1`, `base.2`, ... that is free.
std::string FreeName(const std::string& base);

// lstat(2) finds something at `path`.
bool PathExists(const std::string& path);

// The folder part of `path` ("." when it has none).
std::string FolderOf(const std::string& path);

} // namespace Brimwick
