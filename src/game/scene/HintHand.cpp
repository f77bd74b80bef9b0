#include "game/scene/HintHand.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <array>

namespace Skater {
namespace {

using engine::Color;
using engine::Vector2;

// One piece of the hand: its centre relative to the fingertip and its size, canvas units.
struct Piece {
    const char* name;
    Vector2 centre;
    Vector2 size;
    bool round;
    bool cuff;
};

// Drawn in this order; the index finger points up from the palm, the thumb rests on its left.
constexpr std::array<Piece, 8> kPieces{{
    {"Finger", {0.0f, -36.0f}, {24.0f, 60.0f}, false, false},
    {"Tip", {0.0f, -6.0f}, {24.0f, 24.0f}, true, false},
    {"Knuckle1", {22.0f, -62.0f}, {22.0f, 24.0f}, true, false},
    {"Knuckle2", {40.0f, -68.0f}, {20.0f, 22.0f}, true, false},
    {"Thumb", {-17.0f, -84.0f}, {22.0f, 40.0f}, true, false},
    {"Palm", {14.0f, -90.0f}, {66.0f, 60.0f}, true, false},
    {"PalmBase", {14.0f, -108.0f}, {58.0f, 28.0f}, false, false},
    {"Cuff", {14.0f, -130.0f}, {62.0f, 22.0f}, false, true},
}};

constexpr float kOutline = 5.0f; // canvas units of navy around the glove
constexpr Color kOutlineColor{0.05f, 0.09f, 0.28f, 0.85f};
constexpr Color kGloveColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCuffColor{0.2f, 0.55f, 1.0f, 1.0f};

void AddPiece(engine::GameObject& parent, const Piece& piece, float grow, const Color& color) {
    engine::GameObject* object = engine::GameObject::Create(piece.name, &parent.GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = piece.centre;
    rect->sizeDelta = piece.size + Vector2(2.0f * grow);
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    if (piece.round) {
        image->SetShape(engine::Image::Shape::Ellipse);
    }
    image->SetRaycastTarget(false);
}

engine::GameObject* Group(const char* name, engine::GameObject& parent) {
    engine::GameObject* group = engine::GameObject::Create(name, &parent.GetTransform());
    group->AddComponent<engine::RectTransform>()->StretchToParent();
    return group;
}

} // namespace

void BuildHintHand(engine::GameObject& finger) {
    // Every outline first, so no outline cuts across the glove.
    engine::GameObject* outline = Group("Outline", finger);
    for (const Piece& piece : kPieces) {
        AddPiece(*outline, piece, kOutline, kOutlineColor);
    }
    engine::GameObject* glove = Group("Glove", finger);
    for (const Piece& piece : kPieces) {
        AddPiece(*glove, piece, 0.0f, piece.cuff ? kCuffColor : kGloveColor);
    }
}

} // namespace Skater
