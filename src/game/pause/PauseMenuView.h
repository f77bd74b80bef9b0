#pragma once

#include "engine/core/Color.h"

#include <array>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace Skater {

class PauseMenu;

// The pause menu's UI elements, made once on the menu's own canvas: a small pause button in
// the safe area's top-left corner under the clock, and the menu itself (a dimmed screen, a
// card with a title and one outlined button per item, a page listing the controls).
struct PauseMenuView {
    static constexpr int kRows = 6;

    struct Row {
        engine::GameObject* object = nullptr;
        engine::RectTransform* rect = nullptr;
        engine::Image* outline = nullptr;
        engine::Image* face = nullptr;
        engine::Text* label = nullptr;
        engine::Text* value = nullptr;          // a slider's percentage, the language's name
        engine::RectTransform* track = nullptr; // sliders only
        engine::Image* trackFill = nullptr;     // sliders only
        engine::RectTransform* knob = nullptr;  // sliders only
    };

    engine::GameObject* pauseButton = nullptr;
    engine::GameObject* menu = nullptr;
    engine::RectTransform* card = nullptr; // the card with its outline, scaled to fit the screen
    engine::GameObject* mainPage = nullptr;
    engine::GameObject* controlsPage = nullptr;
    engine::Text* title = nullptr;
    std::array<Row, kRows> rows{};
    engine::Text* controlsActions = nullptr; // a column of what each control does
    engine::Text* controlsKeys = nullptr;    // and one of the keys, pads and touches for it
    Row back;

    // The look: the rink's deep blues, bright blue buttons with an icy outline that turns gold
    // on the focused one.
    static constexpr engine::Color kFace{0.09f, 0.46f, 1.0f, 1.0f};
    static constexpr engine::Color kFocusedFace{0.2f, 0.58f, 1.0f, 1.0f};
    static constexpr engine::Color kOutline{0.66f, 0.87f, 1.0f, 1.0f};
    static constexpr engine::Color kFocusedOutline{1.0f, 0.84f, 0.25f, 1.0f};
};

// Builds the view under `canvas` and hooks its buttons to `menu`; row i is item i (Resume,
// Sound, Music, Language, Controls, Quit).
PauseMenuView BuildPauseMenuView(engine::GameObject& canvas, PauseMenu& menu);
// Shrinks the card, never past its own size, to fit the canvas (a landscape screen), times
// `pop` (its pop-in as the menu opens, up to 1).
void FitPauseMenuCard(PauseMenuView& view, float pop = 1.0f);

} // namespace Skater
