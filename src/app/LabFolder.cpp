/*
 * Makes and removes the lab's temporary folder, and clears away those whose lab has died. Make
 * creates the folder and writes the process id into it; in a later lab, RemoveStaleLabFolders
 * picks folders by name and IsStale reads that id to see whether the owner still runs. The name
 * pattern and the one-line pid format are shared by both sides and must change together.
 */
#include "app/LabFolder.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace app {
namespace {

constexpr std::string_view kPrefix = "skater-lab-";
constexpr const char* kPidFile = "pid";

std::filesystem::path TemporaryRoot(std::error_code& error) {
    return std::filesystem::temp_directory_path(error);
}

// True when `folder` is a lab folder of this user whose pid file names a process that is gone.
bool IsStale(const std::filesystem::path& folder) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link with a fitting name is not taken for a
    // folder.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
        return false;
    }
    std::ifstream file(folder / kPidFile);
    std::string text;
    if (!std::getline(file, text)) {
        return false; // still being made, or not ours to judge
    }
    pid_t pid = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), pid);
    // The whole line must be a number. Zero and negative values are refused because kill would
    // address process groups with them.
    if (parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size() || pid <= 0) {
        return false;
    }
    // Signal 0 only asks whether the process exists. EPERM would mean that it does, so ESRCH alone
    // counts as gone.
    return kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

bool LabFolder::Make(std::string& error) {
    std::error_code code;
    std::string pattern = (TemporaryRoot(code) / (std::string(kPrefix) + "XXXXXX")).string();
    // mkdtemp writes the chosen name over the X characters in place.
    if (code || mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder for the lab's data";
        return false;
    }
    // Set before the pid file is written, so the destructor removes the folder even if that write
    // fails.
    m_path = pattern;
    std::ofstream pid(std::filesystem::path(m_path) / kPidFile);
    pid << getpid() << '\n';
    if (!pid.flush()) {
        error = "cannot write into the lab's temporary folder " + m_path;
        return false;
    }
    return true;
}

void LabFolder::Remove() {
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        m_path.clear();
    }
}

int RemoveStaleLabFolders() {
    std::error_code code;
    const std::filesystem::path root = TemporaryRoot(code);
    if (code) {
        return 0;
    }
    int removed = 0;
    // Stepped with error codes: a folder that cannot be listed stops the search, not the lab.
    for (std::filesystem::directory_iterator entry(root, code), end; !code && entry != end;
         entry.increment(code)) {
        const std::string name = entry->path().filename().string();
        // The 6 stands for the characters mkdtemp fills in: 11 for the prefix and 6 more make 17.
        if (name.starts_with(kPrefix) && name.size() == kPrefix.size() + 6 &&
            IsStale(entry->path())) {
            std::error_code ignored;
            std::filesystem::remove_all(entry->path(), ignored);
            removed += ignored ? 0 : 1;
        }
    }
    return removed;
}

} // namespace app
