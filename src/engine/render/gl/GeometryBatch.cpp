/*
 * Collects triangles on the CPU and draws them with one shader and one glDrawArrays per Flush. The
 * Add methods only append vertices; the sign of uv.x tells the fragment shader whether to use
 * plain colour or the font atlas, so both kinds share a batch without a state change. Init must
 * succeed in a current GL context before a Flush that has something to draw, and each such Flush
 * leaves the list empty for the next user.
 */
#include "engine/render/gl/GeometryBatch.h"

#include "engine/render/gl/FontAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The field reads 0.5 on a glyph's edge and rises inward. With w = 0.1 the fill goes from 0 at d =
// 0.4 to 1 at d = 0.6; fwidth adapts that ramp to the text's size on screen. The solid test sees
// the interpolated uv.x, so its sign must agree at all three corners of a triangle.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
uniform sampler2D uAtlas;
uniform float uOutlineEdge;
out vec4 fragColor;
void main() {
    if (vUv.x < 0.0) {
        fragColor = vColor;
        return;
    }
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.01);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float outline = smoothstep(uOutlineEdge - w, uOutlineEdge + w, d) * vOutline.a;
    vec3 rgb = mix(vOutline.rgb, vColor.rgb, fill);
    float alpha = max(fill * vColor.a, outline);
    if (alpha <= 0.003) discard;
    fragColor = vec4(rgb, alpha);
}
)";

} // namespace

GeometryBatch::~GeometryBatch() {
    if (m_vao != 0) {
        glDeleteVertexArrays(1, &m_vao);
    }
}

bool GeometryBatch::Init(std::string& error) {
    if (!m_program.Build(std::string(kGlslPrelude) + kVertexShader,
                         std::string(kGlslPrelude) + kFragmentShader, error)) {
        return false;
    }
    m_matrixLocation = m_program.Uniform("uMatrix");
    m_atlasLocation = m_program.Uniform("uAtlas");
    m_edgeLocation = m_program.Uniform("uOutlineEdge");
    glGenVertexArrays(1, &m_vao);
    m_buffer.Init();
    glBindVertexArray(m_vao);
    // glVertexAttribPointer stores the buffer bound at the time of the call in the vertex array,
    // so this binding has to come first. Flush relies on it and binds only the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer.Id());
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, outline)));
    glBindVertexArray(0);
    return true;
}

uint32_t GeometryBatch::Pack(const Color& color) {
    auto byte = [](float v) {
        // Clamping keeps an over-bright channel from spilling into its neighbour's bits. 0.5
        // becomes 127.5, which rounds to 128.
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Little-endian RGBA bytes in memory.
    return byte(color.r) | (byte(color.g) << 8) | (byte(color.b) << 16) | (byte(color.a) << 24);
}

void GeometryBatch::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    m_vertices.insert(m_vertices.end(), {a, b, c});
}

void GeometryBatch::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    // Both triangles share the diagonal a-c, so corners given out of order would fold the quad
    // over itself.
    m_vertices.insert(m_vertices.end(), {a, b, c, a, c, d});
}

void GeometryBatch::AddSolidQuad(const Vector3& a, const Vector3& b, const Vector3& c,
                                 const Vector3& d, const Color& color) {
    const uint32_t packed = Pack(color);
    // A negative uv.x selects the shader's plain colour path, which returns before the outline is
    // used; hence the outline of 0.
    const Vector2 solid{-1.0f, -1.0f};
    AddQuad({a, solid, packed, 0}, {b, solid, packed, 0}, {c, solid, packed, 0},
            {d, solid, packed, 0});
}

void GeometryBatch::Flush(const Matrix4& matrix, FontAtlas& font, RenderStats& stats, bool ui) {
    if (m_vertices.empty()) {
        return;
    }
    m_program.Use();
    SetUniform(m_matrixLocation, matrix);
    // Sampler value 1 must agree with the GL_TEXTURE1 passed to the font's Bind below.
    SetUniform(m_atlasLocation, 1);
    // The outline reaches about 2.5 atlas pixels beyond the glyph's edge.
    SetUniform(m_edgeLocation, 0.5f - 2.5f * FontAtlas::DistanceScale() / 255.0f);
    font.Bind(GL_TEXTURE1);
    glBindVertexArray(m_vao);
    // Each flush writes behind the last one, so it never waits for the draw before it.
    const size_t offset =
        m_buffer.Write(m_vertices.data(), m_vertices.size() * sizeof(Vertex), sizeof(Vertex));
    // The draw starts at a vertex index, not a byte: with a 28-byte Vertex, offset 2800 means
    // vertex 100. The offset must therefore be a multiple of the vertex size.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(offset / sizeof(Vertex)),
                 static_cast<GLsizei>(m_vertices.size()));
    glBindVertexArray(0);
    ++stats.drawCalls;
    if (ui) {
        ++stats.uiDrawCalls;
    }
    stats.triangles += static_cast<int64_t>(m_vertices.size() / 3);
    m_vertices.clear();
}

} // namespace engine::gl
