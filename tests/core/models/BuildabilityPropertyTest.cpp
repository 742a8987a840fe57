// SPDX-License-Identifier: GPL-3.0-or-later
// Every train that an evaluator accepts with coaxiality on can be built: for random tasks (the
// neighbourhood and the internal-gearing limits on or off, any number of satellites) and random
// tooth numbers of every scheme, each accepted variant is checked by plain gear geometry, written
// out here scheme by scheme and independent of the program's layouts and conditions:
// - every satellite axle lies at one centre distance from each central wheel it meshes (the sum of
//   the tooth numbers for a sun gear, the difference for a ring gear, in tooth numbers of one
//   module), and that distance is positive: a ring gear is larger than the satellite inside it;
// - the two satellites of a meshing pair (schemes 9 and 10) reach each other: with a and b their
//   centre distances from the axis and c = Z3 + Z4 their distance apart, |a - b| <= c <= a + b.
// Module mode is off: both rows have one module. With module mode on and a row factor other than 1
// the completion is truncated to a whole tooth number, which leaves the two rows' centre distances
// apart by less than one tooth of the completed wheel's row; profile shift absorbs such a mismatch,
// and the last test below holds the evaluators to that bound.
// The assembly test is left off: it only rejects and moves no wheel. TROBIX_BUILDABILITY_COUNT sets
// the number of variants per scheme.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/models/Evaluators.h"
#include "core/models/GearVariant.h"
#include "core/models/RunSettings.h"

namespace {

constexpr uint32_t kSeed = 20261219;
constexpr uint64_t kDefaultCount = 100000;
constexpr int kEvaluatedSchemes[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 12};

// The completions of schemes 1 to 3 and 5 leave no way to fail: every completed train can be built.
bool CanDrawUnbuildable(int scheme) { return scheme == 4 || scheme >= 6; }

uint64_t CountFromEnvironment() {
    const char *text = std::getenv("TROBIX_BUILDABILITY_COUNT");
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : kDefaultCount;
}

// The centre distance of a satellite meshing a central wheel.
int64_t Outside(int64_t sun, int64_t satellite) { return sun + satellite; }
int64_t Inside(int64_t ring, int64_t satellite) { return ring - satellite; }

// One axle at distances that agree and are positive.
bool OneAxle(int64_t first, int64_t second) { return first > 0 && first == second; }

bool PairMeshes(int64_t a, int64_t b, int64_t c) {
    return a > 0 && b > 0 && std::abs(a - b) <= c && c <= a + b;
}

// What a workshop needs to assemble the train: empty when it can be built, else what fails.
std::string WhyNotBuildable(int scheme, const TToothNumbers &z) {
    const int64_t z1 = z[1], z2 = z[2], z3 = z[3], z4 = z[4], z5 = z[5];
    switch (scheme) {
        case 1:
        case 2:
        case 3:
            return OneAxle(Outside(z1, z3), Inside(z2, z3)) ? "" : "ring 2 != sun 1 + 2 satellites 3";
        case 4:
            return OneAxle(Outside(z1, z3), Inside(z2, z4)) ? "" : "Z1 + Z3 != Z2 - Z4";
        case 5:
            return OneAxle(Outside(z1, z3), Outside(z2, z4)) ? "" : "Z1 + Z3 != Z2 + Z4";
        case 6:
        case 7:
            return OneAxle(Inside(z1, z4), Inside(z2, z3)) ? "" : "Z1 - Z4 != Z2 - Z3, or not positive";
        case 9:
            return PairMeshes(Outside(z1, z3), Outside(z2, z4), z3 + z4) ? "" : "the pair cannot mesh";
        case 10:
            return PairMeshes(Inside(z1, z3), Inside(z2, z4), z3 + z4) ? "" : "the pair cannot mesh";
        case 12:
            if (!OneAxle(Outside(z1, z4), Inside(z3, z4))) return "first row: Z1 + Z4 != Z3 - Z4";
            return OneAxle(Outside(z1, z4), Inside(z2, z5)) ? "" : "rows: Z1 + Z4 != Z2 - Z5";
        default:
            return "no such scheme";
    }
}

std::string Describe(int scheme, const TGearVariant &variant, const TRunSettings &settings) {
    std::ostringstream out;
    out << "scheme " << scheme << " Z";
    for (int wheel = 1; wheel <= 5; ++wheel) out << " " << variant.Z[wheel];
    out << " nw " << int{variant.nw} << " Nbh " << settings.Nbh << " InZ " << settings.InZ << " Zmax "
        << settings.Zmax;
    return out.str();
}

class TRandomTasks {
  public:
    explicit TRandomTasks(uint32_t seed) : random_(seed) {}

    TRunSettings Settings() {
        TRunSettings settings;
        settings.ComAx = true;
        settings.ModuleMode = 0;
        settings.InZ = Draw(0, 1) == 1;
        settings.Nbh = Draw(0, 1) == 1;
        settings.Zmax = Draw(100, 400);
        settings.HalfGap = static_cast<float>(Draw(3, 20)) / 2.0f;
        return settings;
    }

    // Tooth numbers as the search draws them, 17 to Zmax. Half of the draws of scheme 12 put ring 3
    // within a tooth of sun 1 and two satellites 4, so that coaxial first rows are met at all.
    TGearVariant Variant(int scheme, const TRunSettings &settings) {
        TGearVariant variant;
        for (int wheel = 1; wheel <= 5; ++wheel) variant.Z[wheel] = Draw(17, settings.Zmax);
        if (scheme == 12 && Draw(0, 1) == 1) variant.Z[3] = variant.Z[1] + 2 * variant.Z[4] + Draw(0, 2) - 1;
        // With one satellite the neighbourhood is never tested.
        variant.nw = static_cast<uint8_t>(Draw(1, 5));
        return variant;
    }

  private:
    int32_t Draw(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random_);
    }

    std::mt19937 random_;
};

TEST(Buildability, EveryAcceptedVariantOfEverySchemeCanBeBuilt) {
    const uint64_t count = CountFromEnvironment();
    for (int scheme : kEvaluatedSchemes) {
        TRandomTasks tasks(kSeed + static_cast<uint32_t>(scheme));
        uint64_t accepted = 0;
        uint64_t rejectedAsUnbuildable = 0;
        int reported = 0;
        for (uint64_t n = 0; n < count; ++n) {
            TRunSettings settings = tasks.Settings();
            TGearVariant variant = tasks.Variant(scheme, settings);
            if (variant.nw == 1) settings.Nbh = false;
            TGearVariant evaluated = variant;
            if (EvaluateVariant(scheme, evaluated, settings, 4) == 0.0f) {
                // The completed numbers of a rejected variant: was it rejected for a reason of its own?
                rejectedAsUnbuildable += !WhyNotBuildable(scheme, evaluated.Z).empty();
                continue;
            }
            ++accepted;
            const std::string why = WhyNotBuildable(scheme, evaluated.Z);
            if (!why.empty() && reported++ < 10) {
                ADD_FAILURE() << Describe(scheme, evaluated, settings) << ": " << why;
            }
        }
        EXPECT_EQ(reported, 0) << "scheme " << scheme << ": " << reported << " unbuildable variants accepted";
        // Both sides must have been met, or the property says nothing.
        EXPECT_GT(accepted, count / 1000) << "scheme " << scheme;
        if (CanDrawUnbuildable(scheme)) {
            EXPECT_GT(rejectedAsUnbuildable, count / 1000) << "scheme " << scheme;
        }
    }
}

// With module mode on each row has its module, F1 for the row of wheel 1 and F2 for that of wheel 2,
// and centre distances are lengths: F times the distance in tooth numbers. The completion of a
// two-row scheme truncates the dependent tooth number, so the two rows' lengths differ by less than
// one tooth of the completed wheel's row. The first row of scheme 12 has one module and stays exact.
// Schemes 9 and 10 take no factors: their satellites mesh each other, so both rows share one module
// and the plain test above holds.
struct TRowLengths {
    double completedRow;  // F of the completed wheel's row times its centre distance
    double otherRow;
    double oneTooth;  // F of the completed wheel's row
};

std::optional<TRowLengths> RowLengths(int scheme, const TGearVariant &variant) {
    const TToothNumbers &z = variant.Z;
    const double f1 = variant.Module1;
    const double f2 = variant.Module2;
    const int64_t z1 = z[1], z2 = z[2], z3 = z[3], z4 = z[4], z5 = z[5];
    switch (scheme) {
        case 4:
            return TRowLengths{f1 * double(Outside(z1, z3)), f2 * double(Inside(z2, z4)), f1};
        case 5:
            return TRowLengths{f1 * double(Outside(z1, z3)), f2 * double(Outside(z2, z4)), f1};
        case 6:
        case 7:
            return TRowLengths{f2 * double(Inside(z2, z3)), f1 * double(Inside(z1, z4)), f2};
        case 12:
            return TRowLengths{f2 * double(Inside(z2, z5)), f1 * double(Outside(z1, z4)), f2};
        default:
            return std::nullopt;
    }
}

TEST(Buildability, InModuleModeTheRowsDifferByLessThanOneTooth) {
    const uint64_t count = CountFromEnvironment();
    for (int scheme : {4, 5, 6, 7, 12}) {
        TRandomTasks tasks(kSeed + 100 + static_cast<uint32_t>(scheme));
        std::mt19937 random(kSeed + static_cast<uint32_t>(scheme));
        std::uniform_real_distribution<float> factor(0.5f, 2.5f);
        uint64_t accepted = 0;
        int reported = 0;
        for (uint64_t n = 0; n < count; ++n) {
            TRunSettings settings = tasks.Settings();
            settings.ModuleMode = 1;
            TGearVariant variant = tasks.Variant(scheme, settings);
            if (variant.nw == 1) settings.Nbh = false;
            variant.Module1 = factor(random);
            variant.Module2 = factor(random);
            if (EvaluateVariant(scheme, variant, settings, 4) == 0.0f) continue;
            ++accepted;
            const TRowLengths lengths = *RowLengths(scheme, variant);
            const bool firstRowCoaxial = scheme != 12 || OneAxle(Outside(variant.Z[1], variant.Z[4]),
                                                                 Inside(variant.Z[3], variant.Z[4]));
            // A float's worth of slack: the evaluator forms the factors in extended precision.
            const bool close =
                std::fabs(lengths.completedRow - lengths.otherRow) < lengths.oneTooth * (1.0 + 1e-6);
            if ((!firstRowCoaxial || !close || lengths.completedRow <= 0.0 || lengths.otherRow <= 0.0) &&
                reported++ < 10) {
                ADD_FAILURE() << Describe(scheme, variant, settings) << " F1 " << variant.Module1 << " F2 "
                              << variant.Module2 << ": rows " << lengths.completedRow << " and "
                              << lengths.otherRow;
            }
        }
        EXPECT_EQ(reported, 0) << "scheme " << scheme;
        EXPECT_GT(accepted, count / 1000) << "scheme " << scheme;
    }
}

}  // namespace
