// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/CommonConditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(Constants, PiIsTheExtendedPrecisionValue) {
    EXPECT_EQ(kPi, acosl(-1.0L));
    EXPECT_EQ(kTwoPi, 2.0L * kPi);
    EXPECT_NE(static_cast<long double>(static_cast<double>(kPi)), kPi);
}

TEST(RowFactor, IsOneWithModuleModeOffAndTheModuleWithItOn) {
    EXPECT_EQ(RowFactor(0, 1.0f), 1.0L);
    EXPECT_EQ(RowFactor(0, 1.5f), 1.0L);
    EXPECT_EQ(RowFactor(0, 0.0f), 1.0L);
    EXPECT_EQ(RowFactor(1, 1.0f), 1.0L);
    EXPECT_EQ(RowFactor(1, 1.5f), 1.5L);
    EXPECT_EQ(RowFactor(1, 0.0f), 0.0L);
    // The float module widened, not the decimal 1.1.
    EXPECT_EQ(RowFactor(1, 1.1f), static_cast<long double>(1.1f));
    EXPECT_NE(RowFactor(1, 1.1f), 1.1L);
}

TEST(InternalGearingLimits, EachBoundRejectsOnlyBelowIt) {
    EXPECT_TRUE(RingTeethAllowed(85));
    EXPECT_FALSE(RingTeethAllowed(84));
    EXPECT_TRUE(SatelliteTeethAllowed(20));
    EXPECT_FALSE(SatelliteTeethAllowed(19));
    EXPECT_TRUE(RingOverSatelliteAllowed(85, 77));
    EXPECT_FALSE(RingOverSatelliteAllowed(85, 78));
    EXPECT_TRUE(RingOverSatelliteAllowed(85, 20));
}

struct NeighbourCase {
    int64_t satellite;
    int64_t distance;
    uint8_t nw;
    float halfGap;
    bool passes;
    const char *why;
};

// Each case names the inequality that decides it: the gap, Zs + halfGap < 2*A*sin(pi/nw), or the
// tip circles, Zs + 2 < A*sin(pi/nw). The gap decides only for tiny or negative tooth numbers.
TEST(HalfSatelliteSpacing, IsTheCentreDistanceTimesTheSineOfHalfTheSpacingAngleForEveryNw) {
    for (int nw = 1; nw <= 255; ++nw) {
        for (const int64_t centreDistance : {int64_t{1}, int64_t{97}, int64_t{-40}, int64_t{1} << 40}) {
            const long double plain =
                static_cast<long double>(centreDistance) * sinl(kPi / static_cast<long double>(nw));
            EXPECT_EQ(HalfSatelliteSpacing(centreDistance, static_cast<uint8_t>(nw)), plain)
                << "nw " << nw << ", centre distance " << centreDistance;
        }
    }
}

TEST(NeighbourTest, Cases) {
    const NeighbourCase cases[] = {
        {20, 40, 3, 4.0f, true, "gap 24 < 2*40*sin 60 = 69.28, tips 22 < 34.64"},
        {20, 12, 2, 4.0f, false, "gap 24 = 2*12*sin 90: equality rejects (tips 22 >= 12 as well)"},
        {20, 13, 2, 4.0f, false, "gap 24 < 26, but tips 22 >= 13"},
        {20, 22, 2, 4.0f, false, "tips 22 = 22*sin 90: touching rejects"},
        {20, 23, 2, 4.0f, true, "tips 22 < 23"},
        {94, 111, 3, 4.0f, true, "tips 96 < 111*sin 60 = 96.13"},
        {95, 112, 3, 4.0f, false, "tips 97 >= 112*sin 60 = 96.99, gap 99 < 193.99"},
        {40, 59, 4, 4.0f, false, "tips 42 >= 59*sin 45 = 41.72"},
        {40, 60, 4, 4.0f, true, "tips 42 < 60*sin 45 = 42.43"},
        {40, 65, 5, 4.0f, false, "tips 42 >= 65*sin 36 = 38.21, gap 44 < 76.41"},
        {57, 82, 5, 4.0f, false, "tips 59 >= 82*sin 36 = 48.20, gap 61 < 96.39"},
        {40, 71, 5, 4.0f, false, "tips 42 >= 71*sin 36 = 41.73"},
        {40, 72, 5, 4.0f, true, "tips 42 < 72*sin 36 = 42.32"},
        {-2, 1, 2, 4.0f, false, "gap 2 = 2*1*sin 90 rejects, tips 0 < 1"},
        {-2, 2, 2, 4.0f, true, "gap 2 < 4, tips 0 < 2"},
        {-2, 2, 2, 6.0f, false, "gap 4 = 4 rejects, tips 0 < 2"},
        {20, 40, 0, 4.0f, false, "no satellites: no angle, rejected"},
        {20, 40, 1, 4.0f, false, "one satellite: sin(pi) is not positive (the caller switches Nbh off)"},
        {20, -40, 3, 4.0f, false, "a negative centre distance never leaves room"},
        {-10, 0, 3, 4.0f, true, "gap -6 < 0, tips -8 < 0"},
        {99, 60, 5, 4.0f, false, "gap 103 >= 2*60*sin 36 = 70.53"},
        // The centre distance of two typed tooth numbers of 2e9 does not fit 32 bits.
        {2000000000, 4000000000LL, 3, 4.0f, true, "exact 64-bit centre distance"},
        // A*sin(pi/3) = A*sqrt(3)/2 differs from Zs + 2 = N/2 by only 6e-10 here: the test must be made
        // in extended precision (in double both sides round to N/2 and the equality would reject).
        {613283662, 708158977, 3, 4.0f, true, "Pell pair 1226567328^2 - 3*708158977^2 = -3"},
        {94875311, 109552575, 3, 4.0f, false, "Pell pair 189750626^2 - 3*109552575^2 = 1"},
    };
    for (const NeighbourCase &c : cases) {
        EXPECT_EQ(NeighbourTest(c.satellite, c.distance, c.nw, c.halfGap), c.passes) << c.why;
    }
}

TEST(NeighbourTest, ExtendedPrecisionDecidesTheNearTie) {
    const double lhs = 613283662.0 + 2.0;
    const double rhs = 708158977.0 * std::sin(static_cast<double>(kPi) / 3.0);
    EXPECT_FALSE(lhs < rhs) << "the case must be one that double precision gets wrong";
    EXPECT_TRUE(NeighbourTest(613283662, 708158977, 3, 4.0f));
}

// The pair test written out step by step, with the two float roundings optional so that a case can
// show that the rounding decides it.
bool PairVerdict(int64_t a, int64_t b, int64_t c, int nw, float halfGap, bool roundCos, bool roundGamma) {
    const long double sideA = static_cast<float>(a);
    const long double sideB = static_cast<float>(b);
    const long double sideC = static_cast<float>(c);
    long double cosGamma = (sideA * sideA + sideB * sideB - sideC * sideC) / (2.0L * sideA * sideB);
    if (roundCos) {
        cosGamma = static_cast<float>(cosGamma);
    }
    if (fabsl(cosGamma) > 1.0L) {
        return false;
    }
    long double gamma = acosl(cosGamma);
    if (roundGamma) {
        gamma = static_cast<float>(gamma);
    }
    const long double d = sqrtl(sideA * sideA + sideB * sideB -
                                2.0L * sideA * sideB * cosl(6.28318530717958647692L / nw - gamma));
    return sideC + halfGap < d && sideC + 4.0L < d;
}

struct PairCase {
    int64_t a;
    int64_t b;
    int64_t c;
    uint8_t nw;
    bool passes;
    const char *why;
    float halfGap = 4.0f;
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
        {-20, -20, 0, 3, false, "cos = 1, but both satellites lie beyond the axis"},
        {-30, 50, 80, 3, false, "cos = -1, but satellite 3 lies beyond the axis"},
        {40, 50, 40, 0, false, "no satellites"},
        // With a half gap below 2 the tip circles, c + 4 < d, decide.
        {40, 50, 40, 3, true, "gap 41.5 < 51.44, tips 44 < 51.44", 1.5f},
        {717, 367, 619, 3, false, "gap 620.5 < d = 622.9966, tips 623 >= d", 1.5f},
        {266, 502, 433, 3, true, "tips 437 < d = 437.0064", 1.5f},
        {175, 212, 150, 4, false, "gap 151.5 < d = 153.9816, tips 154 >= d", 1.5f},
        {180, 186, 138, 4, true, "tips 142 < d = 142.3379", 1.5f},
        {717, 367, 619, 3, false, "gap 625 >= d = 622.9966", 6.0f},
    };
    for (const PairCase &c : cases) {
        EXPECT_EQ(PairNeighbourTest(c.a, c.b, c.c, c.nw, c.halfGap), c.passes) << c.why;
    }
}

TEST(PairNeighbourTest, CosineIsRoundedToFloatBeforeTheTriangleTest) {
    // cos = 1 + 1/(2*40001*40000), which is 1 in single precision: a flat but valid triangle.
    EXPECT_TRUE(PairNeighbourTest(40001, 40000, 0, 3, 4.0f));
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
    const RoundingCase cases[] = {
        {6, 7, 7, 2, true},
        {90, 232, 178, 4, true},
        {7, 22, 21, 2, false},
        {12, 34, 34, 2, false},
    };
    for (const RoundingCase &c : cases) {
        const bool literal = PairVerdict(c.a, c.b, c.c, c.nw, 4.0f, true, true);
        const bool unrounded = PairVerdict(c.a, c.b, c.c, c.nw, 4.0f, !c.roundingOfCos, c.roundingOfCos);
        ASSERT_NE(literal, unrounded) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(PairNeighbourTest(c.a, c.b, c.c, c.nw, 4.0f), literal) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(PairNeighbourTest, MatchesTheStepsOverAGrid) {
    for (const float halfGap : {1.5f, 4.0f, 10.0f}) {
        for (uint8_t nw = 2; nw <= 5; ++nw) {
            for (int64_t a = -20; a <= 160; a += 7) {
                for (int64_t b = -20; b <= 160; b += 11) {
                    for (int64_t c = 0; c <= 120; c += 5) {
                        const bool expected = a > 0 && b > 0 && PairVerdict(a, b, c, nw, halfGap, true, true);
                        ASSERT_EQ(PairNeighbourTest(a, b, c, nw, halfGap), expected)
                            << a << " " << b << " " << c << " " << halfGap;
                    }
                }
            }
        }
    }
}

// Where the distance d lies within a hair of c + max(halfGap, 4) the quick verdict in double precision
// must hand the case to the extended steps: the ties here lie 1e-5 to 1e-7 off (in d), inside the
// slack that the float rounding of gamma needs.
TEST(PairNeighbourTest, GivesTheVerdictOfTheStepsAtNearTies) {
    struct TNearTie {
        int64_t a;
        int64_t b;
        int64_t c;
        uint8_t nw;
        float halfGap;
    };
    const TNearTie ties[] = {
        {295, 215, 360, 2, 10.0f}, {293, 399, 490, 2, 10.0f}, {310, 202, 368, 2, 4.0f},
        {321, 182, 367, 2, 4.0f},  {327, 218, 391, 2, 1.5f},  {338, 251, 419, 2, 1.5f},
        {334, 325, 461, 2, 10.0f}, {347, 254, 425, 2, 10.0f}, {352, 338, 486, 2, 4.0f},
        {362, 306, 472, 2, 4.0f},  {361, 277, 450, 2, 10.0f}, {372, 322, 490, 2, 4.0f},
        {398, 168, 430, 2, 4.0f},  {297, 208, 262, 3, 1.5f},  {7, 6, 7, 2, 4.0f},
        {6, 7, 7, 2, 4.0f},
    };
    for (const TNearTie &t : ties) {
        EXPECT_EQ(PairNeighbourTest(t.a, t.b, t.c, t.nw, t.halfGap),
                  PairVerdict(t.a, t.b, t.c, t.nw, t.halfGap, true, true))
            << t.a << " " << t.b << " " << t.c << " nw " << int{t.nw} << " half gap " << t.halfGap;
    }
}

// Every triple of short lengths, the flat triangles and exact ties (d = c + 4 with whole numbers) among
// them.
TEST(PairNeighbourTest, MatchesTheStepsForEveryTripleOfShortLengths) {
    for (const float halfGap : {1.5f, 4.0f, 10.0f}) {
        for (uint8_t nw = 1; nw <= 5; ++nw) {
            for (int64_t a = 1; a <= 40; ++a) {
                for (int64_t b = 1; b <= 40; ++b) {
                    for (int64_t c = 1; c <= 80; ++c) {
                        ASSERT_EQ(PairNeighbourTest(a, b, c, nw, halfGap),
                                  PairVerdict(a, b, c, nw, halfGap, true, true))
                            << a << " " << b << " " << c << " nw " << int{nw} << " half gap " << halfGap;
                    }
                }
            }
        }
    }
}

// The integer triangle gives the float steps' verdict wherever it is used, most of all next to the
// flat triangles c = |a - b| and c = a + b, where a rounding could tip it; beyond its reach the float
// steps decide.
TEST(PairTriangleHolds, GivesTheVerdictOfTheFloatSteps) {
    for (int64_t a = -3; a <= 2100; a += a < 60 ? 1 : 37) {
        for (int64_t b = -3; b <= 2100; b += b < 60 ? 1 : 41) {
            const int64_t flats[] = {a - b, b - a, a + b};
            for (int64_t flat : flats) {
                for (int64_t c = flat - 2; c <= flat + 2; ++c) {
                    ASSERT_EQ(PairTriangleHolds(a, b, c), PairCosGamma(a, b, c).has_value())
                        << a << " " << b << " " << c;
                }
            }
        }
    }
    // cos = 1 + 1/(2*40001*40000) rounds to 1 as a float: the pair passes, as the pair test says.
    EXPECT_TRUE(PairTriangleHolds(40001, 40000, 0));
    EXPECT_TRUE(PairCosGamma(40001, 40000, 0).has_value());
    EXPECT_FALSE(PairTriangleHolds(2000, 2001, 0));
    EXPECT_FALSE(PairTriangleHolds(int64_t{1} << 32, int64_t{1} << 32, int64_t{1} << 34));
    EXPECT_TRUE(PairTriangleHolds(int64_t{1} << 32, int64_t{1} << 32, int64_t{1} << 32));
}

TEST(StoreCompletedTooth, StoresWhatFitsAndKeepsTheFieldOtherwise) {
    int32_t tooth = 7;
    EXPECT_TRUE(StoreCompletedTooth(tooth, std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(tooth, std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(StoreCompletedTooth(tooth, std::numeric_limits<int32_t>::min()));
    EXPECT_EQ(tooth, std::numeric_limits<int32_t>::min());
    tooth = 7;
    EXPECT_FALSE(StoreCompletedTooth(tooth, int64_t{std::numeric_limits<int32_t>::max()} + 1));
    EXPECT_FALSE(StoreCompletedTooth(tooth, int64_t{std::numeric_limits<int32_t>::min()} - 1));
    EXPECT_EQ(tooth, 7);
}

struct TruncCase {
    long double completion;
    bool fits;
    int32_t stored;
};

TEST(StoreTruncatedTooth, TruncatesTowardZero) {
    const long double inf = std::numeric_limits<long double>::infinity();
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
