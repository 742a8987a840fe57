/*
 * Pins down the numeric rules for tooth numbers: the constants, the row factor, the lower bounds,
 * the two neighbour tests and the storing of a computed tooth number in 32 bits. Most tests walk a
 * table of cases at the edges, where equality, rounding or overflow decides. PairVerdict is a
 * second, step-by-step form of the pair test; it supplies the expected results over a grid and,
 * with one rounding switched off, proves that a case really hangs on that rounding. Several near
 * ties need long double to be wider than double, which the first test checks.
 */
#include "models/CommonConditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(Constants, PiIsTheExtendedPrecisionValue) {
    EXPECT_EQ(kPi, acosl(-1.0L));
    EXPECT_EQ(kTwoPi, 2.0L * kPi);
    // Narrowing to double must lose digits. Where long double is no wider than double this fails,
    // and the near ties further down would prove nothing.
    EXPECT_NE(static_cast<long double>(static_cast<double>(kPi)), kPi);
}

// The first argument switches module mode: at 0 the module is ignored, even a module of 0, and at
// 1 it is returned as it is, so a module of 0 gives 0.
TEST(RowFactor, IsOneWithModuleModeOffAndTheModuleWithItOn) {
    EXPECT_EQ(RowFactor(0, 1.0f), 1.0L);
    EXPECT_EQ(RowFactor(0, 1.5f), 1.0L);
    EXPECT_EQ(RowFactor(0, 0.0f), 1.0L);
    EXPECT_EQ(RowFactor(1, 1.0f), 1.0L);
    EXPECT_EQ(RowFactor(1, 1.5f), 1.5L);
    EXPECT_EQ(RowFactor(1, 0.0f), 0.0L);
    // The float module widened, not the decimal 1.1.
    EXPECT_EQ(RowFactor(1, 1.1f), static_cast<long double>(1.1f));
    // 1.1f is about 1.10000002, so widening it does not give the long double nearest to 1.1.
    EXPECT_NE(RowFactor(1, 1.1f), 1.1L);
}

TEST(InternalGearingLimits, EachBoundRejectsOnlyBelowIt) {
    EXPECT_TRUE(RingTeethAllowed(85));
    EXPECT_FALSE(RingTeethAllowed(84));
    EXPECT_TRUE(SatelliteTeethAllowed(20));
    EXPECT_FALSE(SatelliteTeethAllowed(19));
    // With a ring of 85, a satellite of 77 leaves a difference of 8 and passes; 78 leaves 7 and
    // fails.
    EXPECT_TRUE(RingOverSatelliteAllowed(85, 77));
    EXPECT_FALSE(RingOverSatelliteAllowed(85, 78));
    EXPECT_TRUE(RingOverSatelliteAllowed(85, 20));
}

// A case passes when satellite + halfGap < 2 * distance * sin(pi / nw), a strict comparison. With
// 20, 12, 2 and 4.0 both sides are 24, so it is rejected.
struct NeighbourCase {
    int64_t satellite;
    int64_t distance;
    uint8_t nw;
    float halfGap;
    bool passes;
    const char *why;
};

TEST(NeighbourTest, Cases) {
    const NeighbourCase cases[] = {
        {20, 40, 3, 4.0f, true, "24 < 2*40*sin 60 = 69.28"},
        {20, 12, 2, 4.0f, false, "24 = 2*12*sin 90: equality rejects"},
        {20, 13, 2, 4.0f, true, "24 < 26"},
        {20, 40, 0, 4.0f, false, "no satellites: no angle, rejected"},
        {20, 40, 1, 4.0f, false, "one satellite: sin(pi) is not positive (the caller switches Nbh off)"},
        {20, -40, 3, 4.0f, false, "a negative centre distance never leaves room"},
        {-10, 0, 3, 4.0f, true, "-6 < 0"},
        {99, 60, 5, 4.0f, false, "103 >= 2*60*sin 36 = 70.53"},
        // The centre distance of two typed tooth numbers of 2e9 does not fit 32 bits.
        {2000000000, 4000000000LL, 3, 4.0f, true, "exact 64-bit centre distance"},
        // 2*A*sin(pi/3) = A*sqrt(3) exceeds N = 518408351 by only 1.9e-9: the test must be made in
        // extended precision (in double both sides round to N and the equality would reject).
        {518408347, 299303201, 3, 4.0f, true, "Pell pair 518408351^2 - 3*299303201^2 = -2"},
        {708158973, 408855776, 3, 4.0f, false, "Pell pair 708158977^2 - 3*408855776^2 = 1"},
        {20, 12, 2, 4.5f, false, "24.5 > 24"},
    };
    for (const NeighbourCase &c : cases) {
        EXPECT_EQ(NeighbourTest(c.satellite, c.distance, c.nw, c.halfGap), c.passes) << c.why;
    }
}

TEST(NeighbourTest, ExtendedPrecisionDecidesTheNearTie) {
    // Near 5.2e8 neighbouring doubles lie about 6e-8 apart, far more than the 1.9e-9 that
    // separates the two sides, so in double they come out equal.
    const double lhs = 518408347.0 + 4.0;
    const double rhs = 2.0 * 299303201.0 * std::sin(static_cast<double>(kPi) / 3.0);
    EXPECT_FALSE(lhs < rhs) << "the case must be one that double precision gets wrong";
    EXPECT_TRUE(NeighbourTest(518408347, 299303201, 3, 4.0f));
}

// The pair test written out step by step, with the two float roundings optional so that a case can
// show that the rounding decides it.
bool PairVerdict(int64_t a, int64_t b, int64_t c, int nw, float halfGap, bool roundCos, bool roundGamma) {
    // By the law of cosines gamma is the angle between a and b, opposite c. The rest of the
    // satellite pitch, 2 pi / nw - gamma, lies between a and b again and spans the distance d,
    // which must exceed c + halfGap. For 40, 50, 40 and nw = 3: cos = 2500 / 4000 = 0.625, gamma =
    // 51.3 degrees, the rest is 68.7 degrees and d = 51.44 > 44. The sides pass through float
    // first, so integers beyond 2^24 may already be rounded here.
    const long double sideA = static_cast<float>(a);
    const long double sideB = static_cast<float>(b);
    const long double sideC = static_cast<float>(c);
    long double cosGamma = (sideA * sideA + sideB * sideB - sideC * sideC) / (2.0L * sideA * sideB);
    if (roundCos) {
        cosGamma = static_cast<float>(cosGamma);
    }
    // A NaN cosine, from 0/0, is not caught here because the comparison is false; it carries on
    // into d, and the last comparison then returns false.
    if (fabsl(cosGamma) > 1.0L) {
        return false;
    }
    long double gamma = acosl(cosGamma);
    if (roundGamma) {
        gamma = static_cast<float>(gamma);
    }
    const long double d = sqrtl(sideA * sideA + sideB * sideB -
                                2.0L * sideA * sideB * cosl(6.28318530717958647692L / nw - gamma));
    return sideC + halfGap < d;
}

// The order of the sides matters: c is the one opposite the angle and the one compared with d.
struct PairCase {
    int64_t a;
    int64_t b;
    int64_t c;
    uint8_t nw;
    bool passes;
    const char *why;
};

TEST(PairNeighbourTest, WorkedCases) {
    const PairCase cases[] = {
        {40, 50, 40, 3, true, "scheme 9: cos = 0.625, d = 51.44 > 44"},
        {34, 120, 37, 3, false, "cos = 1.7386: no triangle"},
        {75, 70, 45, 3, true, "scheme 10: cos = 0.80952, d = 97.14 > 49"},
        {30, 50, 20, 3, true, "cos = 1 exactly passes, d = 70"},
        {30, 50, 19, 3, false, "cos = 1.013"},
        {30, 20, 50, 3, false, "cos = -1 passes the triangle step, but d = 26.5 < 54"},
        {0, 50, 50, 3, false, "2ab = 0"},
        {50, 0, 50, 3, false, "2ab = 0"},
        {0, 0, 0, 3, false, "0/0"},
        {40, 50, 40, 0, false, "no satellites"},
    };
    for (const PairCase &c : cases) {
        EXPECT_EQ(PairNeighbourTest(c.a, c.b, c.c, c.nw, 4.0f), c.passes) << c.why;
    }
}

TEST(PairNeighbourTest, CosineIsRoundedToFloatBeforeTheTriangleTest) {
    // cos = 1 + 1/(2*40001*40000), which is 1 in single precision: a flat but valid triangle.
    EXPECT_TRUE(PairNeighbourTest(40001, 40000, 0, 3, 4.0f));
    // The excess over 1 is about 3e-10, while floats just above 1 are about 1.2e-7 apart. Without
    // the rounding the cosine stays above 1 and the triangle is refused; with it gamma is 0 and d
    // is about 69283, well over 4.
    EXPECT_FALSE(PairVerdict(40001, 40000, 0, 3, 4.0f, false, true));
}

struct RoundingCase {
    int64_t a;
    int64_t b;
    int64_t c;
    uint8_t nw;
    bool roundingOfCos;  // which rounding decides the case: the cosine's or the angle's
};

TEST(PairNeighbourTest, FloatRoundingsDecideNearTies) {
    // In exact arithmetic such cases are ties. For 6, 7, 7 and nw = 2, cos = 36/84 and d = sqrt(85
    // + 36) = 11, which equals 7 + 4, so the tiny error of one rounding tips the strict
    // comparison.
    const RoundingCase cases[] = {
        {6, 7, 7, 2, true},
        {90, 232, 178, 4, true},
        {7, 22, 21, 2, false},
        {12, 34, 34, 2, false},
    };
    for (const RoundingCase &c : cases) {
        const bool literal = PairVerdict(c.a, c.b, c.c, c.nw, 4.0f, true, true);
        // Switches off only the rounding that the case names and keeps the other. The assertion
        // below stops the test if that does not change the verdict, as the case would then show
        // nothing.
        const bool unrounded = PairVerdict(c.a, c.b, c.c, c.nw, 4.0f, !c.roundingOfCos, c.roundingOfCos);
        ASSERT_NE(literal, unrounded) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(PairNeighbourTest(c.a, c.b, c.c, c.nw, 4.0f), literal) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(PairNeighbourTest, MatchesTheStepsOverAGrid) {
    for (uint8_t nw = 2; nw <= 5; ++nw) {
        for (int64_t a = -20; a <= 160; a += 7) {
            for (int64_t b = -20; b <= 160; b += 11) {
                for (int64_t c = 0; c <= 120; c += 5) {
                    // Zero sides are rejected before the formula can divide by 2ab. Negative a and
                    // b are on the grid too and go through the same steps.
                    const bool expected = a != 0 && b != 0 && PairVerdict(a, b, c, nw, 4.0f, true, true);
                    ASSERT_EQ(PairNeighbourTest(a, b, c, nw, 4.0f), expected) << a << " " << b << " " << c;
                }
            }
        }
    }
}

TEST(StoreCompletedTooth, StoresWhatFitsAndKeepsTheFieldOtherwise) {
    int32_t tooth = 7;
    EXPECT_TRUE(StoreCompletedTooth(tooth, std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(tooth, std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(StoreCompletedTooth(tooth, std::numeric_limits<int32_t>::min()));
    EXPECT_EQ(tooth, std::numeric_limits<int32_t>::min());
    tooth = 7;
    // The braces widen the limit to 64 bits before 1 is added; in 32 bits the sum would overflow.
    // The 7 set just before shows that a refused value leaves the field alone.
    EXPECT_FALSE(StoreCompletedTooth(tooth, int64_t{std::numeric_limits<int32_t>::max()} + 1));
    EXPECT_FALSE(StoreCompletedTooth(tooth, int64_t{std::numeric_limits<int32_t>::min()} - 1));
    EXPECT_EQ(tooth, 7);
}

// Where fits is false, stored is 7, the value the field holds before each call.
struct TruncCase {
    long double completion;
    bool fits;
    int32_t stored;
};

TEST(StoreTruncatedTooth, TruncatesTowardZero) {
    const long double inf = std::numeric_limits<long double>::infinity();
    // The range applies after the fraction is cut off: 2147483647.99 and -2147483648.99 still fit,
    // while the next whole numbers outward do not. Infinities and NaN are refused.
    const TruncCase cases[] = {
        {26.9L, true, 26},          {-3.33L, true, -3},
        {-0.5L, true, 0},           {2147483647.99L, true, 2147483647},
        {2147483648.0L, false, 7},  {-2147483648.99L, true, -2147483647 - 1},
        {-2147483649.0L, false, 7}, {inf, false, 7},
        {-inf, false, 7},           {std::numeric_limits<long double>::quiet_NaN(), false, 7},
    };
    for (const TruncCase &c : cases) {
        int32_t tooth = 7;
        EXPECT_EQ(StoreTruncatedTooth(tooth, c.completion), c.fits) << static_cast<double>(c.completion);
        EXPECT_EQ(tooth, c.stored) << static_cast<double>(c.completion);
    }
}

}  // namespace
