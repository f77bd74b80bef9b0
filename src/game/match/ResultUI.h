#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
} // namespace engine

namespace Skater {

// The win or lose banner over a backdrop, hidden until the match is decided.
class ResultUI : public engine::Component {
public:
    void Display(bool isWin);

    void Start() override;

    // Children of the backdrop, and the backdrop's own image: they go with it.
    engine::GameObject* m_objYouWin = nullptr;
    engine::GameObject* m_objYouLose = nullptr;

private:
    engine::Image* m_image = nullptr;
};

} // namespace Skater
