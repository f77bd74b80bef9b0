#include "game/skater/SkaterAccent.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/MatchFixture.h"

#include <array>
#include <cmath>
#include <set>

namespace {

using Skater::SkaterAccent;

// Colour-vision deficiencies as linear-RGB matrices (Machado, Oliveira and Fernandes 2009, at
// full severity), and CIELAB to measure how far apart two colours look.
using Matrix3 = std::array<std::array<double, 3>, 3>;
constexpr Matrix3 kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix3 kProtan{{{0.152286, 1.052583, -0.204868},
                           {0.114503, 0.786281, 0.099216},
                           {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix3 kDeutan{{{0.367322, 0.860646, -0.227968},
                           {0.280085, 0.672501, 0.047413},
                           {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix3 kTritan{{{1.255528, -0.076749, -0.178779},
                           {-0.078411, 0.930809, 0.147602},
                           {0.004733, 0.691367, 0.303900}}};

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<double, 3> Lab(const engine::Color& color, const Matrix3& vision) {
    const double in[3] = {Linear(color.r), Linear(color.g), Linear(color.b)};
    double rgb[3];
    for (int i = 0; i < 3; ++i) {
        const double v = vision[i][0] * in[0] + vision[i][1] * in[1] + vision[i][2] * in[2];
        rgb[i] = std::clamp(v, 0.0, 1.0);
    }
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// Every two accents (the player's pink among them) stay clearly apart, for normal eyes and
// for red-, green- and blue-blind ones: a difference of 15 in CIELAB is plain at a glance.
TEST(SkaterAccentTest, AccentsStayApartForColourBlindEyesToo) {
    const std::pair<const char*, Matrix3> visions[] = {
        {"normal", kNormal}, {"protan", kProtan}, {"deutan", kDeutan}, {"tritan", kTritan}};
    for (const auto& [name, vision] : visions) {
        for (int a = 0; a < SkaterAccent::COUNT; ++a) {
            for (int b = a + 1; b < SkaterAccent::COUNT; ++b) {
                const auto la = Lab(SkaterAccent::Color(a), vision);
                const auto lb = Lab(SkaterAccent::Color(b), vision);
                const double distance = std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
                EXPECT_GT(distance, 15.0) << name << " vision: accents " << a << " and " << b;
            }
        }
    }
    // Ids beyond the palette wrap instead of reading past it.
    EXPECT_EQ(&SkaterAccent::Material(SkaterAccent::COUNT + 3), &SkaterAccent::Material(3));
    EXPECT_EQ(&SkaterAccent::Material(-1), &SkaterAccent::Material(SkaterAccent::COUNT - 1));
}

class SkaterAccentMatchTest : public MatchTest {};

// In a real match each skater wears the accent of its id, while the body keeps its
// controller's material: the player's for id 0, the rivals' shared one for all others.
TEST_F(SkaterAccentMatchTest, EachSkaterWearsItsOwnAccentOverItsControllersSuit) {
    UntilWaitingForTouch();
    std::set<const engine::Material*> accents;
    const engine::Material* rivalSuit = nullptr;
    for (Skater::CharaSkater* skater : Master()->GetAllSkaterList()) {
        ASSERT_NE(skater, nullptr);
        const auto* body = skater->GetComponent<engine::SkinnedMeshRenderer>();
        const auto& materials = body->Materials();
        const auto accent =
            std::find(materials.begin(), materials.end(), SkaterAccent::Material(skater->GetId()));
        ASSERT_NE(accent, materials.end()) << "skater " << skater->GetId();
        accents.insert(accent->get());
        if (skater->GetId() == 0) {
            EXPECT_EQ(materials[0]->Name(), "SkaterPlayer");
        } else {
            EXPECT_EQ(materials[0]->Name(), "SkaterRival");
            if (rivalSuit != nullptr) {
                EXPECT_EQ(materials[0].get(), rivalSuit) << "rivals share one suit material";
            }
            rivalSuit = materials[0].get();
        }
    }
    EXPECT_EQ(accents.size(), 8u);
}

} // namespace
