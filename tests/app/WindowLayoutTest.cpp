/*
 * Checks the geometry between a window and the game's screen. FitWindowToDisplay picks the
 * window's place and size on a display, ScreenViewport finds the part of the drawable that shows
 * the screen, and its two mapping functions carry a pointer position between window and screen.
 * Areas count from the top left, while screen positions count from the bottom left.
 */
#include "app/WindowLayout.h"

#include <gtest/gtest.h>

namespace {

using app::FitWindowToDisplay;
using app::PixelRect;
using app::ScreenViewport;
using app::WindowBorders;

TEST(WindowLayoutTest, WindowFitsTheUsableAreaWithItsFrameAtTheScreensShape) {
    struct Case {
        const char* what;
        int width, height;
        PixelRect usable;
        WindowBorders borders;
        PixelRect expected;
    };
    const Case cases[] = {
        {"a 1080-high desktop with a taskbar",
         720,
         1280,
         {0, 0, 1920, 1040},
         {},
         {667, 0, 585, 1040}},
        {"the frame counts too",
         720,
         1280,
         {0, 0, 1920, 1040},
         {30, 2, 2, 2},
         {676, 30, 567, 1008}},
        {"room enough: never larger than asked",
         720,
         1280,
         {0, 0, 2560, 1400},
         {30, 2, 2, 2},
         {920, 74, 720, 1280}},
        {"a second display to the right",
         720,
         1280,
         {1920, 0, 1920, 1080},
         {},
         {2576, 0, 607, 1080}},
        {"a tall screen on a wide display",
         1080,
         2340,
         {0, 0, 1920, 1080},
         {},
         {711, 0, 498, 1080}},
        {"a wide screen limited by the width",
         1280,
         720,
         {0, 0, 800, 1200},
         {},
         {0, 375, 800, 450}},
        {"a frame larger than the display",
         720,
         1280,
         {0, 0, 20, 20},
         {30, 30, 30, 30},
         {10, 10, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitWindowToDisplay(c.width, c.height, c.usable, c.borders), c.expected) << c.what;
    }
}

// Free takes the drawable's own shape while it lies between 9 : 21 and 3 : 4, and otherwise cuts
// the longer side and centres the rest. 1280 x 720 is too wide, so the width becomes 720 * 3 / 4 =
// 540 with (1280 - 540) / 2 = 370 on the left.
TEST(WindowLayoutTest, FreeScreenFollowsTheWindowWithinThePhoneShapes) {
    struct Case {
        int drawableWidth, drawableHeight;
        PixelRect area;
    };
    const Case cases[] = {
        {585, 1040, {0, 0, 585, 1040}},  // 9 : 16, the whole window
        {480, 1040, {0, 0, 480, 1040}},  // 9 : 19.5 still fits a phone
        {780, 1040, {0, 0, 780, 1040}},  // 3 : 4, the widest
        {1280, 720, {370, 0, 540, 720}}, // wider: bars at the sides
        {300, 1040, {0, 170, 300, 700}}, // taller than 9 : 21: bars above and below
        {0, 0, {0, 0, 1, 1}},            // no area: one pixel, never a zero size
    };
    for (const Case& c : cases) {
        const ScreenViewport viewport = ScreenViewport::Free(c.drawableWidth, c.drawableHeight);
        EXPECT_EQ(viewport.Area(), c.area) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(viewport.ScreenWidth(), c.area.width);
        EXPECT_EQ(viewport.ScreenHeight(), c.area.height);
    }
}

TEST(WindowLayoutTest, FixedScreenKeepsItsSizeAndIsBoxedAtItsShape) {
    const ScreenViewport pillar = ScreenViewport::Fixed(720, 1280, 1200, 1000);
    EXPECT_EQ(pillar.ScreenWidth(), 720);
    EXPECT_EQ(pillar.ScreenHeight(), 1280);
    // The height limits the size: 1000 * 720 / 1280 = 562.5, here rounded up to 563, and the left
    // bar is 637 / 2 cut to 318.
    EXPECT_EQ(pillar.Area(), (PixelRect{318, 0, 563, 1000}));
    const ScreenViewport letter = ScreenViewport::Fixed(1280, 720, 640, 1000);
    EXPECT_EQ(letter.Area(), (PixelRect{0, 320, 640, 360}));
}

TEST(WindowLayoutTest, PointerMapsIntoTheScreenAndBack) {
    // A 720 x 1280 screen shown at half size in the middle of a 1200 x 1000 window of a
    // double-density display (window units are half the drawable's pixels).
    const ScreenViewport viewport = ScreenViewport::Fixed(720, 1280, 2400, 2000);
    const float density = 2.0f;
    // The area is in drawable pixels, so it is divided by the density before being used as a
    // window position.
    const PixelRect& area = viewport.Area();
    ASSERT_EQ(area, (PixelRect{637, 0, 1125, 2000}));
    // The screen's corners: window top-left of the area is the screen's top-left.
    const engine::Vector2 topLeft = viewport.WindowToScreen({area.x / density, 0.0f}, density);
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 1280.0f, 1e-3f);
    const engine::Vector2 bottomRight =
        viewport.WindowToScreen({(area.x + area.width) / density, area.height / density}, density);
    EXPECT_NEAR(bottomRight.x, 720.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.y, 0.0f, 1e-3f);
    // A point on the left bar lands left of the screen.
    EXPECT_LT(viewport.WindowToScreen({100.0f, 500.0f}, density).x, 0.0f);
    // Going to the window and back must return the same point, the half pixels near the far corner
    // included.
    for (const engine::Vector2 screen :
         {engine::Vector2(0.0f, 0.0f), engine::Vector2(360.0f, 300.0f),
          engine::Vector2(719.5f, 1279.5f)}) {
        const engine::Vector2 back =
            viewport.WindowToScreen(viewport.ScreenToWindow(screen, density), density);
        EXPECT_NEAR(back.x, screen.x, 1e-3f);
        EXPECT_NEAR(back.y, screen.y, 1e-3f);
    }
}

} // namespace
