#include "TempFolder.h"
#include "engine/core/Resources.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using engine::Resources;

// The asset folder is the installed copy, then SKATER_ASSETS, then the source tree: the first
// of them that is a folder. Places that are missing, empty or plain files are passed over.
TEST(AssetRoot, TheFirstPlaceThatIsAFolderWins) {
    const TempFolder temp;
    const std::string installed = temp.File("prefix/share/skater");
    const std::string environment = temp.File("env");
    const std::string source = temp.File("source/assets");
    for (const std::string& folder : {installed, environment, source}) {
        std::filesystem::create_directories(folder);
    }
    temp.Write("plain-file", "not a folder");
    const std::string missing = temp.File("missing");
    const std::string file = temp.File("plain-file");

    struct Case {
        Resources::SearchPlaces places;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {{installed, environment, source}, installed},
        {{missing, environment, source}, environment},
        {{"", environment, source}, environment},
        {{missing, "", source}, source},
        {{file, file, source}, source},
        {{missing, missing, missing}, std::nullopt},
        {{"", "", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Resources::FindAssetRoot(c.places), c.expected)
            << c.places.installed << " | " << c.places.environment << " | " << c.places.sourceTree;
    }
}

// A build-tree run has no installed copy next to its executable, so it reads the repository's
// assets unless SKATER_ASSETS says otherwise.
TEST(AssetRoot, ABuildTreeRunReadsTheSourceTree) {
    const Resources::SearchPlaces places = Resources::DefaultSearchPlaces();
    EXPECT_FALSE(std::filesystem::exists(places.installed)) << places.installed;
    EXPECT_TRUE(places.installed.ends_with("/share/skater")) << places.installed;
    EXPECT_TRUE(std::filesystem::is_directory(places.sourceTree)) << places.sourceTree;
}

} // namespace
