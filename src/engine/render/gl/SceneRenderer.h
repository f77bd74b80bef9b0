#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GeometryBatch.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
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

private:
    struct Batch {
        std::shared_ptr<const Mesh> mesh;
        const Material* material = nullptr;
        std::vector<Matrix4> models;
    };

    void CollectBatches(RenderWorld& world);
    void AddInstance(const std::shared_ptr<Mesh>& mesh, const Material* material,
                     const Matrix4& model, bool castShadows);
    Matrix4 ShadowMatrix(const Camera& camera, const Vector3& lightDirection, float distance) const;
    void DrawShadowPass(const Matrix4& lightViewProj, RenderStats& stats);
    static void SetAtmosphere(const GlProgram& program, const Atmosphere& atmosphere);
    // The sky gradient behind everything (one full-screen triangle).
    void DrawSky(const Camera& camera, const Matrix4& viewProj, RenderStats& stats);
    void DrawLitPass(RenderWorld& world, const Camera& camera, const Matrix4& viewProj,
                     const Matrix4& lightViewProj, bool shadows, RenderStats& stats);
    // Uploads the models of a batch and points the mesh's instance attributes at them.
    void BindInstances(const GlMeshCache::Entry& entry, const std::vector<Matrix4>& models);
    void AddLines(RenderWorld& world, const Camera& camera, GeometryBatch& batch);
    // Every living particle as a two-sided quad in its colour.
    void AddParticles(RenderWorld& world, const Camera& camera, GeometryBatch& batch);
    void AddTexts(RenderWorld& world, const Camera& camera, FontAtlas& font, GeometryBatch& batch);

    GlProgram m_litProgram;
    GlProgram m_depthProgram;
    GlProgram m_skyProgram;
    GLuint m_skyVao = 0;
    GlMeshCache m_meshes;
    GLuint m_instanceBuffer = 0;
    size_t m_instanceCapacity = 0;
    GLuint m_shadowTexture = 0;
    GLuint m_shadowFramebuffer = 0;
    std::vector<Batch> m_batches;       // by mesh and material, first-seen order
    std::vector<Batch> m_shadowBatches; // by mesh only
    std::map<std::pair<const Mesh*, const Material*>, size_t> m_batchIndex;
    std::map<const Mesh*, size_t> m_shadowIndex;
    std::vector<GlyphQuad> m_glyphs;
    Material m_defaultMaterial{"Default", Color(0.8f, 0.8f, 0.8f)};
};

} // namespace engine::gl
