/*
 * Picks the texture to draw, looking up the property id once and reusing it on later calls.
 */
#include "engine/ui/SpriteRenderer.h"

namespace engine {

std::shared_ptr<const Texture> SpriteRenderer::MainTexture() const {
    static const int mainTex = Shader::PropertyToID("_MainTex");
    if (auto texture = m_block.GetTexture(mainTex); texture != nullptr) {
        return texture;
    }
    return m_sprite != nullptr ? m_sprite->texture : nullptr;
}

} // namespace engine
