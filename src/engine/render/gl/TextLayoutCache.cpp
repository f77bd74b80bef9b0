/*
 * Finds or makes the layout of each text asked for and ages those left alone. Get marks its entry
 * as used; EndFrame, due once a frame after the last Get, clears the marks and moves stale entries
 * to the spare list, from which Get serves new owners first. The vector Get returns stays in the
 * cache, so use it before the next Get for that owner or the next EndFrame.
 */
#include "engine/render/gl/TextLayoutCache.h"

#include <iterator>
#include <utility>

namespace engine::gl {

TextLayoutCache::TextLayoutCache() {
    m_spare.reserve(kSpareEntriesKept);
    for (size_t i = 0; i < kEntriesMadeAhead; ++i) {
        Entries made;
        Entry& entry = made.try_emplace(nullptr).first->second;
        entry.text.reserve(kGlyphsMadeAhead);
        entry.glyphs.reserve(kGlyphsMadeAhead);
        m_spare.push_back(made.extract(made.begin()));
    }
}

const std::vector<GlyphQuad>& TextLayoutCache::Get(const void* owner, std::string_view text,
                                                   TextAlign align, Vector2 pivot,
                                                   FontAtlas& font) {
    auto it = m_entries.find(owner);
    const bool added = it == m_entries.end();
    if (added && !m_spare.empty()) {
        Entries::node_type node = std::move(m_spare.back());
        m_spare.pop_back();
        // A node's key may be rewritten while it is outside the map, so the old storage moves to
        // the new owner without an allocation.
        node.key() = owner;
        it = m_entries.insert(std::move(node)).position;
    } else if (added) {
        it = m_entries.try_emplace(owner).first;
    }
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
            const auto next = std::next(it);
            if (m_spare.size() < kSpareEntriesKept) {
                Entries::node_type node = m_entries.extract(it);
                node.mapped().used = false;
                node.mapped().idleFrames = 0;
                m_spare.push_back(std::move(node));
            } else {
                m_entries.erase(it);
            }
            it = next;
        } else {
            ++it;
        }
    }
}

} // namespace engine::gl
