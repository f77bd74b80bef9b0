#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/MaterialPropertyBlock.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace engine {

// Draws a sprite in the world on its object's transform, tinted by the colour. The property
// block overrides the material's properties for this renderer only ("_MainTex" replaces the
// sprite's texture).
class SpriteRenderer : public Component {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { m_sprite = std::move(sprite); }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // Copies the renderer's overrides into `block` (replacing what it held).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_block; }
    // Replaces the renderer's overrides with a copy of `block`.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
    const MaterialPropertyBlock& PropertyBlock() const { return m_block; }
    // The texture to draw: the block's "_MainTex" when set, else the sprite's own.
    std::shared_ptr<const Texture> MainTexture() const;

private:
    std::shared_ptr<const Sprite> m_sprite;
    Color m_color = Color::White();
    int m_sortingOrder = 0;
    MaterialPropertyBlock m_block;
};

} // namespace engine
