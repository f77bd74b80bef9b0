/*
 * Turns asset names into paths under one root folder and reads those files whole into strings. The
 * root is worked out again on each call, so a folder given to SetAssetRoot counts from the next
 * load on.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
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

} // namespace

std::string Resources::AssetRoot() {
    if (!OverrideRoot().empty()) {
        return OverrideRoot();
    }
    if (const char* env = std::getenv("SKATER_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    return SKATER_ASSET_DIR;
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
