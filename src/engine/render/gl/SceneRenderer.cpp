/*
 * Draws one frame of the 3D world into whichever framebuffer is bound when Render is called.
 * Render gathers the active meshes into two sets of instance groups, one by mesh and material for
 * the lit passes and one by mesh alone for shadows, and uploads all their matrices in a single
 * write. It then draws depth from the light, opaque meshes, sky and transparent meshes, and last
 * lines, particles and text through the caller's GeometryBatch. The passes share GL state such as
 * blending and depth writes, so their order matters, and the groups must stay filled until the
 * last mesh pass is done.
 */
#include "engine/render/gl/SceneRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/SceneShaders.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {

namespace {

// Drops alpha and does not clamp, so a light can be brighter than white: colour (1, 0.5, 0) at
// intensity 2 gives (2, 1, 0).
Vector3 ToVector(const Color& c, float scale = 1.0f) {
    return Vector3(c.r, c.g, c.b) * scale;
}

} // namespace

// Needs the GL context that made the objects to be current. A zero name means the object was never
// made: the sky's array if Init did not succeed, the shadow objects if no scene asked for shadows.
// MakeShadowMap creates texture and framebuffer together, so one test covers both.
SceneRenderer::~SceneRenderer() {
    if (m_skyVao != 0) {
        glDeleteVertexArrays(1, &m_skyVao);
    }
    if (m_shadowFramebuffer != 0) {
        glDeleteFramebuffers(1, &m_shadowFramebuffer);
        glDeleteTextures(1, &m_shadowTexture);
    }
}

// Stops at the first program that does not build and leaves its message in `error`; the vertex
// array and the instance buffer are then not set up, so Render must not be called after a false
// result.
bool SceneRenderer::Init(std::string& error) {
    if (!m_litProgram.Build(LitVertexShader(), LitFragmentShader(), error) ||
        !m_depthProgram.Build(DepthVertexShader(), DepthFragmentShader(), error) ||
        !m_skyProgram.Build(SkyVertexShader(), SkyFragmentShader(), error)) {
        return false;
    }
    // The sky triangle has no vertex data, yet a core profile context refuses to draw without a
    // bound vertex array, so it gets an empty one.
    glGenVertexArrays(1, &m_skyVao);
    m_instanceBuffer.Init();
    return true;
}

bool SceneRenderer::MakeShadowMap() {
    // Both outcomes are remembered. After a failure the framebuffer name stays non-zero and the
    // flag stays set, so later frames return false at once instead of allocating and warning
    // again.
    if (m_shadowFramebuffer != 0 || m_shadowMapFailed) {
        return !m_shadowMapFailed;
    }
    glGenTextures(1, &m_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The lit shader reads this map through a sampler2DShadow, which needs compare mode: a lookup
    // returns how far the given depth passes the LEQUAL test against the stored one, not the depth
    // itself. Without it the lookup's result is undefined.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowTexture, 0);
    // The framebuffer has depth only, so colour drawing and reading are both switched off.
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    m_shadowMapFailed = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
    if (m_shadowMapFailed) {
        Log::Warning("the shadow map framebuffer is incomplete: drawing without shadows");
    }
    return !m_shadowMapFailed;
}

// Files one mesh instance under its groups. A missing mesh or one without triangles is dropped
// here, so the draw loops never meet an empty mesh.
void SceneRenderer::AddInstance(const std::shared_ptr<Mesh>& mesh, const Material* material,
                                const Matrix4& model, bool castShadows) {
    if (!mesh || mesh->TriangleCount() == 0) {
        return;
    }
    // DrawLitPass dereferences each group's material without a test, so null has to be replaced
    // before the group is made. The default material is a member and outlives the frame's groups.
    if (material == nullptr) {
        material = &m_defaultMaterial;
    }
    m_batches.Add(mesh, material, model);
    // The null material is part of the key on purpose: depth does not depend on colour, so one
    // mesh used with three opaque materials makes three lit groups but a single shadow group.
    // Transparent meshes cast no shadow.
    if (castShadows && !material->IsTransparent()) {
        m_shadowBatches.Add(mesh, nullptr, model);
    }
}

// Refills both sets from scratch. Groups are drawn in the order they are first added, so plain
// mesh renderers come before the parts of skinned ones unless they share a group.
void SceneRenderer::CollectBatches(RenderWorld& world) {
    m_batches.BeginFrame();
    m_shadowBatches.BeginFrame();
    for (MeshRenderer* meshRenderer : world.MeshRenderers().Items()) {
        if (meshRenderer->IsActiveAndEnabled()) {
            AddInstance(meshRenderer->GetMesh(), meshRenderer->GetMaterial().get(),
                        meshRenderer->GetTransform().LocalToWorldMatrix(),
                        meshRenderer->CastShadows());
        }
    }
    for (SkinnedMeshRenderer* skinned : world.SkinnedMeshRenderers().Items()) {
        if (!skinned->IsActiveAndEnabled()) {
            continue;
        }
        const auto& materials = skinned->Materials();
        // Each part is a rigid mesh that follows one bone; no vertex is blended between bones. A
        // part whose bone is gone or inactive is skipped while the others still draw.
        for (const SkinnedMeshRenderer::Part& part : skinned->Parts()) {
            GameObject* bone = part.bone.Get();
            if (bone == nullptr || !bone->ActiveInHierarchy()) {
                continue;
            }
            // A negative index counts as 0 and one past the end falls back to the first material:
            // with two materials, -1 and 7 both give materials[0]. With no materials the null is
            // turned into the default by AddInstance.
            const size_t index = static_cast<size_t>(std::max(part.materialIndex, 0));
            const Material* material = index < materials.size() ? materials[index].get()
                                       : materials.empty()      ? nullptr
                                                                : materials.front().get();
            AddInstance(part.mesh, material,
                        bone->GetTransform().LocalToWorldMatrix() * part.offset,
                        skinned->CastShadows());
        }
    }
}

// Builds the world-to-light-clip matrix. The depth pass and the lit shader must be given the same
// one, or the lookups would miss what was drawn. A sphere is fitted rather than a box because its
// size does not change when the camera merely turns.
Matrix4 SceneRenderer::ShadowMatrix(const Camera& camera, const Vector3& lightDirection,
                                    float distance) const {
    // A sphere around the part of the view frustum that gets shadows.
    const float nearPlane = camera.NearClipPlane();
    // Shadows end at the shadow distance or the far plane, whichever is nearer, and the slice
    // never collapses onto the near plane. With near 0.3, far 1000 and distance 50 the slice runs
    // from 0.3 to 50; with distance 0.1 it runs to 0.6.
    const float farPlane = std::min(camera.FarClipPlane(), std::max(distance, nearPlane * 2.0f));
    Vector3 corners[8];
    int count = 0;
    for (const float z : {nearPlane, farPlane}) {
        for (const float x : {0.0f, 1.0f}) {
            for (const float y : {0.0f, 1.0f}) {
                corners[count++] = camera.ViewportToWorldPoint({x, y, z});
            }
        }
    }
    Vector3 center(0.0f);
    for (const Vector3& c : corners) {
        center += c / 8.0f;
    }
    float radius = 0.0f;
    for (const Vector3& c : corners) {
        radius = std::max(radius, glm::distance(c, center));
    }
    radius = std::ceil(radius); // whole units: the map's scale does not creep as the camera moves
    const Vector3 dir = glm::normalize(lightDirection);
    // lookAt breaks down when the view direction is parallel to its up vector, so a light within
    // about 8 degrees of vertical takes the right axis instead.
    const Vector3 up = std::abs(dir.y) > 0.99f ? kVectorRight : kVectorUp;
    // With radius 24 the eye sits 64 units before the centre; the sphere then covers depths 40 to
    // 88, and the far plane at back + radius just encloses it.
    const float back = radius + 40.0f; // casters behind the sphere still throw shadows into it
    const Matrix4 view = glm::lookAt(center - dir * back, center, up);
    Matrix4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, back + radius);
    // Snap to whole shadow-map texels so that shadow edges do not crawl.
    Matrix4 shadow = projection * view;
    // The map spans 2 units of clip space, so multiplying by half its size turns clip units into
    // texels. If the world origin lands on texel 307.4, it is rounded to 307 and the projection is
    // shifted by -0.4 / 1024. The projection is orthographic, so w is 1 and the shift in its last
    // column moves every point by the same amount.
    const float half = static_cast<float>(kShadowMapSize) * 0.5f;
    const Vector4 origin = shadow * Vector4(0.0f, 0.0f, 0.0f, 1.0f) * half;
    const Vector2 offset = (glm::round(Vector2(origin)) - Vector2(origin)) / half;
    projection[3][0] += offset.x;
    projection[3][1] += offset.y;
    return projection * view;
}

// Pack appends, so the list is cleared once and then holds the shadow groups followed by the lit
// ones. Each group's firstInstance counts from the start of this list, and m_instanceOffset says
// where the list landed in the buffer; BindInstances needs both. Must run after CollectBatches and
// before any mesh is drawn.
void SceneRenderer::UploadInstances() {
    m_instances.clear();
    m_shadowBatches.Pack(m_instances);
    m_batches.Pack(m_instances);
    m_instanceOffset = m_instanceBuffer.Write(
        m_instances.data(), m_instances.size() * sizeof(Matrix4), sizeof(Matrix4));
}

// Must be called before each instanced draw: a mesh in both sets shares one vertex array, whose
// instance attributes still point at the group bound last.
void SceneRenderer::BindInstances(const GlMeshCache::Entry& entry,
                                  const InstanceBatches::Batch& batch) {
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer.Id());
    const size_t start = m_instanceOffset + batch.firstInstance * sizeof(Matrix4);
    // A mat4 attribute takes four consecutive locations, one per column, here 2 to 5 to match
    // aModel in the shaders. For firstInstance 3 the group starts 3 * 64 = 192 bytes into the
    // frame's data, and column 2 reads from 192 + 32. The divisor of 1 advances the matrix per
    // instance rather than per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(2 + column);
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                              reinterpret_cast<void*>(start + column * sizeof(Vector4)));
        glVertexAttribDivisor(2 + column, 1);
    }
}

void SceneRenderer::DrawShadowPass(const Matrix4& lightViewProj, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE); // open meshes (the ice, discs) cast too
    // Pushes the stored depth slightly away from the light, so that a lit surface does not shadow
    // itself through rounding. It is switched off again below because it would shift the camera
    // passes too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    m_depthProgram.Use();
    SetUniform(m_depthProgram.Uniform("uLightViewProj"), lightViewProj);
    for (size_t i = 0; i < m_shadowBatches.Count(); ++i) {
        const InstanceBatches::Batch& batch = m_shadowBatches[i];
        const GlMeshCache::Entry& entry = m_meshes.Get(batch.mesh);
        BindInstances(entry, batch);
        glDrawElementsInstanced(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.models.size()));
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        // Shadow triangles count towards the same total as the lit ones: 100 triangles with 5
        // instances add 500 here and again when lit. The instance count is left to the lit pass.
        stats.triangles += static_cast<int64_t>(batch.mesh->TriangleCount() * batch.models.size());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Shared by the lit and the sky program so that fog fades into the same colours the sky shows.
// SetUniform is given a location but no program, so the caller must have made `program` current
// first.
void SceneRenderer::SetAtmosphere(const GlProgram& program, const Atmosphere& atmosphere) {
    SetUniform(program.Uniform("uAtmosphere"), atmosphere.enabled ? 1 : 0);
    SetUniform(program.Uniform("uZenith"), ToVector(atmosphere.zenith));
    SetUniform(program.Uniform("uHorizon"), ToVector(atmosphere.horizon));
    SetUniform(program.Uniform("uNadir"), ToVector(atmosphere.nadir));
    SetUniform(program.Uniform("uFog"), Vector4(atmosphere.fogStart, atmosphere.fogEnd,
                                                atmosphere.fogTop, atmosphere.fogBottom));
    SetUniform(program.Uniform("uClouds"), ToVector(atmosphere.clouds));
    SetUniform(program.Uniform("uCloudLayer"),
               Vector2(atmosphere.cloudHeight, std::clamp(atmosphere.cloudCover, 0.0f, 1.0f)));
    SetUniform(program.Uniform("uStars"), atmosphere.stars);
    SetUniform(program.Uniform("uMountains"), atmosphere.mountains);
    // Game time, wrapped so that the shaders' float keeps its precision in long runs.
    SetUniform(program.Uniform("uTime"),
               static_cast<float>(std::fmod(Time::CurrentTime(), 3600.0)));
}

void SceneRenderer::DrawSky(const Camera& camera, const Matrix4& viewProj, RenderStats& stats) {
    // Drawn after the opaque meshes at the far plane: the depth test leaves only the pixels
    // they did not cover, so the sky's shader runs where it shows.
    glEnable(GL_DEPTH_TEST);
    // The sky lies at depth 1.0, exactly the cleared value, so the test has to accept equal
    // depths; GL_LESS would reject the whole sky.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    m_skyProgram.Use();
    SetAtmosphere(m_skyProgram, camera.GetAtmosphere());
    // Lets the shader turn a screen position back into a world direction.
    SetUniform(m_skyProgram.Uniform("uInvViewProj"), glm::inverse(viewProj));
    SetUniform(m_skyProgram.Uniform("uCameraPos"), camera.GetTransform().Position());
    glBindVertexArray(m_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Runs twice a frame over the same groups, each time skipping those of the other kind. The opaque
// run relies on Render having turned blending off and depth writes on; the transparent run sets
// its own state and leaves blending enabled.
void SceneRenderer::DrawLitPass(RenderWorld& world, const Camera& camera, const Matrix4& viewProj,
                                const Matrix4& lightViewProj, bool shadows, bool transparentPass,
                                RenderStats& stats) {
    const Light* light = Light::Main();
    m_litProgram.Use();
    SetUniform(m_litProgram.Uniform("uViewProj"), viewProj);
    SetUniform(m_litProgram.Uniform("uLightViewProj"), lightViewProj);
    // Without a main light the colour is black and only ambient light, emission and the sky show.
    // The fixed direction then merely keeps the shader's vectors valid.
    const Vector3 lightDir = light != nullptr ? glm::normalize(light->Direction())
                                              : glm::normalize(Vector3(0.3f, -1.0f, 0.4f));
    SetUniform(m_litProgram.Uniform("uLightDir"), lightDir);
    SetUniform(m_litProgram.Uniform("uLightColor"),
               light != nullptr ? ToVector(light->GetColor(), light->Intensity()) : Vector3(0.0f));
    SetUniform(m_litProgram.Uniform("uAmbient"), ToVector(world.AmbientLight()));
    SetUniform(m_litProgram.Uniform("uCameraPos"), camera.GetTransform().Position());
    SetUniform(m_litProgram.Uniform("uShadows"), shadows ? 1 : 0);
    SetUniform(m_litProgram.Uniform("uShadowDistance"), world.ShadowDistance());
    SetUniform(m_litProgram.Uniform("uShadowStrength"),
               light != nullptr ? light->ShadowStrength() : 0.0f);
    SetUniform(m_litProgram.Uniform("uShadowMap"), 0);
    SetAtmosphere(m_litProgram, camera.GetAtmosphere());
    glActiveTexture(GL_TEXTURE0);
    // The name is 0 until a shadow map has been made; uShadows is 0 in that case and the shader
    // does not sample.
    glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
    const GLint colorLocation = m_litProgram.Uniform("uColor");
    const GLint emissionLocation = m_litProgram.Uniform("uEmission");
    const GLint smoothLocation = m_litProgram.Uniform("uSmoothness");
    const GLint unlitLocation = m_litProgram.Uniform("uUnlit");
    const GLint receiveLocation = m_litProgram.Uniform("uReceiveShadows");
    const GLint patternLocation = m_litProgram.Uniform("uPattern");
    const GLint patternSizeLocation = m_litProgram.Uniform("uPatternSize");
    SetUniform(receiveLocation, 1);

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind counter-clockwise seen from outside; the view's z flip mirrors that.
    glFrontFace(GL_CW);
    if (transparentPass) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against depth but do not write it, so one of them cannot
        // hide another drawn later behind it.
        glDepthMask(GL_FALSE);
    }
    for (size_t i = 0; i < m_batches.Count(); ++i) {
        const InstanceBatches::Batch& batch = m_batches[i];
        if (batch.material->IsTransparent() != transparentPass) {
            continue;
        }
        const Material& m = *batch.material;
        const Color& c = m.GetColor();
        SetUniform(colorLocation, Vector4(c.r, c.g, c.b, c.a));
        SetUniform(emissionLocation, ToVector(m.Emission()));
        SetUniform(smoothLocation, m.Smoothness());
        SetUniform(unlitLocation, m.Unlit() ? 1 : 0);
        SetUniform(patternLocation, static_cast<int>(m.GetPattern()));
        SetUniform(patternSizeLocation, m.PatternSize());
        const GlMeshCache::Entry& entry = m_meshes.Get(batch.mesh);
        BindInstances(entry, batch);
        glDrawElementsInstanced(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.models.size()));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(batch.models.size());
        stats.triangles += static_cast<int64_t>(batch.mesh->TriangleCount() * batch.models.size());
    }
    // Restored for the sky and for the next clear, both of which come after a pass that may have
    // turned depth writes off.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Sorts lines by blend mode, since that is GL state and needs a separate flush. A line without a
// material counts as alpha-blended. Lines of fewer than two points are left out because AddLines
// divides by the point count minus one.
void SceneRenderer::CollectLines(RenderWorld& world) {
    m_blendedLines.clear();
    m_additiveLines.clear();
    for (LineRenderer* line : world.LineRenderers().Items()) {
        if (!line->IsActiveAndEnabled() || line->PositionCount() < 2) {
            continue;
        }
        const Material* material = line->GetMaterial().get();
        (material != nullptr && material->Additive() ? m_additiveLines : m_blendedLines)
            .push_back(line);
    }
}

// Turns each line into a ribbon: every point gets a left and a right vertex, and neighbouring
// pairs become quads. The point and edge vectors are members used as scratch space, refilled for
// each line to avoid allocating.
void SceneRenderer::AddLines(const std::vector<LineRenderer*>& lines, const Camera& camera,
                             GeometryBatch& batch) {
    const Vector3 eye = camera.GetTransform().Position();
    for (LineRenderer* line : lines) {
        line->WorldPositions(m_linePoints);
        const std::vector<Vector3>& points = m_linePoints;
        const Color tint = line->GetMaterial() ? line->GetMaterial()->GetColor() : Color::White();
        const bool flat = line->GetAlignment() == LineRenderer::Alignment::Flat;
        // Raises a flat ribbon a little so that it does not flicker against a surface it lies on.
        const Vector3 lift = flat ? Vector3(0.0f, 0.01f, 0.0f) : Vector3(0.0f);
        const size_t n = points.size();
        m_lineLeft.resize(n);
        m_lineRight.resize(n);
        for (size_t i = 0; i < n; ++i) {
            // The direction at a point runs from its predecessor to its successor, and at the ends
            // along the single segment there. For x = 0, 1, 3 the tangents are 1, 3 and 2 long;
            // only their direction matters, as the side vector is normalized.
            const Vector3 tangent = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
            const Vector3 facing = flat ? kVectorUp : eye - points[i];
            Vector3 side = glm::cross(tangent, facing);
            const float len = glm::length(side);
            // When neighbouring points coincide or the line runs straight at the eye, the cross
            // product vanishes. The ribbon then narrows to nothing at that point instead of
            // producing NaN positions.
            side = len > 1e-6f ? side / len : Vector3(0.0f);
            // Width and colour follow the point's index, not the distance along the line: the
            // third of five points has t = 0.5 however the points are spaced.
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            const Vector3 offset = side * (line->WidthAt(t) * 0.5f);
            const uint32_t color = GeometryBatch::Pack(line->ColorAt(t) * tint);
            m_lineLeft[i] = {points[i] + lift - offset, {-1.0f, -1.0f}, color, 0};
            m_lineRight[i] = {points[i] + lift + offset, {-1.0f, -1.0f}, color, 0};
        }
        // n points give n - 1 quads. Neighbours share their edge vertices exactly, so bends show
        // no gaps.
        for (size_t i = 0; i + 1 < n; ++i) {
            batch.AddQuad(m_lineLeft[i], m_lineRight[i], m_lineRight[i + 1], m_lineLeft[i + 1]);
        }
    }
}

// Works out each particle's corners on the CPU from its own spin and the system's transform, so
// particles do not turn towards the camera.
void SceneRenderer::AddParticles(RenderWorld& world, const Camera& camera, GeometryBatch& batch) {
    const Vector3 eye = camera.GetTransform().Position();
    for (ParticleSystem* system : world.ParticleSystems().Items()) {
        if (!system->IsActiveAndEnabled()) {
            continue;
        }
        const float aspect = system->GetSettings().aspect;
        const Matrix4 toWorld = system->SimulationToWorld();
        const glm::mat3 turnToWorld(toWorld);
        for (const ParticleSystem::Particle& p : system->Particles()) {
            const Vector3 position = Vector3(toWorld * Vector4(p.position, 1.0f));
            const glm::mat3 turn = turnToWorld * glm::mat3_cast(AngleAxis(p.angle, p.spinAxis));
            // Half extents: size 0.2 with aspect 2 gives a quad 0.2 wide and 0.4 high.
            const Vector3 right = turn * Vector3(p.size * 0.5f, 0.0f, 0.0f);
            const Vector3 up = turn * Vector3(0.0f, p.size * aspect * 0.5f, 0.0f);
            // A piece seen edge-on darkens: the tumble reads as a flicker.
            const Vector3 normal = glm::normalize(turn * kVectorForward);
            const Vector3 toEye = eye - position;
            const float toEyeLength = glm::length(toEye);
            const float facing =
                toEyeLength > 1e-4f ? std::abs(glm::dot(normal, toEye)) / toEyeLength : 1.0f;
            // Full brightness face-on and 0.55 edge-on; tilted 60 degrees from the eye, facing is
            // 0.5 and the shade 0.775. The absolute value above makes both sides look alike, and a
            // particle at the eye itself counts as face-on.
            const float shade = 0.55f + 0.45f * facing;
            const Color color(p.color.r * shade, p.color.g * shade, p.color.b * shade,
                              p.color.a * system->Opacity(p));
            batch.AddSolidQuad(position - right - up, position + right - up, position + right + up,
                               position - right + up, color);
        }
    }
}

void SceneRenderer::AddTexts(RenderWorld& world, const Camera& camera, FontAtlas& font,
                             GeometryBatch& batch) {
    for (TextMesh* text : world.TextMeshes().Items()) {
        if (!text->IsActiveAndEnabled() || text->Text().empty()) {
            continue;
        }
        const int anchor = static_cast<int>(text->GetAnchor());
        // Reads the anchor as a cell in a grid of three columns, rows counted from the top: value
        // 5 is column 2, row 1, which gives pivot (1, 0.5), and value 0 gives (0, 1).
        const Vector2 pivot{static_cast<float>(anchor % 3) * 0.5f,
                            1.0f - static_cast<float>(anchor / 3) * 0.5f};
        // Converts by number, so both alignment enums must list their values in the same order.
        const TextAlign align = static_cast<TextAlign>(static_cast<int>(text->GetAlignment()));
        const std::vector<GlyphQuad>& glyphs = m_texts.Get(text, text->Text(), align, pivot, font);
        const Transform& t = text->GetTransform();
        // Text that faces the camera borrows only the camera's axes; its size and position still
        // come from its own transform.
        const Transform& basis = text->FaceCamera() ? camera.GetTransform() : t;
        const Vector3 scale = t.LossyScale() * text->CharacterSize();
        const Vector3 right = basis.Right() * scale.x;
        const Vector3 up = basis.Up() * scale.y;
        const Vector3 origin = t.Position();
        const uint32_t color = GeometryBatch::Pack(text->GetColor());
        const uint32_t outline = GeometryBatch::Pack(text->OutlineColor());
        for (const GlyphQuad& q : glyphs) {
            auto at = [&](float x, float y) { return origin + right * x + up * y; };
            batch.AddQuad({at(q.min.x, q.min.y), {q.uvMin.x, q.uvMin.y}, color, outline},
                          {at(q.max.x, q.min.y), {q.uvMax.x, q.uvMin.y}, color, outline},
                          {at(q.max.x, q.max.y), {q.uvMax.x, q.uvMax.y}, color, outline},
                          {at(q.min.x, q.max.y), {q.uvMin.x, q.uvMax.y}, color, outline});
        }
    }
}

void SceneRenderer::Render(RenderWorld& world, const Camera& camera, int width, int height,
                           FontAtlas& font, GeometryBatch& batch, RenderStats& stats) {
    GLint target = 0;
    // Read before anything else, because making or drawing the shadow map binds another
    // framebuffer and the frame has to return to this one.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    CollectBatches(world);
    UploadInstances();
    const Light* light = Light::Main();
    // The order of the tests matters: MakeShadowMap comes last, so nothing is allocated until a
    // light, a distance and a caster all call for it. A true result also guarantees that `light`
    // is not null below.
    const bool shadows = light != nullptr && light->Shadows() && world.ShadowDistance() > 0.0f &&
                         !m_shadowBatches.Empty() && MakeShadowMap();
    Matrix4 lightViewProj(1.0f);
    if (shadows) {
        lightViewProj = ShadowMatrix(camera, light->Direction(), world.ShadowDistance());
        DrawShadowPass(lightViewProj, stats);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    // The shadow pass left the viewport at the size of its map.
    glViewport(0, 0, width, height);
    const Color& bg = camera.BackgroundColor();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // glClear obeys the depth mask, so writes must be on for the depth buffer to be cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);

    const Matrix4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    DrawLitPass(world, camera, viewProj, lightViewProj, shadows, false, stats);
    if (camera.GetAtmosphere().enabled) {
        DrawSky(camera, viewProj, stats);
    }
    // Has to follow the sky: transparent meshes leave no depth, so a sky drawn later, with
    // blending off, would paint over them.
    DrawLitPass(world, camera, viewProj, lightViewProj, shadows, true, stats);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    CollectLines(world);
    AddLines(m_blendedLines, camera, batch);
    AddParticles(world, camera, batch);
    // The blend function applies when the batch is flushed, not when quads are added, so the
    // alpha-blended geometry must go out before the switch to additive.
    batch.Flush(viewProj, font, stats, false);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    AddLines(m_additiveLines, camera, batch);
    batch.Flush(viewProj, font, stats, false);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Score text floats over everything so that it stays readable.
    glDisable(GL_DEPTH_TEST);
    AddTexts(world, camera, font, batch);
    batch.Flush(viewProj, font, stats, false);
    glDepthMask(GL_TRUE);
    // Only now may the groups let go of their meshes, since the draw loops read them. Collect
    // comes after, when this frame's groups no longer hold any.
    m_batches.EndFrame();
    m_shadowBatches.EndFrame();
    m_texts.EndFrame();
    m_meshes.Collect();
}

} // namespace engine::gl
