/*
 * Drives the alpha of one image over time to cover or uncover the screen. FadeIn and FadeOut both
 * end in StartFade, which cancels the running routine and starts Co_Fade; that routine moves the
 * alpha one step per frame and clears m_fadeRoutine when done. Co_FadeIn and Co_FadeOut start the
 * same fade and then poll IsFading. Awake has to create the image first, since the setters do
 * nothing without one.
 */
#include "base_system/FadeManager.h"

#include "base_system/SystemManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace BaseSystem {

FadeManager* FadeManager::Create() {
    if (ms_instance != nullptr) {
        return ms_instance;
    }
    ms_instance = engine::GameObject::Create("FadeManager")->AddComponent<FadeManager>();
    return ms_instance;
}

void FadeManager::Awake() {
    engine::Transform* canvas = SystemManager::systemCanvas != nullptr
                                    ? &SystemManager::systemCanvas->GetTransform()
                                    : nullptr;
    engine::GameObject* fade = engine::GameObject::Create("Fade", canvas);
    auto* rect = fade->AddComponent<engine::RectTransform>();
    rect->StretchToParent();
    m_fadeImage = fade->AddComponent<engine::Image>();
    Reset();
}

void FadeManager::OnDestroy() {
    // Only the registered manager clears the pointer; destroying another one leaves it in place.
    if (ms_instance == this) {
        ms_instance = nullptr;
    }
}

engine::Color FadeManager::fadeColor() const {
    return m_fadeImage != nullptr ? m_fadeImage->GetColor() : DEFAULT_FADE_COLOR;
}

void FadeManager::SetFadeColor(const engine::Color& color) {
    if (m_fadeImage != nullptr) {
        m_fadeImage->SetColor({color.r, color.g, color.b, m_fadeImage->GetColor().a});
    }
}

void FadeManager::SetImageColor(const engine::Color& color) {
    if (m_fadeImage != nullptr) {
        m_fadeImage->SetColor(color);
    }
}

void FadeManager::SetEnableImage(bool isEnable) {
    if (m_fadeImage != nullptr) {
        m_fadeImage->SetEnabled(isEnable);
    }
}

void FadeManager::FadeIn(float time) {
    StartFade(1.0f, 0.0f, time);
}

void FadeManager::FadeIn(const engine::Color& color, float time) {
    // The colour goes in before the fade starts, because Co_Fade copies it once at the beginning
    // and writes that copy every frame.
    SetFadeColor(color);
    FadeIn(time);
}

void FadeManager::FadeOut(float time) {
    StartFade(0.0f, 1.0f, time);
}

void FadeManager::FadeOut(const engine::Color& color, float time) {
    SetFadeColor(color);
    FadeOut(time);
}

void FadeManager::StartFade(float start, float end, float time) {
    Stop();
    const engine::RoutineHandle handle = StartRoutine(Co_Fade(start, end, time));
    // A fade of no length is over before StartRoutine returns.
    if (IsRoutineRunning(handle)) {
        m_fadeRoutine = handle;
    }
}

void FadeManager::Stop() {
    if (m_fadeRoutine) {
        StopRoutine(*m_fadeRoutine);
        m_fadeRoutine.reset();
    }
}

void FadeManager::Reset() {
    Stop();
    engine::Color color = DEFAULT_FADE_COLOR;
    color.a = 0.0f;
    SetImageColor(color);
    SetEnableImage(false);
}

bool FadeManager::IsFading() const {
    return m_fadeRoutine.has_value() && IsRoutineRunning(*m_fadeRoutine);
}

engine::Routine FadeManager::Co_Fade(float start, float end, float time) {
    float elapsed = 0.0f;
    engine::Color color = fadeColor();
    SetEnableImage(true);
    while (elapsed < time) {
        // With start 0, end 1 and time 0.5, an elapsed 0.125 gives alpha 0.25. A time of zero or
        // less skips the loop, so nothing is divided by zero.
        color.a = start + (end - start) * elapsed / time;
        SetImageColor(color);
        elapsed += engine::Time::UnscaledDeltaTime();
        co_await engine::NextFrame();
    }
    // The loop stops once the time is used up, without drawing the last step, so the exact end
    // value is written here.
    color.a = end;
    SetImageColor(color);
    // A fully transparent image is switched off; after a fade out it stays on and keeps covering
    // the screen.
    if (end == 0.0f) {
        SetEnableImage(false);
    }
    m_fadeRoutine.reset();
}

engine::Routine FadeManager::Co_FadeIn(float time) {
    FadeIn(time);
    // Waits on whichever fade is current: if another call replaces this one, the wait lasts until
    // that fade ends. Stop ends the wait too.
    while (IsFading()) {
        co_await engine::NextFrame();
    }
}

engine::Routine FadeManager::Co_FadeIn(engine::Color color, float time) {
    SetFadeColor(color);
    FadeIn(time);
    while (IsFading()) {
        co_await engine::NextFrame();
    }
}

engine::Routine FadeManager::Co_FadeOut(float time) {
    FadeOut(time);
    while (IsFading()) {
        co_await engine::NextFrame();
    }
}

engine::Routine FadeManager::Co_FadeOut(engine::Color color, float time) {
    SetFadeColor(color);
    FadeOut(time);
    while (IsFading()) {
        co_await engine::NextFrame();
    }
}

} // namespace BaseSystem
