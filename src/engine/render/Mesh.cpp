/*
 * Builds triangle meshes and keeps their derived data in step. Apart from the box, each shape is a
 * profile of rows that Revolve turns about the y axis into vertices and triangles. The shapes all
 * end in SetGeometry, which filters the indices, settles the normals, refreshes the bounds and
 * raises the version. Triangles wind counter-clockwise seen from outside, matching the cross
 * product in RecalculateNormals.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Keeps only whole triangles with valid indices: with 4 vertices, the indices 0 1 2 0 2 9 3 keep
// the first triangle, lose the second to the 9 and ignore the lone 3. RecalculateNormals indexes
// the vertices unchecked and relies on this.
void Mesh::SetGeometry(std::vector<Vector3> vertices, std::vector<Vector3> normals,
                       std::vector<uint32_t> indices) {
    m_vertices = std::move(vertices);
    m_indices.clear();
    m_indices.reserve(indices.size());
    const size_t count = m_vertices.size();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < count && indices[i + 1] < count && indices[i + 2] < count) {
            m_indices.insert(m_indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
    }
    // Normals of any other count are replaced by computed ones. That call raises the version too,
    // so this path moves it by two.
    if (normals.size() == m_vertices.size()) {
        m_normals = std::move(normals);
    } else {
        RecalculateNormals();
    }
    RecalculateBounds();
    ++m_version;
}

void Mesh::RecalculateNormals() {
    m_normals.assign(m_vertices.size(), Vector3(0.0f));
    for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        const Vector3& a = m_vertices[m_indices[i]];
        const Vector3 faceNormal =
            glm::cross(m_vertices[m_indices[i + 1]] - a, m_vertices[m_indices[i + 2]] - a);
        for (size_t k = 0; k < 3; ++k) {
            m_normals[m_indices[i + k]] += faceNormal; // length = twice the area: area-weighted
        }
    }
    for (Vector3& n : m_normals) {
        const float len = glm::length(n);
        // Opposite faces can cancel out, and a vertex may belong to no triangle; dividing by the
        // zero length would give NaN.
        n = len > 0.0f ? n / len : kVectorUp;
    }
    ++m_version;
}

void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    Vector3 min = m_vertices.front();
    Vector3 max = min;
    for (const Vector3& v : m_vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
    m_bounds = Bounds::FromMinMax(min, max);
}

namespace {

// One row of a surface of revolution: a point of the profile (distance from the y axis,
// height) and its normal in the same (radial, up) plane. `hardEdge` ends a smooth strip: no
// faces join this row to the next, so the next row may repeat the point with another normal.
struct ProfileRow {
    float radius;
    float y;
    Vector2 normal;
    bool hardEdge = false;
};

// Turns a profile (listed so that consecutive rows go down or outwards) about the y axis.
std::shared_ptr<Mesh> Revolve(std::string name, const std::vector<ProfileRow>& profile,
                              int segments) {
    segments = std::max(segments, 3);
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;
    vertices.reserve(profile.size() * static_cast<size_t>(segments));
    normals.reserve(vertices.capacity());
    for (const ProfileRow& row : profile) {
        const Vector2 n = glm::normalize(row.normal);
        // The angle stops one step short of a full turn, and the faces wrap back to column 0
        // instead of using a repeated seam column. Row i starts at vertex i * segments.
        for (int j = 0; j < segments; ++j) {
            const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) /
                              static_cast<float>(segments);
            const float c = std::cos(phi);
            const float s = std::sin(phi);
            vertices.emplace_back(row.radius * c, row.y, row.radius * s);
            normals.emplace_back(n.x * c, n.y, n.x * s);
        }
    }
    const auto seg = static_cast<uint32_t>(segments);
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        if (profile[i].hardEdge) {
            continue;
        }
        const auto top = static_cast<uint32_t>(i) * seg;
        const uint32_t bottom = top + seg;
        for (uint32_t j = 0; j < seg; ++j) {
            const uint32_t next = (j + 1) % seg;
            // A row on the axis collapses to a point: skip the triangle that would be flat.
            if (profile[i].radius > 0.0f) {
                // With this vertex order the row order picks the front side: rows running outwards
                // face up, downwards face away from the axis, inwards face down.
                indices.insert(indices.end(), {top + j, top + next, bottom + next});
            }
            if (profile[i + 1].radius > 0.0f) {
                indices.insert(indices.end(), {top + j, bottom + next, bottom + j});
            }
        }
    }
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetGeometry(std::move(vertices), std::move(normals), std::move(indices));
    return mesh;
}

// Rows of a half sphere of `radius` from polar angle `from` to `to` (0 = top), raised by `lift`.
void AddSphereRows(std::vector<ProfileRow>& rows, float radius, float lift, float from, float to,
                   int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float theta = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float s = std::sin(theta);
        const float c = std::cos(theta);
        rows.push_back({radius * std::max(s, 0.0f), lift + radius * c, {s, c}});
    }
    // Revolve skips flat triangles by testing for a radius above 0, so a rounding error at a pole
    // would let slivers through. front() is the first row of the whole list: in Capsule's second
    // call it belongs to the upper cap and stays as it is, since `from` is pi / 2.
    rows.front().radius = std::abs(from) < 1e-6f ? 0.0f : rows.front().radius;
    if (std::abs(to - std::numbers::pi_v<float>) < 1e-6f) {
        rows.back().radius = 0.0f;
    }
}

} // namespace

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 normal, u, v;
    };
    // cross(u, v) == normal for each face, so the two triangles wind outwards.
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;
    for (const Face& f : faces) {
        const auto base = static_cast<uint32_t>(vertices.size());
        const Vector2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vector2& c : corners) {
            // Scaled per component: size (2, 4, 6) gives h = (1, 2, 3), so the +x face's first
            // corner (1, -1, -1) lands at (1, -2, -3).
            vertices.push_back((f.normal + f.u * c.x + f.v * c.y) * h);
            normals.push_back(f.normal);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto mesh = std::make_shared<Mesh>("Box");
    mesh->SetGeometry(std::move(vertices), std::move(normals), std::move(indices));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    std::vector<ProfileRow> rows;
    // `rings` counts the bands between rows. One band would join pole to pole and give no
    // triangles, hence at least two.
    AddSphereRows(rows, radius, 0.0f, 0.0f, std::numbers::pi_v<float>, std::max(rings, 2));
    return Revolve("Sphere", rows, segments);
}

// `height` includes the caps: radius 0.5 and height 2 give half = 0.5, so the top is at y = 1. A
// height below twice the radius gives a sphere of that radius.
std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    const float half = std::max(height * 0.5f - radius, 0.0f); // half the straight part
    const float pi = std::numbers::pi_v<float>;
    const int steps = std::max(capRings, 1);
    std::vector<ProfileRow> rows;
    AddSphereRows(rows, radius, half, 0.0f, pi * 0.5f, steps);
    AddSphereRows(rows, radius, -half, pi * 0.5f, pi, steps);
    if (half <= 0.0f) {
        // Rows 0 to steps are the upper cap, so steps + 1 is the lower cap's copy of the equator.
        rows.erase(rows.begin() + steps + 1); // no straight part: one equator row, not two
    }
    return Revolve("Capsule", rows, segments);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    // Each rim is listed twice, with the cap's normal and with the side's, to keep the edge sharp.
    // With 4 segments that makes 24 vertices and 4 + 8 + 4 = 16 triangles.
    const std::vector<ProfileRow> rows = {
        {0.0f, h, {0, 1}},          {radius, h, {0, 1}, true}, {radius, h, {1, 0}},
        {radius, -h, {1, 0}, true}, {radius, -h, {0, -1}},     {0.0f, -h, {0, -1}},
    };
    return Revolve("Cylinder", rows, segments);
}

std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments, int rings) {
    rings = std::max(rings, 1);
    std::vector<ProfileRow> rows;
    for (int i = 0; i <= rings; ++i) {
        rows.push_back({radius * static_cast<float>(i) / static_cast<float>(rings), 0.0f, {0, 1}});
    }
    return Revolve("Disc", rows, segments);
}

std::shared_ptr<Mesh> Mesh::Ring(float innerRadius, float outerRadius, int segments) {
    const float inner = std::clamp(innerRadius, 0.0f, outerRadius);
    return Revolve("Ring", {{inner, 0.0f, {0, 1}}, {outerRadius, 0.0f, {0, 1}}}, segments);
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    // For radius 3 and height 4 the side runs along (3, -4) and the normal is (4, 3), which
    // Revolve scales to (0.8, 0.6).
    const Vector2 slant{height, radius}; // perpendicular to the side line in (radial, up)
    const std::vector<ProfileRow> rows = {
        {0.0f, height, slant},
        {radius, 0.0f, slant, true},
        {radius, 0.0f, {0, -1}},
        {0.0f, 0.0f, {0, -1}},
    };
    return Revolve("Cone", rows, segments);
}

} // namespace engine
