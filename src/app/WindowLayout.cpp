/*
 * Works out where a window goes on a display and where the game's screen goes inside that window,
 * then maps points between the two. Free and Fixed each build a viewport from a screen size and a
 * centred area of the drawable, and the two mapping methods use nothing but those stored values. A
 * viewport does not follow its window, so a new one has to be built when the drawable changes
 * size. Sizes are held at 1 or more, which keeps the divisions valid.
 */
#include "app/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// The largest rectangle of `aspect` (width / height) centred in the drawable.
PixelRect CentredArea(float aspect, int drawableWidth, int drawableHeight) {
    int width = drawableWidth;
    int height = drawableHeight;
    // A drawable wider than the shape keeps its full height and gets bars at the sides; otherwise
    // it keeps its width. For 1000 x 800 and an aspect of 0.75, 800 * 0.75 = 600 is less than
    // 1000, so the area is 600 x 800 at x = 200.
    if (static_cast<float>(drawableWidth) > static_cast<float>(drawableHeight) * aspect) {
        width = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * aspect)));
    } else {
        height = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) / aspect)));
    }
    // Rounding to whole pixels must not push the area past the drawable.
    width = std::min(width, drawableWidth);
    height = std::min(height, drawableHeight);
    return {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

} // namespace

PixelRect FitWindowToDisplay(int width, int height, const PixelRect& usable,
                             const WindowBorders& borders) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int roomWidth = std::max(usable.width - borders.left - borders.right, 1);
    const int roomHeight = std::max(usable.height - borders.top - borders.bottom, 1);
    // The limit of 1 prevents enlarging. A 600 x 1600 screen with room for 1900 x 800 gets min(1,
    // 3.17, 0.5) = 0.5 and becomes 300 x 800.
    const double scale = std::min(
        {1.0, static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height});
    PixelRect client;
    // Rounded down, since rounding up could exceed the room by a pixel.
    client.width = std::max(1, static_cast<int>(std::floor(width * scale)));
    client.height = std::max(1, static_cast<int>(std::floor(height * scale)));
    const int outerWidth = client.width + borders.left + borders.right;
    const int outerHeight = client.height + borders.top + borders.bottom;
    // The whole frame is centred, then the client area is moved in by its left and top borders.
    // With 1000 usable rows from 0, a client height of 800 and a top border of 30, y is (1000 -
    // 830) / 2 + 30 = 115.
    client.x = usable.x + (usable.width - outerWidth) / 2 + borders.left;
    client.y = usable.y + (usable.height - outerHeight) / 2 + borders.top;
    return client;
}

ScreenViewport ScreenViewport::Free(int drawableWidth, int drawableHeight) {
    drawableWidth = std::max(drawableWidth, 1);
    drawableHeight = std::max(drawableHeight, 1);
    const float aspect = static_cast<float>(drawableWidth) / static_cast<float>(drawableHeight);
    ScreenViewport viewport;
    viewport.m_drawableHeight = drawableHeight;
    // A shape within the limits takes the drawable as it is, with no rounding; one outside is cut
    // to the nearer limit.
    viewport.m_area = aspect >= kTallestAspect && aspect <= kWidestAspect
                          ? PixelRect{0, 0, drawableWidth, drawableHeight}
                          : CentredArea(std::clamp(aspect, kTallestAspect, kWidestAspect),
                                        drawableWidth, drawableHeight);
    // A free screen is as big as its area, so one screen pixel is one drawable pixel.
    viewport.m_screenWidth = viewport.m_area.width;
    viewport.m_screenHeight = viewport.m_area.height;
    return viewport;
}

ScreenViewport ScreenViewport::Fixed(int screenWidth, int screenHeight, int drawableWidth,
                                     int drawableHeight) {
    ScreenViewport viewport;
    viewport.m_screenWidth = std::max(screenWidth, 1);
    viewport.m_screenHeight = std::max(screenHeight, 1);
    viewport.m_drawableHeight = std::max(drawableHeight, 1);
    viewport.m_area =
        CentredArea(static_cast<float>(viewport.m_screenWidth) / viewport.m_screenHeight,
                    std::max(drawableWidth, 1), viewport.m_drawableHeight);
    return viewport;
}

// Goes to drawable pixels, flips y, takes off the area's corner and scales to the screen. For a
// fixed 300 x 400 screen in a 1000 x 800 drawable the area is 600 x 800 at (200, 0), so window
// point (500, 200) at one pixel per unit becomes (150, 300).
engine::Vector2 ScreenViewport::WindowToScreen(engine::Vector2 window, float pixelsPerUnit) const {
    const float x = window.x * pixelsPerUnit - static_cast<float>(m_area.x);
    const float y = static_cast<float>(m_drawableHeight) - window.y * pixelsPerUnit -
                    static_cast<float>(m_area.y);
    return {x * static_cast<float>(m_screenWidth) / static_cast<float>(m_area.width),
            y * static_cast<float>(m_screenHeight) / static_cast<float>(m_area.height)};
}

// Undoes those steps in reverse, so a change to one method needs its counterpart in the other.
// pixelsPerUnit must not be zero.
engine::Vector2 ScreenViewport::ScreenToWindow(engine::Vector2 screen, float pixelsPerUnit) const {
    const float x = screen.x * static_cast<float>(m_area.width) / static_cast<float>(m_screenWidth);
    const float y =
        screen.y * static_cast<float>(m_area.height) / static_cast<float>(m_screenHeight);
    return {(x + static_cast<float>(m_area.x)) / pixelsPerUnit,
            (static_cast<float>(m_drawableHeight) - y - static_cast<float>(m_area.y)) /
                pixelsPerUnit};
}

} // namespace app
