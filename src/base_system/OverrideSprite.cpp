/*
 * Holds the override texture in a property block that Awake fills and LateUpdate hands to the
 * sprite renderer every frame.
 */
#include "base_system/OverrideSprite.h"

#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRenderer.h"

namespace BaseSystem {

const int OverrideSprite::idMainTex = engine::Shader::PropertyToID("_MainTex");

void OverrideSprite::Init() {
    m_block.emplace();
    m_sprite = GetComponent<engine::SpriteRenderer>();
    if (m_sprite != nullptr) {
        // Starts from the renderer's present block, so that writing it back keeps the properties
        // already set there.
        m_sprite->GetPropertyBlock(*m_block);
    }
}

void OverrideSprite::Awake() {
    Init();
    SetOverrideTexture(m_texture);
}

void OverrideSprite::SetOverrideTexture(std::shared_ptr<const engine::Texture> texture) {
    m_texture = std::move(texture);
    // The setter may run before Awake, when there is no block yet.
    if (!m_block) {
        Init();
    }
    m_block->SetTexture(idMainTex, m_texture);
}

void OverrideSprite::LateUpdate() {
    if (m_sprite != nullptr) {
        m_sprite->SetPropertyBlock(*m_block);
    }
}

} // namespace BaseSystem
