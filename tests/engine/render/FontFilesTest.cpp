#include "engine/render/gl/FontFiles.h"

#include "LogCapture.h"
#include "TempFolder.h"
#include "engine/render/gl/FontAtlas.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::gl::FindFontFile;
using engine::gl::FontRequest;

constexpr const char* kNoFamily = "No Such Family Skater";
constexpr const char* kNoLanguage = "zz"; // no font covers it, so fontconfig offers no stand-in

// A family fontconfig does not know falls back to the fixed path when that is a file, and to
// nothing when it is not.
TEST(FontFiles, AnUnknownFamilyFallsBackToTheFixedPath) {
    const TempFolder temp;
    temp.Write("Font.ttf", "font bytes");
    const std::string fixed = temp.File("Font.ttf");
    EXPECT_EQ(FindFontFile({kNoFamily, "Bold", kNoLanguage, fixed.c_str()}), fixed);
    EXPECT_EQ(FindFontFile({kNoFamily, "Bold", kNoLanguage, temp.File("none.ttf").c_str()}),
              std::nullopt);
    EXPECT_EQ(FindFontFile({kNoFamily, "Bold", kNoLanguage, temp.Path().c_str()}), std::nullopt)
        << "a folder is not a font file";
}

// The game's fonts are found by family wherever they are installed: a request whose fixed
// path is wrong still finds DejaVu Sans Bold through fontconfig.
TEST(FontFiles, AnInstalledFamilyIsFoundWithoutItsFixedPath) {
    if (!engine::gl::FindsFontsThroughFontconfig()) {
        GTEST_SKIP() << "built without fontconfig";
    }
    if (!std::filesystem::exists(engine::gl::kLatinFont.fixedPath)) {
        GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    }
    FontRequest request = engine::gl::kLatinFont;
    request.fixedPath = "/nowhere/DejaVuSans-Bold.ttf";
    const std::optional<std::string> file = FindFontFile(request);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(std::filesystem::path(*file).filename(), "DejaVuSans-Bold.ttf");
}

// No font at all is one warning line: the atlas lays out nothing and does not crash.
TEST(FontFiles, MissingFontsAreOneLineAndDrawNothing) {
    const TempFolder temp;
    const std::string none = temp.File("none.ttf");
    LogCapture log;
    engine::gl::FontAtlas atlas({kNoFamily, "Bold", kNoLanguage, none.c_str()},
                                {kNoFamily, "Regular", kNoLanguage, none.c_str()});
    std::vector<engine::gl::GlyphQuad> quads;
    const engine::Vector2 box =
        atlas.Layout("SKATER \xE3\x81\x82", engine::gl::TextAlign::Center, {0.5f, 0.5f}, quads);
    EXPECT_FALSE(atlas.HasFont());
    EXPECT_TRUE(quads.empty());
    EXPECT_EQ(box.x, 0.0f);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no font found"), std::string::npos) << log.lines[0];
}

// Without the Japanese font, Latin text still draws and the first Japanese character costs
// one line, however much Japanese text follows.
TEST(FontFiles, AMissingFallbackFontIsOneLineOnce) {
    if (!FindFontFile(engine::gl::kLatinFont)) {
        GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    }
    const TempFolder temp;
    const std::string none = temp.File("none.ttf");
    LogCapture log;
    engine::gl::FontAtlas atlas(engine::gl::kLatinFont,
                                {kNoFamily, "Regular", kNoLanguage, none.c_str()});
    std::vector<engine::gl::GlyphQuad> quads;
    atlas.Layout("AB", engine::gl::TextAlign::Left, {0.0f, 0.0f}, quads);
    EXPECT_EQ(quads.size(), 2u);
    EXPECT_TRUE(log.lines.empty());
    atlas.Layout("A\xE3\x81\x82", engine::gl::TextAlign::Left, {0.0f, 0.0f}, quads);
    atlas.Layout("\xE3\x81\x84", engine::gl::TextAlign::Left, {0.0f, 0.0f}, quads);
    EXPECT_EQ(quads.size(), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
