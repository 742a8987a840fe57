// SPDX-License-Identifier: GPL-3.0-or-later
// No variant that passes the neighbourhood tests has satellites whose tip circles touch: for random
// tooth numbers of every scheme, each accepted variant is laid out from plain geometry (every
// satellite of every row at its place round the axis) and every two satellites that share a plane,
// other than the two meshing satellites of one pair, are checked to lie more than their two tip
// radii apart. Distances are in tooth numbers (half a module), so a wheel of Z teeth has the tip
// radius Z + 2.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/models/Evaluators.h"
#include "core/models/GearVariant.h"
#include "core/models/RunSettings.h"

namespace {

constexpr uint32_t kSeed = 20261219;
constexpr int kVariantsPerScheme = 20000;
constexpr int32_t kZmax = 400;
// The pair test takes the angle between the satellites of a pair in single precision; its distance
// may differ from the one computed here by some 1e-5 teeth, which is no clearance either way.
constexpr double kRoundingSlack = 1e-4;

// One satellite in the plane of its row: where its centre lies and how far its teeth reach.
struct Satellite {
    int wheel;
    int pair;  // the index round the axis; satellites 3 and 4 of one pair mesh with each other
    double x;
    double y;
    double tipRadius;
};

// nw satellites of one wheel at the distance from the axis, the first at the angle offset.
void PlaceRow(std::vector<Satellite> &plane, int wheel, int32_t teeth, double distance, double offset,
              int nw) {
    for (int k = 0; k < nw; ++k) {
        const double angle = offset + 2.0 * std::numbers::pi * k / nw;
        plane.push_back({wheel, k, distance * std::cos(angle), distance * std::sin(angle), teeth + 2.0});
    }
}

double Distance(int32_t zi, int32_t zj, bool internal) {
    return internal ? double(zi) - zj : double(zi) + zj;
}

// The planes of satellites of the scheme: one per row where the satellites are blocks on one axle,
// one holding both satellites of every pair in schemes 9 and 10. Empty when the pair's three
// centre distances form no triangle (no such train can be built).
std::vector<std::vector<Satellite>> LayOut(int scheme, const TGearVariant &variant) {
    const TToothNumbers &z = variant.Z;
    const int nw = variant.nw;
    std::vector<std::vector<Satellite>> planes;
    const auto row = [&](int wheel, double distance) {
        planes.emplace_back();
        PlaceRow(planes.back(), wheel, z[wheel], distance, 0.0, nw);
    };
    switch (scheme) {
        case 1:
        case 2:
        case 3:
            row(3, Distance(z[1], z[3], false));
            break;
        case 4:
            row(3, Distance(z[1], z[3], false));
            row(4, Distance(z[2], z[4], true));
            break;
        case 5:
            row(3, Distance(z[1], z[3], false));
            row(4, Distance(z[2], z[4], false));
            break;
        case 6:
        case 7:
            row(4, Distance(z[1], z[4], true));
            row(3, Distance(z[2], z[3], true));
            break;
        case 12:
            row(4, Distance(z[1], z[4], false));
            row(5, Distance(z[2], z[5], true));
            break;
        case 9:
        case 10: {
            const bool internal = scheme == 10;
            const double a = Distance(z[1], z[3], internal);
            const double b = Distance(z[2], z[4], internal);
            const double c = double(z[3]) + z[4];
            const double cosGamma = (a * a + b * b - c * c) / (2.0 * a * b);
            if (!(std::fabs(cosGamma) <= 1.0)) {
                break;
            }
            // Satellite 4 of a pair lies gamma further round than satellite 3 of the same pair.
            planes.emplace_back();
            PlaceRow(planes.back(), 3, z[3], a, 0.0, nw);
            PlaceRow(planes.back(), 4, z[4], b, std::acos(cosGamma), nw);
            break;
        }
        default:
            break;
    }
    return planes;
}

bool MeshingPartners(const Satellite &p, const Satellite &q) {
    return p.pair == q.pair && p.wheel != q.wheel;
}

// The first two satellites whose tip circles touch or overlap, described; empty when none do.
std::string TouchingTips(const std::vector<std::vector<Satellite>> &planes) {
    for (const std::vector<Satellite> &plane : planes) {
        for (std::size_t i = 0; i < plane.size(); ++i) {
            for (std::size_t j = i + 1; j < plane.size(); ++j) {
                const Satellite &p = plane[i];
                const Satellite &q = plane[j];
                if (MeshingPartners(p, q)) {
                    continue;
                }
                const double apart = std::hypot(p.x - q.x, p.y - q.y);
                if (apart <= p.tipRadius + q.tipRadius - kRoundingSlack) {
                    std::ostringstream out;
                    out << "satellite " << p.wheel << " #" << p.pair << " and satellite " << q.wheel << " #"
                        << q.pair << ": centres " << apart << " apart, tip radii " << p.tipRadius << " + "
                        << q.tipRadius;
                    return out.str();
                }
            }
        }
    }
    return {};
}

std::string Describe(int scheme, const TGearVariant &variant, const TRunSettings &settings) {
    std::ostringstream out;
    out << "scheme " << scheme << " Z";
    for (int wheel = 1; wheel <= 5; ++wheel) {
        out << " " << variant.Z[wheel];
    }
    out << " nw " << int{variant.nw} << " HalfGap " << settings.HalfGap << " ComAx " << settings.ComAx;
    return out.str();
}

TEST(SatelliteClearance, NoAcceptedVariantHasTouchingTipCircles) {
    std::mt19937 random(kSeed);
    const auto draw = [&random](uint32_t low, uint32_t high) { return low + random() % (high - low + 1); };
    for (int scheme : {1, 2, 3, 4, 5, 6, 7, 9, 10, 12}) {
        int accepted = 0;
        int rejectedByNeighbourhood = 0;
        for (int n = 0; n < kVariantsPerScheme; ++n) {
            TGearVariant variant;
            for (int wheel = 1; wheel <= 5; ++wheel) {
                variant.Z[wheel] = static_cast<int32_t>(draw(17, kZmax));
            }
            variant.nw = static_cast<uint8_t>(draw(2, 5));
            TRunSettings settings;
            settings.Zmax = kZmax;
            settings.ComAx = draw(0, 1) == 1;
            settings.HalfGap = static_cast<float>(draw(3, 20)) / 2.0f;
            settings.Nbh = true;
            TGearVariant tested = variant;
            if (EvaluateVariant(scheme, tested, settings, 4) == 0.0f) {
                TRunSettings withoutNeighbourhood = settings;
                withoutNeighbourhood.Nbh = false;
                rejectedByNeighbourhood += EvaluateVariant(scheme, variant, withoutNeighbourhood, 4) != 0.0f;
                continue;
            }
            ++accepted;
            const std::vector<std::vector<Satellite>> planes = LayOut(scheme, tested);
            ASSERT_FALSE(planes.empty())
                << Describe(scheme, tested, settings) << ": accepted without a layout";
            const std::string touching = TouchingTips(planes);
            EXPECT_TRUE(touching.empty()) << Describe(scheme, tested, settings) << ": " << touching;
        }
        // Both sides of the tests must have been met, or the property says nothing.
        EXPECT_GT(accepted, 100) << "scheme " << scheme;
        EXPECT_GT(rejectedByNeighbourhood, 100) << "scheme " << scheme;
    }
}

}  // namespace
