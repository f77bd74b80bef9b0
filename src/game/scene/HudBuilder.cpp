/*
 * Builds the match's screen interface as one canvas tree and returns, in a Hud, pointers to the
 * parts that the scene wires up. Small helpers make placed or stretched elements, images and
 * texts; the builders after them assemble the panels and hand each panel's component the child
 * objects it works on. BuildHud calls the builders in drawing order, so moving a call changes what
 * covers what. The shared PromptWording gets its labels before the result screen receives it.
 * Nothing here runs per frame: the layout is laid down once and the components take over.
 */
#include "game/scene/HudBuilder.h"

#include "base_system/SafeAreaPadding.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/match/ClockUI.h"
#include "game/match/LeaderMarker.h"
#include "game/match/PlayerScoreUI.h"
#include "game/match/PromptWording.h"
#include "game/match/ResultUI.h"
#include "game/match/TutorialEight.h"
#include "game/scene/HintHand.h"
#include "game/scene/LocalizedRanks.h"
#include "game/scene/StartView.h"
#include "game/show/CrownIcon.h"
#include "util/SetLocalize.h"

namespace Skater {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Positions, sizes and font sizes below are in units of this canvas. On a 1080 x 1920 screen both
// ratios are 1.5, so the 150-unit clock comes out 225 pixels wide.
constexpr Vector2 kReferenceResolution{720.0f, 1280.0f};

// The anchor is passed twice, so it also serves as the pivot: an element anchored to a corner is
// placed by that same corner of its own. With anchor {1, 1} and position {-24, -24}, the element's
// top right corner lies 24 units in from the parent's. Callers that need another pivot set it
// afterwards, and must then give a position that suits the new pivot.
GameObject* Element(const char* name, GameObject& parent, Vector2 anchor, Vector2 position,
                    Vector2 size) {
    return engine::CreateUiElement(name, parent, anchor, anchor, position, size);
}

GameObject* Stretched(const char* name, GameObject& parent) {
    return engine::CreateStretchedUiElement(name, parent);
}

engine::Image* AddImage(GameObject& object, const Color& color,
                        engine::Image::Shape shape = engine::Image::Shape::Rectangle) {
    auto* image = object.AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetShape(shape);
    // The stick lies under the whole HUD and takes a press anywhere, so an image above it must not
    // catch that press.
    image->SetRaycastTarget(false);
    return image;
}

engine::Text* AddText(GameObject& object, const std::string& text, int size, const Color& color,
                      engine::TextAnchor alignment) {
    auto* label = object.AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    // Off for the same reason as on the images: labels lie over the stick's area too.
    label->SetRaycastTarget(false);
    return label;
}

// A label whose text comes from the text table (`textId`); its own text shows until then.
void Localize(GameObject& label, const char* textId) {
    // Goes on the object that already carries the Text, so callers run AddText first.
    label.AddComponent<BaseSystem::SetLocalize>()->SetTextId(textId);
}

engine::VirtualJoystick* BuildJoystick(GameObject& canvas) {
    // The stick covers the whole screen: a press anywhere places it (it makes its own base
    // and handle images).
    GameObject* area = Stretched("Joystick", canvas);
    return area->AddComponent<engine::VirtualJoystick>();
}

// A group that covers the device's safe area: what sits in it stays clear of notches and
// system bars.
GameObject* SafeArea(GameObject& parent) {
    // Children anchored to this group count their margins from the safe area's edges rather than
    // the screen's. The stick and the result's dimming backdrop stay outside such a group, so they
    // reach the real edges.
    GameObject* area = Stretched("SafeArea", parent);
    area->AddComponent<BaseSystem::SafeAreaPadding>();
    return area;
}

// The clock face scales about its centre when it beats.
ClockUI* BuildClock(GameObject& area) {
    constexpr float kSize = 150.0f;
    constexpr float kMargin = 28.0f;
    // The position is that of the centre, to match the pivot set below: 28 + 75 = 103 units in
    // from the left and down from the top, which leaves a 28-unit margin at both edges.
    GameObject* clock = Element("Clock", area, {0.0f, 1.0f},
                                {kMargin + kSize * 0.5f, -kMargin - kSize * 0.5f}, {kSize, kSize});
    clock->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    AddImage(*clock, Color(0.1f, 0.14f, 0.3f, 0.6f), engine::Image::Shape::Ellipse);
    // The 130-unit disc on the 150-unit face leaves a ring of 10 units showing all round.
    GameObject* fill = Element("Fill", *clock, {0.5f, 0.5f}, {0.0f, 0.0f}, {130.0f, 130.0f});
    engine::Image* fillImage =
        AddImage(*fill, Color::FromBytes(255, 210, 70), engine::Image::Shape::Ellipse);
    fillImage->SetType(engine::Image::Type::Filled);
    fillImage->SetFillMethod(engine::Image::FillMethod::Radial360);
    fillImage->SetFillOrigin(static_cast<int>(engine::Image::Origin360::Top));
    // Filling runs anticlockwise from twelve o'clock, so the empty part opens clockwise, as a hand
    // would sweep. At a fill of 0.75 the gap is the quarter between twelve and three.
    fillImage->SetFillClockwise(false);
    GameObject* seconds = Element("Seconds", *clock, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 90.0f});
    engine::Text* secondsText =
        AddText(*seconds, "", 64, Color::White(), engine::TextAnchor::MiddleCenter);
    auto* component = clock->AddComponent<ClockUI>();
    component->m_fillImage = fillImage;
    component->m_secondsText = secondsText;
    return component;
}

PlayerScoreUI* BuildScore(GameObject& area) {
    // Ends 24 + 170 = 194 units below the safe area's top; the result banner's starting offset of
    // 214 keeps 20 units clear of it.
    GameObject* panel =
        Element("PlayerScore", area, {1.0f, 1.0f}, {-24.0f, -24.0f}, {340.0f, 170.0f});
    AddImage(*panel, Color(0.06f, 0.1f, 0.32f, 0.45f));
    // Pops about its right middle, where its right-aligned text ends.
    GameObject* rank = Element("Rank", *panel, {1.0f, 1.0f}, {-18.0f, -41.0f}, {300.0f, 70.0f});
    // The position above is already meant for this pivot: 41 units down to the middle of a 70-unit
    // box, so the text's box spans 6 to 76 units below the panel's top.
    rank->GetComponent<engine::RectTransform>()->pivot = {1.0f, 0.5f};
    engine::Text* rankText = AddText(*rank, "Score", 52, Color::FromBytes(235, 246, 255),
                                     engine::TextAnchor::MiddleRight);
    Localize(*rank, "SCORE"); // the first text; the display writes the ranks over it
    // Left of the rank ("1st"), which is right-aligned.
    GameObject* crown =
        Element("CrownIcon", *panel, {1.0f, 1.0f}, {-130.0f, -10.0f}, {72.0f, 60.0f});
    engine::Image* crownImage = AddImage(*crown, Color::FromBytes(255, 200, 30));
    crownImage->SetTriangles(MakeCrownIconTriangles());
    GameObject* score = Element("Score", *panel, {1.0f, 0.0f}, {-18.0f, 4.0f}, {320.0f, 96.0f});
    engine::Text* scoreText = AddText(*score, "0.00", 76, Color::FromBytes(255, 224, 80),
                                      engine::TextAnchor::MiddleRight);
    auto* component = panel->AddComponent<PlayerScoreUI>();
    component->m_scoreText = scoreText;
    component->m_rankingText = rankText;
    component->m_crownImage = crownImage;
    // In order of place, first to eighth. LocalizedRanks goes on the same object, next to the
    // component that holds these strings.
    component->m_rankingStrings = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th"};
    panel->AddComponent<LocalizedRanks>();
    return component;
}

// The banner's rows of the final ranking: place, name and score over a highlight that shows
// on the player's row.
ResultUI::RankingRow BuildRankingRow(GameObject& banner, int index, float top) {
    constexpr float kInset = 34.0f;
    constexpr int kFontSize = 38;
    // Made with zero width, because the lines below stretch it between the banner's sides. Rows
    // stack downwards: row 2 starts two row heights below `top`.
    GameObject* row = Element("Row", banner, {0.0f, 1.0f},
                              {0.0f, -top - ResultUI::kRowHeight * static_cast<float>(index)},
                              {0.0f, ResultUI::kRowHeight});
    auto* rect = row->GetComponent<engine::RectTransform>();
    rect->anchorMax.x = 1.0f;
    // With the anchors at both sides, this is the width relative to the banner: -2 * (34 - 14) =
    // -40, so a 660-unit banner gives a 620-unit row, 20 units in from each side. The texts sit 14
    // units further in, at 34, in line with the rank and score above them. The highlight thus
    // reaches past the text on both sides.
    rect->sizeDelta.x = -2.0f * (kInset - 14.0f);
    rect->anchoredPosition.x = 0.0f;
    rect->pivot = {0.5f, 1.0f};
    rect->anchorMin.x = 0.0f;
    ResultUI::RankingRow view;
    view.row = row;
    view.highlight = AddImage(*row, Color::FromBytes(255, 92, 170, 150));
    GameObject* place = Element("Place", *row, {0.0f, 0.5f}, {14.0f, 0.0f}, {120.0f, 48.0f});
    view.place = AddText(*place, "", kFontSize, Color::White(), engine::TextAnchor::MiddleLeft);
    GameObject* name = Element("Name", *row, {0.0f, 0.5f}, {140.0f, 0.0f}, {280.0f, 48.0f});
    view.name = AddText(*name, "", kFontSize, Color::White(), engine::TextAnchor::MiddleLeft);
    GameObject* score = Element("Score", *row, {1.0f, 0.5f}, {-14.0f, 0.0f}, {240.0f, 48.0f});
    view.score = AddText(*score, "", kFontSize, Color::White(), engine::TextAnchor::MiddleRight);
    return view;
}

// The banner: the title, the player's rank and score, then the final ranking. The result
// screen places it (below the corner panels, clear of the skater) when the match ends; the
// prompt sits in the other part of the screen.
ResultUI* BuildResult(GameObject& canvas, const PromptWording* wording) {
    constexpr float kTitleHeight = 120.0f;
    constexpr float kLineHeight = 72.0f;
    // Top margin, title, rank line and bottom margin: 8 + 120 + 72 + 8 = 208 units. The first
    // ranking row starts here, and the result screen gets the same number, so a change to the head
    // must go through these constants.
    constexpr float kHeadHeight = 8.0f + kTitleHeight + kLineHeight + 8.0f;
    GameObject* backdrop = Stretched("Result", canvas);
    AddImage(*backdrop, Color(0.02f, 0.03f, 0.12f, 0.3f));
    GameObject* area = SafeArea(*backdrop);
    GameObject* banner = Element("Banner", *area, {0.5f, 1.0f}, {0.0f, -214.0f}, {660.0f, 236.0f});
    // Opaque: the score pop-ups of the 3D scene never show through it.
    AddImage(*banner, Color::FromBytes(16, 28, 88));
    // The win and lose groups cover the same banner and their titles share one place, so they
    // would overlap if both were shown. Each is a group of its own, which lets ResultUI switch a
    // title by its object.
    GameObject* win = Stretched("YouWin", *banner);
    GameObject* winTitle =
        Element("Title", *win, {0.5f, 1.0f}, {0.0f, -8.0f}, {640.0f, kTitleHeight});
    engine::Text* winText = AddText(*winTitle, "YOU WIN!", 100, Color::FromBytes(255, 214, 64),
                                    engine::TextAnchor::MiddleCenter);
    GameObject* lose = Stretched("YouLose", *banner);
    GameObject* loseTitle =
        Element("Title", *lose, {0.5f, 1.0f}, {0.0f, -8.0f}, {640.0f, kTitleHeight});
    engine::Text* loseText = AddText(*loseTitle, "YOU LOSE...", 92, Color::FromBytes(160, 210, 255),
                                     engine::TextAnchor::MiddleCenter);
    // Directly under the title: -8 - 120 = -128. The 72-unit line then ends at -200, 8 units above
    // the ranking rows.
    const float lineTop = -8.0f - kTitleHeight;
    GameObject* rank =
        Element("Rank", *banner, {0.0f, 1.0f}, {34.0f, lineTop}, {220.0f, kLineHeight});
    engine::Text* rankText = AddText(*rank, "", 56, Color::White(), engine::TextAnchor::MiddleLeft);
    GameObject* score =
        Element("Score", *banner, {1.0f, 1.0f}, {-34.0f, lineTop}, {420.0f, kLineHeight});
    engine::Text* scoreText =
        AddText(*score, "", 56, Color::FromBytes(255, 224, 80), engine::TextAnchor::MiddleRight);
    // Sits on the backdrop, the root of the whole result tree, so the dimming, banner and prompt
    // all hang below the object that carries it.
    auto* component = backdrop->AddComponent<ResultUI>();
    for (int i = 0; i < ResultUI::kRankingRows; ++i) {
        component->m_rankingRows[static_cast<size_t>(i)] = BuildRankingRow(*banner, i, kHeadHeight);
    }
    component->m_bannerHeadHeight = kHeadHeight;
    GameObject* prompt = Element("Prompt", *area, {0.5f, 0.0f}, {0.0f, 250.0f}, {600.0f, 90.0f});
    // Centred, so 250 is the height of the prompt's middle above the safe area's bottom, not of
    // its lower edge.
    prompt->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    engine::Text* promptText = AddText(*prompt, "Touch to play again", 52, Color::White(),
                                       engine::TextAnchor::MiddleCenter);
    component->m_objYouWin = win;
    component->m_objYouLose = lose;
    component->m_youWinText = winText;
    component->m_youLoseText = loseText;
    component->m_banner = banner->GetComponent<engine::RectTransform>();
    component->m_rankText = rankText;
    component->m_scoreText = scoreText;
    component->m_prompt = prompt;
    component->m_promptText = promptText;
    component->m_wording = wording;
    return component;
}

// The hint shown until the first touch: a hand whose fingertip traces a figure eight over
// the stick's area, with a line of text under it.
GameObject* BuildTutorialHint(GameObject& area, engine::Text*& labelText) {
    // Covers 240 to 700 units above the bottom of its parent: the path hangs from the top of this
    // box and the label stands on its foot.
    GameObject* hint =
        Element("TutorialEight", area, {0.5f, 0.0f}, {0.0f, 240.0f}, {600.0f, 460.0f});
    GameObject* path = Element("Path", *hint, {0.5f, 1.0f}, {0.0f, -10.0f}, {360.0f, 200.0f});
    GameObject* finger = Element("Finger", *path, {0.5f, 0.5f}, {0.0f, 0.0f}, {72.0f, 72.0f});
    BuildHintHand(*finger);
    // The hand is built with its fingertip on this object's centre, so scaling moves the rest of
    // the hand but leaves the tip on the traced path.
    finger->GetTransform().SetLocalScale({1.25f, 1.25f, 1.0f}); // about the fingertip
    GameObject* label = Element("Label", *hint, {0.5f, 0.0f}, {0.0f, 0.0f}, {600.0f, 120.0f});
    // Its words (touch or desktop) come from the HUD's PromptWording, over the table's.
    labelText = AddText(*label, "Slide to skate,\nrelease to jump!", 44, Color::White(),
                        engine::TextAnchor::MiddleCenter);
    Localize(*label, "TUTORIAL_HINT");
    auto* eight = hint->AddComponent<TutorialEight>(finger->GetComponent<engine::RectTransform>());
    eight->m_radius = 120.0f;
    return hint;
}

// The crown at the screen's edge that points to a leading rival out of view.
LeaderMarker* BuildLeaderMarker(GameObject& area) {
    GameObject* marker = Element("LeaderMarker", area, {0.5f, 0.5f}, {0.0f, 0.0f}, {84.0f, 84.0f});
    marker->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    AddImage(*marker, Color(0.06f, 0.1f, 0.32f, 0.7f), engine::Image::Shape::Ellipse);
    // Has the same 1.2 : 1 shape as the 72 x 60 icon in the score panel, so the shared triangles
    // keep their proportions.
    GameObject* crown = Element("Crown", *marker, {0.5f, 0.5f}, {0.0f, 2.0f}, {60.0f, 50.0f});
    crown->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    AddImage(*crown, Color::FromBytes(255, 200, 30))->SetTriangles(MakeCrownIconTriangles());
    // Centred 40 units right of the middle of a disc with a radius of 42, so it straddles the rim.
    // The glyph points right, which matches this place; the two must agree if either changes.
    GameObject* arrow = Element("Arrow", *marker, {0.5f, 0.5f}, {40.0f, 0.0f}, {40.0f, 40.0f});
    arrow->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    auto* component = marker->AddComponent<LeaderMarker>();
    component->m_arrow = AddText(*arrow, "\u25B6", 34, Color::FromBytes(255, 200, 30),
                                 engine::TextAnchor::MiddleCenter);
    return component;
}

} // namespace

Hud BuildHud() {
    Hud hud;
    hud.canvas = GameObject::Create("MatchCanvas");
    auto* canvas = hud.canvas->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 0;
    auto* scaler = hud.canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = kReferenceResolution;
    // Width and height count equally, so a screen of another shape than 9 : 16 is scaled by a
    // compromise between its two ratios.
    scaler->matchWidthOrHeight = 0.5f;
    hud.canvas->AddComponent<engine::RectTransform>()->StretchToParent();
    hud.canvas->AddComponent<engine::GraphicRaycaster>();

    // Drawn in creation order: the stick under the HUD, the result over everything.
    hud.joystick = BuildJoystick(*hud.canvas);
    GameObject* area = SafeArea(*hud.canvas);
    hud.clock = BuildClock(*area);
    hud.leaderMarker = BuildLeaderMarker(*area);
    hud.score = BuildScore(*area);
    // The start view holds the hint: the first touch hides them together.
    hud.tutorialHint = BuildStartView(*area);
    engine::Text* hintLabel = nullptr;
    // Fills `hintLabel` through its reference parameter, so it has to run before the label is
    // registered with the wording below.
    BuildTutorialHint(*hud.tutorialHint, hintLabel);
    // The width of -24 counts from the stretched anchors set next: with 12 units of offset on the
    // left, 12 remain on the right, or 696 units of text in a 720-unit area.
    GameObject* debug = Element("DebugText", *area, {0.0f, 0.0f}, {12.0f, 12.0f}, {-24.0f, 40.0f});
    debug->GetComponent<engine::RectTransform>()->anchorMax.x = 1.0f; // the safe area's width
    hud.debugText =
        AddText(*debug, "", 22, Color(1.0f, 1.0f, 1.0f, 0.7f), engine::TextAnchor::LowerLeft);
    auto* wording = hud.canvas->AddComponent<PromptWording>();
    wording->AddLabel({hintLabel, "TUTORIAL_HINT", "Slide to skate,\nrelease to jump!",
                       "TUTORIAL_HINT_DESKTOP",
                       "Drag or arrows/WASD to skate,\nrelease or space to jump!"});
    // Looked up by name among the start view's children, so renaming that child there silently
    // leaves its text out of the touch and desktop wording.
    if (engine::Transform* start = hud.tutorialHint->GetTransform().Find("TouchToStart")) {
        wording->AddLabel({start->GetGameObject().GetComponent<engine::Text>(), "TOUCH_TO_START",
                           "Touch to start", "CLICK_TO_START", "Click or press Space"});
    }
    // Made last so it draws over the HUD, and after the wording, whose pointer it keeps. The
    // wording lives on the canvas object, the parent of the result tree.
    hud.result = BuildResult(*hud.canvas, wording);
    return hud;
}

} // namespace Skater
