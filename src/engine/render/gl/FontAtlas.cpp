/*
 * Turns UTF-8 text into textured quads, drawing each character once as a signed distance field
 * into one shared single-channel atlas. Layout decodes the text, measures its lines and emits
 * quads; the glyphs it asks for are rasterised on first use and cached, with a second font loaded
 * when the first lacks a character. New glyphs reach only the CPU pixels and widen a band of dirty
 * rows. Bind then uploads that band, so it has to follow the Layout whose quads are about to be
 * drawn, with the GL context current.
 */
#include "engine/render/gl/FontAtlas.h"

#include "engine/core/Log.h"
#include "engine/render/gl/FontFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stb/stb_truetype.h>

namespace engine::gl {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

// Malformed input never stops the decoding: a bad lead byte, a cut-off sequence or a wrong
// continuation byte gives one U+FFFD and skips a single byte, so decoding picks up again at the
// next valid character. The reserve suffices because no character takes less than one byte.
void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits, and each continuation byte adds six more.
        // For E2 82 AC, extra is 2: 0x2, then 0x82, then 0x20AC, the euro sign.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cont & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

// The fallback is loaded here only if the first font fails; otherwise it waits until GetGlyph
// meets a character the first font lacks.
FontAtlas::FontAtlas(const FontRequest& font, const FontRequest& fallback)
    : m_fallback(fallback), m_pixels(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {
    const std::optional<std::string> file = FindFontFile(font);
    if (!file || !LoadFont(*file)) {
        LoadFallbackFont();
    }
    if (m_fonts.empty()) {
        Log::Warning(std::string("no font found (") + font.family + " or " + fallback.family +
                     "): text is not drawn");
    }
}

FontAtlas::~FontAtlas() {
    if (m_texture != 0) {
        glDeleteTextures(1, &m_texture);
    }
}

// The search runs once per process. A failed one is remembered too, as an empty string.
const std::string& FontAtlas::LatinFontFile() {
    static const std::string file = FindFontFile(kLatinFont).value_or("");
    return file;
}

// Field values rise towards the inside of a glyph, so adding a constant moves the outline outwards
// by `pixels`. DistanceScale() converts that distance to field units, and the clamp stops bytes
// from wrapping round.
void FontAtlas::Embolden(unsigned char* field, size_t count, float pixels) {
    const int shift = static_cast<int>(std::lround(pixels * DistanceScale()));
    for (size_t i = 0; i < count; ++i) {
        field[i] = static_cast<unsigned char>(std::clamp(field[i] + shift, 0, 255));
    }
}

// Appends to m_fonts only on success. A file that cannot be opened fails silently; one that opens
// but cannot be read or parsed also logs a warning.
bool FontAtlas::LoadFont(const std::string& path, float embolden) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return false;
    }
    // One read of the whole file: a character at a time costs milliseconds at start-up.
    Font font;
    const std::streamoff size = file.tellg();
    file.seekg(0);
    if (size > 0) {
        font.data.resize(static_cast<size_t>(size));
        if (!file.read(reinterpret_cast<char*>(font.data.data()), size)) {
            font.data.clear();
        }
    }
    // stb_truetype keeps a pointer to the font bytes instead of copying them, so font.data must
    // stay alive and unchanged for as long as info is used.
    font.info = std::make_unique<stbtt_fontinfo>();
    if (font.data.empty() ||
        stbtt_InitFont(font.info.get(), font.data.data(),
                       stbtt_GetFontOffsetForIndex(font.data.data(), 0)) == 0) {
        Log::Warning("cannot read the font " + path);
        return false;
    }
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(font.info.get(), &ascent, &descent, &gap);
    // stb's descent is negative, so the difference is the full height. With ascent 1900 and
    // descent -500, 2400 font units map to kGlyphPixels. The line gap is left out: Layout stacks
    // lines exactly kGlyphPixels apart.
    font.scale = kGlyphPixels / static_cast<float>(ascent - descent);
    font.ascent = static_cast<float>(ascent) * font.scale;
    font.embolden = embolden;
    m_fonts.push_back(std::move(font));
    return true;
}

void FontAtlas::LoadFallbackFont() {
    if (m_fallbackTried) {
        return;
    }
    // Set before the attempt, so a missing or broken fallback is not searched for again with every
    // unknown character.
    m_fallbackTried = true;
    if (const std::optional<std::string> file = FindFontFile(m_fallback)) {
        LoadFont(*file, kFallbackEmbolden);
    } else if (!m_fonts.empty()) {
        // Without any font the constructor says so instead.
        Log::Warning(std::string("no font found (") + m_fallback.family +
                     "): characters the first font lacks are not drawn");
    }
}

// Load order is priority, and glyph index 0 means the font lacks the character. The pointer goes
// stale when another font is loaded, so GetGlyph looks again after loading the fallback.
const FontAtlas::Font* FontAtlas::FindFont(int codepoint) const {
    for (const Font& candidate : m_fonts) {
        if (stbtt_FindGlyphIndex(candidate.info.get(), codepoint) != 0) {
            return &candidate;
        }
    }
    return nullptr;
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t codepoint) {
    if (auto it = m_glyphs.find(codepoint); it != m_glyphs.end()) {
        return it->second;
    }
    // The entry exists before anything can fail, so blank, missing and unplaced characters are
    // cached as well and not tried again.
    Glyph& glyph = m_glyphs[codepoint];
    const auto cp = static_cast<int>(codepoint);
    const Font* font = FindFont(cp);
    if (font == nullptr && !m_fallbackTried) {
        LoadFallbackFont();
        font = FindFont(cp);
    }
    if (font == nullptr) {
        return glyph; // nothing to draw, no advance
    }
    int advance = 0;
    int lsb = 0;
    stbtt_GetCodepointHMetrics(font->info.get(), cp, &advance, &lsb);
    glyph.advance = static_cast<float>(advance) * font->scale;
    int w = 0;
    int h = 0;
    int xoff = 0;
    int yoff = 0;
    // The value 128 marks the outline, and kPadding leaves room around the shape for the field to
    // fall off.
    unsigned char* sdf = stbtt_GetCodepointSDF(font->info.get(), font->scale, cp, kPadding, 128,
                                               DistanceScale(), &w, &h, &xoff, &yoff);
    if (sdf == nullptr) {
        return glyph; // a blank such as the space
    }
    if (font->embolden > 0.0f) {
        Embolden(sdf, static_cast<size_t>(w) * static_cast<size_t>(h), font->embolden);
    }
    // Glyphs fill rows from left to right, and a new row starts below the tallest glyph of the
    // last. The spare pixel keeps linear filtering from picking up a neighbour: a glyph 20 wide at
    // x 1 moves the pen to 22.
    if (m_penX + w + 1 > kAtlasSize) {
        m_penX = 1;
        m_penY += m_rowHeight + 1;
        m_rowHeight = 0;
    }
    // The advance is already set, so a character that finds no room still takes its space in the
    // line.
    if (m_penY + h + 1 > kAtlasSize) {
        if (!m_fullWarned) {
            Log::Warning("the glyph atlas is full: some characters are not drawn");
            m_fullWarned = true;
        }
        stbtt_FreeSDF(sdf, nullptr);
        return glyph;
    }
    for (int row = 0; row < h; ++row) {
        std::copy_n(sdf + row * w, w, m_pixels.begin() + (m_penY + row) * kAtlasSize + m_penX);
    }
    stbtt_FreeSDF(sdf, nullptr);
    const float atlas = static_cast<float>(kAtlasSize);
    glyph.placed = true;
    glyph.size = {static_cast<float>(w), static_cast<float>(h)};
    // stb gives the top-left corner with y down from the baseline; the layout works y up
    // from the line's bottom, with the baseline at the font's descent.
    glyph.offset = {static_cast<float>(xoff), -static_cast<float>(yoff + h)};
    // Bitmap rows run top down while quads run y up, so uvMin, paired with the quad's lower-left
    // corner, takes the larger v.
    glyph.uvMin = {static_cast<float>(m_penX) / atlas, static_cast<float>(m_penY + h) / atlas};
    glyph.uvMax = {static_cast<float>(m_penX + w) / atlas, static_cast<float>(m_penY) / atlas};
    m_penX += w + 1;
    m_rowHeight = std::max(m_rowHeight, h);
    m_dirtyTop = std::min(m_dirtyTop, m_penY);
    m_dirtyBottom = std::max(m_dirtyBottom, m_penY + h);
    return glyph;
}

// Needs at least one loaded font; Layout returns early when there is none.
float FontAtlas::Kerning(char32_t a, char32_t b) {
    const Font& font = m_fonts.front();
    return static_cast<float>(stbtt_GetCodepointKernAdvance(font.info.get(), static_cast<int>(a),
                                                            static_cast<int>(b))) *
           font.scale;
}

// Quads and the returned box are in line heights, y up, with the pivot point at (0, 0). Without a
// font the result is empty and the box zero.
Vector2 FontAtlas::Layout(std::string_view utf8, TextAlign align, Vector2 pivot,
                          std::vector<GlyphQuad>& out) {
    out.clear();
    if (m_fonts.empty()) {
        return {0.0f, 0.0f};
    }
    // The scratch buffers keep their storage: laying out text allocates nothing once warm.
    DecodeUtf8(utf8, m_codepoints);
    // Split into lines and measure them in atlas pixels.
    m_lines.clear();
    m_widths.clear();
    size_t start = 0;
    const std::u32string_view all(m_codepoints);
    // Running one step past the end closes the last line. "ab\n" gives two lines, the second
    // empty, and empty text still gives one line of height 1.
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == U'\n') {
            m_lines.push_back(all.substr(start, i - start));
            start = i + 1;
        }
    }
    float maxWidth = 0.0f;
    for (const auto line : m_lines) {
        float width = 0.0f;
        for (size_t k = 0; k < line.size(); ++k) {
            width += GetGlyph(line[k]).advance;
            if (k + 1 < line.size()) {
                width += Kerning(line[k], line[k + 1]);
            }
        }
        m_widths.push_back(width);
        maxWidth = std::max(maxWidth, width);
    }
    const float lineCount = static_cast<float>(m_lines.size());
    const float descent = kGlyphPixels - m_fonts.front().ascent; // baseline above the bottom
    const float toLines = 1.0f / kGlyphPixels;
    const Vector2 box{maxWidth * toLines, lineCount};
    // A pivot of (0.5, 0.5) on a box 3 wide and 2 lines high puts the lower-left corner at (-1.5,
    // -1).
    const Vector2 origin = -pivot * box;
    for (size_t li = 0; li < m_lines.size(); ++li) {
        const float slack = maxWidth - m_widths[li];
        float penX = align == TextAlign::Left     ? 0.0f
                     : align == TextAlign::Center ? slack * 0.5f
                                                  : slack;
        // The first line is the highest: of two lines, it sits at kGlyphPixels + descent and the
        // last at descent.
        const float baseline = (lineCount - 1.0f - static_cast<float>(li)) * kGlyphPixels + descent;
        const auto line = m_lines[li];
        for (size_t k = 0; k < line.size(); ++k) {
            const Glyph& g = GetGlyph(line[k]);
            if (g.placed) {
                const Vector2 min = Vector2(penX, baseline) + g.offset;
                out.push_back(
                    {origin + min * toLines, origin + (min + g.size) * toLines, g.uvMin, g.uvMax});
            }
            // Must add up exactly as in the measuring pass, or centred and right-aligned lines
            // would drift from their computed widths.
            penX += g.advance + (k + 1 < line.size() ? Kerning(line[k], line[k + 1]) : 0.0f);
        }
    }
    return box;
}

void FontAtlas::Bind(GLenum unit) {
    glActiveTexture(unit);
    if (m_texture == 0) {
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        // There are no mipmaps, so the default minifying filter would leave the texture
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Rows are tightly packed bytes, whereas GL by default expects each row to start on a
        // 4-byte boundary.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     m_pixels.data());
        // Top beyond bottom means nothing is dirty, and it lets the next glyph's min and max set
        // the band directly.
        m_dirtyTop = kAtlasSize;
        m_dirtyBottom = 0;
        return;
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    if (m_dirtyTop < m_dirtyBottom) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_dirtyTop, kAtlasSize, m_dirtyBottom - m_dirtyTop,
                        GL_RED, GL_UNSIGNED_BYTE,
                        m_pixels.data() + static_cast<size_t>(m_dirtyTop) * kAtlasSize);
        m_dirtyTop = kAtlasSize;
        m_dirtyBottom = 0;
    }
}

} // namespace engine::gl
