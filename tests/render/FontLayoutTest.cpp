/*
 * Checks the text path up to the quads, without drawing: bytes are decoded to code points, and
 * Layout turns text into placed glyph quads and returns the size of their box. The layout tests
 * share one atlas and one quad list per test, and are skipped when the font is absent.
 */
#include "engine/render/gl/FontAtlas.h"

#include <gtest/gtest.h>

using engine::gl::DecodeUtf8;
using engine::gl::FontAtlas;
using engine::gl::GlyphQuad;
using engine::gl::TextAlign;

namespace {

TEST(Utf8, DecodesMultiByteAndReplacesBrokenSequences) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE3\x81\x82"), U"a\u00E9\u3042");
    // Each stray byte gets its own replacement character, so two bytes give two.
    EXPECT_EQ(DecodeUtf8("\xE3\x81"), U"\uFFFD\uFFFD"); // cut short
    // The literal is split because a hex escape would otherwise take the b as one more digit.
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
    // The line break makes no quad: 2 + 3 = 5. The box is one unit high per line.
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_FLOAT_EQ(box.y, 2.0f);
    EXPECT_GT(box.x, 1.0f);
    for (const GlyphQuad& q : quads) {
        // A centred pivot puts the box evenly around the origin. The 0.2 allows for glyphs that
        // reach slightly over its edge.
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
    // Must come first: fonts stay loaded, so the count of 1 can be seen only before the Japanese
    // text asks for the second.
    font.Layout("Score 1st", TextAlign::Left, {0, 0}, quads);
    EXPECT_EQ(font.LoadedFontCount(), 1u) << "Latin text leaves the Japanese font unread";
    font.Layout("\u3042", TextAlign::Left, {0, 0}, quads);
    EXPECT_EQ(quads.size(), 1u); // VL Gothic has hiragana
    EXPECT_EQ(font.LoadedFontCount(), 2u);
    font.Layout("\U0010FFFD", TextAlign::Left, {0, 0}, quads);
    EXPECT_TRUE(quads.empty());
    // Layout replaces the old content of the list, so empty text leaves it empty.
    font.Layout("", TextAlign::Left, {0, 0}, quads);
    EXPECT_TRUE(quads.empty());
}

} // namespace
