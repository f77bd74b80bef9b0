#pragma once

#include "BenchScene.h"

#include <vector>

namespace engine {
class Rigidbody;
}

namespace bench {

// The scene built from the engine's components, in the running engine's active scene.
class LayerScene {
public:
    explicit LayerScene(const SceneShape& shape);
    void Drive(long step);

private:
    std::vector<engine::Rigidbody*> m_skaters;
    bool m_rink;
};

} // namespace bench
