#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <optional>

namespace engine {
class Image;
}

namespace BaseSystem {

// Covers and uncovers the whole screen with one full-screen image on the system canvas:
// fading out takes its opacity from 0 to 1, fading in from 1 to 0, over unscaled time (so a
// paused game still fades). Starting a fade cancels the running one.
class FadeManager : public engine::Component {
private:
    static inline FadeManager* ms_instance = nullptr;

public:
    static constexpr float DEFAULT_FADE_TIME = 0.5f;
    static inline FadeManager* const& instance = ms_instance;

    const engine::Color DEFAULT_FADE_COLOR = engine::Color::Black();

    // The existing manager, or a new one on a new object "FadeManager"; the system canvas
    // must exist.
    static FadeManager* Create();

    void FadeIn(float time = DEFAULT_FADE_TIME);
    void FadeIn(const engine::Color& color, float time = DEFAULT_FADE_TIME);
    void FadeOut(float time = DEFAULT_FADE_TIME);
    void FadeOut(const engine::Color& color, float time = DEFAULT_FADE_TIME);
    // Routines that start the fade and end when it has finished.
    engine::Routine Co_FadeIn(float time = DEFAULT_FADE_TIME);
    engine::Routine Co_FadeIn(engine::Color color, float time = DEFAULT_FADE_TIME);
    engine::Routine Co_FadeOut(float time = DEFAULT_FADE_TIME);
    engine::Routine Co_FadeOut(engine::Color color, float time = DEFAULT_FADE_TIME);

    // Cancels the fade; the image keeps its colour and visibility.
    void Stop();
    // Cancels the fade and hides the image, transparent in the default colour.
    void Reset();
    bool IsFading() const;
    // The fade colour covers the screen at least partly.
    bool IsDisp() const { return fadeColor().a > 0.0f; }

    // The image's colour (DEFAULT_FADE_COLOR without an image). Writing keeps the image's
    // alpha: only red, green and blue change.
    engine::Color fadeColor() const;
    void SetFadeColor(const engine::Color& color);
    // The image's current opacity.
    float GetOpacity() const { return fadeColor().a; }
    engine::Image* FadeImage() const { return m_fadeImage; }

    void Awake() override;
    void OnDestroy() override;

private:
    void StartFade(float start, float end, float time);
    void SetEnableImage(bool isEnable);
    void SetImageColor(const engine::Color& color);
    engine::Routine Co_Fade(float start, float end, float time);

    engine::Image* m_fadeImage = nullptr;
    std::optional<engine::RoutineHandle> m_fadeRoutine;
};

} // namespace BaseSystem
