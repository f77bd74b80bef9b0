#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>

namespace engine {
class Animator;
class GameObject;
class Material;
class Renderer;
class TextMesh;
class Transform;
} // namespace engine

namespace Skater {

class CharaSkater;

// A token of stolen score: thrown out from the knocked-down skater, pulled onto the attacker's
// score point, shrinking as it arrives; on arrival it pays its amount to its receiver and
// destroys itself.
class StolenScore : public engine::Component {
public:
    static constexpr float MIN_THROW_SPEED = 5.0f;
    static constexpr float MAX_THROW_SPEED = 10.0f;
    static constexpr float MAX_THROW_PITCH = 45.0f; // degrees below level
    static constexpr float PULL = 3.0f;
    static constexpr float FREE_FLIGHT_TIME = 0.5f; // no arrival before this age
    static constexpr float LANDING_TIME = 0.8f;     // then pulled onto the goal over this long
    static constexpr float ARRIVAL_DISTANCE = 0.5f;
    static constexpr float FULL_SIZE_DISTANCE = 2.5f;

    // Shows "+" `score` ("+0.0"), flies to `trackingTr` and throws itself out at random.
    void Setup(float score, engine::Transform* trackingTr);
    // Who is paid on arrival; also picks the text colour (player or rival).
    void SetReceiver(CharaSkater* skater);
    // How the token reads in a pile: its place in the run of tokens of one steal (the number
    // sits a little higher on every other one, so the numbers of a pile do not sit on one
    // line) and whether it shows its number at all.
    void SetLook(int order, bool showAmount);
    // The coin's size for an amount: bigger pieces are bigger coins.
    static float CoinScale(float score);

    const engine::Vector3& Velocity() const { return m_velocity; }

    void Start() override;
    void Update() override;

    // Parts of the template (its own object's children, which go with it).
    engine::TextMesh* m_textPro = nullptr;
    // The coin with the number over it; scaled by the amount (the token's own scale shrinks
    // it on arrival).
    engine::Transform* m_look = nullptr;
    engine::Transform* m_label = nullptr; // the number's holder, over the coin
    engine::Renderer* m_coin = nullptr;
    // The coin's look when the player's skater receives it, and when a rival does.
    std::array<std::shared_ptr<engine::Material>, 2> m_coinMaterials{};
    // Entry 0: the player's skater receives the token; entry 1: a rival does.
    std::array<engine::Color, 2> m_fontColor{engine::Color::White(), engine::Color::White()};

private:
    // Ends the flight: pays the receiver when there is one and destroys the token.
    void Arrive();

    engine::Animator* m_animator = nullptr;
    // Other objects', which may go first: held weakly, by the object whose transform is used.
    engine::Ref<engine::GameObject> m_cameraTr;
    engine::Ref<engine::GameObject> m_trackingTr;
    engine::Vector3 m_velocity{0.0f};
    engine::Vector3 m_position{0.0f};
    engine::Ref<CharaSkater> m_receiver;
    float m_lifeTime = 0.0f;
    float m_score = 0.0f;
};

} // namespace Skater
