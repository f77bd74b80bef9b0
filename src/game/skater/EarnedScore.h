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

    // Shows `score` ("0.0") in the colour of `scoreType` and follows `trackingTr`.
    void Setup(Type scoreType, float score, engine::Transform* trackingTr);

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
};

} // namespace Skater
