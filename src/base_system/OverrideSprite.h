#pragma once

#include "engine/core/Component.h"
#include "engine/ui/MaterialPropertyBlock.h"
#include "engine/ui/Texture.h"

#include <memory>
#include <optional>

namespace engine {
class SpriteRenderer;
}

namespace BaseSystem {

// Shows another texture in place of the sprite renderer's own without touching the shared
// material: a per-renderer property block, written back late in every frame (so it wins
// over other changes to the renderer's block).
class OverrideSprite : public engine::Component {
public:
    static const int idMainTex;

    // The texture configured before the component is added (scenes and templates).
    explicit OverrideSprite(std::shared_ptr<const engine::Texture> texture = nullptr)
        : m_texture(std::move(texture)) {}

    const std::shared_ptr<const engine::Texture>& overrideTexture() const { return m_texture; }
    void SetOverrideTexture(std::shared_ptr<const engine::Texture> texture);

    void Awake() override;
    void LateUpdate() override;

private:
    void Init();

    engine::SpriteRenderer* m_sprite = nullptr;
    std::optional<engine::MaterialPropertyBlock> m_block;
    std::shared_ptr<const engine::Texture> m_texture;
};

} // namespace BaseSystem
