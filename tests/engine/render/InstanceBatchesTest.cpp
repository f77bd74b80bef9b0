#include "engine/render/gl/InstanceBatches.h"

#include <gtest/gtest.h>

namespace {

using engine::Material;
using engine::Matrix4;
using engine::Mesh;
using engine::gl::InstanceBatches;

Matrix4 At(float x) {
    Matrix4 m(1.0f);
    m[3][0] = x;
    return m;
}

// The meshes and materials of each group, in the frame's order, with their models' x.
std::vector<std::pair<const Mesh*, std::vector<float>>> Groups(const InstanceBatches& batches) {
    std::vector<std::pair<const Mesh*, std::vector<float>>> out;
    for (size_t i = 0; i < batches.Count(); ++i) {
        std::vector<float> xs;
        for (const Matrix4& m : batches[i].models) {
            xs.push_back(m[3][0]);
        }
        out.emplace_back(batches[i].mesh.get(), xs);
    }
    return out;
}

// Groups live on from frame to frame, but each frame has its own order (the transparent
// pass draws in it) and only its own models.
TEST(InstanceBatchesTest, EachFrameHasItsOwnOrderAndModels) {
    const auto box = Mesh::Box({1, 1, 1});
    const auto ball = Mesh::Sphere(1.0f);
    const Material paint;
    InstanceBatches batches;
    batches.BeginFrame();
    batches.Add(box, &paint, At(1));
    batches.Add(ball, &paint, At(2));
    batches.Add(box, &paint, At(3));
    EXPECT_EQ(Groups(batches), (std::vector<std::pair<const Mesh*, std::vector<float>>>{
                                   {box.get(), {1, 3}}, {ball.get(), {2}}}));
    std::vector<Matrix4> packed;
    batches.Pack(packed);
    ASSERT_EQ(packed.size(), 3u);
    EXPECT_EQ(batches[1].firstInstance, 2u);
    EXPECT_EQ(packed[batches[1].firstInstance][3][0], 2.0f);
    batches.EndFrame();
    EXPECT_EQ(box.use_count(), 1) << "a frame holds its meshes only while it draws";

    batches.BeginFrame();
    batches.Add(ball, &paint, At(4));
    batches.Add(box, &paint, At(5));
    EXPECT_EQ(Groups(batches), (std::vector<std::pair<const Mesh*, std::vector<float>>>{
                                   {ball.get(), {4}}, {box.get(), {5}}}));
    batches.EndFrame();
}

TEST(InstanceBatchesTest, IdleGroupsAreDroppedAndAReusedAddressGetsTheNewMesh) {
    const Material paint;
    InstanceBatches batches;
    auto old = Mesh::Box({1, 1, 1});
    batches.BeginFrame();
    batches.Add(old, &paint, At(1));
    batches.EndFrame();
    // The mesh dies; a group keyed by its address stays until it has been idle long enough.
    old.reset();
    for (int i = 0; i < InstanceBatches::kIdleFramesKept; ++i) {
        batches.BeginFrame();
        batches.EndFrame();
    }
    EXPECT_EQ(batches.KeptCount(), 1u);
    batches.BeginFrame();
    batches.EndFrame();
    EXPECT_EQ(batches.KeptCount(), 0u);

    // A kept group whose key comes back with another mesh at the same address draws that mesh.
    auto first = Mesh::Box({1, 1, 1});
    batches.BeginFrame();
    batches.Add(first, &paint, At(1));
    batches.EndFrame();
    const Mesh* key = first.get();
    auto second = std::shared_ptr<const Mesh>(first.get(), [](const Mesh*) {}); // same address
    batches.BeginFrame();
    batches.Add(second, &paint, At(2));
    ASSERT_EQ(batches.Count(), 1u);
    EXPECT_EQ(batches[0].mesh.get(), key);
    EXPECT_FALSE(batches[0].mesh.owner_before(second) || second.owner_before(batches[0].mesh));
    batches.EndFrame();
}

} // namespace
