// SPDX-License-Identifier: GPL-3.0-or-later
// Qi of liblpgen.so: the worked points, the rules of the call, and agreement with the digit-by-digit
// definition over every point a run can ask for.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "lpgen/QiProc.h"
#include "lpgen/lpgen.h"
#include "tests/reference/LiteralQi.h"

namespace {

constexpr int32_t kLastPointNumber = 1 << 20;
constexpr float kUntouched = -12345.0f;

// Room for every dimension and a guard zone behind it, all set to kUntouched.
struct TOutput {
    std::array<float, 300> values;
    TOutput() { values.fill(kUntouched); }
    int FirstTouchedFrom(int index) const {
        for (int k = index; k < static_cast<int>(values.size()); ++k) {
            if (values[k] != kUntouched) {
                return k;
            }
        }
        return -1;
    }
};

std::array<float, 8> FirstEight(int32_t pointNumber) {
    TOutput output;
    Qi(pointNumber, 8, output.values.data());
    std::array<float, 8> coordinates;
    for (int k = 0; k < 8; ++k) {
        coordinates[k] = output.values[k];
    }
    return coordinates;
}

struct TWorkedPoint {
    int32_t pointNumber;
    std::array<double, 8> coordinates;
};

const TWorkedPoint kWorkedPoints[] = {
    {1, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
    {2, {0.25, 0.75, 0.25, 0.75, 0.25, 0.75, 0.25, 0.75}},
    {3, {0.75, 0.25, 0.75, 0.25, 0.75, 0.25, 0.75, 0.25}},
    {4, {1 / 8.0, 5 / 8.0, 7 / 8.0, 7 / 8.0, 5 / 8.0, 1 / 8.0, 3 / 8.0, 3 / 8.0}},
    {8, {1 / 16.0, 15 / 16.0, 11 / 16.0, 5 / 16.0, 3 / 16.0, 1 / 16.0, 7 / 16.0, 9 / 16.0}},
    {128, {0.00390625, 0.99609375, 0.30859375, 0.57421875, 0.55078125, 0.34765625, 0.67578125, 0.16796875}},
    {1000,
     {0.0927734375, 0.1611328125, 0.8193359375, 0.1708984375, 0.4306640625, 0.9033203125, 0.0498046875,
      0.3974609375}},
};

TEST(Qi, WorkedPointsHaveTheirExactCoordinates) {
    for (const TWorkedPoint &point : kWorkedPoints) {
        const std::array<float, 8> coordinates = FirstEight(point.pointNumber);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(coordinates[k], static_cast<float>(point.coordinates[k]))
                << "point " << point.pointNumber << ", dimension " << k + 1;
        }
    }
}

TEST(Qi, PowerOfTwoGivesItsOwnDirectionNumberNeverZero) {
    for (int m = 1; m <= 20; ++m) {
        TOutput output;
        Qi(1 << (m - 1), kLpDimensionCount, output.values.data());
        for (int dimension = 1; dimension <= kLpDimensionCount; ++dimension) {
            const float expected = std::ldexp(static_cast<float>(LpNumerators[dimension - 1][m - 1]), -m);
            EXPECT_EQ(output.values[dimension - 1], expected)
                << "point 2^" << m - 1 << ", dimension " << dimension;
            EXPECT_GT(output.values[dimension - 1], 0.0f);
        }
    }
}

// The last point of a run at the greatest depth takes the 21st numerator of each dimension.
TEST(Qi, LastPointOfTheDeepestRunUsesTheTwentyFirstNumerator) {
    TOutput output;
    Qi(kLastPointNumber, kLpDimensionCount, output.values.data());
    for (int dimension = 1; dimension <= kLpDimensionCount; ++dimension) {
        const float coordinate = output.values[dimension - 1];
        EXPECT_EQ(coordinate, std::ldexp(static_cast<float>(LpTwentyFirstNumerators[dimension - 1]), -21))
            << "dimension " << dimension;
        EXPECT_GT(coordinate, 0.0f);
        EXPECT_LT(coordinate, 1.0f);
    }
}

// i with its m binary digits written in reverse order after the point.
float ReversedDigits(int32_t pointNumber) {
    float fraction = 0;
    int k = 1;
    for (int32_t rest = pointNumber; rest != 0; rest >>= 1, ++k) {
        if ((rest & 1) != 0) {
            fraction += std::ldexp(1.0f, -k);
        }
    }
    return fraction;
}

TEST(Qi, FirstDimensionIsThePointNumberWithItsDigitsReversed) {
    TOutput six;
    Qi(6, 1, six.values.data());
    EXPECT_EQ(six.values[0], 3 / 8.0f);
    for (int32_t pointNumber = 1; pointNumber <= kLastPointNumber; ++pointNumber) {
        float coordinate = kUntouched;
        Qi(pointNumber, 1, &coordinate);
        ASSERT_EQ(coordinate, ReversedDigits(pointNumber)) << "point " << pointNumber;
    }
}

TEST(Qi, FewerDimensionsGiveTheSameLeadingValuesAndWriteNothingMore) {
    const int32_t pointNumbers[] = {
        1, 2, 3, 7, 1000, 65535, 65536, 777777, kLastPointNumber - 1, kLastPointNumber};
    for (const int32_t pointNumber : pointNumbers) {
        TOutput all;
        Qi(pointNumber, kLpDimensionCount, all.values.data());
        EXPECT_EQ(all.FirstTouchedFrom(kLpDimensionCount), -1) << "point " << pointNumber;
        for (int count = 0; count <= kLpDimensionCount; ++count) {
            TOutput some;
            Qi(pointNumber, static_cast<uint8_t>(count), some.values.data());
            for (int k = 0; k < count; ++k) {
                EXPECT_EQ(some.values[k], all.values[k]) << "point " << pointNumber << ", count " << count;
            }
            EXPECT_EQ(some.FirstTouchedFrom(count), -1) << "point " << pointNumber << ", count " << count;
        }
    }
}

// Every count, the two of a run and those of the general path: the point number is tested before
// anything is read.
TEST(Qi, PointNumbersOutsideTheRunWriteNothing) {
    const int32_t outside[] = {0, -1, -1000, INT32_MIN, kLastPointNumber + 1, 1 << 24, INT32_MAX};
    for (const int32_t pointNumber : outside) {
        for (int count = 0; count <= 255; ++count) {
            TOutput output;
            Qi(pointNumber, static_cast<uint8_t>(count), output.values.data());
            EXPECT_EQ(output.FirstTouchedFrom(0), -1) << "point " << pointNumber << ", count " << count;
        }
    }
}

TEST(Qi, CountsBeyondTheTableWriteNothing) {
    for (const int32_t pointNumber : {1, 1000, kLastPointNumber - 1, kLastPointNumber}) {
        for (int count = kLpDimensionCount + 1; count <= 255; ++count) {
            TOutput output;
            Qi(pointNumber, static_cast<uint8_t>(count), output.values.data());
            EXPECT_EQ(output.FirstTouchedFrom(0), -1) << "point " << pointNumber << ", count " << count;
        }
    }
}

TEST(Qi, CountZeroWritesNothing) {
    TOutput output;
    Qi(5, 0, output.values.data());
    EXPECT_EQ(output.FirstTouchedFrom(0), -1);
}

TEST(Qi, SamePointAlwaysGivesTheSameValues) { EXPECT_EQ(FirstEight(777), FirstEight(777)); }

// Compares dimensions firstDimension to lastDimension of every point in [first, last], step stride.
void ExpectAgreementWithTheDefinition(int32_t first, int32_t last, int32_t stride, int firstDimension,
                                      int lastDimension) {
    std::array<float, kLpDimensionCount> fast;
    for (int32_t pointNumber = first; pointNumber <= last; pointNumber += stride) {
        Qi(pointNumber, static_cast<uint8_t>(lastDimension), fast.data());
        for (int dimension = firstDimension; dimension <= lastDimension; ++dimension) {
            const float literal = LiteralQiCoordinate(pointNumber, dimension);
            if (fast[dimension - 1] != literal) {
                FAIL() << "point " << pointNumber << ", dimension " << dimension << ": "
                       << fast[dimension - 1] << " instead of " << literal;
            }
        }
    }
}

// Every point of the deepest run in every dimension the program asks for (5, or 8 in module mode).
TEST(Qi, AgreesWithTheDefinitionAtEveryPointInTheDimensionsTheProgramUses) {
    ExpectAgreementWithTheDefinition(1, kLastPointNumber, 1, 1, 8);
}

// Counts 5 and 8 take code of their own, the other counts a general loop: at every point each count
// up to 8 gives the first values of module mode's eight (checked against the definition above), and
// nothing is written after them.
TEST(Qi, EveryCountUpToEightGivesTheFirstOfEightAtEveryPoint) {
    for (int32_t pointNumber = 1; pointNumber <= kLastPointNumber; ++pointNumber) {
        std::array<float, 8> eight;
        Qi(pointNumber, 8, eight.data());
        for (int count = 1; count < 8; ++count) {
            std::array<float, 9> some;
            some.fill(kUntouched);
            Qi(pointNumber, static_cast<uint8_t>(count), some.data());
            for (int k = 0; k < 9; ++k) {
                const float expected = k < count ? eight[k] : kUntouched;
                if (some[k] != expected) {
                    FAIL() << "point " << pointNumber << ", count " << count << ", coordinate " << k + 1;
                }
            }
        }
    }
}

// The combined directions of every dimension of the points walked in order. From i - 1 to i the
// digits up to the lowest set digit of i flip, so the exclusive or of the directions of the set digits
// changes by the directions of those digits: the plain definition, one step per point.
class TCombinedDirectionsWalk {
  public:
    TCombinedDirectionsWalk() {
        for (int dimension = 0; dimension < kLpDimensionCount; ++dimension) {
            uint32_t flipped = 0;
            for (int l = 1; l <= kDigitCount; ++l) {
                flipped ^= ScaledDirection(dimension, l);
                flippedUpTo_[static_cast<size_t>(dimension)][static_cast<size_t>(l - 1)] = flipped;
            }
        }
    }

    // From point i - 1 (0 at the start) to point i.
    void StepTo(int32_t pointNumber) {
        const auto lowestSetDigit = static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(pointNumber)));
        for (size_t dimension = 0; dimension < combined_.size(); ++dimension) {
            combined_[dimension] ^= flippedUpTo_[dimension][lowestSetDigit];
        }
    }

    float Coordinate(int dimension) const {
        return static_cast<float>(combined_[static_cast<size_t>(dimension - 1)]) * kScale;
    }

  private:
    static constexpr int kDigitCount = kLpNumeratorCount + 1;
    static inline const float kScale = std::ldexp(1.0f, -kDigitCount);

    // V^(l) * 2^21.
    static uint32_t ScaledDirection(int dimension, int l) {
        const int32_t numerator =
            l <= kLpNumeratorCount ? LpNumerators[dimension][l - 1] : LpTwentyFirstNumerators[dimension];
        return static_cast<uint32_t>(numerator) << (kDigitCount - l);
    }

    std::array<std::array<uint32_t, kDigitCount>, kLpDimensionCount> flippedUpTo_{};
    std::array<uint32_t, kLpDimensionCount> combined_{};
};

// Counts between 8 and the whole width write the leading values of the whole width and nothing
// after them.
testing::AssertionResult WiderCountsWriteTheirOwnCoordinates(
    int32_t pointNumber, const std::array<float, kLpDimensionCount> &all) {
    for (const int count : {9, 30, kLpDimensionCount - 1}) {
        std::array<float, kLpDimensionCount + 1> some;
        some.fill(kUntouched);
        Qi(pointNumber, static_cast<uint8_t>(count), some.data());
        for (int k = 0; k <= count; ++k) {
            const float expected = k < count ? all[static_cast<size_t>(k)] : kUntouched;
            if (some[static_cast<size_t>(k)] != expected) {
                return testing::AssertionFailure()
                       << "point " << pointNumber << ", count " << count << ", coordinate " << k + 1;
            }
        }
    }
    return testing::AssertionSuccess();
}

// The dimensions beyond the eighth come from rows of their own: every point in every dimension, and
// the wider counts on a stride that runs every byte of the point number through all its values.
TEST(Qi, AgreesWithTheCombinedDirectionsAtEveryPointInEveryDimension) {
    TCombinedDirectionsWalk walk;
    for (int32_t pointNumber = 1; pointNumber <= kLastPointNumber; ++pointNumber) {
        walk.StepTo(pointNumber);
        std::array<float, kLpDimensionCount> all;
        Qi(pointNumber, kLpDimensionCount, all.data());
        for (int dimension = 1; dimension <= kLpDimensionCount; ++dimension) {
            if (all[dimension - 1] != walk.Coordinate(dimension)) {
                FAIL() << "point " << pointNumber << ", dimension " << dimension << ": " << all[dimension - 1]
                       << " instead of " << walk.Coordinate(dimension);
            }
        }
        if (pointNumber % 7 == 0 || pointNumber == kLastPointNumber) {
            ASSERT_TRUE(WiderCountsWriteTheirOwnCoordinates(pointNumber, all));
        }
    }
}

// The other dimensions on every short point and a stride that runs each of the low and middle bytes
// of the point number through all its values, plus the end of the run.
TEST(Qi, AgreesWithTheDefinitionInTheOtherDimensions) {
    ExpectAgreementWithTheDefinition(1, 1 << 12, 1, 9, kLpDimensionCount);
    ExpectAgreementWithTheDefinition(1 << 12, kLastPointNumber, 37, 9, kLpDimensionCount);
    ExpectAgreementWithTheDefinition(kLastPointNumber - 300, kLastPointNumber, 1, 9, kLpDimensionCount);
}

TEST(Qi, EveryCoordinateIsAMultipleOfItsDigitScaleInsideTheUnitInterval) {
    std::array<float, kLpDimensionCount> coordinates;
    for (int32_t pointNumber = 1; pointNumber <= kLastPointNumber; pointNumber = pointNumber * 3 + 1) {
        int m = 0;
        while ((pointNumber >> m) != 0) {
            ++m;
        }
        Qi(pointNumber, kLpDimensionCount, coordinates.data());
        for (const float coordinate : coordinates) {
            EXPECT_GE(coordinate, 0.0f);
            EXPECT_LT(coordinate, 1.0f);
            const float scaled = std::ldexp(coordinate, m);
            EXPECT_EQ(scaled, std::floor(scaled)) << "point " << pointNumber;
        }
    }
}

TEST(LiteralQi, FollowsTheSameCallRules) {
    TOutput outside;
    LiteralQi(0, 8, outside.values.data());
    LiteralQi(kLastPointNumber + 1, 8, outside.values.data());
    LiteralQi(5, kLpDimensionCount + 1, outside.values.data());
    EXPECT_EQ(outside.FirstTouchedFrom(0), -1);
    TOutput fast;
    TOutput literal;
    Qi(1000, 8, fast.values.data());
    LiteralQi(1000, 8, literal.values.data());
    EXPECT_EQ(fast.values, literal.values);
}

}  // namespace
