// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/models/Evaluators.h"
#include "tests/core/models/EvaluatorTestSupport.h"

namespace {

// Checks the evaluators of schemes 1 to 3 against hand-worked results. A table row gives the
// evaluator, the drawn teeth, the number of satellites, the conditions switched on, the expected
// ratio and the teeth expected afterwards; the loops pass the rows to ExpectEvaluation. A ratio of
// 0 marks a rejection, and because an evaluator writes the completed Z2 into the variant, the
// teeth are checked even for rejected rows. The last test calls the evaluators directly, to
// compare their rounding with extended-precision formulas over a grid.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// The quotient stays in long double until the 1 is added, so the result is rounded once. Rounding
// z2 / z1 to a float first could give a different last bit and fail the exact comparisons.
float Ratio1(long double z1, long double z2) { return static_cast<float>(z2 / z1 + 1.0L); }

TEST(SingleRowSchemes, WorkedCases) {
    // With ComAx on, the drawn Z2 is replaced: 20 + 2*30 = 80, so scheme 1 gives 80/20 + 1 = 5 and
    // scheme 2 gives 20/80 + 1 = 1.25. In the neighbourhood rows the tip value is Z3 + 2 and the
    // sine takes 180 degrees divided by the number of satellites. For teeth 17 and 94 with three
    // satellites that is 96 against 111*sin 60 = 96.13; one more tooth on Z3 turns it into a
    // rejection.
    const EvaluationCase cases[] = {
        {"completes Z2 = Z1 + 2*Z3", EvaluateScheme1, {20, 0, 30}, 3, {.comAx = true}, 5.0f, {20, 80, 30}},
        {"Z2 = Zmax passes", EvaluateScheme1, {40, 0, 30}, 3, {.comAx = true}, 3.5f, {40, 100, 30}},
        {"completed Z2 above Zmax rejects and stays",
         EvaluateScheme1,
         {60, 0, 25},
         3,
         {.comAx = true},
         0.0f,
         {60, 110, 25}},
        {"scheme 2 ratio Z1/Z2 + 1", EvaluateScheme2, {20, 80, 30}, 3, {}, 1.25f, {20, 80, 30}},
        {"scheme 2 completes", EvaluateScheme2, {20, 0, 30}, 3, {.comAx = true}, 1.25f, {20, 80, 30}},
        {"scheme 3 ratio -Z2/Z1", EvaluateScheme3, {20, 80, 30}, 3, {}, -4.0f, {20, 80, 30}},
        {"scheme 3 completes", EvaluateScheme3, {20, 0, 30}, 3, {.comAx = true}, -4.0f, {20, 80, 30}},
        {"ring gear smaller than the sun is allowed without InZ",
         EvaluateScheme1,
         {80, 20, 30},
         3,
         {},
         1.25f,
         {80, 20, 30}},
        {"limits: Z2 = 85, Z3 = 20 pass",
         EvaluateScheme1,
         {45, 85, 20},
         3,
         {.inZ = true},
         Ratio1(45, 85),
         {45, 85, 20}},
        {"limits: Z2 = 84 rejects", EvaluateScheme1, {45, 84, 20}, 3, {.inZ = true}, 0.0f, {45, 84, 20}},
        {"neighbourhood: gap 24 < 69.28 and tips 22 < 34.64 pass",
         EvaluateScheme1,
         {20, 0, 20},
         3,
         {.comAx = true, .nbh = true},
         4.0f,
         {20, 60, 20}},
        {"neighbourhood: 14 >= 2*11*sin 36 = 12.93 rejects",
         EvaluateScheme1,
         {1, 0, 10},
         5,
         {.comAx = true, .nbh = true},
         0.0f,
         {1, 21, 10}},
        {"neighbourhood: tips 96 < 111*sin 60 = 96.13 pass",
         EvaluateScheme1,
         {17, 200, 94},
         3,
         {.nbh = true, .zmax = 400},
         Ratio1(17, 200),
         {17, 200, 94}},
        {"neighbourhood: tips 97 >= 112*sin 60 = 96.99 reject",
         EvaluateScheme1,
         {17, 200, 95},
         3,
         {.nbh = true, .zmax = 400},
         0.0f,
         {17, 200, 95}},
        {"neighbourhood: tips 42 >= 65*sin 36 = 38.21 reject",
         EvaluateScheme1,
         {25, 105, 40},
         5,
         {.nbh = true, .zmax = 400},
         0.0f,
         {25, 105, 40}},
        {"neighbourhood: tips 59 >= 82*sin 36 = 48.20 reject",
         EvaluateScheme1,
         {25, 140, 57},
         5,
         {.nbh = true, .zmax = 400},
         0.0f,
         {25, 140, 57}},
        {"neighbourhood off with one satellite",
         EvaluateScheme1,
         {20, 0, 20},
         1,
         {.comAx = true},
         4.0f,
         {20, 60, 20}},
        {"assembly: (19 + 80)/3 = 33 passes",
         EvaluateScheme1,
         {19, 80, 30},
         3,
         {.assembly = true},
         Ratio1(19, 80),
         {19, 80, 30}},
        {"assembly: (20 + 80)/3 fails",
         EvaluateScheme1,
         {20, 80, 30},
         3,
         {.assembly = true},
         0.0f,
         {20, 80, 30}},
        {"assembly fails for scheme 2",
         EvaluateScheme2,
         {20, 80, 30},
         3,
         {.assembly = true},
         0.0f,
         {20, 80, 30}},
        {"assembly passes for scheme 3",
         EvaluateScheme3,
         {19, 80, 30},
         3,
         {.assembly = true},
         static_cast<float>(-(80.0L / 19.0L)),
         {19, 80, 30}},
    };
    for (const EvaluationCase &c : cases) {
        ExpectEvaluation(c);
    }
}

TEST(SingleRowSchemes, StepOrder) {
    // These rows pin the order: completion, range check, then the optional conditions. With drawn
    // teeth 20, 50, 35 the limits must see the completed 20 + 2*35 = 90 and pass, giving 90/20 + 1
    // = 5.5. A later rejection does not restore the drawn Z2. With one satellite the neighbourhood
    // sine is that of 180 degrees, so no distance is left and an evaluator called with Nbh on
    // rejects.
    const EvaluationCase cases[] = {
        {"range check runs with ComAx off", EvaluateScheme1, {20, 101, 30}, 3, {}, 0.0f, {20, 101, 30}},
        {"range check runs with ComAx off, scheme 2",
         EvaluateScheme2,
         {20, 101, 30},
         3,
         {},
         0.0f,
         {20, 101, 30}},
        {"range check runs with ComAx off, scheme 3",
         EvaluateScheme3,
         {20, 101, 30},
         3,
         {},
         0.0f,
         {20, 101, 30}},
        {"limits test the completed Z2, not the drawn one",
         EvaluateScheme1,
         {20, 50, 35},
         3,
         {.comAx = true, .inZ = true},
         5.5f,
         {20, 90, 35}},
        {"rejected by the limits, the completed Z2 stays",
         EvaluateScheme1,
         {20, 0, 19},
         3,
         {.comAx = true, .inZ = true},
         0.0f,
         {20, 58, 19}},
        {"rejected by the neighbourhood, the completed Z2 stays",
         EvaluateScheme2,
         {1, 0, 10},
         5,
         {.comAx = true, .nbh = true},
         0.0f,
         {1, 21, 10}},
        {"rejected by the assembly, the completed Z2 stays",
         EvaluateScheme3,
         {20, 0, 30},
         3,
         {.comAx = true, .assembly = true},
         0.0f,
         {20, 80, 30}},
        {"Nbh on with one satellite rejects: only the caller switches it off",
         EvaluateScheme1,
         {20, 0, 20},
         1,
         {.comAx = true, .nbh = true},
         0.0f,
         {20, 60, 20}},
        {"no satellites: the assembly rejects",
         EvaluateScheme1,
         {19, 80, 30},
         0,
         {.assembly = true},
         0.0f,
         {19, 80, 30}},
        {"no satellites and no conditions: the ratio stands",
         EvaluateScheme2,
         {20, 80, 30},
         0,
         {},
         1.25f,
         {20, 80, 30}},
        {"no satellites: the neighbourhood rejects",
         EvaluateScheme1,
         {20, 0, 20},
         0,
         {.comAx = true, .nbh = true},
         0.0f,
         {20, 60, 20}},
    };
    for (const EvaluationCase &c : cases) {
        ExpectEvaluation(c);
    }
}

TEST(SingleRowSchemes, TypedToothNumbersNeverWrapOrDivideByZero) {
    // With Zmax at the largest 32-bit value no stored Z2 can exceed it, so the upper range check
    // cannot hide what the wide arithmetic does.
    const Conditions wide{.zmax = kIntMax};
    const Conditions wideComAx{.comAx = true, .zmax = kIntMax};
    // The sum has to be formed in more than 32 bits and tested before it is stored. For Z1 =
    // -1500000000 and Z3 = 1500000000, 2*Z3 is 3000000000, beyond the field, yet the sum
    // 1500000000 fits and is kept. For 2000000000 twice the sum is 6000000000, so Z2 stays at 5. A
    // zero divisor gives 0 instead of an infinity, but after the completion: Z1 = 0 and Z3 = 30
    // still store Z2 = 60.
    const EvaluationCase cases[] = {
        {"Z1 = 0, scheme 1", EvaluateScheme1, {0, 80, 30}, 3, {}, 0.0f, {0, 80, 30}},
        {"Z2 = 0, scheme 2", EvaluateScheme2, {20, 0, 30}, 3, {}, 0.0f, {20, 0, 30}},
        {"Z1 = 0, scheme 3", EvaluateScheme3, {0, 80, 30}, 3, {}, 0.0f, {0, 80, 30}},
        {"Z1 = 0 completed, scheme 1", EvaluateScheme1, {0, 0, 30}, 3, {.comAx = true}, 0.0f, {0, 60, 30}},
        {"Z1 + 2*Z3 does not fit: rejected, Z2 kept",
         EvaluateScheme1,
         {2000000000, 5, 2000000000},
         3,
         wideComAx,
         0.0f,
         {2000000000, 5, 2000000000}},
        {"Z1 + 2*Z3 below the field: rejected",
         EvaluateScheme2,
         {-2000000000, 5, -2000000000},
         3,
         wideComAx,
         0.0f,
         {-2000000000, 5, -2000000000}},
        {"2*Z3 overflows 32 bits but the sum fits",
         EvaluateScheme3,
         {-1500000000, 0, 1500000000},
         3,
         wideComAx,
         1.0f,
         {-1500000000, 1500000000, 1500000000}},
        {"centre distance beyond 32 bits",
         EvaluateScheme1,
         {2000000000, 100, 2000000000},
         3,
         {.nbh = true, .zmax = kIntMax},
         Ratio1(2000000000, 100),
         {2000000000, 100, 2000000000}},
        {"extreme tooth numbers",
         EvaluateScheme3,
         {std::numeric_limits<int32_t>::min(), kIntMax, 1},
         3,
         wide,
         static_cast<float>(-(static_cast<long double>(kIntMax) / std::numeric_limits<int32_t>::min())),
         {std::numeric_limits<int32_t>::min(), kIntMax, 1}},
    };
    for (const EvaluationCase &c : cases) {
        ExpectEvaluation(c);
    }
}

// The ratios formed in extended precision and rounded once to a float, over a grid of tooth numbers.
TEST(SingleRowSchemes, RatiosAreRoundedOnceFromExtendedPrecision) {
    // The grid reaches 400 teeth, so Zmax is raised to match; otherwise the range check would turn
    // large Z2 into 0.
    const TRunSettings settings = SettingsFor({.zmax = 400});
    // Counts the grid points at which rounding the quotient to a float before adding 1 changes the
    // result.
    int roundedDifferently = 0;
    for (int32_t z1 = 1; z1 <= 400; z1 += 3) {
        for (int32_t z2 = 1; z2 <= 400; z2 += 7) {
            TGearVariant variant = MakeTestVariant({z1, z2, 30});
            // One operand is widened before the division, since dividing the integers would drop
            // the fraction.
            const long double q1 = static_cast<long double>(z2) / z1;
            const long double q2 = static_cast<long double>(z1) / z2;
            // Exact equality is intended: a tolerance would accept the extra rounding this test is
            // meant to catch.
            ASSERT_EQ(EvaluateScheme1(variant, settings, kDefaultAssTol), static_cast<float>(q1 + 1.0L));
            ASSERT_EQ(EvaluateScheme2(variant, settings, kDefaultAssTol), static_cast<float>(q2 + 1.0L));
            ASSERT_EQ(EvaluateScheme3(variant, settings, kDefaultAssTol), static_cast<float>(-q1));
            roundedDifferently +=
                static_cast<float>(q1 + 1.0L) != static_cast<float>(static_cast<float>(q1) + 1.0f);
        }
    }
    // Without such a point the comparisons above would hold for a float quotient too and prove
    // nothing about the precision.
    EXPECT_GT(roundedDifferently, 0) << "the grid must contain ratios where a float quotient would differ";
}

}  // namespace
