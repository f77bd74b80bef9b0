#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace Skater {

// The match's tutorial hint: a finger image tracing a figure eight lying on its side,
// m_radius to either side and half as far up and down, once every m_cycle seconds.
class TutorialEight : public engine::Component {
public:
    explicit TutorialEight(engine::RectTransform* fingerRT = nullptr) : m_fingerRT(fingerRT) {}

    float m_cycle = 1.6f;
    float m_radius = 80.0f;

    void Update() override;

private:
    engine::Ref<engine::RectTransform> m_fingerRT;
    float m_time = 0.0f;
};

} // namespace Skater
