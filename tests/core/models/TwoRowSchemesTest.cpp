// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/models/AssemblyCondition.h"
#include "core/models/Evaluators.h"
#include "tests/core/models/EvaluatorTestSupport.h"

namespace {

// Checks the evaluators of schemes 4, 5, 6 and 7, 9, 10 and 12, which work on four or five tooth
// numbers. The Ratio helpers rebuild the expected ratios step by step, roundings included, and the
// tables pair them with drawn teeth, conditions and the teeth left afterwards. Most tables go
// through ExpectEvaluation; the neighbourhood, module and completion tests call the evaluator
// stored in the row, because they compare two runs, set module factors or read the rejection
// reason. A ratio of 0 stands for a rejection, except where scheme 5 really yields 0.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// The ratio formulas written out with their roundings: products exact, quotients in extended
// precision, q and p stored as floats where the formulas store them, the result rounded to a float.
float Ratio4(int64_t z1, int64_t z2, int64_t z3, int64_t z4) {
    // The 64-bit parameters keep the product of two 32-bit tooth numbers from wrapping: four
    // wheels of 100000 teeth give 10000000000 above and below the line, hence a ratio of 2.
    return static_cast<float>(1.0L + static_cast<long double>(z2 * z3) / static_cast<long double>(z1 * z4));
}

// As Ratio4 with the sign of the quotient turned: 20, 60, 70, 30 gives 1 - 4200/600 = -6. Equal
// products give exactly 0, which is then a true ratio and not a rejection.
float Ratio5(int64_t z1, int64_t z2, int64_t z3, int64_t z4) {
    return static_cast<float>(1.0L - static_cast<long double>(z2 * z3) / static_cast<long double>(z1 * z4));
}

// Needs q other than 1 after rounding, as the last step divides by 1 - q; callers sort that case
// out first. For 100, 95, 20, 25, q is 2000/2375 = 0.8421 and the ratio 6.3333. Storing q as a
// float matters because the subtraction enlarges its rounding error when q is near 1.
float Ratio6(int64_t z1, int64_t z2, int64_t z3, int64_t z4) {
    const float q = static_cast<float>(static_cast<long double>(z1 * z3) / static_cast<long double>(z2 * z4));
    return static_cast<float>(1.0L / (1.0L - q));
}

// Shared by schemes 9 and 10, whose ratio depends on Z1 and Z2 alone; the satellites decide only
// whether the variant is accepted.
float RatioOfPairs(int64_t z1, int64_t z2) {
    return static_cast<float>(1.0L + static_cast<long double>(z2) / static_cast<long double>(z1));
}

// Satellites a and b from the axis and c apart mesh each other when both stand off the axis and the
// three lengths form a triangle, |a - b| <= c <= a + b.
bool PairsCanMesh(int64_t a, int64_t b, int64_t c) {
    // Works on exact integers, while the evaluators round cos(gamma) to a float. The two can part
    // where the cosine misses 1 by less than a float shows: a = 40001, b = 40000, c = 0 fails
    // here, although scheme 9 accepts it. Use it for modest tooth numbers, as the grid test does.
    return a > 0 && b > 0 && std::abs(a - b) <= c && c <= a + b;
}

// Both q and p are rounded to floats before they meet in the ratio, and q must not round to 1. For
// 20, 75, 80, 30, 25, q is 2000/2250 = 0.8889 and p is -80/20 = -4, so the ratio is 5/0.1111 = 45.
float Ratio12(int64_t z1, int64_t z2, int64_t z3, int64_t z4, int64_t z5) {
    const float q = static_cast<float>(static_cast<long double>(z3 * z5) / static_cast<long double>(z2 * z4));
    const float p = static_cast<float>(-static_cast<long double>(z3) / static_cast<long double>(z1));
    return static_cast<float>((1.0L - p) / (1.0L - q));
}

TEST(TwoRowSchemes, WorkedCases) {
    const Conditions comAx{.comAx = true};
    // The range check on the completed wheel differs by scheme. Schemes 4, 5 and 12 reject a value
    // below 1 or above Zmax, while schemes 6 and 7 have the lower bound only, so Z2 = 150 - 25 +
    // 20 = 145 stands. Schemes 9 and 10 complete nothing. The scheme 5 row with ratio 0 has 40*15
    // = 20*30, so its 0 comes from the formula. The last row has 60*25 = 50*30, which makes q
    // exactly 1 and would divide by zero.
    const EvaluationCase cases[] = {
        {"4: Z3 = Z2 - Z4 - Z1 = 50",
         EvaluateScheme4,
         {20, 100, 0, 30},
         3,
         comAx,
         Ratio4(20, 100, 50, 30),
         {20, 100, 50, 30}},
        {"4: Z3 = -10 rejects", EvaluateScheme4, {40, 60, 0, 30}, 3, comAx, 0.0f, {40, 60, -10, 30}},
        {"4: Z3 = 0 rejects", EvaluateScheme4, {30, 60, 0, 30}, 3, comAx, 0.0f, {30, 60, 0, 30}},
        {"4: Z3 = Zmax passes", EvaluateScheme4, {20, 150, 0, 30}, 3, comAx, 26.0f, {20, 150, 100, 30}},
        {"4: Z3 = Zmax + 1 rejects", EvaluateScheme4, {20, 151, 0, 30}, 3, comAx, 0.0f, {20, 151, 101, 30}},
        {"5: ratio exactly 0", EvaluateScheme5, {20, 40, 15, 30}, 3, {}, 0.0f, {20, 40, 15, 30}},
        {"5: Z3 = Z2 + Z4 - Z1 = 70", EvaluateScheme5, {20, 60, 0, 30}, 3, comAx, -6.0f, {20, 60, 70, 30}},
        {"5: Z3 = -50 rejects", EvaluateScheme5, {100, 20, 0, 30}, 3, comAx, 0.0f, {100, 20, -50, 30}},
        {"5: Z3 above Zmax rejects", EvaluateScheme5, {20, 90, 0, 40}, 3, comAx, 0.0f, {20, 90, 110, 40}},
        {"6: Z2 = Z1 - Z4 + Z3 = 95",
         EvaluateSchemes6And7,
         {100, 0, 20, 25},
         3,
         comAx,
         Ratio6(100, 95, 20, 25),
         {100, 95, 20, 25}},
        {"6: q = 1 rejects", EvaluateSchemes6And7, {100, 0, 20, 20}, 3, comAx, 0.0f, {100, 100, 20, 20}},
        {"6: Z2 above Zmax stands",
         EvaluateSchemes6And7,
         {150, 0, 20, 25},
         3,
         comAx,
         Ratio6(150, 145, 20, 25),
         {150, 145, 20, 25}},
        {"6: Z2 = 0 rejects", EvaluateSchemes6And7, {25, 0, 0, 25}, 3, comAx, 0.0f, {25, 0, 0, 25}},
        {"6: Z2 = -2 rejects", EvaluateSchemes6And7, {20, 0, 3, 25}, 3, comAx, 0.0f, {20, -2, 3, 25}},
        {"9: rows and pairs pass",
         EvaluateScheme9,
         {20, 30, 20, 20},
         3,
         {.comAx = true, .nbh = true},
         2.5f,
         {20, 30, 20, 20}},
        {"9: no triangle", EvaluateScheme9, {17, 100, 17, 20}, 3, {.nbh = true}, 0.0f, {17, 100, 17, 20}},
        {"10: rows and pairs pass",
         EvaluateScheme10,
         {100, 90, 25, 20},
         3,
         {.nbh = true},
         RatioOfPairs(100, 90),
         {100, 90, 25, 20}},
        {"10: ComAx changes nothing",
         EvaluateScheme10,
         {100, 90, 25, 20},
         3,
         comAx,
         RatioOfPairs(100, 90),
         {100, 90, 25, 20}},
        {"12: Z2 = 2*Z3 - Z1 - 3*Z4 + Z5 = 75",
         EvaluateScheme12,
         {20, 0, 80, 30, 25},
         3,
         comAx,
         Ratio12(20, 75, 80, 30, 25),
         {20, 75, 80, 30, 25}},
        {"12: Z2 = -90 rejects",
         EvaluateScheme12,
         {100, 0, 40, 30, 20},
         3,
         comAx,
         0.0f,
         {100, -90, 40, 30, 20}},
        {"12: Z2 above Zmax rejects",
         EvaluateScheme12,
         {20, 0, 100, 30, 25},
         3,
         comAx,
         0.0f,
         {20, 115, 100, 30, 25}},
        {"12: q = 1 rejects", EvaluateScheme12, {20, 50, 60, 30, 25}, 3, {}, 0.0f, {20, 50, 60, 30, 25}},
    };
    for (const EvaluationCase &c : cases) {
        ExpectEvaluation(c);
    }
    // The tables take their expected values from the Ratio helpers, so the helpers are tied here
    // to numbers worked by hand. The tolerance covers the float rounding of the result and, for
    // schemes 6 and 12, that of q.
    EXPECT_NEAR(Ratio4(20, 100, 50, 30), 9.3333f, 1e-4f);
    EXPECT_NEAR(Ratio6(100, 95, 20, 25), 6.3333f, 1e-4f);
    EXPECT_NEAR(Ratio12(20, 75, 80, 30, 25), 45.0f, 1e-4f);
}

// Satellite 4 meshes sun gear 1 and ring gear 3 from one axle only when Z3 = Z1 + 2*Z4. The
// completion of Z2 takes that for granted, so with coaxiality on a first row that is not coaxial is
// rejected, right after the range check; with coaxiality off the drawn numbers stand.
TEST(TwoRowSchemes, Scheme12FirstRowMustBeCoaxialWithComAx) {
    // Zmax is 300 so that the completed Z2 of 230 and 127 pass the range check and the rejection
    // comes from the first row.
    const Conditions comAx{.comAx = true, .zmax = 300};
    // Z2 is completed and stored before the first row is tested. For 70, 269, 102, 68 it becomes
    // 2*269 - 70 - 3*102 + 68 = 230, and the variant is then rejected because 70 + 2*102 = 274 is
    // not 269. The test is exact: 79 or 81 teeth in place of 80 already reject. It does not depend
    // on the number of satellites, as the row with one satellite shows.
    const EvaluationCase cases[] = {
        {"12: ring 3 of 269 teeth where sun and satellites need 274",
         EvaluateScheme12,
         {70, 0, 269, 102, 68},
         3,
         comAx,
         0.0f,
         {70, 230, 269, 102, 68}},
        {"12: satellites reach past ring 3, 142 < 151",
         EvaluateScheme12,
         {45, 0, 142, 53, 47},
         3,
         comAx,
         0.0f,
         {45, 127, 142, 53, 47}},
        {"12: one tooth short", EvaluateScheme12, {20, 0, 79, 30, 25}, 3, comAx, 0.0f, {20, 73, 79, 30, 25}},
        {"12: one tooth over", EvaluateScheme12, {20, 0, 81, 30, 25}, 3, comAx, 0.0f, {20, 77, 81, 30, 25}},
        {"12: coaxial, 80 = 20 + 2*30",
         EvaluateScheme12,
         {20, 0, 80, 30, 25},
         3,
         comAx,
         Ratio12(20, 75, 80, 30, 25),
         {20, 75, 80, 30, 25}},
        {"12: coaxial with one satellite",
         EvaluateScheme12,
         {20, 0, 80, 30, 25},
         1,
         comAx,
         Ratio12(20, 75, 80, 30, 25),
         {20, 75, 80, 30, 25}},
        {"12: without coaxiality the drawn numbers stand",
         EvaluateScheme12,
         {70, 230, 269, 102, 68},
         3,
         {.zmax = 300},
         Ratio12(70, 230, 269, 102, 68),
         {70, 230, 269, 102, 68}},
    };
    for (const EvaluationCase &c : cases) {
        ExpectEvaluation(c);
    }
}

// The completion of schemes 6 and 7 puts both rows at one centre distance, Z1 - Z4 = Z2 - Z3; with
// coaxiality on that distance must leave room, each ring gear larger than its satellite.
TEST(TwoRowSchemes, Schemes6And7RingGearsMustHoldTheirSatellitesWithComAx) {
    const Conditions comAx{.comAx = true, .zmax = 300};
    // In the first row Z2 = 72 - 249 + 254 = 77 is in range and q = 18288/19173 is not 1, so the
    // rejection rests on the ring gear being smaller than its satellite. At equal size the
    // distance is 0, and then Z1 = Z4 and Z2 = Z3 make q exactly 1 as well. A difference of one
    // tooth, 100 against 99, is enough to pass.
    const EvaluationCase cases[] = {
        {"6: ring 1 of 72 teeth round satellite 4 of 249",
         EvaluateSchemes6And7,
         {72, 0, 254, 249},
         3,
         comAx,
         0.0f,
         {72, 77, 254, 249}},
        {"6: ring 1 as large as satellite 4",
         EvaluateSchemes6And7,
         {100, 0, 60, 100},
         3,
         comAx,
         0.0f,
         {100, 60, 60, 100}},
        {"6: one tooth of room",
         EvaluateSchemes6And7,
         {100, 0, 60, 99},
         3,
         comAx,
         Ratio6(100, 61, 60, 99),
         {100, 61, 60, 99}},
        {"6: without coaxiality the drawn numbers stand",
         EvaluateSchemes6And7,
         {72, 77, 254, 249},
         3,
         {.zmax = 300},
         Ratio6(72, 77, 254, 249),
         {72, 77, 254, 249}},
    };
    for (const EvaluationCase &c : cases) {
        ExpectEvaluation(c);
    }
}

// The satellites of a pair must be able to mesh each other at all, whether or not the neighbourhood
// is tested: both off the axis and |a - b| <= c <= a + b, with cos(gamma) rounded as the pair test
// rounds it.
TEST(TwoRowSchemes, PairsThatCannotMeshAreRejectedWithTheNeighbourhoodOff) {
    const Conditions nbh{.nbh = true};
    // For scheme 9, a = Z1 + Z3 and b = Z2 + Z4; for scheme 10 the satellites run inside ring
    // gears, so a = Z1 - Z3 and b = Z2 - Z4; c is Z3 + Z4 in both. The cosine is (a*a + b*b -
    // c*c)/(2*a*b): for 34, 120 and 37 that is 14187/8160 = 1.7386, which no angle has. The flat
    // triangle 40, 60, 100 has cosine -1 and still counts as meshing.
    const EvaluationCase cases[] = {
        {"9: cos = 1.7386", EvaluateScheme9, {17, 100, 17, 20}, 3, {}, 0.0f, {17, 100, 17, 20}},
        {"9: cos = 1.7386, one satellite",
         EvaluateScheme9,
         {17, 100, 17, 20},
         1,
         {},
         0.0f,
         {17, 100, 17, 20}},
        {"9: cos = 1.7386, no satellites",
         EvaluateScheme9,
         {17, 100, 17, 20},
         0,
         {},
         0.0f,
         {17, 100, 17, 20}},
        {"9: cos = 1.7386, neighbourhood on",
         EvaluateScheme9,
         {17, 100, 17, 20},
         3,
         nbh,
         0.0f,
         {17, 100, 17, 20}},
        {"9: a pair that meshes", EvaluateScheme9, {20, 30, 20, 20}, 1, {}, 2.5f, {20, 30, 20, 20}},
        {"10: satellite 3 beyond the axis, a = -5",
         EvaluateScheme10,
         {90, 100, 95, 20},
         3,
         {},
         0.0f,
         {90, 100, 95, 20}},
        {"10: satellite 3 on the axis, a = 0",
         EvaluateScheme10,
         {90, 100, 90, 20},
         3,
         {},
         0.0f,
         {90, 100, 90, 20}},
        {"10: c = 110 > a + b = 90", EvaluateScheme10, {100, 100, 60, 50}, 3, {}, 0.0f, {100, 100, 60, 50}},
        {"10: c = 70 < b - a = 100", EvaluateScheme10, {100, 150, 60, 10}, 3, {}, 0.0f, {100, 150, 60, 10}},
        {"10: flat, c = a + b = 100", EvaluateScheme10, {100, 100, 60, 40}, 3, {}, 2.0f, {100, 100, 60, 40}},
        // a = 40001, b = 40000, c = 0: cos(gamma) = 1 + 1/(2ab) is 1 as a float, with or without the
        // neighbourhood.
        {"9: cos rounded to 1 passes",
         EvaluateScheme9,
         {39996, 40005, 5, -5},
         3,
         {},
         RatioOfPairs(39996, 40005),
         {39996, 40005, 5, -5}},
        {"9: cos rounded to 1 passes, neighbourhood on",
         EvaluateScheme9,
         {39996, 40005, 5, -5},
         3,
         nbh,
         RatioOfPairs(39996, 40005),
         {39996, 40005, 5, -5}},
    };
    for (const EvaluationCase &c : cases) {
        ExpectEvaluation(c);
    }
}

TEST(TwoRowSchemes, RangeCheckRunsWithComAxOff) {
    // Nothing is completed here, so the drawn wheel itself is tested, with 1 as the smallest
    // accepted value. The rows for schemes 9 and 10 are chosen to get past the pair test: 515,
    // 500, -5, 20 gives a = 510, b = 520 and c = 15, and a difference of 10 does not exceed 15.
    // Their ratio therefore shows that no range check ran.
    const EvaluationCase cases[] = {
        {"4: Z3 = 0", EvaluateScheme4, {20, 100, 0, 30}, 3, {}, 0.0f, {20, 100, 0, 30}},
        {"4: Z3 above Zmax", EvaluateScheme4, {20, 100, 101, 30}, 3, {}, 0.0f, {20, 100, 101, 30}},
        {"4: Z3 = 1", EvaluateScheme4, {20, 100, 1, 30}, 3, {}, Ratio4(20, 100, 1, 30), {20, 100, 1, 30}},
        {"5: Z3 = -1", EvaluateScheme5, {20, 60, -1, 30}, 3, {}, 0.0f, {20, 60, -1, 30}},
        {"6: Z2 = 0", EvaluateSchemes6And7, {100, 0, 20, 25}, 3, {}, 0.0f, {100, 0, 20, 25}},
        {"6: Z2 = 1",
         EvaluateSchemes6And7,
         {100, 1, 20, 25},
         3,
         {},
         Ratio6(100, 1, 20, 25),
         {100, 1, 20, 25}},
        {"12: Z2 = 0", EvaluateScheme12, {20, 0, 80, 30, 25}, 3, {}, 0.0f, {20, 0, 80, 30, 25}},
        {"12: Z2 above Zmax", EvaluateScheme12, {20, 101, 80, 30, 25}, 3, {}, 0.0f, {20, 101, 80, 30, 25}},
        // Z3 below 1 and Z1, Z2 above Zmax, with pairs whose satellites can still mesh.
        {"9: no range check",
         EvaluateScheme9,
         {515, 500, -5, 20},
         3,
         {},
         RatioOfPairs(515, 500),
         {515, 500, -5, 20}},
        {"10: no range check",
         EvaluateScheme10,
         {480, 500, -5, 20},
         3,
         {},
         RatioOfPairs(480, 500),
         {480, 500, -5, 20}},
    };
    for (const EvaluationCase &c : cases) {
        ExpectEvaluation(c);
    }
}

TEST(TwoRowSchemes, CompletedToothStaysWhenALaterStepRejects) {
    // The completed value has to be visible after the rejection. In scheme 5, Z3 = 1 + 10 - 5 = 6
    // is stored, and the row test then fails on 6 + 2 = 8 against 11*sin 36 = 6.47. The last row
    // shows the other side of the order: the limits accept Z3 = 50, computed from the other
    // wheels, whatever was drawn.
    const EvaluationCase cases[] = {
        {"4: limits",
         EvaluateScheme4,
         {20, 100, 0, 19},
         3,
         {.comAx = true, .inZ = true},
         0.0f,
         {20, 100, 61, 19}},
        {"5: neighbourhood",
         EvaluateScheme5,
         {5, 1, 0, 10},
         5,
         {.comAx = true, .nbh = true},
         0.0f,
         {5, 1, 6, 10}},
        {"6: assembly",
         EvaluateSchemes6And7,
         {100, 0, 20, 25},
         3,
         {.comAx = true, .assembly = true},
         0.0f,
         {100, 95, 20, 25}},
        {"12: limits",
         EvaluateScheme12,
         {20, 0, 80, 30, 25},
         3,
         {.comAx = true, .inZ = true},
         0.0f,
         {20, 75, 80, 30, 25}},
        {"4: limits test the completed Z3, not the drawn one",
         EvaluateScheme4,
         {20, 100, 5, 30},
         3,
         {.comAx = true, .inZ = true},
         Ratio4(20, 100, 50, 30),
         {20, 100, 50, 30}},
    };
    for (const EvaluationCase &c : cases) {
        ExpectEvaluation(c);
    }
}

// Each case fails exactly one neighbourhood test: it is rejected with Nbh on and passes without.
// With a half gap below 2 (Zaz below 4) only the tip circles reject.
struct NeighbourhoodCase {
    const char *name;
    SchemeEvaluator evaluate;
    Teeth teeth;
    uint8_t nw;
    // The expected outcome with Nbh on; with Nbh off every row must give a ratio.
    bool passes;
    // Copied into the settings before the run with Nbh on. Rows that lie right at the tip-circle
    // limit lower it to 1.5, so that the gap test does not decide them first.
    float halfGap = 4.0f;
};

TEST(TwoRowSchemes, NeighbourhoodRowAndPairTests) {
    // A row compares the satellite's teeth plus 2 with its centre distance times sin(180/nw). A
    // pair compares Z3 + Z4 + 4 with the distance from one satellite to the other kind in the next
    // pair. For 20, 30, 20, 20 with three pairs, a = 40, b = 50 and c = 40, so cos(gamma) = 0.625
    // and gamma = 51.32 degrees. The next pair is 120 - 51.32 = 68.68 degrees away, which gives
    // sqrt(4100 - 4000*cos 68.68) = 51.44, more than 44.
    const NeighbourhoodCase cases[] = {
        {"4: both rows pass", EvaluateScheme4, {20, 100, 50, 30}, 3, true},
        {"4: row of satellite 3 fails", EvaluateScheme4, {1, 100, 10, 30}, 5, false},
        {"4: row of satellite 4 fails", EvaluateScheme4, {20, 100, 50, 55}, 5, false},
        {"5: row of satellite 3 fails", EvaluateScheme5, {1, 40, 10, 30}, 5, false},
        {"5: row of satellite 4 fails", EvaluateScheme5, {20, 1, 30, 10}, 5, false},
        {"6: both rows pass", EvaluateSchemes6And7, {100, 95, 20, 25}, 3, true},
        {"6: row of satellite 4 fails", EvaluateSchemes6And7, {100, 95, 20, 70}, 3, false},
        {"6: row of satellite 3 fails", EvaluateSchemes6And7, {100, 95, 70, 25}, 3, false},
        {"9: row of satellite 3 fails", EvaluateScheme9, {1, 20, 10, 20}, 5, false},
        {"9: row of satellite 4 fails", EvaluateScheme9, {20, 1, 30, 10}, 5, false},
        {"9: neighbouring pairs collide", EvaluateScheme9, {20, 20, 30, 30}, 5, false},
        {"10: row of satellite 3 fails", EvaluateScheme10, {100, 90, 65, 20}, 3, false},
        {"10: row of satellite 4 fails", EvaluateScheme10, {100, 90, 25, 60}, 3, false},
        {"10: neighbouring pairs collide", EvaluateScheme10, {100, 100, 30, 30}, 5, false},
        {"12: both rows pass", EvaluateScheme12, {20, 75, 80, 30, 25}, 3, true},
        {"12: row of satellite 4 fails", EvaluateScheme12, {1, 75, 80, 10, 25}, 5, false},
        {"12: row of satellite 5 fails", EvaluateScheme12, {20, 75, 80, 30, 60}, 5, false},
        {"4: no satellites", EvaluateScheme4, {20, 100, 50, 30}, 0, false},
        {"9: no satellites", EvaluateScheme9, {20, 30, 20, 20}, 0, false},
        {"9: rows 22 < 34.64 and 22 < 43.30, pairs 44 < 51.44", EvaluateScheme9, {20, 30, 20, 20}, 3, true},
        {"9: tips of neighbouring pairs clear, 437 < 437.0064",
         EvaluateScheme9,
         {209, 126, 57, 376},
         3,
         true,
         1.5f},
        {"9: tips of neighbouring pairs touch, 623 >= 622.9966",
         EvaluateScheme9,
         {355, 110, 362, 257},
         3,
         false,
         1.5f},
        {"10: tips of neighbouring pairs clear, 142 < 142.3379",
         EvaluateScheme10,
         {267, 237, 87, 51},
         4,
         true,
         1.5f},
        {"10: tips of neighbouring pairs touch, 154 >= 153.9816",
         EvaluateScheme10,
         {264, 273, 89, 61},
         4,
         false,
         1.5f},
        {"4: tips of row 1 touch, 52 >= 70*sin 45 = 49.50", EvaluateScheme4, {20, 200, 50, 30}, 4, false},
    };
    for (const NeighbourhoodCase &c : cases) {
        TGearVariant off = MakeTestVariant(c.teeth, c.nw);
        // The last argument is spelled out because a default argument does not carry over to a
        // call through a stored function pointer.
        const float free = c.evaluate(off, SettingsFor({}), kDefaultAssTol, nullptr);
        // A row that already fails without the neighbourhood could not show that the neighbourhood
        // rejected it, so the test stops there.
        ASSERT_NE(free, 0.0f) << c.name;
        // A fresh variant keeps the second run independent of anything the first may have written.
        TGearVariant on = MakeTestVariant(c.teeth, c.nw);
        TRunSettings settings = SettingsFor({.nbh = true});
        settings.HalfGap = c.halfGap;
        // Passing must leave the ratio untouched, bit for bit: the neighbourhood may reject a
        // variant but never change its value.
        EXPECT_EQ(c.evaluate(on, settings, kDefaultAssTol, nullptr), c.passes ? free : 0.0f) << c.name;
    }
}

struct ModuleCase {
    const char *name;
    SchemeEvaluator evaluate;
    Teeth teeth;
    uint8_t moduleMode;
    // The row factors F1 and F2 of the completion. They are used when moduleMode is 1; with 0 the
    // rows expect the same teeth as with factors of 1.
    float module1;
    float module2;
    float ratio;
    // Kept apart from the ratio because a rejected row may hold a newly completed wheel or, when
    // the completion itself fails, the drawn one.
    Teeth teethAfter;
};

TEST(TwoRowSchemes, ModuleFactorsEnterTheCompletion) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Repeats the evaluator's arithmetic with the float 1.1 widened, not with the decimal 1.1,
    // because the factor is stored as a float. The bracket is Z1 - Z4 = 75 and the addend is Z3 =
    // 20.
    const long double scheme6Completion = static_cast<long double>(1.1f) * 75.0L / 1.0L + 20.0L;
    const int32_t scheme6Z2 = static_cast<int32_t>(truncl(scheme6Completion));
    // The factor scales the bracket, and the addend joins before the fraction is cut off. In
    // scheme 4 with F1 = 1.5, 70/1.5 - 20 = 26.67 gives 26. With Z1 = 50 the sum is -3.33 and
    // gives -3, where cutting 46.67 first would give -4. A zero divisor rejects and leaves the
    // drawn wheel alone. The NaN row has module mode 0, so such a factor has to reject even when
    // the mode would ignore it.
    const ModuleCase cases[] = {
        {"4: F1 = 1.5",
         EvaluateScheme4,
         {20, 100, 0, 30},
         1,
         1.5f,
         1.0f,
         Ratio4(20, 100, 26, 30),
         {20, 100, 26, 30}},
        {"4: the whole expression is truncated: Trunc(46.67 - 50) = -3",
         EvaluateScheme4,
         {50, 100, 0, 30},
         1,
         1.5f,
         1.0f,
         0.0f,
         {50, 100, -3, 30}},
        {"4: module mode off ignores the factors",
         EvaluateScheme4,
         {20, 100, 0, 30},
         0,
         1.5f,
         3.0f,
         Ratio4(20, 100, 50, 30),
         {20, 100, 50, 30}},
        {"4: F1 = 0 divides by zero",
         EvaluateScheme4,
         {20, 100, 33, 30},
         1,
         0.0f,
         1.0f,
         0.0f,
         {20, 100, 33, 30}},
        {"5: F2 = 2 completes Z3 = 0",
         EvaluateScheme5,
         {100, 20, 7, 30},
         1,
         1.0f,
         2.0f,
         0.0f,
         {100, 20, 0, 30}},
        {"5: F2 = 2, Z3 = 2*(Z2 + Z4) - Z1",
         EvaluateScheme5,
         {60, 20, 0, 30},
         1,
         1.0f,
         2.0f,
         Ratio5(60, 20, 40, 30),
         {60, 20, 40, 30}},
        {"6: F1 = 1.1 as a float",
         EvaluateSchemes6And7,
         {100, 0, 20, 25},
         1,
         1.1f,
         1.0f,
         Ratio6(100, scheme6Z2, 20, 25),
         {100, scheme6Z2, 20, 25}},
        {"6: F2 = 0 divides by zero",
         EvaluateSchemes6And7,
         {100, 7, 20, 25},
         1,
         1.0f,
         0.0f,
         0.0f,
         {100, 7, 20, 25}},
        {"12: F2 = 0 divides by zero",
         EvaluateScheme12,
         {20, 7, 80, 30, 25},
         1,
         1.0f,
         0.0f,
         0.0f,
         {20, 7, 80, 30, 25}},
        // The three wheels of the first row share one module: its coaxiality holds in module mode too.
        {"12: a first row not coaxial rejects in module mode",
         EvaluateScheme12,
         {20, 0, 81, 30, 25},
         1,
         1.2f,
         1.0f,
         0.0f,
         {20, 87, 81, 30, 25}},
        {"12: F1 = 1.5 completes Z2 = Zmax",
         EvaluateScheme12,
         {20, 0, 80, 30, 25},
         1,
         1.5f,
         1.0f,
         Ratio12(20, 100, 80, 30, 25),
         {20, 100, 80, 30, 25}},
        {"4: a NaN factor rejects",
         EvaluateScheme4,
         {20, 100, 33, 30},
         0,
         nan,
         1.0f,
         0.0f,
         {20, 100, 33, 30}},
    };
    for (const ModuleCase &c : cases) {
        TGearVariant variant = MakeTestVariant(c.teeth);
        // The factors are set on the variant itself, whereas the mode that enables them belongs to
        // the settings.
        variant.Module1 = c.module1;
        variant.Module2 = c.module2;
        const TRunSettings settings = SettingsFor({.comAx = true, .moduleMode = c.moduleMode});
        EXPECT_EQ(c.evaluate(variant, settings, kDefaultAssTol, nullptr), c.ratio) << c.name;
        // The expected teeth go through MakeTestVariant because Z is indexed by wheel number from
        // 1, while Teeth starts at 0.
        EXPECT_TRUE(variant.Z == MakeTestVariant(c.teethAfter).Z) << c.name;

        // A NaN is unequal to itself, so the check that the factor was left unchanged needs its
        // own branch.
        EXPECT_TRUE(std::isnan(c.module1) ? std::isnan(variant.Module1) : variant.Module1 == c.module1)
            << c.name;
        EXPECT_EQ(variant.Module2, c.module2) << c.name;
    }
    // Ties the computed expectation to a plain number: 1.1*75 + 20 = 102.5, cut to 102.
    EXPECT_EQ(scheme6Z2, 102);
}

TEST(TwoRowSchemes, TypedToothNumbersNeverWrapOrDivideByZero) {
    const Conditions wide{.zmax = kIntMax};
    const Conditions wideComAx{.comAx = true, .zmax = kIntMax};
    // Products, sums and the completion all have to outgrow 32 bits without wrapping. In the last
    // row 2*2147483647 - 2147483645 - 3 - 2000000000 = 147483646 fits, although the doubled Z3
    // does not. In the scheme 4 row the completion would be 4000000000, so Z3 keeps its 5. With Z1
    // = 10 and Z3 = -10 the row test compares -8 with 0 and passes; the pair test has to reject it
    // because a satellite then sits on the axis.
    const EvaluationCase cases[] = {
        {"4: products beyond 32 bits",
         EvaluateScheme4,
         {100000, 100000, 100000, 100000},
         3,
         wide,
         2.0f,
         {100000, 100000, 100000, 100000}},
        {"4: completion beyond 32 bits keeps Z3",
         EvaluateScheme4,
         {0, 2000000000, 5, -2000000000},
         3,
         wideComAx,
         0.0f,
         {0, 2000000000, 5, -2000000000}},
        {"4: Z4 = 0", EvaluateScheme4, {20, 100, 50, 0}, 3, {}, 0.0f, {20, 100, 50, 0}},
        {"4: Z1 = 0", EvaluateScheme4, {0, 100, 50, 30}, 3, {}, 0.0f, {0, 100, 50, 30}},
        {"5: Z1 = 0", EvaluateScheme5, {0, 60, 70, 30}, 3, {}, 0.0f, {0, 60, 70, 30}},
        {"5: completion below the field",
         EvaluateScheme5,
         {2000000000, -2000000000, 5, -2000000000},
         3,
         wideComAx,
         0.0f,
         {2000000000, -2000000000, 5, -2000000000}},
        {"6: Z4 = 0", EvaluateSchemes6And7, {100, 95, 20, 0}, 3, {}, 0.0f, {100, 95, 20, 0}},
        {"6: products beyond 32 bits",
         EvaluateSchemes6And7,
         {100000, 100000, 100000, 99999},
         3,
         wide,
         Ratio6(100000, 100000, 100000, 99999),
         {100000, 100000, 100000, 99999}},
        {"9: Z1 = 0", EvaluateScheme9, {0, 30, 20, 20}, 3, {}, 0.0f, {0, 30, 20, 20}},
        {"10: Z1 = 0", EvaluateScheme10, {0, 90, 25, 20}, 3, {}, 0.0f, {0, 90, 25, 20}},
        {"9: centre distance 0 passes the row test but not the pair test",
         EvaluateScheme9,
         {10, 30, -10, 20},
         3,
         {.nbh = true},
         0.0f,
         {10, 30, -10, 20}},
        {"12: Z1 = 0", EvaluateScheme12, {0, 75, 80, 30, 25}, 3, {}, 0.0f, {0, 75, 80, 30, 25}},
        {"12: Z4 = 0", EvaluateScheme12, {20, 75, 80, 0, 25}, 3, {}, 0.0f, {20, 75, 80, 0, 25}},
        // A coaxial first row at the top of the field: Z3 = Z1 + 2*Z4.
        {"12: 2*Z3 beyond 32 bits, products beyond 61 bits",
         EvaluateScheme12,
         {2147483645, 0, 2147483647, 1, -2000000000},
         3,
         wideComAx,
         Ratio12(2147483645, 147483646, 2147483647, 1, -2000000000),
         {2147483645, 147483646, 2147483647, 1, -2000000000}},
    };
    for (const EvaluationCase &c : cases) {
        ExpectEvaluation(c);
    }
}

// A scheme's coaxial completion: the completed wheel is Trunc(F*bracket/F' + addend).
struct CompletionCase {
    const char *name;
    SchemeEvaluator evaluate;
    // The wheel number counted from 1, as in the variant's Z; subtract 1 to index Teeth.
    int completedWheel;
    // Returns 64 bits because sums such as 2*Z3 - Z1 - 3*Z4 leave the 32-bit range at the edges of
    // the field. Plain function pointers suffice, since the lambdas capture nothing.
    int64_t (*bracket)(const Teeth &z);
    int64_t (*addend)(const Teeth &z);
};

// The completion as the extended expression gives it with both row factors 1: stored only when it
// fits the field, rejected as coaxiality otherwise.
void ExpectExtendedCompletion(const CompletionCase &c, const TRunSettings &settings, const Teeth &teeth) {
    constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
    const long double completion = truncl(1.0L * static_cast<long double>(c.bracket(teeth)) / 1.0L +
                                          static_cast<long double>(c.addend(teeth)));
    // Both limits belong to the field: a completion equal to either one is stored.
    const bool fits = completion >= kIntMin && completion <= kIntMax;
    TGearVariant variant = MakeTestVariant(teeth);
    TRejection rejection = TRejection::None;
    c.evaluate(variant, settings, kDefaultAssTol, &rejection);
    // The conversion happens only when the value fits, because turning an out-of-range floating
    // value into an integer is undefined in C++. Otherwise the drawn tooth number must still be
    // there.
    const int32_t expected = fits ? static_cast<int32_t>(completion) : teeth[c.completedWheel - 1];
    // A failed ASSERT leaves this helper only, so the loops in the test go on to the next teeth.
    // The teeth are printed because the case name alone does not identify the grid point.
    ASSERT_EQ(variant.Z[c.completedWheel], expected)
        << c.name << ": " << teeth[0] << ", " << teeth[1] << ", " << teeth[2] << ", " << teeth[3];
    // The check runs in both directions. A completion that fits may still be rejected by a later
    // step, such as the range check for a negative value, but that must be reported as something
    // other than Coaxiality.
    ASSERT_EQ(rejection == TRejection::Coaxiality, !fits)
        << c.name << ": " << teeth[0] << ", " << teeth[1] << ", " << teeth[2] << ", " << teeth[3];
}

// Modules of 1 make the completions integer sums: the same teeth and the same rejections as the
// extended expression in either module mode, up to the edges of the 32-bit field.
TEST(TwoRowSchemes, CompletionWithModulesOfOneIsTheExtendedExpression) {
    // The first operand is widened before each subtraction or negation; negating the smallest
    // 32-bit value in its own type would overflow.
    const CompletionCase cases[] = {
        {"4", EvaluateScheme4, 3, [](const Teeth &z) { return int64_t{z[1]} - z[3]; },
         [](const Teeth &z) { return -int64_t{z[0]}; }},
        {"5", EvaluateScheme5, 3, [](const Teeth &z) { return int64_t{z[1]} + z[3]; },
         [](const Teeth &z) { return -int64_t{z[0]}; }},
        {"6", EvaluateSchemes6And7, 2, [](const Teeth &z) { return int64_t{z[0]} - z[3]; },
         [](const Teeth &z) { return int64_t{z[2]}; }},
        {"12", EvaluateScheme12, 2,
         [](const Teeth &z) { return 2 * int64_t{z[2]} - z[0] - 3 * int64_t{z[3]}; },
         [](const Teeth &z) { return int64_t{z[4]}; }},
    };
    constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
    // Both ends of the field and their neighbours, the values around zero, and ordinary tooth
    // numbers. Eleven values on four wheels give 14641 combinations per scheme and module mode.
    const int32_t values[] = {kIntMin, kIntMin + 1, -1000000000, -1,          0,      1,
                              17,      400,         1000000000,  kIntMax - 1, kIntMax};
    for (const uint8_t moduleMode : {0, 1}) {
        // Zmax at the top of the field keeps the upper range check out of the way.
        const TRunSettings settings = SettingsFor({.comAx = true, .zmax = kIntMax, .moduleMode = moduleMode});
        for (const CompletionCase &c : cases) {
            for (const int32_t z1 : values) {
                for (const int32_t z2 : values) {
                    for (const int32_t z3 : values) {
                        // The fifth wheel is derived from two others, which varies it without
                        // another loop. The exclusive or of two 32-bit values fits the field
                        // again, so it cannot overflow.
                        for (const int32_t z4 : values)
                            ExpectExtendedCompletion(c, settings, {z1, z2, z3, z4, z1 ^ z4});
                    }
                }
            }
        }
    }
}

TEST(TwoRowSchemes, QAndPAreRoundedToFloatBeforeTheRatio) {
    const TRunSettings settings = SettingsFor({});
    {
        TGearVariant variant = MakeTestVariant({17, 17, 17, 18});
        const float literal = Ratio6(17, 17, 17, 18);
        // Makes sure that this point tells the two formulas apart. With q = 289/306 the divisor is
        // only 0.0556, so the rounding of q reaches the result.
        ASSERT_NE(literal, static_cast<float>(1.0L / (1.0L - 289.0L / 306.0L)));
        EXPECT_EQ(EvaluateSchemes6And7(variant, settings, kDefaultAssTol), literal);
    }
    {
        TGearVariant variant = MakeTestVariant({17, 17, 18, 17, 17});
        const float literal = Ratio12(17, 17, 18, 17, 17);
        // With q rounded on both sides of the comparison, only the rounding of p = -18/17 can make
        // the difference.
        const float q = static_cast<float>(306.0L / 289.0L);
        ASSERT_NE(literal, static_cast<float>((1.0L + 18.0L / 17.0L) / (1.0L - q))) << "p unrounded";
        EXPECT_EQ(EvaluateScheme12(variant, settings, kDefaultAssTol), literal);
    }
    {
        TGearVariant variant = MakeTestVariant({17, 17, 17, 17, 24});
        const float literal = Ratio12(17, 17, 17, 17, 24);
        // Here p is exactly -1 and rounding cannot change it, so the difference must come from q =
        // 408/289.
        const float p = static_cast<float>(-1.0L);
        ASSERT_NE(literal, static_cast<float>((1.0L - p) / (1.0L - 408.0L / 289.0L))) << "q unrounded";
        EXPECT_EQ(EvaluateScheme12(variant, settings, kDefaultAssTol), literal);
    }
}

TEST(TwoRowSchemes, RatiosMatchTheirRoundingStepsOverAGrid) {
    const TRunSettings settings = SettingsFor({.zmax = 400});
    for (int32_t z1 = 17; z1 <= 400; z1 += 29) {
        for (int32_t z2 = 17; z2 <= 400; z2 += 31) {
            for (int32_t z3 = 17; z3 <= 400; z3 += 37) {
                for (int32_t z4 = 17; z4 <= 400; z4 += 41) {
                    // Spreads the fifth wheel over 17 to 399, within the grid's range, without a
                    // fifth loop.
                    const int32_t z5 = (z1 + z4) % 383 + 17;
                    // The six evaluators share one variant, which works because ComAx is off and
                    // nothing is completed.
                    TGearVariant variant = MakeTestVariant({z1, z2, z3, z4, z5});
                    // The 4 stands where other calls pass kDefaultAssTol; the assembly condition
                    // is off here.
                    ASSERT_EQ(EvaluateScheme4(variant, settings, 4), Ratio4(z1, z2, z3, z4));
                    ASSERT_EQ(EvaluateScheme5(variant, settings, 4), Ratio5(z1, z2, z3, z4));
                    // Tested on the rounded q, since that is what gets subtracted from 1. Equal
                    // products, such as those of four equal wheels, divide by zero, and the
                    // evaluator has to return 0.
                    const bool qIsOne6 =
                        static_cast<float>(static_cast<long double>(int64_t{z1} * z3) /
                                           static_cast<long double>(int64_t{z2} * z4)) == 1.0f;
                    ASSERT_EQ(EvaluateSchemes6And7(variant, settings, 4),
                              qIsOne6 ? 0.0f : Ratio6(z1, z2, z3, z4));
                    // The exact integer test may stand in for the rounded cosine here. The sums
                    // stay below 800, so a cosine above 1 exceeds it by at least 1/(2*800*800),
                    // about 7.8e-7, which a float still shows.
                    ASSERT_EQ(EvaluateScheme9(variant, settings, 4),
                              PairsCanMesh(z1 + z3, z2 + z4, z3 + z4) ? RatioOfPairs(z1, z2) : 0.0f);
                    ASSERT_EQ(EvaluateScheme10(variant, settings, 4),
                              PairsCanMesh(z1 - z3, z2 - z4, z3 + z4) ? RatioOfPairs(z1, z2) : 0.0f);
                    const bool qIsOne12 =
                        static_cast<float>(static_cast<long double>(int64_t{z3} * z5) /
                                           static_cast<long double>(int64_t{z2} * z4)) == 1.0f;
                    ASSERT_EQ(EvaluateScheme12(variant, settings, 4),
                              qIsOne12 ? 0.0f : Ratio12(z1, z2, z3, z4, z5));
                    // Confirms that none of the six calls changed the teeth the others relied on.
                    ASSERT_TRUE(variant.Z == MakeTestVariant({z1, z2, z3, z4, z5}).Z);
                }
            }
        }
    }
}

TEST(TwoRowSchemes, AssemblyUsesTheRoundedRatio) {
    // The expected rows fit a test of |u|*Z1/nw*(1 + nw*p) for a whole number over several p. For
    // u = 3 it is 3*20/3 = 20 at once. For u = 2.5 it is 50/3, and each further p adds a whole 50,
    // so the fraction 2/3 never goes away. For u = -6 the magnitude gives 6*20/3 = 40.
    const EvaluationCase cases[] = {
        {"u = 3, Z1 = 20, nw = 3 passes at p = 0",
         EvaluateScheme9,
         {20, 40, 20, 20},
         3,
         {.assembly = true},
         3.0f,
         {20, 40, 20, 20}},
        {"u = 2.5 fails all tries",
         EvaluateScheme9,
         {20, 30, 20, 20},
         3,
         {.assembly = true},
         0.0f,
         {20, 30, 20, 20}},
        {"u = 2.5 fails, scheme 10",
         EvaluateScheme10,
         {20, 30, 20, 20},
         3,
         {.assembly = true},
         0.0f,
         {20, 30, 20, 20}},
        {"no satellites: the assembly rejects",
         EvaluateScheme9,
         {20, 40, 20, 20},
         0,
         {.assembly = true},
         0.0f,
         {20, 40, 20, 20}},
        {"no satellites and no conditions: the ratio stands",
         EvaluateScheme9,
         {20, 40, 20, 20},
         0,
         {},
         3.0f,
         {20, 40, 20, 20}},
        {"no satellites, sun of 0 teeth: the assembly rejects",
         EvaluateScheme12,
         {0, 75, 80, 30, 25},
         0,
         {.assembly = true},
         0.0f,
         {0, 75, 80, 30, 25}},
        {"negative u: its magnitude is tested",
         EvaluateScheme5,
         {20, 60, 0, 30},
         3,
         {.comAx = true, .assembly = true},
         -6.0f,
         {20, 60, 70, 30}},
        {"u = 3.75 with Z1 = 1, nw = 3 passes at p = 1: 1.25*4 = 5",
         EvaluateScheme4,
         {1, 11, 1, 4},
         3,
         {.assembly = true},
         3.75f,
         {1, 11, 1, 4}},
    };
    for (const EvaluationCase &c : cases) {
        ExpectEvaluation(c);
    }
    // The ratio shows that some try passed but not which one. The result is p itself, counted from
    // 0: 3.75*1/3 = 1.25 fails at p = 0, and 1.25*4 = 5 passes at p = 1.
    EXPECT_EQ(FirstPassingAssemblyTry(MakeTestVariant({1, 11, 1, 4}), 3.75f, kDefaultAssTol), 1);
}

}  // namespace
