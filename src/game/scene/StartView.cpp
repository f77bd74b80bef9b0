/*
 * Builds the title screen as one group stretched over the given area, so hiding that group hides
 * all of it. The title is the same word drawn three times at small offsets with a stroke below,
 * all children of one object. A motion component on the group then moves that object and fades the
 * prompt each frame, so it is added last, once both exist.
 */
#include "game/scene/StartView.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElement.h"
#include "util/SetLocalize.h"

#include <cmath>
#include <string>

namespace Skater {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Color kTitleBlue = Color::FromBytes(24, 118, 255);
constexpr Color kTitleDeep = Color::FromBytes(10, 30, 96);
constexpr Color kPink = Color::FromBytes(255, 78, 140);

GameObject* Element(const char* name, GameObject& parent, Vector2 anchor, Vector2 position,
                    Vector2 size) {
    return engine::CreateUiElement(name, parent, anchor, {0.5f, 0.5f}, position, size);
}

engine::Text* Label(GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                    const std::string& text, int size, const Color& color) {
    // The box grows with the font, leaving room for a line: size 150 gives a height of 210.
    GameObject* object = Element(name, parent, anchor, position, {720.0f, size * 1.4f});
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Text must not catch the touch meant for what lies behind it.
    label->SetRaycastTarget(false);
    return label;
}

// The title floats gently and the prompt breathes, so the screen reads as waiting for a touch.
class StartViewMotion : public engine::Component {
public:
    // The title must already be placed: its y at this moment becomes the rest height.
    StartViewMotion(engine::RectTransform* title, engine::Text* prompt)
        : m_title(title), m_prompt(prompt), m_titleY(title->anchoredPosition.y) {}

    void Update() override {
        // Unscaled time keeps the screen moving even when game time is slowed or stopped.
        m_time += engine::Time::UnscaledDeltaTime();
        // Set from the rest height rather than added to the last value, so no drift builds up:
        // from -300 it swings between -308 and -292.
        m_title->anchoredPosition.y = m_titleY + 8.0f * std::sin(m_time * 1.6f);
        Color color = m_prompt->GetColor();
        // The inner term maps the cosine to 0..1, so alpha runs from 0.55 to 1 and the prompt
        // never vanishes.
        color.a = 0.55f + 0.45f * (0.5f + 0.5f * std::cos(m_time * 3.5f));
        m_prompt->SetColor(color);
    }

private:
    engine::RectTransform* m_title;
    engine::Text* m_prompt;
    float m_titleY;
    float m_time = 0.0f;
};

} // namespace

GameObject* BuildStartView(GameObject& area) {
    GameObject* view = GameObject::Create("StartView", &area.GetTransform());
    view->AddComponent<engine::RectTransform>()->StretchToParent();

    // The name as on the logo: white on a deep blue extrusion, a pink stroke under it.
    GameObject* title = Element("Title", *view, {0.5f, 1.0f}, {0.0f, -300.0f}, {720.0f, 260.0f});
    // Back to front: later siblings draw over earlier ones, so the white name must come last.
    Label(*title, "Shade", {0.5f, 0.5f}, {0.0f, -16.0f}, "SKATER", 150, kTitleDeep);
    Label(*title, "Extrusion", {0.5f, 0.5f}, {0.0f, -8.0f}, "SKATER", 150, kTitleBlue);
    Label(*title, "Name", {0.5f, 0.5f}, {0.0f, 0.0f}, "SKATER", 150, Color::White());
    GameObject* stroke = Element("Stroke", *title, {0.5f, 0.5f}, {0.0f, -108.0f}, {280.0f, 14.0f});
    auto* strokeImage = stroke->AddComponent<engine::Image>();
    strokeImage->SetColor(kPink);
    strokeImage->SetRaycastTarget(false);

    engine::Text* prompt = Label(*view, "TouchToStart", {0.5f, 0.0f}, {0.0f, 800.0f},
                                 "Touch to start", 60, Color::White());
    prompt->GetGameObject().AddComponent<BaseSystem::SetLocalize>()->SetTextId("TOUCH_TO_START");
    view->AddComponent<StartViewMotion>(title->GetComponent<engine::RectTransform>(), prompt);
    return view;
}

} // namespace Skater
