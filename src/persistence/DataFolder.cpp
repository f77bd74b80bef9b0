#include "persistence/DataFolder.h"

#include "engine/core/Log.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace Brimwick {
namespace {

std::string WithoutTrailingSeparator(std::string path) {
    // The size check keeps the root folder "/" from becoming empty.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
        path.pop_back();
    }
    return path;
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// SDL's per-user folder, which SDL makes (0700) if it is missing; empty with `error` when
// there is none.
std::string PerUserFolder(std::string& error) {
    // An empty variable counts as unset: SDL would take "" as the base and put the folder at
    // the root of the file system.
    if (!IsSet("XDG_DATA_HOME")) {
        if (!IsSet("HOME")) {
            error = "no per-user data folder: neither HOME nor XDG_DATA_HOME is set; give one "
                    "with --data-dir DIR";
            return {};
        }
        ::unsetenv("XDG_DATA_HOME");
    }
    char* pref = SDL_GetPrefPath("Brimwick", "Skater");
    if (pref == nullptr) {
        error = std::string("no per-user data folder (") + SDL_GetError() +
                "); give one with --data-dir DIR";
        return {};
    }
    std::string path(pref);
    SDL_free(pref);
    return WithoutTrailingSeparator(std::move(path));
}

} // namespace

std::string DataFolder::ms_path;

const std::string& DataFolder::Path() {
    if (ms_path.empty()) {
        std::string error;
        ms_path = PerUserFolder(error);
        if (ms_path.empty()) {
            // Only code that runs without Prepare (tests, tools) gets here.
            engine::Log::Warning(error + "; using the working folder");
            ms_path = ".";
        }
    }
    return ms_path;
}

void DataFolder::SetPath(std::string path) {
    ms_path = WithoutTrailingSeparator(std::move(path));
}

bool DataFolder::Prepare(std::string& error) {
    if (ms_path.empty()) {
        ms_path = PerUserFolder(error);
        return !ms_path.empty();
    }
    return MakeFolder(ms_path, error);
}

bool DataFolder::MakeFolder(const std::string& path, std::string& error) {
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the data folder " + path + " (" + std::strerror(errno) + ")";
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "cannot make the data folder " + path + " (not a folder)";
        return false;
    }
    return true;
}

} // namespace Brimwick
