#pragma once

#include "engine/core/MathTypes.h"
#include "engine/render/gl/FontFiles.h"
#include "engine/render/gl/GlApi.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace engine::gl {

// One glyph placed by TextLayout: a quad in line units (one line is 1.0 high, y up, the
// text's anchor point at the origin) and its texture rectangle in the atlas.
struct GlyphQuad {
    Vector2 min;
    Vector2 max;
    Vector2 uvMin;
    Vector2 uvMax;
};

enum class TextAlign { Left, Center, Right };

// Signed-distance glyphs of the game's fonts in one texture, made on demand with
// stb_truetype: crisp at any size, with an outline for free. Latin text uses DejaVu Sans
// Bold; characters it lacks (Japanese) come from VL Gothic when that font is installed, read
// the first time such a character is asked for. Both are found through fontconfig (FontFiles.h);
// a missing font is one warning line and its text is not drawn. VL Gothic has no bold face, so its
// glyphs are emboldened in the distance field (kFallbackEmbolden) to match the bold Latin strokes.
class FontAtlas {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kGlyphPixels = 40.0f; // line height of the glyphs in the atlas
    static constexpr int kPadding = 5;           // distance field reach, atlas pixels
    // Atlas pixels the fallback font's strokes grow on each side; the outline still fits in
    // the padding.
    static constexpr float kFallbackEmbolden = 1.1f;

    explicit FontAtlas(const FontRequest& font = kLatinFont,
                       const FontRequest& fallback = kJapaneseFont);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The file of the face of Latin text, also the immediate-mode GUI's game font; empty
    // when it is not installed.
    static const std::string& LatinFontFile();

    // False when no font could be read (text is then not drawn).
    bool HasFont() const { return !m_fonts.empty(); }
    size_t LoadedFontCount() const { return m_fonts.size(); }

    // Lays out UTF-8 text; `pivot` is the point of the text's box that lands on the origin
    // ((0, 0) bottom-left, (1, 1) top-right). Returns the box size in line units.
    Vector2 Layout(std::string_view utf8, TextAlign align, Vector2 pivot,
                   std::vector<GlyphQuad>& out);

    // Binds the atlas texture, uploading glyphs added since the last bind.
    void Bind(GLenum unit);
    // How far one distance-field step reaches in atlas pixels (for the shader's outline).
    static float DistanceScale() { return 128.0f / kPadding; }
    // Moves a glyph's edge `pixels` atlas pixels outward in its distance field (a bolder
    // stroke); values saturate at the field's ends.
    static void Embolden(unsigned char* field, size_t count, float pixels);

private:
    struct Font {
        std::vector<unsigned char> data;
        std::unique_ptr<stbtt_fontinfo> info;
        float scale = 0.0f; // font units to atlas pixels
        float ascent = 0.0f;
        float embolden = 0.0f; // atlas pixels added to each side of a stroke
    };
    struct Glyph {
        bool placed = false;
        Vector2 offset{0.0f}; // bitmap corner relative to the pen, pixels, y up
        Vector2 size{0.0f};
        Vector2 uvMin{0.0f};
        Vector2 uvMax{0.0f};
        float advance = 0.0f;
    };

    bool LoadFont(const std::string& path, float embolden = 0.0f);
    void LoadFallbackFont();
    const Font* FindFont(int codepoint) const;
    const Glyph& GetGlyph(char32_t codepoint);
    float Kerning(char32_t a, char32_t b);

    FontRequest m_fallback;
    std::vector<Font> m_fonts;
    std::map<char32_t, Glyph> m_glyphs;
    std::vector<unsigned char> m_pixels;
    std::u32string m_codepoints; // Layout's scratch
    std::vector<std::u32string_view> m_lines;
    std::vector<float> m_widths;
    int m_penX = 1;
    int m_penY = 1;
    int m_rowHeight = 0;
    // Rows written since the last upload, [top, bottom): a new glyph sends only its band.
    int m_dirtyTop = 0;
    int m_dirtyBottom = kAtlasSize;
    bool m_fullWarned = false;
    bool m_fallbackTried = false;
    GLuint m_texture = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// The same into `out`, reusing its storage.
void DecodeUtf8(std::string_view text, std::u32string& out);

} // namespace engine::gl
