#pragma once

#include "engine/core/MathTypes.h"

namespace app {

// A rectangle of whole pixels. In a window's drawable the origin is the bottom-left corner
// (OpenGL's); on a desktop it is the display's top-left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

// The window manager's frame around a window's client area, in pixels.
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The client area of a window that shows a `width` x `height` screen: the same size when it
// fits the display's usable area with its borders, else scaled down to fit at the same
// aspect; centred in the usable area (the borders included). Never larger than asked.
PixelRect FitWindowToDisplay(int width, int height, const PixelRect& usable,
                             const WindowBorders& borders);

// Where the game's screen lies in a window's drawable and how big it is. A free screen takes
// the whole drawable as long as its shape stays between the tallest and the widest phone
// shapes the game lays out for, and the largest centred part of that shape otherwise; a fixed
// screen (a size asked for on the command line, a replay's recorded size) keeps its pixel
// size and is scaled into the largest centred part of the drawable of its own shape. The
// rest of the drawable is bars.
class ScreenViewport {
public:
    // Width / height limits of a free screen: 9 : 21 (tall phones) to 3 : 4 (tablets).
    static constexpr float kTallestAspect = 9.0f / 21.0f;
    static constexpr float kWidestAspect = 3.0f / 4.0f;

    static ScreenViewport Free(int drawableWidth, int drawableHeight);
    static ScreenViewport Fixed(int screenWidth, int screenHeight, int drawableWidth,
                                int drawableHeight);

    // The game's screen size in its own pixels.
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }
    // The part of the drawable that shows it (origin bottom-left).
    const PixelRect& Area() const { return m_area; }

    // A point of the window's events (window units, origin top-left) in the game's screen
    // pixels (origin bottom-left); `pixelsPerUnit` is the drawable's size over the window's
    // (above 1 on high-density displays). Points on the bars land outside the screen.
    engine::Vector2 WindowToScreen(engine::Vector2 window, float pixelsPerUnit) const;
    // The inverse of WindowToScreen.
    engine::Vector2 ScreenToWindow(engine::Vector2 screen, float pixelsPerUnit) const;

private:
    int m_screenWidth = 1;
    int m_screenHeight = 1;
    int m_drawableHeight = 1;
    PixelRect m_area{0, 0, 1, 1};
};

} // namespace app
