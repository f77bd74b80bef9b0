#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
class TextMesh;
} // namespace engine

namespace Skater {

// Lets a clip fade 3D text: every frame, after the animator has sampled, the text's opacity
// (and its outline's) becomes the clip's "alpha" channel times the opacity it had at first.
class TextFade : public engine::Component {
public:
    // A part of the same template (a child of this object), so a plain pointer is safe.
    engine::TextMesh* m_text = nullptr;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Animator* m_animator = nullptr;
    float m_textAlpha = 1.0f;
    float m_outlineAlpha = 1.0f;
};

} // namespace Skater
