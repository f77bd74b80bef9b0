#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Data files under the asset folder. Unless a root is set, that folder is the first of these
// that exists: the installed copy next to the executable (`../share/skater` from its `bin`
// folder), the SKATER_ASSETS environment variable, the repository's assets/ folder that the
// build was made from. So an installed game runs with the source tree gone, and a build-tree
// run reads the repository's files.
class Resources {
public:
    // The places the asset folder is looked for, in order; empty ones are skipped.
    struct SearchPlaces {
        std::string installed;
        std::string environment;
        std::string sourceTree;
    };

    static std::string AssetRoot();
    static void SetAssetRoot(std::string root);
    static std::string AssetPath(std::string_view relative);
    // The text of the asset at `relative`, tried as given and then with ".txt" and ".json"
    // appended (so "Text/Table" finds "Text/Table.txt"); nothing when no such file can be read.
    static std::optional<std::string> LoadText(std::string_view relative);

    // The first of `places` that is a folder; nothing when none is.
    static std::optional<std::string> FindAssetRoot(const SearchPlaces& places);
    // This program's places: its executable's folder, the environment, the build's source.
    static SearchPlaces DefaultSearchPlaces();
};

} // namespace engine
