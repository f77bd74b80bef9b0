/*
 * Runs the logo and boot scenes frame by frame and checks their timing, fades and button layout.
 * At 60 frames a second, the logo fades in for one second, holds until the fourth, fades out by
 * the fifth and then loads the game scene. The boot menu is checked through its button presses,
 * which load a scene, and through static functions that compute rectangles from a screen size.
 */
#include "scenes/StartScenes.h"

#include "engine/core/EngineFixture.h"
#include "engine/platform/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/BootScene.h"
#include "scenes/LogoScene.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

class StartScenesTest : public EngineTest {
protected:
    // Empty scenes under the names the code loads, so that a load succeeds and can be seen by the
    // active scene's name alone.
    StartScenesTest() {
        engine.RegisterScene("Game", [] {});
        engine.RegisterScene("Other", [] {});
    }
    std::string ActiveScene() { return engine.ActiveScene().Name(); }
};

TEST_F(StartScenesTest, LogoWithoutImagesStillWaitsFiveSecondsThenLoadsGame) {
    engine::GameObject::Create("Logo")->AddComponent<Logo::LogoScene>();
    // Together with the 20 frames below this makes 310, or 5.17 s, so the change of scene is
    // caught between 4.83 and 5.17 s.
    Frames(290); // 4.83 s
    EXPECT_EQ(ActiveScene(), "Test");
    Frames(20);
    EXPECT_EQ(ActiveScene(), "Game");
}

TEST_F(StartScenesTest, LogoImagesFadeInHoldAndFadeOut) {
    engine::GameObject* object = engine::GameObject::Create("Mark");
    auto* image = object->AddComponent<engine::Image>();
    // Uneven colour values, so the red check below can show that the fade changes alpha and leaves
    // the colour as it was.
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    engine::GameObject::Create("Logo")->AddComponent<Logo::LogoScene>(
        std::vector<engine::Graphic*>{image});
    EXPECT_EQ(image->GetColor().a, 0.0f) << "invisible from the first frame";
    // Half of the one-second fade-in. The tolerance covers a frame or two of offset, as one frame
    // moves alpha by about 0.017.
    Frames(30);
    EXPECT_NEAR(image->GetColor().a, 0.5f, 0.03f);
    Frames(60);
    EXPECT_EQ(image->GetColor().a, 1.0f);
    EXPECT_EQ(image->GetColor().r, 0.2f);
    Frames(140); // 3.83 s: held since the end of the fade-in at 1 s
    EXPECT_EQ(image->GetColor().a, 1.0f);
    // 270 frames in all, or 4.5 s: halfway through the fade-out.
    Frames(40);
    EXPECT_NEAR(image->GetColor().a, 0.5f, 0.05f);
}

// The card is many shapes and two labels: each one must be on the director's list, or it
// would show before the fade-in and stay after the fade-out.
TEST_F(StartScenesTest, EveryPartOfTheLogoCardFadesInHoldsAndFadesOutTogether) {
    ProjectName::RegisterStartScenes(engine);
    engine.LoadSceneAsync("Logo");
    Frames(1);
    ASSERT_EQ(ActiveScene(), "Logo");
    engine::GameObject* canvas = engine::GameObject::Find("LogoCanvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<engine::Graphic*> graphics;
    // Goes through the direct children of the canvas, so a graphic nested deeper, or on the canvas
    // itself, would not be checked.
    for (const engine::Transform* child : canvas->GetTransform().Children()) {
        std::vector<engine::Graphic*> own;
        child->GetGameObject().GetComponents(own);
        graphics.insert(graphics.end(), own.begin(), own.end());
    }
    ASSERT_GT(graphics.size(), 10u);
    // Returns the lowest and highest alpha. Equal values mean that all the graphics share one
    // alpha. An empty list would give 1 and 0, which the size check above rules out.
    auto alphas = [&graphics] {
        float low = 1.0f;
        float high = 0.0f;
        for (const engine::Graphic* graphic : graphics) {
            low = std::min(low, graphic->GetColor().a);
            high = std::max(high, graphic->GetColor().a);
        }
        return std::pair{low, high};
    };
    EXPECT_EQ(alphas(), std::pair(0.0f, 0.0f)) << "nothing shows before the fade-in";
    Frames(30);
    const auto [low, high] = alphas();
    EXPECT_EQ(low, high) << "one alpha for the whole card";
    EXPECT_NEAR(low, 0.5f, 0.03f);
    Frames(120); // 2.5 s: held
    EXPECT_EQ(alphas(), std::pair(1.0f, 1.0f));
    Frames(135); // 4.77 s: fading out
    EXPECT_LT(alphas().second, 0.3f);
    Frames(20);
    EXPECT_EQ(ActiveScene(), "Game");
}

TEST_F(StartScenesTest, AFrameLongerThanTheSpanJumpsToTheEnd) {
    auto* image = engine::GameObject::Create("Mark")->AddComponent<engine::Image>();
    auto* logo = engine::GameObject::Create("Fader")->AddComponent<Logo::LogoScene>(
        std::vector<engine::Graphic*>{image});
    Frames(1);
    // The logo's own sequence would go on writing alpha to the same image, so it is stopped before
    // the fade under test starts.
    logo->StopAllRoutines();
    logo->StartRoutine(logo->CoFadeImages(1.0f, 0.0f, 0.1f));
    // No frame has run since StartRoutine, so the routine's first step, which sets the starting
    // alpha, happens within that call.
    EXPECT_EQ(image->GetColor().a, 1.0f);
    // One frame of 0.25 s against a fade of 0.1 s: progress overshoots the end, and alpha must
    // still land on exactly 0.
    engine.RunFrame(0.25f);
    Frames(1);
    EXPECT_EQ(image->GetColor().a, 0.0f) << "the frame after the long one ends the fade";
}

TEST_F(StartScenesTest, BootMenuLoadsOnlyTheFirstChosenScene) {
    auto* boot = engine::GameObject::Create("Boot")->AddComponent<Boot::BootScene>(
        std::vector<Boot::BootScene::SceneMenu>{{"Play", "Game"}, {"Other", "Other"}});
    boot->Press(0);
    // The first load is still pending here, and the second press must not replace it.
    boot->Press(1); // same frame
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Game");
}

TEST_F(StartScenesTest, BootMenuLayoutFollowsTheScreen) {
    // Resize and MakeStyle take no screen size as an argument, so it has to be set before they are
    // called. ButtonRects is given its own.
    engine::Platform::Instance().SetScreenSize(720, 1280);
    EXPECT_EQ(Boot::BootScene::Resize(32), 40);
    EXPECT_TRUE(Boot::BootScene::ButtonRects(720, 1280, 0).empty());
    const auto rects = Boot::BootScene::ButtonRects(720, 1280, 4);
    ASSERT_EQ(rects.size(), 4u);
    // 45 on each side leaves 720 - 90 = 630 in width. 80 at top and bottom leaves 1280 - 160 =
    // 1120 in height, or 280 for each of four buttons.
    EXPECT_EQ(rects[0].x, 45.0f);
    EXPECT_EQ(rects[0].y, 80.0f);
    EXPECT_EQ(rects[0].width, 630.0f);
    EXPECT_EQ(rects[0].height, 280.0f);
    EXPECT_EQ(rects[3].y, 80.0f + 3 * 280.0f);

    // The drawn faces stand a gap apart inside their rectangles; a sliver of a rectangle
    // (hundreds of entries) still draws a face a pixel high, never a negative one.
    const Boot::BootScene::ButtonStyle style = Boot::BootScene::MakeStyle();
    EXPECT_EQ(style.fontSize, 40);
    ASSERT_GT(style.gap, 0.0f);
    ASSERT_GT(style.border, 0.0f);
    // Written as i + 1 so that an empty list can't wrap the unsigned size around.
    for (size_t i = 0; i + 1 < rects.size(); ++i) {
        const auto upper = Boot::BootScene::Face(rects[i], style.gap);
        const auto lower = Boot::BootScene::Face(rects[i + 1], style.gap);
        // The rectangles themselves touch, so the space between two faces comes from shrinking
        // each face within its own.
        EXPECT_FLOAT_EQ(lower.y - (upper.y + upper.height), style.gap);
        EXPECT_GE(upper.x, rects[i].x);
        EXPECT_LE(upper.x + upper.width, rects[i].x + rects[i].width);
    }
    // Four units high is less than the gap needs, so the height stops at 1. The middle stays at 80
    // + 4 / 2 = 82.
    const auto sliver = Boot::BootScene::Face({45.0f, 80.0f, 630.0f, 4.0f}, style.gap);
    EXPECT_EQ(sliver.height, 1.0f);
    EXPECT_FLOAT_EQ(sliver.y + sliver.height * 0.5f, 82.0f) << "centred in its rectangle";
}
