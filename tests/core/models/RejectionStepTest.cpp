// SPDX-License-Identifier: GPL-3.0-or-later
// The step an evaluator names when it rejects a variant, and the results it gives while naming it:
// the same bits as without, and the neighbourhood tests of the satellite layout the same as the
// inequalities written out scheme by scheme.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/models/CommonConditions.h"
#include "core/models/SatelliteLayout.h"
#include "tests/core/models/EvaluatorTestSupport.h"

namespace {

// Draws variants and settings from fixed seeds and checks relations that must hold between
// results, then pins single steps and layouts with tables of worked cases. The evaluation tests
// give each call its own variant, since an evaluator can fill in tooth numbers in place and a
// second call would start from changed input. The layout tests go past the evaluators and hold the
// layout functions against the inequalities and tip circles directly. This list drives most of the
// random tests; it has no 8 or 11, and a scheme added to it also needs a case in
// LiteralNeighbourhood.
constexpr int kEvaluatedSchemes[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 12};

// All five wheels are drawn whatever the scheme uses, so one draw serves every scheme. The
// satellite count is drawn as int because the standard distribution does not support uint8_t, and
// 1 to 5 fits the cast.
TGearVariant RandomVariant(std::mt19937 &random) {
    std::uniform_int_distribution<int32_t> teeth(17, 200);
    std::uniform_int_distribution<int> nw(1, 5);
    return MakeTestVariant({teeth(random), teeth(random), teeth(random), teeth(random), teeth(random)},
                           static_cast<uint8_t>(nw(random)));
}

// Each condition is on with probability 0.6, so all four meet in about 13 percent of draws (0.6^4)
// and none in about 3 percent (0.4^4). Zmax equals the largest number RandomVariant draws, so only
// a wheel completed for coaxiality can exceed it.
TRunSettings RandomSettings(std::mt19937 &random) {
    std::bernoulli_distribution on(0.6);
    TRunSettings settings = ConditionsOff();
    settings.ComAx = on(random);
    settings.InZ = on(random);
    settings.Nbh = on(random);
    settings.Assembly = on(random);
    settings.Zmax = 200;
    settings.HalfGap = 2.0f;
    return settings;
}

// Takes each row as satellite teeth and centre distance, both in tooth numbers, and passes only if
// both rows do.
bool Rows(uint8_t nw, float halfGap, int32_t s1, int64_t a1, int32_t s2, int64_t a2) {
    return NeighbourTest(s1, a1, nw, halfGap) && NeighbourTest(s2, a2, nw, halfGap);
}

// The neighbourhood inequalities of each scheme, written out from the scheme table.
bool LiteralNeighbourhood(int scheme, const TGearVariant &variant, float halfGap) {
    const TToothNumbers &z = variant.Z;
    const uint8_t nw = variant.nw;
    // Widening first keeps the sums and differences below in 64 bits. A difference may be zero or
    // negative when a satellite is as large as its ring.
    const int64_t z1 = z[1], z2 = z[2], z3 = z[3], z4 = z[4], z5 = z[5];
    switch (scheme) {
        case 1:
        case 2:
        case 3:
            return NeighbourTest(z[3], z1 + z3, nw, halfGap);
        case 4:
            // A satellite meshing with a sun lies at the sum of the tooth numbers, one inside a
            // ring at the difference. For {20, 100, 50, 30} both rows get 70: 20 + 50 and 100 -
            // 30.
            return Rows(nw, halfGap, z[3], z1 + z3, z[4], z2 - z4);
        case 5:
            return Rows(nw, halfGap, z[3], z1 + z3, z[4], z2 + z4);
        case 6:
        case 7:
            return Rows(nw, halfGap, z[4], z1 - z4, z[3], z2 - z3);
        case 9:
            // Here satellites 3 and 4 mesh with each other, so beyond the two rows the test needs
            // their distance z3 + z4 to compare satellites of neighbouring pairs.
            return Rows(nw, halfGap, z[3], z1 + z3, z[4], z2 + z4) &&
                   PairNeighbourTest(z1 + z3, z2 + z4, z3 + z4, nw, halfGap);
        case 10:
            return Rows(nw, halfGap, z[3], z1 - z3, z[4], z2 - z4) &&
                   PairNeighbourTest(z1 - z3, z2 - z4, z3 + z4, nw, halfGap);
        case 12:
            return Rows(nw, halfGap, z[4], z1 + z4, z[5], z2 - z5);
        default:
            // Schemes without a case count as failing, so a listed scheme that lacks one shows up
            // as a mismatch once its layout passes.
            return false;
    }
}

TEST(RejectionStep, NamingTheStepKeepsTheRatioAndTheVariantBitForBit) {
    std::mt19937 random(1219);
    for (int trial = 0; trial < 20000; ++trial) {
        const TGearVariant drawn = RandomVariant(random);
        const TRunSettings settings = RandomSettings(random);
        for (int scheme : kEvaluatedSchemes) {
            TGearVariant plain = drawn;
            TGearVariant named = drawn;
            TRejection step = TRejection::None;
            const float expected = EvaluateVariant(scheme, plain, settings, kDefaultAssTol);
            const float actual = EvaluateVariant(scheme, named, settings, kDefaultAssTol, &step);
            // Comparing bits is stricter than comparing floats: 0.0 and -0.0 differ, and a NaN
            // would match an identical NaN.
            ASSERT_EQ(std::bit_cast<uint32_t>(actual), std::bit_cast<uint32_t>(expected)) << scheme;
            ASSERT_EQ(named.Z, plain.Z) << scheme;
            // A non-zero ratio means the variant was accepted, so no step may be named.
            if (actual != 0.0f) {
                ASSERT_EQ(step, TRejection::None) << scheme;
            }
        }
    }
}

// Switching off the condition that rejected a variant lets it past that step: it passes, or a
// later step rejects it.
TEST(RejectionStep, SwitchingTheNamedConditionOffGetsPastIt) {
    std::mt19937 random(77);
    for (int trial = 0; trial < 20000; ++trial) {
        const TGearVariant drawn = RandomVariant(random);
        const TRunSettings settings = RandomSettings(random);
        for (int scheme : kEvaluatedSchemes) {
            TGearVariant variant = drawn;
            TRejection step = TRejection::None;
            EvaluateVariant(scheme, variant, settings, kDefaultAssTol, &step);
            TRunSettings relaxed = settings;
            if (step == TRejection::Limits) {
                relaxed.InZ = false;
            } else if (step == TRejection::Neighbourhood) {
                relaxed.Nbh = false;
            } else if (step == TRejection::Assembly) {
                relaxed.Assembly = false;
            } else {
                // The remaining steps have no switch of their own to turn off, and an accepted
                // variant has nothing to relax.
                continue;
            }
            TGearVariant again = drawn;
            TRejection later = TRejection::None;
            EvaluateVariant(scheme, again, relaxed, kDefaultAssTol, &later);
            // None (passes) counts as beyond every step.
            const int reached = later == TRejection::None ? 100 : static_cast<int>(later);
            // The comparison uses the numeric values of TRejection, so its enumerators must stay
            // in the order in which the evaluators run their tests. Reordering them breaks this
            // check even if no evaluator changes.
            ASSERT_GT(reached, static_cast<int>(step)) << "scheme " << scheme;
        }
    }
}

TEST(RejectionStep, NamesEachStepOfScheme1) {
    struct TCase {
        const char *name;
        Teeth teeth;
        Conditions conditions;
        TRejection step;
    };
    // Coaxial teeth satisfy Z2 = Z1 + 2 * Z3: {20, 80, 30} fits, and {40, 0, 40} completes to 120,
    // above Zmax 100. For {20, 60, 20} half the satellite spacing is 40 * sin 60° = 34.6 against a
    // tip radius of 22. With five satellites {25, 105, 40} has 65 * sin 36° = 38.2 against 42, so
    // the tips overlap. For assembly, 20 + 81 = 101 is no multiple of 3.
    const TCase cases[] = {
        {"passes", {20, 80, 30}, {}, TRejection::None},
        {"completion beyond Zmax", {40, 0, 40}, {.comAx = true}, TRejection::Zmax},
        {"ring gear below 85", {20, 80, 30}, {.inZ = true}, TRejection::Limits},
        {"three satellites clear", {20, 60, 20}, {.nbh = true, .zmax = 400}, TRejection::None},
        {"tips touch with five", {25, 105, 40}, {.nbh = true, .zmax = 400}, TRejection::Neighbourhood},
        {"no ratio without a sun", {0, 80, 30}, {}, TRejection::Ratio},
        {"sum not divisible", {20, 81, 30}, {.assembly = true}, TRejection::Assembly},
    };
    for (const TCase &c : cases) {
        // The satellite count hangs on the case's name, so renaming that case means changing this
        // string too. With three satellites its half spacing would be 65 * sin 60° = 56.3, and the
        // expected rejection would not occur.
        TGearVariant variant =
            MakeTestVariant(c.teeth, std::string(c.name) == "tips touch with five" ? 5 : 3);
        TRejection step = TRejection::None;
        EvaluateScheme1(variant, SettingsFor(c.conditions), kDefaultAssTol, &step);
        EXPECT_EQ(step, c.step) << c.name;
    }
}

TEST(RejectionStep, NamesTheRowsAndPairsThatCannotMesh) {
    struct TCase {
        const char *name;
        int scheme;
        Teeth teeth;
        Conditions conditions;
        TRejection step;
    };
    // Several cases break two rules at once to fix which is named first; the same teeth in scheme
    // 12 give Zmax or RowNotCoaxial depending on Zmax alone. There 70 + 2 * 102 = 274 does not
    // match ring 3 with 269. In scheme 9, {17, 100, 17, 20} gives distances 34, 120 and 37, and
    // 120 - 34 = 86 > 37 leaves no triangle. In scheme 10, {100, 90, 65, 20} gives 35, 70 and 85,
    // which do form one, so the row tests decide.
    const TCase cases[] = {
        {"12: first row not coaxial",
         12,
         {70, 0, 269, 102, 68},
         {.comAx = true, .zmax = 300},
         TRejection::RowNotCoaxial},
        {"12: the range check comes first",
         12,
         {70, 0, 269, 102, 68},
         {.comAx = true, .zmax = 229},
         TRejection::Zmax},
        {"12: before the limits",
         12,
         {70, 0, 269, 102, 68},
         {.comAx = true, .inZ = true, .zmax = 300},
         TRejection::RowNotCoaxial},
        {"12: coaxial, then the limits",
         12,
         {20, 0, 80, 30, 25},
         {.comAx = true, .inZ = true},
         TRejection::Limits},
        {"12: not coaxial without coaxiality", 12, {70, 230, 269, 102, 68}, {.zmax = 300}, TRejection::None},
        {"6: ring 1 no larger than satellite 4",
         6,
         {72, 0, 254, 249},
         {.comAx = true, .zmax = 300},
         TRejection::RowNotCoaxial},
        {"6: the range check comes first", 6, {20, 0, 3, 25}, {.comAx = true}, TRejection::Zmax},
        {"9: no triangle", 9, {17, 100, 17, 20}, {}, TRejection::PairCannotMesh},
        {"9: no triangle, before the row tests",
         9,
         {1, 100, 10, 20},
         {.nbh = true},
         TRejection::PairCannotMesh},
        {"10: the limits come first", 10, {84, 100, 95, 20}, {.inZ = true}, TRejection::Limits},
        {"10: a pair that meshes, then the row tests",
         10,
         {100, 90, 65, 20},
         {.nbh = true},
         TRejection::Neighbourhood},
    };
    for (const TCase &c : cases) {
        TGearVariant variant = MakeTestVariant(c.teeth);
        TRejection step = TRejection::None;
        EvaluateVariant(c.scheme, variant, SettingsFor(c.conditions), kDefaultAssTol, &step);
        EXPECT_EQ(step, c.step) << c.name;
    }
}

// Whether the satellites of a pair can mesh is decided alike with the neighbourhood on and off, by
// the plain triangle of their centre distances.
TEST(RejectionStep, PairsThatCannotMeshAreFoundWithTheNeighbourhoodOnAndOff) {
    std::mt19937 random(1712);
    for (int trial = 0; trial < 20000; ++trial) {
        const TGearVariant drawn = RandomVariant(random);
        TRunSettings settings = RandomSettings(random);
        for (int scheme : {9, 10}) {
            const bool internal = scheme == 10;
            const TToothNumbers &z = drawn.Z;
            const int64_t a = internal ? int64_t{z[1]} - z[3] : int64_t{z[1]} + z[3];
            const int64_t b = internal ? int64_t{z[2]} - z[4] : int64_t{z[2]} + z[4];
            const int64_t c = int64_t{z[3]} + z[4];
            // The sign checks matter for scheme 10, where a ring no larger than its satellite
            // gives a distance of zero or less. Equality is allowed: the triangle is then flat,
            // with the axis and both centres in one line.
            const bool meshes = a > 0 && b > 0 && std::abs(a - b) <= c && c <= a + b;
            std::array<TRejection, 2> steps{};
            for (bool nbh : {false, true}) {
                settings.Nbh = nbh;
                TGearVariant variant = drawn;
                EvaluateVariant(scheme, variant, settings, kDefaultAssTol, &steps[nbh ? 1 : 0]);
            }
            ASSERT_EQ(steps[0] == TRejection::PairCannotMesh, steps[1] == TRejection::PairCannotMesh)
                << scheme;
            // The limits run before the pair test, so a variant refused there says nothing about
            // its triangle. In scheme 10, {84, 100, 95, 20} with InZ on is named Limits although
            // 84 - 95 is negative.
            if (steps[0] != TRejection::Limits) {
                ASSERT_EQ(steps[0] == TRejection::PairCannotMesh, !meshes)
                    << scheme << " " << a << " " << b << " " << c;
            }
        }
    }
}

TEST(SatelliteLayout, TestsTheNeighbourhoodAsTheSchemeInequalitiesDo) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 50000; ++trial) {
        const TGearVariant variant = RandomVariant(random);
        // Cycles through the half gaps 1.5 to 10.0 in steps of 0.5: trial 0 gives 3 / 2 = 1.5 and
        // trial 17 gives 20 / 2 = 10. Halves are exact in float, so both sides receive the same
        // value.
        const float halfGap = static_cast<float>(trial % 18 + 3) / 2.0f;
        for (int scheme : kEvaluatedSchemes) {
            ASSERT_EQ(NeighbourhoodPasses(scheme, variant, halfGap),
                      LiteralNeighbourhood(scheme, variant, halfGap))
                << "scheme " << scheme << " trial " << trial;
        }
    }
}

// The gap the sketch writes is positive exactly when the tips clear each other in the test.
TEST(SatelliteLayout, TipGapsAgreeWithTheTestsTipCircles) {
    std::mt19937 random(9);
    for (int trial = 0; trial < 50000; ++trial) {
        const TGearVariant variant = RandomVariant(random);
        for (int scheme : kEvaluatedSchemes) {
            const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(scheme, variant.Z);
            ASSERT_TRUE(layout);
            // Single-row schemes fill only the first place, so rowCount bounds the loop and not
            // the size of the array.
            for (int k = 0; k < layout->rowCount; ++k) {
                const TSatelliteRow &row = layout->rows[static_cast<size_t>(k)];
                const long double gap = RowTipGap(row, variant.Z, variant.nw);
                // With the smallest gap the test asks for, only the tip circles can reject.
                const bool tipsClear = variant.Z[row.satellite] + kTipAddendum <
                                       HalfSatelliteSpacing(row.centreDistance, variant.nw);
                ASSERT_EQ(gap > 0.0L, tipsClear) << scheme;
            }
            // From here on both rows are read, which suits only the schemes whose satellites mesh
            // in pairs.
            if (!layout->meshingPairs) continue;
            const std::optional<long double> pairGap = PairTipGap(*layout, variant.Z, variant.nw);
            const int64_t c =
                int64_t{variant.Z[layout->rows[0].satellite]} + variant.Z[layout->rows[1].satellite];
            // The large negative half gap keeps the gap setting from deciding, so the result has
            // to match the sign of the pair's tip gap. A pair without a tip gap must fail here as
            // well.
            const bool pairPasses = PairNeighbourTest(
                layout->rows[0].centreDistance, layout->rows[1].centreDistance, c, variant.nw, -1000.0f);
            ASSERT_EQ(pairGap.has_value() && *pairGap > 0.0L, pairPasses) << scheme;
        }
    }
}

TEST(SatelliteLayout, NamesTheCentralWheelThatARowCannotReach) {
    struct TCase {
        const char *name;
        int scheme;
        Teeth teeth;
        std::optional<TRowMismatch> mismatch;
    };
    // A mismatch lists row, wheel, no room, teeth present and teeth needed; needed is 0 when the
    // ring is too small for its satellite. Scheme 4 reports nothing for {20, 99, 50, 30} although
    // its rows lie at 70 and 69, because each row has just one central wheel and rows are not
    // compared with each other. In {72, 77, 254, 249} both rings are too small, and only row 0 is
    // reported.
    const TCase cases[] = {
        {"12: ring 3 has 269, sun and two satellites need 274",
         12,
         {70, 230, 269, 102, 68},
         TRowMismatch{0, 3, false, 269, 274}},
        {"12: coaxial", 12, {20, 75, 80, 30, 25}, std::nullopt},
        {"1: ring 2 one tooth over", 1, {20, 81, 30}, TRowMismatch{0, 2, false, 81, 80}},
        {"1: coaxial", 1, {20, 80, 30}, std::nullopt},
        {"4: one central wheel per row", 4, {20, 99, 50, 30}, std::nullopt},
        {"6: ring 1 no larger than satellite 4", 6, {72, 77, 254, 249}, TRowMismatch{0, 1, true, 72, 0}},
        {"6: ring 2 no larger than satellite 3", 6, {100, 77, 80, 25}, TRowMismatch{1, 2, true, 77, 0}},
        {"6: room in both rings", 6, {100, 95, 20, 25}, std::nullopt},
    };
    for (const TCase &c : cases) {
        const TToothNumbers z = MakeTestVariant(c.teeth).Z;
        const std::optional<TRowMismatch> mismatch =
            FirstRowThatCannotMesh(*SatelliteLayoutOf(c.scheme, z), z);
        ASSERT_EQ(mismatch.has_value(), c.mismatch.has_value()) << c.name;
        // The assertion above has made both sides agree, so past this line both optionals hold a
        // value and may be dereferenced.
        if (!mismatch) continue;
        EXPECT_EQ(mismatch->row, c.mismatch->row) << c.name;
        EXPECT_EQ(mismatch->wheel, c.mismatch->wheel) << c.name;
        EXPECT_EQ(mismatch->noRoom, c.mismatch->noRoom) << c.name;
        EXPECT_EQ(mismatch->teeth, c.mismatch->teeth) << c.name;
        EXPECT_EQ(mismatch->needed, c.mismatch->needed) << c.name;
    }
}

TEST(SatelliteLayout, PlacesEachRowAtItsCentreDistance) {
    const TToothNumbers z = MakeTestVariant({20, 30, 20, 20, 0}).Z;
    const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(9, z);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->meshingPairs);
    EXPECT_EQ(layout->rows[0].centreDistance, 40);
    EXPECT_EQ(layout->rows[1].centreDistance, 50);
    // The worked example of scheme 9: cos(gamma) = 0.625, d = 51.44.
    const std::optional<TPairGeometry> geometry = PairGeometry(40, 50, 40, 3);
    ASSERT_TRUE(geometry);
    EXPECT_NEAR(std::cos(static_cast<double>(geometry->gamma)), 0.625, 1e-6);
    EXPECT_NEAR(static_cast<double>(geometry->d), 51.44, 0.01);
    // A scheme that has no layout yields an empty optional, so callers must test the result before
    // using it.
    EXPECT_FALSE(SatelliteLayoutOf(8, z));
}

}  // namespace
