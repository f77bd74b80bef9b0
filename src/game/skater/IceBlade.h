#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace Skater {

class CharaSkater;
class ScarsOfIce;

// A skate blade: while its trigger volume touches the ice it lays a scar of ice, one point
// per frame; when it lifts off, the scar is left to fade.
class IceBlade : public engine::Component {
public:
    // The height of the scar's points: just above the ice.
    static constexpr float SCARS_POS_Y = 0.01f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Vector3 ScarPoint() const;

    // The skater this blade belongs to (an ancestor, which the blade goes with).
    CharaSkater* m_skater = nullptr;
    uint64_t m_updateTime = 0;
    // Made by the match and destroyed with its scene or by itself: held weakly.
    engine::Ref<ScarsOfIce> m_scarsOfIce;
};

} // namespace Skater
