#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace Skater {

// A gate on the ice that doubles the score of each skater passing through its trigger volume,
// counting one skater at most once within LEAST_TIME_SPAN of unscaled real time: the several
// colliders of one skater, or a skater turning back at once, double only once.
class MultiGate : public engine::Component {
public:
    static constexpr float LEAST_TIME_SPAN = 0.75f;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // When a skater's last pass counted, by skater id: a few entries, searched in order.
    struct CountedPass {
        int skaterId = 0;
        float realtime = 0.0f;
    };
    std::vector<CountedPass> m_collidedDictionary;
};

} // namespace Skater
