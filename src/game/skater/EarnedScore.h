#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Material;
class TextMesh;
class Transform;
} // namespace engine

namespace Skater {

// A score pop-up: the amount of a gain or a gate bonus, following the skater's score point and
// facing the camera while its animation plays once; then it destroys itself. The template's
// animation gives the rise and the fade.
class EarnedScore : public engine::Component {
public:
    // Also the index into m_fontColor.
    enum class Type { Gain = 0, Stolen = 1, Bonus = 2 };
    static constexpr int TYPE_COUNT = 3;
    static constexpr float BONUS_SCALE = 1.5f;
    // The player's whole loss at a knock-down shows once, this large, with a minus sign.
    static constexpr float LOSS_SCALE = 1.2f;
    // Pop-ups that follow the same point within this many seconds stack upwards.
    static constexpr float STACK_TIME = 0.3f;
    // World units between stacked pop-ups, at scale 1.
    static constexpr float STACK_STEP = 0.8f;

    // Shows `score` ("0.0") in the colour of `scoreType` and follows `trackingTr`.
    void Setup(Type scoreType, float score, engine::Transform* trackingTr);
    // Lifts the pop-up `level` places above the point it follows (0 is on it).
    void SetStackLevel(int level);
    int StackLevel() const { return m_stackLevel; }
    const engine::GameObject* Tracked() const { return m_trackingTr.Get(); }

    void Start() override;
    void Update() override;

    // Parts of the template (its own object's children, which go with it).
    engine::TextMesh* m_textPro = nullptr;
    std::vector<std::shared_ptr<engine::Material>> m_textMaterials;
    std::array<engine::Color, TYPE_COUNT> m_fontColor{
        engine::Color::Clear(), engine::Color::Clear(), engine::Color::Clear()};

private:
    engine::Animator* m_animator = nullptr;
    // Other objects', which may go first: held weakly, by the object whose transform is used.
    engine::Ref<engine::GameObject> m_cameraTr;
    engine::Ref<engine::GameObject> m_trackingTr;
    int m_stackLevel = 0;
};

} // namespace Skater
