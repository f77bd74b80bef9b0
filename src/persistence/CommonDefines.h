#pragma once

#include <string_view>

namespace ProjectName {

// Constants shared by the whole project.
struct CommonDefines {
    static constexpr float FADE_OUT_TIME = 0.2f;
    static constexpr std::string_view GAME_VERSION = "0.1";
    static constexpr float GAME_CANVAS_WIDTH = 720.0f;
    static constexpr float GAME_CANVAS_HEIGHT = 1280.0f;
    static constexpr int OBJ_LAYER_DEFAULT = 0;
    static constexpr int OBJ_LAYER_GROUND = 8;
    static constexpr int OBJ_LAYER_SKATER = 9;
    static constexpr int OBJ_LAYER_ABYSS = 10;
    // Skate blades' trigger volumes: they meet the ground only.
    static constexpr int OBJ_LAYER_BLADE = 11;
    static constexpr int OBJ_LAYER_BOUQUET = 12; // the winner's bouquets: ground and each other
};

} // namespace ProjectName
