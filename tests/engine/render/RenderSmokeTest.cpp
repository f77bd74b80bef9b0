#include "DemoScene.h"
#include "OffscreenGl.h"
#include "engine/core/EngineFixture.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/FrameRenderer.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

// Mesa's software driver leaks a few bytes from code it unloads at exit, where no
// suppression can name it; leak checks of this GL test binary would only report the driver.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

struct Rgb {
    int r, g, b;
};

class RenderSmoke : public EngineTest {
protected:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 320;

    Rgb At(const std::vector<unsigned char>& pixels, engine::Vector3 screen) const {
        const int x = static_cast<int>(screen.x);
        const int y = kHeight - 1 - static_cast<int>(screen.y); // rows run top-down
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

TEST_F(RenderSmoke, DrawsTheRinkWithLitSkatersShadowsAndWritesAPng) {
    const demo::OffscreenGl gl(kWidth, kHeight);
    if (!gl.Ok()) {
        GTEST_SKIP() << "no OpenGL 3.3 context can be had here (" << gl.Error() << ")";
    }
    engine::Platform::Instance().SetScreenSize(kWidth, kHeight);
    demo::BuildRink();
    engine::QualitySettings::SetShadowDistance(60.0f);
    Frames(1);

    engine::gl::FrameRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    const engine::RenderStats stats = renderer.Render(kWidth, kHeight);
    const std::vector<unsigned char> pixels = engine::gl::ReadPixels(kWidth, kHeight);

    // Instancing: two meshes of skaters in two colours, the ice and the rim, a shadow pass,
    // one ribbon batch and one text batch, whatever the number of skaters.
    EXPECT_LE(stats.drawCalls, 14);
    EXPECT_GE(stats.shadowDrawCalls, 1);

    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const auto screen = [&](engine::Vector3 world) { return camera->WorldToScreenPoint(world); };

    const Rgb sky = At(pixels, {2, static_cast<float>(kHeight - 2), 0});
    EXPECT_NEAR(sky.r, 16, 3);
    EXPECT_NEAR(sky.b, 40, 3);

    // The player's skater is red, a rival blue: the materials differ.
    const Rgb player = At(pixels, screen({0.0f, 0.7f, 4.0f}));
    EXPECT_GT(player.r, player.b + 40) << player.r << "," << player.g << "," << player.b;
    const Rgb rival = At(pixels, screen({0.0f, 0.7f, -4.0f}));
    EXPECT_GT(rival.b, rival.r + 40) << rival.r << "," << rival.g << "," << rival.b;

    // The ice is bright; beside a skater, on the side away from the light, it is shadowed.
    const Rgb open = At(pixels, screen({6.0f, 0.0f, 6.0f}));
    EXPECT_GT(open.r + open.g + open.b, 450);
    // The light shines along (0.4, -1, 0.3): the shadow of the skater at (-4, 0, 0) falls
    // towards +x, +z of its feet.
    const Rgb shaded = At(pixels, screen({-4.0f + 0.4f * 0.9f, 0.0f, 0.3f * 0.9f}));
    EXPECT_LT(shaded.r + shaded.g + shaded.b, open.r + open.g + open.b - 60);

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "skater_render_smoke.png";
    ASSERT_TRUE(engine::gl::WriteScreenshot(file.string(), kWidth, kHeight, error)) << error;
    std::ifstream png(file, std::ios::binary);
    char signature[4] = {};
    png.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove(file);
}

// Vertex and instance data are streamed: each frame writes behind the last into storage that
// is orphaned only when full, never re-specified per draw, and the picture stays the same.
TEST_F(RenderSmoke, RepeatedFramesReuseTheirBuffersAndDrawTheSamePicture) {
    const demo::OffscreenGl gl(kWidth, kHeight);
    if (!gl.Ok()) {
        GTEST_SKIP() << "no OpenGL 3.3 context can be had here (" << gl.Error() << ")";
    }
    engine::Platform::Instance().SetScreenSize(kWidth, kHeight);
    demo::BuildRink();
    engine::QualitySettings::SetShadowDistance(60.0f);
    Frames(1);
    engine::gl::FrameRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    renderer.Render(kWidth, kHeight);
    const std::vector<unsigned char> first = engine::gl::ReadPixels(kWidth, kHeight);
    const auto& instances = renderer.Scene().InstanceBuffer();
    const auto& vertices = renderer.Batch().Buffer();
    const long long instanceChanges = instances.StorageChanges();
    const long long vertexChanges = vertices.StorageChanges();
    ASSERT_GE(instanceChanges, 1);
    ASSERT_GE(vertexChanges, 1);
    constexpr int kFrames = 6;
    for (int frame = 0; frame < kFrames; ++frame) {
        renderer.Render(kWidth, kHeight);
        ASSERT_EQ(engine::gl::ReadPixels(kWidth, kHeight), first) << "frame " << frame;
    }
    EXPECT_LE(instances.StorageChanges() - instanceChanges, 1);
    EXPECT_LE(vertices.StorageChanges() - vertexChanges, 1);
}

// With an atmosphere the camera draws a sky shading from the horizon down to the depths in
// place of its background, at the cost of one draw call, and leaves near surfaces unfogged.
TEST_F(RenderSmoke, AnAtmosphereShadesTheSkyBelowTheHorizon) {
    const demo::OffscreenGl gl(kWidth, kHeight);
    if (!gl.Ok()) {
        GTEST_SKIP() << "no OpenGL 3.3 context can be had here (" << gl.Error() << ")";
    }
    engine::Platform::Instance().SetScreenSize(kWidth, kHeight);
    demo::BuildRink();
    Frames(1);
    engine::gl::FrameRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    const int plainCalls = renderer.Render(kWidth, kHeight).drawCalls;

    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    engine::Atmosphere atmosphere;
    atmosphere.enabled = true;
    atmosphere.horizon = engine::Color::FromBytes(240, 240, 240);
    atmosphere.nadir = engine::Color::FromBytes(0, 0, 200);
    camera->SetAtmosphere(atmosphere);
    EXPECT_EQ(renderer.Render(kWidth, kHeight).drawCalls, plainCalls + 1);
    const std::vector<unsigned char> pixels = engine::gl::ReadPixels(kWidth, kHeight);

    // The top corner looks about 24 degrees below the horizon: between its colour and the
    // nadir's, nearer the horizon's.
    const Rgb sky = At(pixels, {2, static_cast<float>(kHeight - 2), 0});
    EXPECT_GT(sky.r, 20) << sky.r << "," << sky.g << "," << sky.b;
    EXPECT_LT(sky.r, 230);
    EXPECT_GT(sky.b, 200);
    const Rgb open = At(pixels, camera->WorldToScreenPoint({6.0f, 0.0f, 6.0f}));
    EXPECT_GT(open.r + open.g + open.b, 450) << "near ice stays clear of the fog";
}

// An additive line adds its light to the ice, and one that has darkened to black is gone: the
// ice under it is as it was without the line.
TEST_F(RenderSmoke, AnAdditiveLineAddsLightAndVanishesWhenBlack) {
    const demo::OffscreenGl gl(kWidth, kHeight);
    if (!gl.Ok()) {
        GTEST_SKIP() << "no OpenGL 3.3 context can be had here (" << gl.Error() << ")";
    }
    engine::Platform::Instance().SetScreenSize(kWidth, kHeight);
    demo::BuildRink(0);
    engine::LineRenderer* line =
        engine::GameObject::Find("Scar")->GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    auto material = engine::Material::Create("Additive", engine::Color::White());
    material->SetAdditive(true);
    line->SetMaterial(material);
    Frames(1);
    engine::gl::FrameRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 onLine = camera->WorldToScreenPoint({0.0f, 0.0f, -5.0f});

    const auto drawn = [&](bool enabled, const engine::Color& color) {
        line->SetEnabled(enabled);
        line->SetStartColor(color);
        line->SetEndColor(color);
        renderer.Render(kWidth, kHeight);
        return At(engine::gl::ReadPixels(kWidth, kHeight), onLine);
    };
    const Rgb ice = drawn(false, engine::Color::Black());
    const Rgb lit = drawn(true, engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
    EXPECT_NEAR(lit.r, std::min(ice.r + 51, 255), 3) << ice.r << " -> " << lit.r;
    EXPECT_NEAR(lit.b, std::min(ice.b + 51, 255), 3);
    const Rgb black = drawn(true, engine::Color::Black());
    EXPECT_NEAR(black.r, ice.r, 1);
    EXPECT_NEAR(black.g, ice.g, 1);
    EXPECT_NEAR(black.b, ice.b, 1);
}

// Ice drawn with the ice pattern keeps its own colour inside and shows its glow colour only
// along its edge, where it darkens the ice under the glow so that the colour reads.
TEST_F(RenderSmoke, IcePatternGlowsInItsEmissionColourAlongTheEdgeOnly) {
    const demo::OffscreenGl gl(kWidth, kHeight);
    if (!gl.Ok()) {
        GTEST_SKIP() << "no OpenGL 3.3 context can be had here (" << gl.Error() << ")";
    }
    engine::Platform::Instance().SetScreenSize(kWidth, kHeight);
    demo::BuildRink(0);
    engine::GameObject::Find("Rim")->SetActive(false);
    auto* ice = engine::GameObject::Find("Ice")->GetComponent<engine::MeshRenderer>();
    ice->GetMaterial()->SetPattern(engine::Material::Pattern::Ice, 10.0f);
    ice->GetMaterial()->SetEmission(engine::Color(1.0f, 0.0f, 0.0f));
    Frames(1);
    engine::gl::FrameRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    renderer.Render(kWidth, kHeight);
    const std::vector<unsigned char> pixels = engine::gl::ReadPixels(kWidth, kHeight);
    engine::Camera* camera = engine::Camera::Main();

    const Rgb inside = At(pixels, camera->WorldToScreenPoint({0.0f, 0.0f, -2.0f}));
    EXPECT_GT(inside.b, inside.r) << inside.r << "," << inside.g << "," << inside.b;
    EXPECT_GT(inside.r + inside.g + inside.b, 400) << "the ice stays bright inside";
    const Rgb edge = At(pixels, camera->WorldToScreenPoint({0.0f, 0.0f, 9.82f}));
    EXPECT_GT(edge.r, edge.b + 60) << edge.r << "," << edge.g << "," << edge.b;
    EXPECT_GT(edge.r, edge.g + 60);
}

} // namespace
