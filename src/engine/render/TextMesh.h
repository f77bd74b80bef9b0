#pragma once

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

// Text drawn in the 3D scene at its object's transform, turned to face the camera when
// drawn. The text is UTF-8; "\n" starts a new line.
class TextMesh : public Renderer {
public:
    // Which point of the text's box sits on the object's position.
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };
    // How lines of different lengths line up.
    enum class Alignment { Left, Center, Right };

    TextMesh() : m_registration(this, &RenderWorld::TextMeshes) { SetCastShadows(false); }

    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    // Height of one line in world units at scale 1.
    float CharacterSize() const { return m_characterSize; }
    void SetCharacterSize(float size) { m_characterSize = size; }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    // The outline that keeps the text readable over any background; alpha 0 for none.
    const Color& OutlineColor() const { return m_outline; }
    void SetOutlineColor(const Color& color) { m_outline = color; }
    Anchor GetAnchor() const { return m_anchor; }
    void SetAnchor(Anchor anchor) { m_anchor = anchor; }
    Alignment GetAlignment() const { return m_alignment; }
    void SetAlignment(Alignment alignment) { m_alignment = alignment; }
    bool Bold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }
    // Off: the text keeps its object's rotation.
    bool FaceCamera() const { return m_faceCamera; }
    void SetFaceCamera(bool face) { m_faceCamera = face; }

private:
    RenderRegistration<TextMesh> m_registration;
    std::string m_text;
    float m_characterSize = 1.0f;
    Color m_color = Color::White();
    Color m_outline{0.05f, 0.05f, 0.12f, 0.85f};
    Anchor m_anchor = Anchor::MiddleCenter;
    Alignment m_alignment = Alignment::Center;
    bool m_bold = true;
    bool m_faceCamera = true;
};

} // namespace engine
