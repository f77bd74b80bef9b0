#pragma once

#include "engine/render/gl/FontAtlas.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {

// Glyph layouts of the texts drawn, kept per text component: a text is laid out again only
// when its string, alignment or pivot change. The owner is only a key; an entry whose owner
// was freed and whose address came back holds the old string, so the content check lays the
// new text out. An entry not asked for in `kIdleFramesKept` frames is dropped, and its node
// (with the storage of its string and glyphs) kept for the next new text, so texts that come
// and go (score pop-ups) allocate nothing; the first few nodes are made up front.
class TextLayoutCache {
public:
    static constexpr int kIdleFramesKept = 120;
    static constexpr size_t kSpareEntriesKept = 64;

    // Entries made up front for the first new texts of a match, with room for this many
    // glyphs each.
    static constexpr size_t kEntriesMadeAhead = 16;
    static constexpr size_t kGlyphsMadeAhead = 24;

    TextLayoutCache();

    const std::vector<GlyphQuad>& Get(const void* owner, std::string_view text, TextAlign align,
                                      Vector2 pivot, FontAtlas& font);
    void EndFrame();
    // Layouts made so far (a changed or new text makes one).
    long long LayoutCount() const { return m_layouts; }
    size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        std::string text;
        TextAlign align = TextAlign::Left;
        Vector2 pivot{0.0f};
        std::vector<GlyphQuad> glyphs;
        bool used = false;
        int idleFrames = 0;
    };

    using Entries = std::map<const void*, Entry>;

    Entries m_entries;
    std::vector<Entries::node_type> m_spare; // dropped entries, for reuse
    long long m_layouts = 0;
};

} // namespace engine::gl
