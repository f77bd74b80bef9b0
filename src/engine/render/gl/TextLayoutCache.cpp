#include "engine/render/gl/TextLayoutCache.h"

#include <utility>

namespace engine::gl {

const std::vector<GlyphQuad>& TextLayoutCache::Get(const void* owner, std::string_view text,
                                                   TextAlign align, Vector2 pivot,
                                                   FontAtlas& font) {
    auto [it, added] = m_entries.try_emplace(owner);
    Entry& entry = it->second;
    entry.used = true;
    if (added || entry.text != text || entry.align != align || entry.pivot != pivot) {
        entry.text.assign(text);
        entry.align = align;
        entry.pivot = pivot;
        font.Layout(text, align, pivot, entry.glyphs);
        ++m_layouts;
    }
    return entry.glyphs;
}

void TextLayoutCache::EndFrame() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry& entry = it->second;
        if (std::exchange(entry.used, false)) {
            entry.idleFrames = 0;
            ++it;
        } else if (++entry.idleFrames > kIdleFramesKept) {
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::gl
