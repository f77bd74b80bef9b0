#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string_view>
#include <vector>

namespace engine {
class Graphic;
}

namespace Logo {

// The logo scene's director: fades the logo images in, holds them, fades them out, then
// loads the game scene. Any UI graphic fades: the card's shapes and its title alike.
class LogoScene : public engine::Component {
public:
    static constexpr float FADE_TIME = 1.0f;
    static constexpr float WAIT_TIME = 3.0f;
    static constexpr std::string_view NEXT_SCENE_NAME = "Game";

    explicit LogoScene(const std::vector<engine::Graphic*>& images = {});

    // Every image's alpha, keeping its red, green and blue.
    void SetImagesAlpha(float alpha);
    engine::Routine CoFadeImages(float startAlpha, float endAlpha, float span);

    void Awake() override;
    void Start() override;

private:
    engine::Routine CoShowLogo();

    // Graphics of other objects (the logo canvas): held weakly.
    std::vector<engine::Ref<engine::Graphic>> m_images;
};

} // namespace Logo
