/*
 * Checks the mesh builders through a table of shapes, each run through the same two tests: one for
 * the bounds, one for winding, normals and indices. Two separate tests cover what the table does
 * not: the hole of a ring, and how SetGeometry treats bad indices and absent normals.
 */
#include "engine/render/Mesh.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

using engine::Mesh;
using engine::Vector3;

namespace {

struct Shape {
    std::string name;
    // A function rather than a finished mesh, so each test builds its own when it runs, not when
    // the table is registered.
    std::function<std::shared_ptr<Mesh>()> build;
    Vector3 min;
    Vector3 max;
    Vector3 inside; // a point inside (or just below, for flat shapes) the surface
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Shape's namespace; it
// makes failures show the name.
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

class MeshShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(MeshShapes, BoundsMatchTheRequestedSize) {
    const auto mesh = GetParam().build();
    const engine::Bounds& b = mesh->GetBounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.Min()[axis], GetParam().min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(b.Max()[axis], GetParam().max[axis], 1e-4f) << "axis " << axis;
    }
}

TEST_P(MeshShapes, TrianglesFaceOutwardsWithUnitNormalsAndValidIndices) {
    const auto mesh = GetParam().build();
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& idx = mesh->Indices();
    // Fatal, because the loop below reads normals with vertex indices.
    ASSERT_EQ(n.size(), v.size());
    ASSERT_GT(mesh->TriangleCount(), 0u);
    ASSERT_EQ(idx.size() % 3, 0u);
    for (const Vector3& normal : n) {
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
    }
    for (size_t i = 0; i < idx.size(); i += 3) {
        ASSERT_LT(idx[i], v.size());
        ASSERT_LT(idx[i + 1], v.size());
        ASSERT_LT(idx[i + 2], v.size());
        const Vector3 a = v[idx[i]];
        const Vector3 b = v[idx[i + 1]];
        const Vector3 c = v[idx[i + 2]];
        // Its direction follows the winding and its length is twice the triangle's area, so a zero
        // length means no usable facing.
        const Vector3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
        const Vector3 centroid = (a + b + c) / 3.0f;
        // The line from the inside point to the centroid leads outwards, so a flipped triangle
        // gives a negative product. For flat shapes the inside point is 1 below the plane, so this
        // demands that they face up.
        EXPECT_GT(glm::dot(face, centroid - GetParam().inside), 0.0f) << "triangle " << i / 3;
        // The vertex normals agree with the winding.
        EXPECT_GT(glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]), 0.0f);
    }
}

// Each name becomes part of a test name, so it must be unique and free of spaces. A capsule
// shorter than its diameter is expected to have a sphere's bounds: height 0.5 with radius 1 still
// spans -1 to 1.
INSTANTIATE_TEST_SUITE_P(
    Builders, MeshShapes,
    ::testing::Values(
        Shape{"Box",
              [] {
                  // Full edge lengths, so the bounds are half of each: 1, 2 and 3.
                  return Mesh::Box({2, 4, 6});
              },
              {-1, -2, -3},
              {1, 2, 3},
              {0, 0, 0}},
        Shape{"Sphere",
              [] { return Mesh::Sphere(1.5f, 12, 6); },
              {-1.5f, -1.5f, -1.5f},
              {1.5f, 1.5f, 1.5f},
              {0, 0, 0}},
        // 24 segments put vertices on both axes, so the bounds reach the full radius.
        Shape{"Capsule",
              [] { return Mesh::Capsule(0.5f, 3.0f, 24, 3); },
              {-0.5f, -1.5f, -0.5f},
              {0.5f, 1.5f, 0.5f},
              {0, 0, 0}},
        Shape{"CapsuleShorterThanItsDiameter",
              [] { return Mesh::Capsule(1.0f, 0.5f, 8, 2); },
              {-1, -1, -1},
              {1, 1, 1},
              {0, 0, 0}},
        Shape{"Cylinder",
              [] { return Mesh::Cylinder(2.0f, 1.0f, 8); },
              {-2, -0.5f, -2},
              {2, 0.5f, 2},
              {0, 0, 0}},
        Shape{"Disc", [] { return Mesh::Disc(3.0f, 16); }, {-3, 0, -3}, {3, 0, 3}, {0, -1, 0}},
        Shape{"DiscInRings",
              [] { return Mesh::Disc(3.0f, 16, 5); },
              {-3, 0, -3},
              {3, 0, 3},
              {0, -1, 0}},
        Shape{
            "Ring", [] { return Mesh::Ring(2.0f, 3.0f, 16); }, {-3, 0, -3}, {3, 0, 3}, {0, -1, 0}},
        Shape{"Cone",
              [] { return Mesh::Cone(1.0f, 2.0f, 8); },
              {-1, 0, -1},
              {1, 2, 1},
              {0, 0.5f, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(Mesh, RingLeavesItsHoleOpen) {
    const auto ring = Mesh::Ring(2.0f, 3.0f, 16);
    for (const Vector3& v : ring->Vertices()) {
        const float r = glm::length(glm::vec2(v.x, v.z));
        // A vertex at the centre, as a filled disc might have, would give 0 and fail here.
        EXPECT_GE(r, 2.0f - 1e-4f);
        EXPECT_LE(r, 3.0f + 1e-4f);
    }
}

TEST(Mesh, SetGeometryDropsTrianglesWithMissingVerticesAndComputesNormals) {
    Mesh mesh;
    const uint32_t before = mesh.Version();
    // Of the seven indices, 0 1 2 is kept, 0 1 7 names a vertex beyond the three given, and the
    // last 2 is an incomplete triple. The empty normals list asks for computed ones, which point
    // up for this winding.
    mesh.SetGeometry({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {}, {0, 1, 2, 0, 1, 7, 2});
    EXPECT_EQ(mesh.TriangleCount(), 1u);
    ASSERT_EQ(mesh.Normals().size(), 3u);
    EXPECT_NEAR(mesh.Normals()[0].y, 1.0f, 1e-6f);
    EXPECT_NE(mesh.Version(), before);
}

} // namespace
