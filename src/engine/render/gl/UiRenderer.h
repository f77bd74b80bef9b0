#pragma once

#include "engine/render/RenderStats.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GeometryBatch.h"
#include "engine/render/gl/TextLayoutCache.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class Graphic;
class Transform;
} // namespace engine

namespace engine::gl {

// Draws the enabled overlay canvases over the scene in their drawing order (the system
// canvas with the fade last): images as rectangles, as discs when their sprite is round (with
// horizontal, vertical and radial fills) or as a crown; text labels in the game's font. One
// draw call per frame for all of it.
class UiRenderer {
public:
    UiRenderer(FontAtlas& font, GeometryBatch& batch) : m_font(font), m_batch(batch) {}
    void Render(int width, int height, RenderStats& stats);
    const TextLayoutCache& Texts() const { return m_texts; }

private:
    // The enabled graphics under `node`, parents before children, into m_graphics.
    void Collect(const Transform& node);
    void AddGraphic(const Graphic& graphic);

    FontAtlas& m_font;
    GeometryBatch& m_batch;
    TextLayoutCache m_texts;
    // Kept from frame to frame so that a steady frame allocates nothing.
    std::vector<Canvas*> m_canvases;
    std::vector<const Graphic*> m_graphics;
    std::vector<Graphic*> m_nodeGraphics;
};

} // namespace engine::gl
