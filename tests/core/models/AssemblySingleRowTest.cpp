// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "core/models/AssemblyCondition.h"
#include "tests/reference/LiteralAssembly.h"

namespace {

using IntLimits = std::numeric_limits<int32_t>;

struct TSingleRowCase {
    const char *what;
    int32_t z1;
    int32_t z2;
    uint8_t nw;
    int assTol;
    bool passes;
};

std::ostream &operator<<(std::ostream &out, const TSingleRowCase &c) { return out << c.what; }

class AssemblySingleRow : public testing::TestWithParam<TSingleRowCase> {};

TEST_P(AssemblySingleRow, TestsTheSumAgainstTheSatellites) {
    const TSingleRowCase &c = GetParam();
    TGearVariant variant;
    variant.Z[1] = c.z1;
    variant.Z[2] = c.z2;
    variant.nw = c.nw;
    EXPECT_EQ(AssemblyTestSingleRow(variant, c.assTol), c.passes);
    EXPECT_EQ(LiteralAssemblyTestSingleRow(variant, c.assTol), c.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssemblySingleRow,
    testing::Values(
        TSingleRowCase{"99 / 3 = 33", 20, 79, 3, 4, true},
        TSingleRowCase{"100 / 3 has fraction 0.333...", 20, 80, 3, 4, false},
        TSingleRowCase{"100 / 3 even to 2 places", 20, 80, 3, 2, false},
        TSingleRowCase{"one satellite always fits", 17, 88, 1, 16, true},
        TSingleRowCase{"103 / 5 = 20.6", 17, 86, 5, 4, false},
        TSingleRowCase{"105 / 5 = 21", 19, 86, 5, 16, true},
        TSingleRowCase{"negative sum -99 / 3", -20, -79, 3, 4, true},
        TSingleRowCase{"negative sum -100 / 3", -20, -80, 3, 4, false},
        TSingleRowCase{"no satellites: division by zero rejects", 20, 79, 0, 4, false},
        TSingleRowCase{"no satellites and a zero sum", 0, 0, 0, 4, false},
        // The sums are exact 64-bit integers; wrapped to 32 bits they would give the other answer.
        TSingleRowCase{"sum beyond 32 bits, 2^31 + 1 = 3 * 715827883", IntLimits::max(), 2, 3, 16, true},
        TSingleRowCase{"sum below 32 bits, -2^31 - 2", IntLimits::min(), -2, 3, 16, false},
        TSingleRowCase{"sum of the two extremes", IntLimits::min(), IntLimits::max(), 1, 16, true},
        // 10^2 < 2 * nw: the fraction 0.99 times 100 is not quite 99, and its integer part 98.
        TSingleRowCase{"99 / 100 to 2 places", 40, 59, 100, 2, false},
        TSingleRowCase{"201 / 200 to 2 places passes, 0.005 * 100 < 1", 100, 101, 200, 2, true}));

// Every remainder of the sum over every number of satellites, near zero and near the end of the
// 64-bit sums, at the precisions on either side of 10^assTol = 2*nw, against the literal test.
TEST(AssemblySingleRow, GivesTheLiteralAnswerForEveryRemainderAndSatellites) {
    for (const int assTol : {2, 3, 4, 16}) {
        for (int nw = 1; nw <= 255; ++nw) {
            for (const int32_t z2 : {0, IntLimits::max()}) {
                for (int32_t z1 = -3; z1 <= 2 * nw + 3; ++z1) {
                    TGearVariant variant;
                    variant.Z[1] = z1;
                    variant.Z[2] = z2;
                    variant.nw = static_cast<uint8_t>(nw);
                    ASSERT_EQ(AssemblyTestSingleRow(variant, assTol),
                              LiteralAssemblyTestSingleRow(variant, assTol))
                        << z1 << " + " << z2 << " over " << nw << " to " << assTol << " places";
                }
            }
        }
    }
}

}  // namespace
