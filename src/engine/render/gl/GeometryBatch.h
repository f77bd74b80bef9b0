#pragma once

#include "engine/core/Color.h"
#include "engine/core/MathTypes.h"
#include "engine/render/RenderStats.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/StreamBuffer.h"

#include <cstdint>
#include <vector>

namespace engine::gl {

class FontAtlas;

// Triangles rebuilt every frame (ribbons, 3D text, UI): solid colour or distance-field glyphs
// with an outline, all in one draw call per flush.
class GeometryBatch {
public:
    struct Vertex {
        Vector3 position;
        Vector2 uv; // x < 0: solid colour
        uint32_t color;
        uint32_t outline;
    };

    GeometryBatch() = default;
    ~GeometryBatch();
    GeometryBatch(const GeometryBatch&) = delete;
    GeometryBatch& operator=(const GeometryBatch&) = delete;

    bool Init(std::string& error);
    static uint32_t Pack(const Color& color);

    void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // Corners in order around the quad.
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    void AddSolidQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                      const Color& color);
    bool Empty() const { return m_vertices.empty(); }
    const StreamBuffer& Buffer() const { return m_buffer; }

    // Draws what was added with `matrix` (object to clip space) and clears the batch.
    void Flush(const Matrix4& matrix, FontAtlas& font, RenderStats& stats, bool ui);

private:
    GlProgram m_program;
    GLint m_matrixLocation = -1;
    GLint m_atlasLocation = -1;
    GLint m_edgeLocation = -1;
    GLuint m_vao = 0;
    StreamBuffer m_buffer;
    std::vector<Vertex> m_vertices; // keeps its storage from flush to flush
};

} // namespace engine::gl
