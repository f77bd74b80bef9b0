/*
 * Holds one process-wide folder path, looked up through SDL on the first Path call and cached from
 * then on. A SetPath before that call avoids the lookup altogether.
 */
#include "persistence/DataFolder.h"

#include "engine/core/Log.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

namespace Brimwick {
namespace {

std::string WithoutTrailingSeparator(std::string path) {
    // The size check keeps the root folder "/" from becoming empty.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
        path.pop_back();
    }
    return path;
}

std::string PerUserFolder() {
    // SDL makes the folder if it is missing.
    char* pref = SDL_GetPrefPath("Brimwick", "Skater");
    if (pref == nullptr) {
        std::string message = "no per-user data folder (";
        message.append(SDL_GetError()).append("); using the working folder");
        engine::Log::Warning(message);
        return std::string(1, '.');
    }
    std::string path(pref);
    SDL_free(pref);
    return WithoutTrailingSeparator(std::move(path));
}

} // namespace

std::string DataFolder::ms_path;

const std::string& DataFolder::Path() {
    // Empty means not chosen yet, so setting an empty path brings the per-user folder back.
    if (ms_path.empty()) {
        ms_path = PerUserFolder();
    }
    return ms_path;
}

void DataFolder::SetPath(std::string path) {
    ms_path = WithoutTrailingSeparator(std::move(path));
}

} // namespace Brimwick
