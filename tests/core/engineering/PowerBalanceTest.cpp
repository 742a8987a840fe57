// SPDX-License-Identifier: GPL-3.0-or-later
// The one balance of torque and power against the closed forms of each kind of train, the speeds
// it gives against the evaluators' ratios, the trains that lock themselves, and every bit of it
// against the balance as first written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/engineering/PowerBalance.h"
#include "core/engineering/TrainLinks.h"
#include "core/models/Evaluators.h"
#include "core/models/RunSettings.h"
#include "core/models/SatelliteLayout.h"
#include "tests/reference/GeneralBalance.h"

namespace {

using Teeth = std::array<int32_t, 5>;

TToothNumbers ToothNumbers(const Teeth &teeth) {
    TToothNumbers z;
    for (int wheel = 1; wheel <= 5; ++wheel) z[wheel] = teeth[static_cast<size_t>(wheel - 1)];
    return z;
}

std::optional<TTrainBalance> Balance(int scheme, const Teeth &teeth, TMeshEfficiencies meshes) {
    const TToothNumbers z = ToothNumbers(teeth);
    return BalanceTrain(*SatelliteLayoutOf(scheme, z), z, *TrainLinksOf(scheme), meshes);
}

// What a closed form says of a train: its efficiency, or empty when it locks itself.
using ClosedForm = std::function<std::optional<long double>(const Teeth &, TMeshEfficiencies)>;

long double Z(const Teeth &teeth, int wheel) { return teeth[static_cast<size_t>(wheel - 1)]; }

// A sun or ring gear a drives the carrier, b held, i0 = the carrier-frame speed of a over b. The
// carrier frame's power goes from a to b when i0 < 0 or i0 > 1, from b to a when 0 < i0 < 1.
std::optional<long double> DrivesCarrier(long double i0, long double eta0) {
    const long double efficiency =
        (i0 < 0 || i0 > 1) ? (1 - i0 * eta0) / (1 - i0) : (1 - i0 / eta0) / (1 - i0);
    if (efficiency <= 0) return std::nullopt;
    return efficiency;
}

// The carrier drives a, b held, q = the carrier-frame speed of a over b.
long double CarrierDrives(long double q, long double eta0) {
    return q < 1 ? (1 - q) / (1 - q * eta0) : eta0 * (q - 1) / (q - eta0);
}

struct ClosedFormCase {
    int scheme;
    ClosedForm efficiency;
};

const ClosedFormCase kClosedForms[] = {
    {1, [](const Teeth &t,
           TMeshEfficiencies e) { return DrivesCarrier(-Z(t, 2) / Z(t, 1), e.external * e.internal); }},
    {2, [](const Teeth &t,
           TMeshEfficiencies e) { return DrivesCarrier(-Z(t, 1) / Z(t, 2), e.external * e.internal); }},
    {3,
     [](const Teeth &, TMeshEfficiencies e) { return std::optional<long double>(e.external * e.internal); }},
    {4,
     [](const Teeth &t, TMeshEfficiencies e) {
         return DrivesCarrier(-Z(t, 2) * Z(t, 3) / (Z(t, 1) * Z(t, 4)), e.external * e.internal);
     }},
    {5,
     [](const Teeth &t, TMeshEfficiencies e) {
         return DrivesCarrier(Z(t, 2) * Z(t, 3) / (Z(t, 1) * Z(t, 4)), e.external * e.external);
     }},
    {6,
     [](const Teeth &t, TMeshEfficiencies e) {
         return std::optional(
             CarrierDrives(Z(t, 1) * Z(t, 3) / (Z(t, 2) * Z(t, 4)), e.internal * e.internal));
     }},
    {7,
     [](const Teeth &t, TMeshEfficiencies e) {
         return std::optional(
             CarrierDrives(Z(t, 1) * Z(t, 3) / (Z(t, 2) * Z(t, 4)), e.internal * e.internal));
     }},
    {9,
     [](const Teeth &t, TMeshEfficiencies e) {
         return DrivesCarrier(-Z(t, 2) / Z(t, 1), e.external * e.external * e.external);
     }},
    {10,
     [](const Teeth &t, TMeshEfficiencies e) {
         return DrivesCarrier(-Z(t, 2) / Z(t, 1), e.internal * e.external * e.internal);
     }},
    // With q = Z3*Z5/(Z2*Z4) < 1: sun 1 drives the carrier with ring 3 held, then the carrier drives
    // ring 2 with ring 3 held, the product of the two. With q > 1 (a negative ratio) ring 3 feeds the
    // satellites as well as sun 1, the mesh of ring 3 passes the difference of the two part trains'
    // powers and loses only on that: (eta_i + eta_e*Z3/Z1)(q - 1) / ((q/eta_i - eta_i)(1 + Z3/Z1)).
    {12,
     [](const Teeth &t, TMeshEfficiencies e) {
         const long double q = Z(t, 3) * Z(t, 5) / (Z(t, 2) * Z(t, 4));
         const long double sunOverRing = Z(t, 3) / Z(t, 1);
         if (q > 1) {
             return std::optional((e.internal + e.external * sunOverRing) * (q - 1) /
                                  ((q / e.internal - e.internal) * (1 + sunOverRing)));
         }
         const std::optional<long double> sunToCarrier = DrivesCarrier(-sunOverRing, e.external * e.internal);
         return std::optional(*sunToCarrier * CarrierDrives(q, e.internal * e.internal));
     }},
};

class ClosedFormTest : public testing::TestWithParam<ClosedFormCase> {};

// Tooth numbers a search could draw, and mesh efficiencies of the inputs' range.
Teeth RandomTeeth(std::mt19937 &random) {
    std::uniform_int_distribution<int32_t> teeth(17, 200);
    return {teeth(random), teeth(random), teeth(random), teeth(random), teeth(random)};
}

TMeshEfficiencies RandomEfficiencies(std::mt19937 &random) {
    std::uniform_int_distribution<int> thousandths(900, 1000);
    return {thousandths(random) / 1000.0L, thousandths(random) / 1000.0L};
}

TEST_P(ClosedFormTest, balanceGivesTheClosedFormOnRandomSets) {
    const ClosedFormCase &form = GetParam();
    std::mt19937 random(static_cast<uint32_t>(form.scheme));
    int lockedSeen = 0;
    for (int set = 0; set < 3000; ++set) {
        const Teeth teeth = RandomTeeth(random);
        const TMeshEfficiencies meshes = RandomEfficiencies(random);
        const std::optional<TTrainBalance> balance = Balance(form.scheme, teeth, meshes);
        if (!balance) continue;  // a quotient of exactly 1: no ratio
        const std::optional<long double> expected = form.efficiency(teeth, meshes);
        const std::string where = "Z = " + std::to_string(teeth[0]) + ", " + std::to_string(teeth[1]) + ", " +
                                  std::to_string(teeth[2]) + ", " + std::to_string(teeth[3]) + ", " +
                                  std::to_string(teeth[4]);
        ASSERT_EQ(balance->selfLocking, !expected) << where;
        if (expected) {
            ASSERT_NEAR(static_cast<double>(balance->efficiency), static_cast<double>(*expected), 1e-12)
                << where;
        } else {
            ++lockedSeen;
            ASSERT_EQ(balance->efficiency, 0.0L) << where;
        }
    }
    // Only scheme 5 reaches a self-locking train by drawn tooth numbers.
    EXPECT_EQ(lockedSeen > 0, GetParam().scheme == 5);
}

INSTANTIATE_TEST_SUITE_P(EveryScheme, ClosedFormTest, testing::ValuesIn(kClosedForms),
                         [](const testing::TestParamInfo<ClosedFormCase> &info) {
                             return "Scheme" + std::to_string(info.param.scheme);
                         });

class RatioTest : public testing::TestWithParam<int> {};

// The speeds of the balance are those of the evaluator's ratio: both read the same train.
TEST_P(RatioTest, balanceRatioIsTheEvaluatorsRatio) {
    const int scheme = GetParam();
    std::mt19937 random(static_cast<uint32_t>(100 + scheme));
    TRunSettings settings;
    settings.Zmax = 400;
    int compared = 0;
    for (int set = 0; set < 3000; ++set) {
        const Teeth teeth = RandomTeeth(random);
        TGearVariant variant;
        variant.Z = ToothNumbers(teeth);
        variant.nw = 3;
        const float ratio = EvaluatorOfScheme(scheme)(variant, settings, 4, nullptr);
        if (ratio == 0.0f) continue;
        const std::optional<TTrainBalance> balance = Balance(scheme, teeth, {});
        ASSERT_TRUE(balance);
        // The evaluators of schemes 6, 7 and 12 round their quotient to a float before the ratio.
        const double r = static_cast<double>(ratio);
        ASSERT_NEAR(static_cast<double>(balance->ratio), r,
                    2e-7 * std::fabs(r) * std::fmax(1.0, std::fabs(r)));
        ++compared;
    }
    // Few random pairs of schemes 9 and 10 can be placed; enough are.
    EXPECT_GT(compared, 100);
}

INSTANTIATE_TEST_SUITE_P(EveryScheme, RatioTest, testing::Values(1, 2, 3, 4, 5, 6, 7, 9, 10, 12),
                         [](const testing::TestParamInfo<int> &info) {
                             return "Scheme" + std::to_string(info.param);
                         });

TEST(TextbookValue, schemeOneTwentyEightyThirty) {
    // (20 + 80 * 0.98 * 0.99) / 100
    const std::optional<TTrainBalance> balance = Balance(1, {20, 80, 30, 0, 0}, {0.98L, 0.99L});
    ASSERT_TRUE(balance);
    EXPECT_NEAR(static_cast<double>(balance->efficiency), 0.97616, 1e-12);
    EXPECT_NEAR(static_cast<double>(balance->ratio), 5.0, 1e-15);
    EXPECT_FALSE(balance->selfLocking);
}

TEST(TextbookValue, losslessMeshesLoseNothing) {
    for (int scheme : {1, 2, 3, 4, 5, 6, 7, 9, 10, 12}) {
        const std::optional<TTrainBalance> balance = Balance(scheme, {23, 91, 31, 29, 37}, {1.0L, 1.0L});
        ASSERT_TRUE(balance) << scheme;
        EXPECT_NEAR(static_cast<double>(balance->efficiency), 1.0, 1e-15) << scheme;
    }
}

struct LockingCase {
    const char *name;
    int scheme;
    Teeth teeth;
    TTrainLinks links;
    bool locks;
};

// Scheme 5 with i0 = Z2*Z3/(Z1*Z4) and eta0 = 0.98^2 = 0.9604: locks for eta0 <= i0 < 1 and for
// 1 < i0 <= 1/eta0. Scheme 7 driven by its carrier never locks; driven back from ring 2 it locks for
// eta0 <= q < 1, eta0 = 0.99^2 = 0.9801.
const LockingCase kLockingCases[] = {
    {"Scheme5BelowEta0", 5, {20, 47, 20, 50, 0}, {1, 2, kCarrier}, false},       // i0 = 0.94
    {"Scheme5AboveEta0", 5, {20, 49, 20, 50, 0}, {1, 2, kCarrier}, true},        // i0 = 0.98
    {"Scheme5JustOverOne", 5, {20, 51, 20, 50, 0}, {1, 2, kCarrier}, true},      // i0 = 1.02
    {"Scheme5WellOverOne", 5, {20, 60, 20, 50, 0}, {1, 2, kCarrier}, false},     // i0 = 1.2
    {"Scheme7CarrierDrives", 7, {100, 99, 20, 20, 0}, {kCarrier, 1, 2}, false},  // q = 100/99
    {"Scheme7CarrierDrivesHighRatio", 7, {99, 100, 20, 19, 0}, {kCarrier, 1, 2}, false},
    {"Scheme7DrivenBackBelowEta0", 7, {95, 100, 20, 20, 0}, {2, 1, kCarrier}, false},  // q = 0.95
    {"Scheme7DrivenBackAboveEta0", 7, {99, 100, 20, 20, 0}, {2, 1, kCarrier}, true},   // q = 0.99
};

class LockingTest : public testing::TestWithParam<LockingCase> {};

TEST_P(LockingTest, locksExactlyWhereTheClosedFormTurnsNegative) {
    const LockingCase &c = GetParam();
    const TToothNumbers z = ToothNumbers(c.teeth);
    const std::optional<TTrainBalance> balance =
        BalanceTrain(*SatelliteLayoutOf(c.scheme, z), z, c.links, {});
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->selfLocking, c.locks);
    if (c.locks) {
        EXPECT_EQ(balance->efficiency, 0.0L);
    } else {
        EXPECT_GT(balance->efficiency, 0.0L);
        EXPECT_LE(balance->efficiency, 1.0L);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LockingTest, testing::ValuesIn(kLockingCases),
                         [](const testing::TestParamInfo<LockingCase> &info) {
                             return std::string(info.param.name);
                         });

struct SatelliteSpeedCase {
    const char *name;
    int scheme;
    Teeth teeth;
    long double speed;  // worked by hand from the carrier-frame speeds
};

const SatelliteSpeedCase kSatelliteSpeeds[] = {
    // w3 - wh = -(Z1/Z3)(w1 - wh), w1 - wh = w1*Z2/(Z1 + Z2): 20*80/(30*100)
    {"Scheme1", 1, {20, 80, 30, 0, 0}, 1600.0L / 3000.0L},
    // the carrier held: Z1/Z3
    {"Scheme3", 3, {20, 80, 30, 0, 0}, 20.0L / 30.0L},
    // w1 - wh = w1*(u - 1)/u with u = 1 + Z2*Z3/(Z1*Z4) = 28/3, then (Z1/Z3)
    {"Scheme4", 4, {20, 100, 50, 30, 0}, (25.0L / 28.0L) * (20.0L / 50.0L)},
    // satellite 3 turns Z1/Z3 times w1 - wh = w1*Z2/(Z1 + Z2); satellite 4 Z1/Z4 times it
    {"Scheme9FasterOfThePair", 9, {20, 30, 25, 20, 0}, (30.0L / 50.0L) * (20.0L / 20.0L)},
};

class SatelliteSpeedTest : public testing::TestWithParam<SatelliteSpeedCase> {};

TEST_P(SatelliteSpeedTest, relativeToTheCarrierPerUnitInputSpeed) {
    const SatelliteSpeedCase &c = GetParam();
    const std::optional<TTrainBalance> balance = Balance(c.scheme, c.teeth, {});
    ASSERT_TRUE(balance);
    EXPECT_NEAR(static_cast<double>(balance->satelliteSpeed), static_cast<double>(c.speed), 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Cases, SatelliteSpeedTest, testing::ValuesIn(kSatelliteSpeeds),
                         [](const testing::TestParamInfo<SatelliteSpeedCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(Degenerate, noBalanceWithoutTeethOrMotion) {
    EXPECT_FALSE(Balance(1, {0, 80, 30, 0, 0}, {}));
    EXPECT_FALSE(Balance(1, {20, 80, -30, 0, 0}, {}));
    // q = 1: the output of scheme 6 stands still
    EXPECT_FALSE(Balance(6, {100, 100, 20, 20, 0}, {}));
}

// The same long double, the sign of a zero included.
bool SameBits(long double left, long double right) {
    return (left == right && std::signbit(left) == std::signbit(right)) ||
           (std::isnan(left) && std::isnan(right));
}

// Every way of driving a train by its links: any link drives, any other is held, any third gives the
// output, so that the directions the scheme's own drive never takes are reached too.
std::vector<TTrainLinks> EveryDrive(const TSatelliteLayout &layout) {
    std::vector<int> links{kCarrier};
    for (const TSatelliteRow &row : layout.rows) {
        for (const TCentralWheel &wheel : row.central) {
            if (wheel.wheel != 0) links.push_back(wheel.wheel);
        }
    }
    std::vector<TTrainLinks> drives;
    for (int input : links) {
        for (int held : links) {
            for (int output : links) {
                if (input != held && held != output && output != input)
                    drives.push_back({input, held, output});
            }
        }
    }
    return drives;
}

void ExpectSameBalance(const std::optional<TTrainBalance> &actual,
                       const std::optional<TTrainBalance> &expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (!actual) return;
    EXPECT_TRUE(SameBits(actual->ratio, expected->ratio));
    EXPECT_EQ(actual->selfLocking, expected->selfLocking);
    EXPECT_TRUE(SameBits(actual->efficiency, expected->efficiency));
    EXPECT_TRUE(SameBits(actual->satelliteSpeed, expected->satelliteSpeed));
}

class SameBitsTest : public testing::TestWithParam<int> {};

TEST_P(SameBitsTest, balanceGivesTheBitsOfTheGeneralBalance) {
    const int scheme = GetParam();
    std::mt19937 random(static_cast<uint32_t>(200 + scheme));
    // Small tooth numbers too, and now and then a wheel without teeth: ratios near 1, trains that
    // lock themselves, trains without speeds.
    std::uniform_int_distribution<int32_t> teeth(-2, 400);
    std::uniform_int_distribution<int> lossless(0, 9);
    int balanced = 0;
    for (int set = 0; set < 4000; ++set) {
        Teeth drawn{};
        for (int32_t &tooth : drawn) tooth = teeth(random) / (lossless(random) == 0 ? 20 : 1);
        TMeshEfficiencies meshes = RandomEfficiencies(random);
        if (lossless(random) == 0) meshes.internal = 1.0L;
        const TToothNumbers z = ToothNumbers(drawn);
        const TSatelliteLayout layout = *SatelliteLayoutOf(scheme, z);
        std::vector<TTrainLinks> drives = EveryDrive(layout);
        drives.push_back(*TrainLinksOf(scheme));
        for (const TTrainLinks &links : drives) {
            const std::optional<TTrainBalance> fast = BalanceTrain(layout, z, links, meshes);
            const std::optional<TTrainBalance> general = GeneralBalanceTrain(layout, z, links, meshes);
            // One balancer serves every train of the scheme: set up for tooth numbers of none.
            ExpectSameBalance(
                TTrainBalancer(*SatelliteLayoutOf(scheme, TToothNumbers{}), links, meshes).Of(z), fast);
            const std::string where = "Z = " + std::to_string(drawn[0]) + ", " + std::to_string(drawn[1]) +
                                      ", " + std::to_string(drawn[2]) + ", " + std::to_string(drawn[3]) +
                                      ", " + std::to_string(drawn[4]) + "; links " +
                                      std::to_string(links.input) + ", " + std::to_string(links.held) + ", " +
                                      std::to_string(links.output);
            ASSERT_EQ(fast.has_value(), general.has_value()) << where;
            if (!fast) continue;
            ASSERT_TRUE(SameBits(fast->ratio, general->ratio)) << where;
            ASSERT_EQ(fast->selfLocking, general->selfLocking) << where;
            ASSERT_TRUE(SameBits(fast->efficiency, general->efficiency)) << where;
            ASSERT_TRUE(SameBits(fast->satelliteSpeed, general->satelliteSpeed)) << where;
            ++balanced;
        }
    }
    EXPECT_GT(balanced, 4000);
}

INSTANTIATE_TEST_SUITE_P(EveryScheme, SameBitsTest, testing::Values(1, 2, 3, 4, 5, 6, 7, 9, 10, 12),
                         [](const testing::TestParamInfo<int> &info) {
                             return "Scheme" + std::to_string(info.param);
                         });

}  // namespace
