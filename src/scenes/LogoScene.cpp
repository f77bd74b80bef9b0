/*
 * Fades a set of graphics in and out by rewriting their alpha each frame, then requests the next
 * scene. Awake hides the graphics and Start launches CoShowLogo, which awaits one CoFadeImages
 * run, a pause and a second run in turn. Each step goes through SetImagesAlpha, so the graphics
 * share one alpha.
 */
#include "scenes/LogoScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/sound/MatchSounds.h"

#include <algorithm>
#include <string>

namespace Logo {

LogoScene::LogoScene(const std::vector<engine::Graphic*>& images)
    : m_images(images.begin(), images.end()) {}

void LogoScene::SetImagesAlpha(float alpha) {
    for (engine::Graphic* image : m_images) {
        if (image == nullptr) {
            continue; // destroyed with its object
        }
        engine::Color color = image->GetColor();
        color.a = alpha;
        image->SetColor(color);
    }
}

void LogoScene::Awake() {
    SetImagesAlpha(0.0f);
}

void LogoScene::Start() {
    Skater::MatchSounds::TitleShown(); // the game's music starts with the logo
    StartRoutine(CoShowLogo());
}

engine::Routine LogoScene::CoShowLogo() {
    co_await StartRoutine(CoFadeImages(0.0f, 1.0f, FADE_TIME));
    co_await engine::WaitForSeconds{WAIT_TIME};
    co_await StartRoutine(CoFadeImages(1.0f, 0.0f, FADE_TIME));
    engine::Engine::Instance().LoadSceneAsync(std::string(NEXT_SCENE_NAME));
}

engine::Routine LogoScene::CoFadeImages(float startAlpha, float endAlpha, float span) {
    float t = 0.0f;
    while (t <= span) {
        // Linear in elapsed time: a quarter second into the one-second fade-out, 1 + (0 - 1) *
        // 0.25 gives 0.75.
        SetImagesAlpha(startAlpha + (endAlpha - startAlpha) * std::clamp(t / span, 0.0f, 1.0f));
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // The last frame lands exactly on the end value.
    SetImagesAlpha(endAlpha);
}

} // namespace Logo
