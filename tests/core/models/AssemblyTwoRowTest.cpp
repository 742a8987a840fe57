// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "core/models/AssemblyCondition.h"
#include "tests/reference/LiteralAssembly.h"

namespace {

using FloatLimits = std::numeric_limits<float>;
using IntLimits = std::numeric_limits<int32_t>;

// A case gives the inputs of one search and the p it must end at. Try p looks at x = ratio * Z1 *
// (nw*p + 1) / nw and passes when the fraction of x, taken without its sign, times 10^assTol stays
// below 1. A fraction of 0.00004 therefore passes to 4 places (0.4) and fails to 5 (4).
struct TTwoRowCase {
    // Only the pointer is kept, and the cases run long after they are registered, so this must be
    // a string literal or other text that lives as long.
    const char *what;
    int32_t z1;
    uint8_t nw;
    float ratio;
    int assTol;
    // The first try is p = 0, so 0 is a pass and not a missing answer.
    int firstPassingTry;  // -1: no try passes
};

// GoogleTest finds this through the namespace of TTwoRowCase and prints the text with a failing
// case; without it the report would show the raw bytes of the struct.
std::ostream &operator<<(std::ostream &out, const TTwoRowCase &c) { return out << c.what; }

// Sets just the two fields a case can state; a case that depends on another field, such as Z[2],
// needs a new member in TTwoRowCase and an assignment here.
TGearVariant VariantOf(const TTwoRowCase &c) {
    TGearVariant variant;
    variant.Z[1] = c.z1;
    variant.nw = c.nw;
    return variant;
}

// Every suite instantiated on this fixture runs both tests below, so a new row is checked against
// the program's search and the literal one alike.
class AssemblyTwoRow : public testing::TestWithParam<TTwoRowCase> {};

TEST_P(AssemblyTwoRow, FindsTheFirstPassingTry) {
    const TTwoRowCase &c = GetParam();
    EXPECT_EQ(FirstPassingAssemblyTry(VariantOf(c), c.ratio, c.assTol), c.firstPassingTry);
    // The yes-or-no test must agree with the search; >= 0 rather than > 0, because a pass at p = 0
    // counts.
    EXPECT_EQ(AssemblyTestTwoRow(VariantOf(c), c.ratio, c.assTol), c.firstPassingTry >= 0);
}

// Holds the expected values themselves to the literal procedure: if a row fails here as well as
// above, suspect the row before the fast search.
TEST_P(AssemblyTwoRow, AgreesWithTheLiteralProcedure) {
    const TTwoRowCase &c = GetParam();
    EXPECT_EQ(LiteralFirstPassingAssemblyTry(VariantOf(c), c.ratio, c.assTol), c.firstPassingTry);
}

// The second row starts at 2.5 * 20 / 3 = 16.666..., and each further try adds 50, a whole number,
// so the fraction stays 2/3 for every p.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, AssemblyTwoRow,
                         testing::Values(TTwoRowCase{"x = 20 at p = 0", 20, 3, 3.0f, 4, 0},
                                         TTwoRowCase{"x = 50p + 16.666... never close to whole", 20, 3, 2.5f,
                                                     4, -1}));

// With nw = 1 and Z1 = 1 or -1, x at p = 0 is the ratio itself, up to its sign. The negative rows
// pin truncation toward zero: rounding down instead would give -32.99996 the fraction 0.00004 and
// let it pass. Its positive twin loses about 0.00004 per try and is still above 0.6 at the last
// one, so no later try rescues it.
INSTANTIATE_TEST_SUITE_P(
    Precision, AssemblyTwoRow,
    testing::Values(TTwoRowCase{"33.00004 is whole to 4 places", 1, 1, 33.00004f, 4, 0},
                    TTwoRowCase{"32.99996 is not: its fraction is near 1", 1, 1, 32.99996f, 4, -1},
                    TTwoRowCase{"33.00004 is not whole to 5 places", 1, 1, 33.00004f, 5, -1},
                    TTwoRowCase{"-33.00004 from a negative Z1", -1, 1, 33.00004f, 4, 0},
                    TTwoRowCase{"-32.99996 from a negative Z1", -1, 1, 32.99996f, 4, -1},
                    TTwoRowCase{"float 1e-6 lies just below 10^-6", 1, 1, 1e-6f, 6, 0},
                    TTwoRowCase{"float 1e-6 is no longer small to 7 places", 1, 1, 1e-6f, 7, -1}));

INSTANTIATE_TEST_SUITE_P(
    LaterTries, AssemblyTwoRow,
    testing::Values(TTwoRowCase{"0.25 * 4 at p = 3", 1, 1, 0.25f, 4, 3},
                    TTwoRowCase{"0.5 * 4 at p = 1", 3, 3, 0.5f, 4, 1},
                    // The exact products of these first passing tries are not whole: the long double
                    // product rounds a fraction just below 1 up to the next integer.
                    TTwoRowCase{"rounded up at p = 2027", 167, 3, 0x1.8c7a78p+43f, 14, 2027},
                    TTwoRowCase{"rounded up at p = 6206", -1736082242, 1, 0x1.380a84p+8f, 16, 6206}));

// At a high precision only a try whose exact value is whole can pass; which one comes first is a
// matter of divisibility: the odd part of nw must divide the odd part of |u|*Z1, and k = nw*p + 1
// must make up the missing powers of two.
INSTANTIATE_TEST_SUITE_P(
    WholeTries, AssemblyTwoRow,
    testing::Values(TTwoRowCase{"k/32 is first whole at k = 64", 3, 3, 0x1p-5f, 16, 21},
                    TTwoRowCase{"7k/64 is first whole at k = 256", 7, 5, 0x1p-6f * 5, 16, 51},
                    TTwoRowCase{"20k/3: 3 does not divide 20", 20, 3, 1.0f, 16, -1},
                    TTwoRowCase{"3k/8 with nw = 2: every k is odd", 1, 2, 0.75f, 16, -1},
                    TTwoRowCase{"k/2 with nw = 4: every k is odd", 4, 4, 0.5f, 16, -1},
                    TTwoRowCase{"24k/8 with nw = 8 is whole at once", 3, 8, 8.0f, 16, 0},
                    TTwoRowCase{"k/2^20: no k up to 10001 is a multiple", 1, 1, 0x1p-20f, 16, -1},
                    TTwoRowCase{"k/2^13 first whole at p = 8191", -1, 1, 0x1p-13f, 10, 8191},
                    // 2^-14 is below 10^-4: the first try passes to 4 places without being whole,
                    // and to 5 places none passes.
                    TTwoRowCase{"k/2^14 passes at once to 4 places", 1, 1, 0x1p-14f, 4, 0},
                    TTwoRowCase{"k/2^14 never passes to 5 places", 1, 1, 0x1p-14f, 5, -1}));

// An infinite or NaN x has no fraction below the limit and must fail every try. The denormal
// passes at once without being whole, as it is still far below 1 after the factor 10^16. INT32_MIN
// has no positive counterpart in 32 bits, so taking its magnitude needs a wider type; 2^31 leaves
// 2 when divided by 3, hence the fraction 2/3.
INSTANTIATE_TEST_SUITE_P(
    SpecialValues, AssemblyTwoRow,
    testing::Values(
        TTwoRowCase{"ratio 0", 20, 3, 0.0f, 16, 0}, TTwoRowCase{"ratio -0", 20, 3, -0.0f, 4, 0},
        TTwoRowCase{"Z1 = 0", 0, 3, 2.5f, 16, 0},
        TTwoRowCase{"infinite ratio", 20, 3, FloatLimits::infinity(), 4, -1},
        TTwoRowCase{"negative infinite ratio", 20, 3, -FloatLimits::infinity(), 4, -1},
        TTwoRowCase{"NaN ratio", 20, 3, FloatLimits::quiet_NaN(), 4, -1},
        TTwoRowCase{"infinite ratio times Z1 = 0 is NaN", 0, 3, FloatLimits::infinity(), 4, -1},
        TTwoRowCase{"no satellites: division by zero", 20, 0, 2.5f, 4, -1},
        TTwoRowCase{"no satellites and Z1 = 0: 0/0", 0, 0, 2.5f, 4, -1},
        TTwoRowCase{"smallest denormal ratio", 1, 1, FloatLimits::denorm_min(), 16, 0},
        TTwoRowCase{"Z1 = INT32_MIN, nw = 1", IntLimits::min(), 1, 1.0f, 16, 0},
        TTwoRowCase{"Z1 = INT32_MIN, nw = 3: fraction 2/3 at every try", IntLimits::min(), 3, 1.0f, 4, -1},
        TTwoRowCase{"Z1 = INT32_MIN with a negative ratio", IntLimits::min(), 3, -1.0f, 2, -1},
        TTwoRowCase{"largest float times INT32_MAX is whole", IntLimits::max(), 5, FloatLimits::max(), 16, 0},
        TTwoRowCase{"INT32_MAX * 0.1 / 3", IntLimits::max(), 3, 0.1f, 4, -1}));

// The track bar gives 2..16; other precisions still follow the definition.
INSTANTIATE_TEST_SUITE_P(PrecisionsOutsideTheTrackBar, AssemblyTwoRow,
                         testing::Values(TTwoRowCase{"10^0: every fraction passes", 20, 3, 2.5f, 0, 0},
                                         TTwoRowCase{"10^1: fraction 2/3 fails", 20, 3, 2.5f, 1, -1},
                                         TTwoRowCase{"10^17", 20, 3, 2.5f, 17, -1},
                                         TTwoRowCase{"10^20", 1, 1, 0.25f, 20, 3}));

}  // namespace
