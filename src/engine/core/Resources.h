#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Data files under the asset folder: the SKATER_ASSETS environment variable when set, else the
// repository's assets/ folder that the build was made from.
class Resources {
public:
    static std::string AssetRoot();
    static void SetAssetRoot(std::string root);
    static std::string AssetPath(std::string_view relative);
    // The text of the asset at `relative`, tried as given and then with ".txt" and ".json"
    // appended (so "Text/Table" finds "Text/Table.txt"); nothing when no such file can be read.
    static std::optional<std::string> LoadText(std::string_view relative);
};

} // namespace engine
