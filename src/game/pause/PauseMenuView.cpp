/*
 * Builds the pause menu's objects under a canvas and turns pointer events on its buttons into
 * calls on PauseMenu. BuildPauseMenuView makes the whole tree and returns pointers into it,
 * through which the caller later changes texts, colours, fills and pages. Each row and the Back
 * button carry a PauseMenuTarget, which keeps no menu state of its own and forwards presses, drags
 * and releases to the menu. FitPauseMenuCard works on a finished view, since it reads the menu's
 * size and scales the card.
 */
#include "game/pause/PauseMenuView.h"

#include "base_system/SafeAreaPadding.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElement.h"
#include "game/pause/PauseMenu.h"

#include <algorithm>
#include <string>

namespace Skater {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Color kDim{0.02f, 0.03f, 0.12f, 0.62f};
constexpr Color kCard{0.05f, 0.1f, 0.3f, 0.94f};
constexpr Color kTitle = Color::FromBytes(255, 214, 64);
constexpr Color kTrack{0.03f, 0.07f, 0.22f, 1.0f};
constexpr Color kTrackFill = Color::FromBytes(255, 214, 64);
constexpr float kBorder = 5.0f; // canvas units of outline round a button

constexpr Vector2 kCardSize{620.0f, 960.0f};
constexpr Vector2 kRowSize{540.0f, 104.0f};
// A row is 104 high, so this leaves 20 units between rows, or 10 between their outlines.
constexpr float kRowPitch = 124.0f;
// Row i is centred at 250 - 124 * i: the first at 250, the sixth at -370. The card reaches 480
// either way from its centre, so the last row's lower edge, at -422, stays inside.
constexpr float kFirstRowY = 250.0f; // the first row's centre above the card's

// What a press on one of the view's buttons does.
class PauseMenuTarget final : public engine::Component, public engine::PointerHandler {
public:
    enum class Kind { Row, Back };

    // Rows pass their index. Back has none and keeps 0, which Item() would read as Resume, so code
    // that uses Item() has to tell the kinds apart first.
    PauseMenuTarget(PauseMenu& menu, Kind kind, int row = 0)
        : m_menu(menu), m_kind(kind), m_row(row) {}

    void OnPointerDown(const engine::PointerEventData& event) override {
        if (m_kind != Kind::Row) {
            return;
        }
        m_menu.Focus(Item());
        Slide(event.position);
    }
    void OnDrag(const engine::PointerEventData& event) override { Slide(event.position); }
    // A click: released over the button it pressed.
    void OnPointerUp(const engine::PointerEventData& event) override {
        // Dragging off the button before letting go cancels the click, but focus and a volume
        // already set by the press or drag are not undone here.
        auto* rect = GetComponent<engine::RectTransform>();
        if (rect == nullptr || !rect->ScreenRect().Contains(event.position)) {
            return;
        }
        switch (m_kind) {
        case Kind::Back:
            m_menu.ShowControls(false);
            break;
        case Kind::Row:
            m_menu.Activate(Item());
            break;
        }
    }
    void SetTrack(engine::RectTransform* track) { m_track = track; }

private:
    // Holds only while the row index equals the item's value, so the rows must be built in the
    // order of PauseMenu::Item.
    PauseMenu::Item Item() const { return static_cast<PauseMenu::Item>(m_row); }
    // Sets the volume from where the pointer is along the track. The whole row takes the press, so
    // the pointer may be beside the track and the result is passed on unclamped: with a track from
    // x 400, 300 wide, x 475 gives 0.25 and x 340 gives -0.2.
    void Slide(Vector2 position) {
        if (m_track == nullptr) {
            return;
        }
        const engine::Rect rect = m_track->ScreenRect();
        // A track without width would divide by zero, so the volume is left as it is.
        if (rect.width > 0.0f) {
            m_menu.SetVolume(Item(), (position.x - rect.x) / rect.width);
        }
    }

    // Held by reference, so the menu has to outlive the buttons built for it.
    PauseMenu& m_menu;
    Kind m_kind;
    int m_row;
    // Stays null on rows without a slider and on Back, which makes Slide do nothing there.
    engine::RectTransform* m_track = nullptr;
};

GameObject* Element(const char* name, GameObject& parent, Vector2 anchor, Vector2 position,
                    Vector2 size) {
    return engine::CreateUiElement(name, parent, anchor, {0.5f, 0.5f}, position, size);
}

GameObject* Stretched(const char* name, GameObject& parent) {
    return engine::CreateStretchedUiElement(name, parent);
}

enum class Round { No, Yes };

// Images ignore presses unless asked, so an outline, face or knob does not take them from the
// button's own rectangle.
engine::Image* AddImage(GameObject& object, const Color& color, bool raycast = false,
                        Round round = Round::No) {
    auto* image = object.AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    if (round == Round::Yes) {
        image->SetShape(engine::Image::Shape::Ellipse);
    }
    return image;
}

engine::Text* AddText(GameObject& object, int size, const Color& color,
                      engine::TextAnchor alignment) {
    auto* label = object.AddComponent<engine::Text>();
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    return label;
}

// An outlined button: the outline is a slightly larger rectangle behind the face; the button's
// own rectangle takes the presses.
PauseMenuView::Row Button(const char* name, GameObject& parent, Vector2 position, Vector2 size) {
    PauseMenuView::Row row;
    row.object = Element(name, parent, {0.5f, 0.5f}, position, size);
    row.rect = row.object->GetComponent<engine::RectTransform>();
    AddImage(*row.object, Color(0.0f, 0.0f, 0.0f, 0.0f), true); // the press area
    GameObject* outline = Stretched("Outline", *row.object);
    outline->GetComponent<engine::RectTransform>()->sizeDelta = {2.0f * kBorder, 2.0f * kBorder};
    row.outline = AddImage(*outline, PauseMenuView::kOutline);
    GameObject* face = Stretched("Face", *row.object);
    row.face = AddImage(*face, PauseMenuView::kFace);
    GameObject* label = Stretched("Label", *row.object);
    auto* labelRect = label->GetComponent<engine::RectTransform>();
    // The shift of 28 and the width cut by 56 work together: the text starts 56 units in from the
    // left while its area still ends at the button's right edge.
    labelRect->anchoredPosition = {28.0f, 0.0f};
    labelRect->sizeDelta = {-56.0f, 0.0f};
    row.label = AddText(*label, 46, Color::White(), engine::TextAnchor::MiddleLeft);
    return row;
}

// A button whose right part shows a value (a percentage, a language) and, for a volume, a
// track with a gold fill and a knob.
void AddValue(PauseMenuView::Row& row, bool slider) {
    GameObject* value = Element("Value", *row.object, {1.0f, 0.5f}, {-24.0f - 60.0f, 0.0f},
                                {slider ? 120.0f : 260.0f, 80.0f});
    // With the pivot on the right edge, the position set next puts that edge 24 units inside the
    // button for either width, replacing the centre-based position given above.
    value->GetComponent<engine::RectTransform>()->pivot = {1.0f, 0.5f};
    value->GetComponent<engine::RectTransform>()->anchoredPosition = {-24.0f, 0.0f};
    row.value =
        AddText(*value, 40, Color::FromBytes(255, 224, 80), engine::TextAnchor::MiddleRight);
    if (!slider) {
        return;
    }
    // Under the label, across the button.
    GameObject* track =
        Element("Track", *row.object, {0.5f, 0.0f}, {-72.0f, 22.0f}, {300.0f, 14.0f});
    row.track = track->GetComponent<engine::RectTransform>();
    AddImage(*track, kTrack);
    GameObject* fill = Stretched("Fill", *track);
    row.trackFill = AddImage(*fill, kTrackFill);
    // The fill spans the whole track and is cut horizontally by its fill type, so showing a volume
    // needs no resizing.
    row.trackFill->SetType(engine::Image::Type::Filled);
    row.trackFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    row.trackFill->SetFillOrigin(0);
    GameObject* knob = Element("Knob", *track, {0.5f, 0.5f}, {0.0f, 0.0f}, {34.0f, 34.0f});
    row.knob = knob->GetComponent<engine::RectTransform>();
    AddImage(*knob, Color::White(), false, Round::Yes);
    // The label sits higher to leave the track room.
    row.label->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition.y = 14.0f;
    row.label->SetFontSize(40);
}

} // namespace

void FitPauseMenuCard(PauseMenuView& view, float pop) {
    constexpr float kMargin = 24.0f;
    const engine::RectTransform* screen = view.menu->GetComponent<engine::RectTransform>();
    const Vector2 room = screen->RectSize() - Vector2(2.0f * kMargin);
    const Vector2 size = view.card->sizeDelta;
    // The tighter direction decides. On a 1280 by 720 canvas the room is 1232 by 672 and the
    // outlined card 630 by 970, so the scale is 672 / 970, about 0.69. The floor of 0.1 keeps a
    // tiny or empty canvas from giving a zero or negative scale; pop is applied after it and can
    // go lower.
    const float scale = std::clamp(std::min(room.x / size.x, room.y / size.y), 0.1f, 1.0f) * pop;
    view.card->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

PauseMenuView BuildPauseMenuView(GameObject& canvas, PauseMenu& menu) {
    PauseMenuView view;
    // The pause button: under the clock in the safe area's top-left corner, clear of the
    // score panel and of where the stick is used.
    GameObject* area = Stretched("SafeArea", canvas);
    // Only the pause button sits under the padded area. The menu hangs directly on the canvas, so
    // its dimming is not held in by the padding.
    area->AddComponent<BaseSystem::SafeAreaPadding>();
    view.pauseButton = Element("PauseButton", *area, {0.0f, 1.0f}, {28.0f + 46.0f, -194.0f - 46.0f},
                               {92.0f, 92.0f});
    // The menu sees a press on the button itself, at the start of the frame
    // (PauseMenu::BeforeFrame); the button's area only keeps the press from the stick.
    AddImage(*view.pauseButton, Color(0.0f, 0.0f, 0.0f, 0.0f), true);
    GameObject* ring = Stretched("Outline", *view.pauseButton);
    AddImage(*ring, PauseMenuView::kOutline, false, Round::Yes);
    // The face is 80 across on a ring of 92, which leaves a rim of 6 units.
    GameObject* disc =
        Element("Face", *view.pauseButton, {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f});
    AddImage(*disc, Color(0.06f, 0.1f, 0.32f, 0.85f), false, Round::Yes);
    for (const float x : {-12.0f, 12.0f}) {
        GameObject* bar =
            Element("Bar", *view.pauseButton, {0.5f, 0.5f}, {x, 0.0f}, {13.0f, 38.0f});
        AddImage(*bar, Color::White());
    }

    // The menu: the whole screen dimmed (and taking every press), the card in the middle.
    view.menu = Stretched("Menu", canvas);
    AddImage(*view.menu, kDim, true);
    GameObject* cardOutline = Element("CardOutline", *view.menu, {0.5f, 0.5f}, {0.0f, 0.0f},
                                      {kCardSize.x + 2.0f * kBorder, kCardSize.y + 2.0f * kBorder});
    AddImage(*cardOutline, PauseMenuView::kOutline);
    // The outline is the card's parent, so scaling this one rectangle scales the card, its title
    // and both pages together.
    view.card = cardOutline->GetComponent<engine::RectTransform>();
    GameObject* card = Element("Card", *cardOutline, {0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
    AddImage(*card, kCard);
    GameObject* title = Element("Title", *card, {0.5f, 1.0f}, {0.0f, -90.0f}, {580.0f, 130.0f});
    view.title = AddText(*title, 92, kTitle, engine::TextAnchor::MiddleCenter);

    view.mainPage = Stretched("Items", *card);
    // These name the objects only; the labels get no text here. The order must follow
    // PauseMenu::Item, as the index becomes the item.
    static constexpr const char* kNames[PauseMenuView::kRows] = {"Resume",   "Sound",    "Music",
                                                                 "Language", "Controls", "Quit"};
    for (int i = 0; i < PauseMenuView::kRows; ++i) {
        PauseMenuView::Row& row = view.rows[static_cast<size_t>(i)];
        row = Button(kNames[i], *view.mainPage,
                     {0.0f, kFirstRowY - kRowPitch * static_cast<float>(i)}, kRowSize);
        auto* target =
            row.object->AddComponent<PauseMenuTarget>(menu, PauseMenuTarget::Kind::Row, i);
        const auto item = static_cast<PauseMenu::Item>(i);
        if (item == PauseMenu::Item::Sound || item == PauseMenu::Item::Music) {
            // Needs the row Button has just filled, because it adds to the row's object and moves
            // its label. The track exists only after this call, so the target receives it
            // afterwards.
            AddValue(row, true);
            target->SetTrack(row.track);
        } else if (item == PauseMenu::Item::Language) {
            AddValue(row, false);
        }
    }

    // Both pages fill the same card and neither is switched off here, so choosing which one shows
    // is left to the user of the view.
    view.controlsPage = Stretched("ControlsPage", *card);
    GameObject* actions =
        Element("Actions", *view.controlsPage, {0.5f, 0.5f}, {-172.0f, 0.0f}, {200.0f, 620.0f});
    view.controlsActions = AddText(*actions, 32, kTitle, engine::TextAnchor::UpperLeft);
    GameObject* keys =
        Element("Keys", *view.controlsPage, {0.5f, 0.5f}, {100.0f, 0.0f}, {340.0f, 620.0f});
    view.controlsKeys = AddText(*keys, 32, Color::White(), engine::TextAnchor::UpperLeft);
    // Takes the sixth row's place, centred at -370, just below the two text columns, which end at
    // -310.
    view.back = Button("Back", *view.controlsPage, {0.0f, kFirstRowY - kRowPitch * 5.0f}, kRowSize);
    view.back.object->AddComponent<PauseMenuTarget>(menu, PauseMenuTarget::Kind::Back);
    view.back.label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Removing the shift leaves an equal inset of 28 on both sides, so the centred text sits in
    // the middle of the button.
    view.back.label->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x =
        0.0f;
    // Matches a menu that starts closed; the pause button is a separate branch and is not hidden
    // by this.
    view.menu->SetActive(false);
    return view;
}

} // namespace Skater
