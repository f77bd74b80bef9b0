/*
 * Scales a text's opacity by an animation curve: Start stores the text and outline alphas as they
 * stand, and LateUpdate multiplies them by the curve's value.
 */
#include "game/scene/TextFade.h"

#include "engine/animation/Animator.h"
#include "engine/render/TextMesh.h"

namespace Skater {
namespace {
constexpr int kAlphaCurve = engine::Animator::StringToHash("alpha");
} // namespace

void TextFade::Start() {
    m_animator = GetComponent<engine::Animator>();
    if (m_text != nullptr) {
        m_textAlpha = m_text->GetColor().a;
        m_outlineAlpha = m_text->OutlineColor().a;
    }
}

void TextFade::LateUpdate() {
    if (m_animator == nullptr || m_text == nullptr) {
        return;
    }
    const float alpha = m_animator->GetCurveValue(kAlphaCurve);
    // Scaling the stored alpha, not the current one, keeps the fade from compounding frame by
    // frame.
    m_text->SetColor(m_text->GetColor().WithAlpha(alpha * m_textAlpha));
    m_text->SetOutlineColor(m_text->OutlineColor().WithAlpha(alpha * m_outlineAlpha));
}

} // namespace Skater
