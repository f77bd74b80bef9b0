#pragma once

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GeometryBatch.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/InstanceBatches.h"
#include "engine/render/gl/StreamBuffer.h"
#include "engine/render/gl/TextLayoutCache.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::gl {

// Draws the 3D scene of the render world through one camera: a shadow map from the main
// light limited by the shadow distance, the camera's sky when it has one, lit and fogged
// meshes instanced per mesh and material, then ribbons, particles and camera-facing text.
class SceneRenderer {
public:
    static constexpr int kShadowMapSize = 2048;

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    // Draws into the bound framebuffer of `width` x `height` pixels.
    void Render(RenderWorld& world, const Camera& camera, int width, int height, FontAtlas& font,
                GeometryBatch& batch, RenderStats& stats);
    const StreamBuffer& InstanceBuffer() const { return m_instanceBuffer; }

private:
    void CollectBatches(RenderWorld& world);
    void AddInstance(const std::shared_ptr<Mesh>& mesh, const Material* material,
                     const Matrix4& model, bool castShadows);
    Matrix4 ShadowMatrix(const Camera& camera, const Vector3& lightDirection, float distance) const;
    // The shadow map is made when a scene first draws shadows (it is 2048 x 2048 of depth,
    // which a software driver takes ~11 ms to allocate); false when it cannot be.
    bool MakeShadowMap();
    void DrawShadowPass(const Matrix4& lightViewProj, RenderStats& stats);
    static void SetAtmosphere(const GlProgram& program, const Atmosphere& atmosphere);
    // The sky gradient behind everything (one full-screen triangle at the far plane).
    void DrawSky(const Camera& camera, const Matrix4& viewProj, RenderStats& stats);
    // The opaque or the transparent meshes, lit.
    void DrawLitPass(RenderWorld& world, const Camera& camera, const Matrix4& viewProj,
                     const Matrix4& lightViewProj, bool shadows, bool transparentPass,
                     RenderStats& stats);
    // Writes every batch's models into the instance buffer, once a frame.
    void UploadInstances();
    // Points the mesh's instance attributes at the batch's models in the instance buffer.
    void BindInstances(const GlMeshCache::Entry& entry, const InstanceBatches::Batch& batch);
    // This frame's drawable lines, alpha-blended and additive apart.
    void CollectLines(RenderWorld& world);
    void AddLines(const std::vector<LineRenderer*>& lines, const Camera& camera,
                  GeometryBatch& batch);
    // Every living particle as a two-sided quad in its colour.
    void AddParticles(RenderWorld& world, const Camera& camera, GeometryBatch& batch);
    void AddTexts(RenderWorld& world, const Camera& camera, FontAtlas& font, GeometryBatch& batch);

    GlProgram m_litProgram;
    GlProgram m_depthProgram;
    GlProgram m_skyProgram;
    GLuint m_skyVao = 0;
    GlMeshCache m_meshes;
    StreamBuffer m_instanceBuffer;
    size_t m_instanceOffset = 0; // bytes: where this frame's models start in the buffer
    GLuint m_shadowTexture = 0;
    GLuint m_shadowFramebuffer = 0;
    bool m_shadowMapFailed = false;
    InstanceBatches m_batches;        // by mesh and material
    InstanceBatches m_shadowBatches;  // by mesh only
    std::vector<Matrix4> m_instances; // the frame's models, batch after batch
    std::vector<LineRenderer*> m_blendedLines;
    std::vector<LineRenderer*> m_additiveLines;
    std::vector<Vector3> m_linePoints;
    std::vector<GeometryBatch::Vertex> m_lineLeft;
    std::vector<GeometryBatch::Vertex> m_lineRight;
    TextLayoutCache m_texts;
    Material m_defaultMaterial{"Default", Color(0.8f, 0.8f, 0.8f)};
};

} // namespace engine::gl
