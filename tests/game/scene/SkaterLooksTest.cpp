#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/scene/SkaterTemplate.h"
#include "game/skater/CharaSkater.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::SkinnedMeshRenderer;

const SkinnedMeshRenderer::Part* FindHeadPart(const SkinnedMeshRenderer& body,
                                              const std::string& material) {
    for (const SkinnedMeshRenderer::Part& part : body.Parts()) {
        const GameObject* bone = part.bone.Get();
        if (bone != nullptr && bone->Name() == "Head" &&
            body.Materials().at(static_cast<size_t>(part.materialIndex))->Name() == material) {
            return &part;
        }
    }
    return nullptr;
}

// The hat is the accent-coloured round part on the head, the hair the one in "Hair". Where the
// hair is under the hat (above the hat's middle) it must stay clearly inside it: two shells
// at nearly the same depth flicker through each other.
TEST(SkaterLooksTest, HairStaysInsideTheHatUnderIt) {
    engine::Log::SetMinimumLevel(engine::Log::Level::Warning);
    engine::Engine engine;
    engine.RegisterScene("Empty", [] {});
    engine.Start("Empty");
    GameObject* skater = Skater::MakeSkaterTemplate().Instantiate();
    skater->GetComponent<Skater::CharaSkater>()->SetEnabled(false);
    const auto* body = skater->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    const SkinnedMeshRenderer::Part* hair = FindHeadPart(*body, "Hair");
    const SkinnedMeshRenderer::Part* hat = FindHeadPart(*body, "SkaterAccent");
    ASSERT_NE(hair, nullptr);
    ASSERT_NE(hat, nullptr);
    const float hatRadius = hat->mesh->GetBounds().extents.y;
    const engine::Matrix4 hairToHat = glm::inverse(hat->offset) * hair->offset;
    int under = 0;
    for (const engine::Vector3& vertex : hair->mesh->Vertices()) {
        const engine::Vector3 inHat(hairToHat * engine::Vector4(vertex, 1.0f));
        if (inHat.y <= 0.0f) {
            continue; // below the hat's middle the hair may show
        }
        ++under;
        EXPECT_LT(glm::length(inHat), hatRadius * 0.95f)
            << "hair vertex (" << vertex.x << ", " << vertex.y << ", " << vertex.z << ")";
    }
    EXPECT_GT(under, 0);
}

} // namespace
