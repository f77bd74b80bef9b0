/*
 * Builds the crown as a flat list of points in which every three in a row make one triangle, with
 * no index list, and hands it out shared and read-only.
 */
#include "game/show/CrownIcon.h"

#include <cmath>
#include <numbers>

namespace Skater {

using engine::Vector2;

std::shared_ptr<const std::vector<Vector2>> MakeCrownIconTriangles() {
    constexpr float kBand = 0.42f; // the band's top edge
    constexpr int kBeadSteps = 12;
    constexpr float kBeadRadius = 0.09f; // of the square's side
    auto points = std::make_shared<std::vector<Vector2>>();
    auto triangle = [&](Vector2 a, Vector2 b, Vector2 c) {
        points->insert(points->end(), {a, b, c});
    };
    // The band, as two triangles.
    triangle({0.08f, 0.0f}, {0.92f, 0.0f}, {0.96f, kBand});
    triangle({0.08f, 0.0f}, {0.96f, kBand}, {0.04f, kBand});
    const Vector2 tips[] = {{0.06f, 0.84f}, {0.5f, 0.9f}, {0.94f, 0.84f}};
    // The spikes' bases overlap, from 0.28 to 0.4 and from 0.6 to 0.72, so no gap opens between
    // neighbours.
    triangle({0.04f, kBand}, {0.4f, kBand}, tips[0]);
    triangle({0.28f, kBand}, {0.72f, kBand}, tips[1]);
    triangle({0.6f, kBand}, {0.96f, kBand}, tips[2]);
    for (const Vector2 tip : tips) {
        // A bead is a fan of twelve 30 degree slices round its tip; each slice ends at the angle
        // where the next begins, so the fan closes.
        for (int i = 0; i < kBeadSteps; ++i) {
            const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kBeadSteps;
            const float a1 =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kBeadSteps;
            triangle(tip, tip + kBeadRadius * Vector2{std::cos(a0), std::sin(a0)},
                     tip + kBeadRadius * Vector2{std::cos(a1), std::sin(a1)});
        }
    }
    return points;
}

} // namespace Skater
