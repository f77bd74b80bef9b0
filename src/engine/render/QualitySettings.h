#pragma once

#include "engine/render/RenderWorld.h"

namespace engine {

// The quality setting the game tunes: how far from the camera shadows are drawn.
class QualitySettings {
public:
    static void SetShadowDistance(float distance) {
        if (RenderWorld* world = RenderWorld::Current()) {
            world->SetShadowDistance(distance);
        }
    }
    static float ShadowDistance() {
        const RenderWorld* world = RenderWorld::Current();
        return world != nullptr ? world->ShadowDistance() : 0.0f;
    }
};

} // namespace engine
