#include "engine/core/Resources.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Constructed at its first use, so it is ready even when called during static initialization
// elsewhere.
std::string& OverrideRoot() {
    static std::string root;
    return root;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        return std::nullopt;
    }
    return text.str();
}

// The default root, looked for once: the places do not move while the program runs. When no
// place holds a folder, one line says where the game looked and the source tree's path stays
// the root (every load then fails and reports its file).
const std::string& DefaultRoot() {
    static const std::string root = [] {
        const Resources::SearchPlaces places = Resources::DefaultSearchPlaces();
        if (auto found = Resources::FindAssetRoot(places)) {
            Log::Info("asset folder: " + *found);
            return *found;
        }
        std::string tried = places.installed;
        for (const std::string* place : {&places.environment, &places.sourceTree}) {
            if (!place->empty()) {
                tried += (tried.empty() ? "" : ", ") + *place;
            }
        }
        Log::Error("no asset folder found (looked in " + tried + ")");
        return places.sourceTree;
    }();
    return root;
}

} // namespace

std::optional<std::string> Resources::FindAssetRoot(const SearchPlaces& places) {
    for (const std::string* place : {&places.installed, &places.environment, &places.sourceTree}) {
        std::error_code error;
        if (!place->empty() && std::filesystem::is_directory(*place, error)) {
            return *place;
        }
    }
    return std::nullopt;
}

Resources::SearchPlaces Resources::DefaultSearchPlaces() {
    SearchPlaces places;
    // Where this executable is; a platform without /proc leaves the installed place out.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        places.installed =
            (executable.parent_path() / SKATER_INSTALLED_ASSET_DIR).lexically_normal().string();
    }
    if (const char* env = std::getenv("SKATER_ASSETS"); env != nullptr && *env != '\0') {
        places.environment = env;
    }
    places.sourceTree = SKATER_ASSET_DIR;
    return places;
}

std::string Resources::AssetRoot() {
    if (!OverrideRoot().empty()) {
        return OverrideRoot();
    }
    return DefaultRoot();
}

void Resources::SetAssetRoot(std::string root) {
    OverrideRoot() = std::move(root);
}

std::string Resources::AssetPath(std::string_view relative) {
    return AssetRoot() + "/" + std::string(relative);
}

std::optional<std::string> Resources::LoadText(std::string_view relative) {
    // Asset names never climb out of the asset folder.
    if (relative.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string base = AssetPath(relative);
    // The first candidate that reads wins: a readable "Table" hides "Table.txt".
    for (const char* suffix : {"", ".txt", ".json"}) {
        if (auto text = ReadFile(base + suffix)) {
            return text;
        }
    }
    return std::nullopt;
}

} // namespace engine
