#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/TextLayoutCache.h"

#include <gtest/gtest.h>

using engine::gl::DecodeUtf8;
using engine::gl::FontAtlas;
using engine::gl::GlyphQuad;
using engine::gl::TextAlign;

namespace {

TEST(Utf8, DecodesMultiByteAndReplacesBrokenSequences) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE3\x81\x82"), U"a\u00E9\u3042");
    EXPECT_EQ(DecodeUtf8("\xE3\x81"), U"\uFFFD\uFFFD"); // cut short
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "b"),
              U"\uFFFDb"); // not a lead byte
    EXPECT_EQ(DecodeUtf8("\xC3"
                         "b"),
              U"\uFFFDb"); // missing continuation
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        if (!font.HasFont()) {
            GTEST_SKIP() << "DejaVu Sans is not installed";
        }
    }
    FontAtlas font; // layout needs no GL context
    std::vector<GlyphQuad> quads;
};

TEST_F(Layout, PivotPlacesTheBoxAndLinesStack) {
    const engine::Vector2 box = font.Layout("12\n345", TextAlign::Left, {0.5f, 0.5f}, quads);
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_FLOAT_EQ(box.y, 2.0f);
    EXPECT_GT(box.x, 1.0f);
    for (const GlyphQuad& q : quads) {
        EXPECT_GE(q.min.x, -box.x * 0.5f - 0.2f);
        EXPECT_LE(q.max.x, box.x * 0.5f + 0.2f);
    }
    // The first line is above the second.
    EXPECT_GT(quads[0].min.y, quads[2].max.y - 0.3f);
    EXPECT_GT(quads[0].min.y, quads[4].min.y);
}

TEST_F(Layout, AlignmentShiftsShortLines) {
    font.Layout("1\n22222", TextAlign::Left, {0, 0}, quads);
    const float left = quads[0].min.x;
    font.Layout("1\n22222", TextAlign::Right, {0, 0}, quads);
    const float right = quads[0].min.x;
    font.Layout("1\n22222", TextAlign::Center, {0, 0}, quads);
    const float centre = quads[0].min.x;
    EXPECT_LT(left, centre);
    EXPECT_LT(centre, right);
}

TEST_F(Layout, JapaneseComesFromTheFallbackFontAndUnknownCharactersDrawNothing) {
    font.Layout("Score 1st", TextAlign::Left, {0, 0}, quads);
    EXPECT_EQ(font.LoadedFontCount(), 1u) << "Latin text leaves the Japanese font unread";
    font.Layout("\u3042", TextAlign::Left, {0, 0}, quads);
    EXPECT_EQ(quads.size(), 1u); // VL Gothic has hiragana
    EXPECT_EQ(font.LoadedFontCount(), 2u);
    font.Layout("\U0010FFFD", TextAlign::Left, {0, 0}, quads);
    EXPECT_TRUE(quads.empty());
    font.Layout("", TextAlign::Left, {0, 0}, quads);
    EXPECT_TRUE(quads.empty());
}

} // namespace

namespace {

using engine::gl::TextLayoutCache;

// A text is laid out again only when what it shows changes; its glyphs are those of a fresh
// layout, also when another text comes back at a freed text's address.
TEST_F(Layout, TheCacheLaysATextOutOnlyWhenItChanges) {
    TextLayoutCache cache;
    const int clock = 0;
    const int label = 0;
    auto same = [&](const std::vector<GlyphQuad>& cached, const char* text, TextAlign align) {
        font.Layout(text, align, {0.5f, 0.5f}, quads);
        ASSERT_EQ(cached.size(), quads.size()) << text;
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(cached[i].min, quads[i].min) << text;
            EXPECT_EQ(cached[i].uvMax, quads[i].uvMax) << text;
        }
    };
    same(cache.Get(&clock, "40", TextAlign::Center, {0.5f, 0.5f}, font), "40", TextAlign::Center);
    cache.Get(&label, "GO!", TextAlign::Left, {0.5f, 0.5f}, font);
    cache.EndFrame();
    EXPECT_EQ(cache.LayoutCount(), 2);
    for (int frame = 0; frame < 3; ++frame) {
        cache.Get(&clock, "40", TextAlign::Center, {0.5f, 0.5f}, font);
        cache.Get(&label, "GO!", TextAlign::Left, {0.5f, 0.5f}, font);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.LayoutCount(), 2) << "unchanged texts are not laid out again";

    // A new string, a new alignment, a new pivot: each lays out once.
    same(cache.Get(&clock, "39", TextAlign::Center, {0.5f, 0.5f}, font), "39", TextAlign::Center);
    same(cache.Get(&label, "GO!", TextAlign::Right, {0.5f, 0.5f}, font), "GO!", TextAlign::Right);
    cache.Get(&label, "GO!", TextAlign::Right, {0.0f, 0.5f}, font);
    EXPECT_EQ(cache.LayoutCount(), 5);
    cache.EndFrame();

    // Texts not drawn for long enough are forgotten.
    for (int frame = 0; frame <= TextLayoutCache::kIdleFramesKept; ++frame) {
        cache.Get(&clock, "39", TextAlign::Center, {0.5f, 0.5f}, font);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.Size(), 1u);
    // A new text takes the forgotten one's place and shows its own glyphs, not the old ones.
    const int popUp = 0;
    same(cache.Get(&popUp, "+12.5", TextAlign::Center, {0.5f, 0.5f}, font), "+12.5",
         TextAlign::Center);
    EXPECT_EQ(cache.Size(), 2u);
}

} // namespace
