/*
 * Wraps POSIX file calls and reports failures through the result and an error text taken from
 * errno. New files are created exclusively, written in full, flushed and closed, and are unlinked
 * again if one of those steps fails. Flushing a file does not cover its name in the folder, so a
 * new name, a rename or a removal is made to last by a SyncFolder call after it. The functions
 * share no state, and the descriptor wrapper closes what an early return leaves open.
 */
#include "persistence/DurableFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Brimwick {
namespace {

// Reads errno, so it has to run before another system call can change it.
std::string ErrnoText(std::string_view what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Closes the descriptor it holds when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // close(2), whose error matters after writing.
    bool Close() {
        // The member is cleared before the close, so the destructor cannot close the same number
        // again after the system has given it to another file.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// write may accept only part of the bytes, so the loop moves on by the count returned: 10 bytes of
// which 6 are taken leave a second write of 4. An empty span succeeds without a call.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A count of 0 makes no progress and would loop forever, so it ends as a failure.
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// Reads up to `bytes.size()` bytes; the count read, or -1.
ssize_t ReadSome(int fd, std::span<uint8_t> bytes) {
    // Only an interrupted call is repeated. A short count is a normal result and 0 is the end of
    // the file, so callers loop until they see 0.
    for (;;) {
        const ssize_t count = ::read(fd, bytes.data(), bytes.size());
        if (count >= 0 || errno != EINTR) {
            return count;
        }
    }
}

bool CopyFile(const std::string& from, const std::string& to, std::string& error) {
    const FileDescriptor source(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!source.IsOpen()) {
        // The empty text marks a missing source, as LinkOrCopy does for its own ENOENT.
        error = errno == ENOENT ? std::string() : ErrnoText("cannot open", from);
        return false;
    }
    struct stat info {};
    if (::fstat(source.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot copy " + from + ": not a regular file";
        return false;
    }
    // O_EXCL makes the open fail on a name already taken, so the unlink at the end is not reached
    // for a file that was there before.
    FileDescriptor target(
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!target.IsOpen()) {
        error = ErrnoText("cannot create", to);
        return false;
    }
    std::array<uint8_t, 64 * 1024> buffer{};
    bool ok = true;
    for (;;) {
        const ssize_t count = ReadSome(source.Get(), buffer);
        if (count < 0) {
            error = ErrnoText("cannot read", from);
            ok = false;
            break;
        }
        if (count == 0) {
            break;
        }
        if (!WriteAll(target.Get(), std::span(buffer.data(), static_cast<size_t>(count)))) {
            error = ErrnoText("cannot write", to);
            ok = false;
            break;
        }
    }
    if (ok && ::fsync(target.Get()) != 0) {
        error = ErrnoText("cannot flush", to);
        ok = false;
    }
    // Close is the left operand so that it runs after a failure too; its own error is reported
    // only when nothing failed earlier, which keeps the first cause.
    if (!target.Close() && ok) {
        error = ErrnoText("cannot close", to);
        ok = false;
    }
    if (!ok) {
        ::unlink(to.c_str());
    }
    return ok;
}

} // namespace

FileRead ReadFileUpTo(const std::string& path, size_t maxBytes) {
    // The status starts as Failed, so the early returns below that set only a text still report a
    // failure.
    FileRead result;
    // Without O_NONBLOCK a FIFO at the name would block the open until a writer came; the type
    // check below then refuses it. Reads of a regular file ignore the flag.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) {
        result.status = errno == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
        result.error = ErrnoText("cannot open", path);
        return result;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        result.error = ErrnoText("cannot inspect", path);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = "cannot read " + path + ": not a regular file";
        return result;
    }
    const auto tooLarge = [&](const std::string& size) {
        result.status = FileRead::Status::TooLarge;
        result.error = path + " is " + size + " bytes, larger than the " +
                       std::to_string(maxBytes) + " a save file may be; it is not read";
    };
    if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
        tooLarge(std::to_string(info.st_size));
        return result;
    }
    // The file may grow between fstat and the reads: the buffer starts at the size seen plus
    // one byte and grows while it fills, up to one byte past the cap, which is enough to tell.
    result.bytes.resize(static_cast<size_t>(info.st_size) + 1);
    size_t done = 0;
    while (true) {
        // With a cap of 100 and a size of 10 seen, the buffer grows through 11, 22, 44, 88 and 101
        // bytes; filling all 101 proves the file too large. It starts with at least one byte, so
        // doubling makes progress and a read of 0 can only mean the end.
        if (done == result.bytes.size()) {
            if (done > maxBytes) {
                break;
            }
            result.bytes.resize(std::min(2 * done, maxBytes + 1));
        }
        const ssize_t count =
            ReadSome(file.Get(), std::span(result.bytes).subspan(done, result.bytes.size() - done));
        if (count < 0) {
            result.error = ErrnoText("cannot read", path);
            result.bytes.clear();
            return result;
        }
        if (count == 0) {
            break;
        }
        done += static_cast<size_t>(count);
    }
    if (done > maxBytes) {
        result.bytes.clear();
        tooLarge("more than " + std::to_string(maxBytes));
        return result;
    }
    // Cuts off the spare room, so the length is the file's own; an empty file gives no bytes and
    // the status Read.
    result.bytes.resize(done);
    result.status = FileRead::Status::Read;
    return result;
}

bool WriteNewFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    FileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.IsOpen()) {
        error = ErrnoText("cannot create", path);
        return false;
    }
    // Write, flush and close must all succeed before the result is true. A finished write may
    // still sit in the system's cache, which is why fsync follows it.
    bool ok = WriteAll(file.Get(), bytes);
    if (!ok) {
        error = ErrnoText("cannot write", path);
    } else if (::fsync(file.Get()) != 0) {
        error = ErrnoText("cannot flush", path);
        ok = false;
    }
    if (!file.Close() && ok) {
        error = ErrnoText("cannot close", path);
        ok = false;
    }
    if (!ok) {
        ::unlink(path.c_str());
    }
    return ok;
}

bool LinkOrCopy(const std::string& from, const std::string& to, std::string& error) {
    // A hard link is the same file under a second name, so bytes later written in place through
    // one name show under the other; the copy made below is independent.
    if (::link(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    switch (errno) {
    case ENOENT:
        error.clear();
        return false;
    case EPERM:
    case EXDEV:
    case EMLINK:
    case ENOTSUP:
    case ENOSYS:
        return CopyFile(from, to, error); // a file system without hard links
    // A name already taken at `to` ends here, since link does not replace an existing one.
    default:
        error = ErrnoText("cannot link " + from + " as", to);
        return false;
    }
}

bool RenameFile(const std::string& from, const std::string& to, std::string& error) {
    // Replaces a file already at `to` in one step, so a reader finds either the old content or the
    // new. Both names must be on the same file system.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        error = ErrnoText("cannot rename " + from + " to", to);
        return false;
    }
    return true;
}

bool RemoveFile(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = ErrnoText("cannot remove", path);
        return false;
    }
    return true;
}

bool SyncFolder(const std::string& folder, std::string& error) {
    // O_DIRECTORY makes the open fail when the path names something other than a folder.
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.IsOpen()) {
        error = ErrnoText("cannot open the folder", folder);
        return false;
    }
    // Some file systems cannot flush a folder at all; their renames are as durable as they get.
    if (::fsync(directory.Get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        error = ErrnoText("cannot flush the folder", folder);
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In a browser the folder is in memory: the page copies it into its lasting storage
    // (IndexedDB) once the folder's entries are final.
    EM_ASM({
        if (Module['flushSaves']) {
            Module['flushSaves']();
        }
    });
#endif
    // In a browser this says only that the page was asked to copy; the outcome of that copy is not
    // looked at.
    return true;
}

// With `save` and `save.1` taken the answer is `save.2`. Nothing is reserved: if another process
// takes the name first, WriteNewFile and LinkOrCopy refuse it, while RenameFile would replace it.
std::string FreeName(const std::string& base) {
    std::string name = base;
    for (int number = 1; PathExists(name); ++number) {
        name = base + "." + std::to_string(number);
    }
    return name;
}

bool PathExists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as present, just as
    // O_EXCL treats it. A failure of another kind, such as a folder that may not be searched,
    // reads as absent.
    return ::lstat(path.c_str(), &info) == 0;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // A slash at index 0 is the root itself, where the substring would be empty: `/a` gives `/`,
    // and `x/y/z` gives `x/y`.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace Brimwick
