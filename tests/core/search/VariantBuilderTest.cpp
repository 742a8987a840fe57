// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>

#include <gtest/gtest.h>

#include "core/models/GearVariant.h"
#include "core/search/VariantBuilder.h"
#include "core/task/Task.h"
#include "tests/reference/LiteralQi.h"

namespace {

using Teeth = std::array<int32_t, 5>;

// Fixes nw at 3 for every mapping built here; a test that cares about the satellite count sets nw
// afterwards on the returned copy.
TVariantMapping Mapping(uint8_t wheelCount, int32_t zmax, bool zSetModeNew = false, bool mdl = false) {
    TVariantMapping mapping;
    mapping.wheelCount = wheelCount;
    mapping.zmax = zmax;
    mapping.nw = 3;
    mapping.mdl = mdl;
    mapping.zSetModeNew = zSetModeNew;
    return mapping;
}

// Wheels the mapping does not fill keep this value.
constexpr int32_t kUntouched = 999;

// Fills Z[1] to Z[5] with 999 before the call, so a wheel that MakeVariant skips can be told from
// one it sets. The result shifts the 1-based Z to a 0-based array: teeth[0] is Z[1].
Teeth Build(int32_t point, const TVariantMapping &mapping) {
    TGearVariant variant;
    for (int wheel = 1; wheel <= 5; ++wheel) variant.Z[wheel] = kUntouched;
    MakeVariant(point, mapping, variant);
    return {variant.Z[1], variant.Z[2], variant.Z[3], variant.Z[4], variant.Z[5]};
}

struct WorkedExample {
    int32_t point;
    // An 8-bit type that a stream would print as a character, hence the int{} in PrintTo.
    uint8_t wheelCount;
    int32_t zmax;
    bool zSetModeNew;
    Teeth teeth;
};

// Point4Wheels3Zmax100Reversed: what tells the examples apart, as the test's name and in a failure.
void PrintTo(const WorkedExample &example, std::ostream *out) {
    *out << "Point" << example.point << "Wheels" << int{example.wheelCount} << "Zmax" << example.zmax
         << (example.zSetModeNew ? "Reversed" : "");
}

class MakeVariantExamples : public testing::TestWithParam<WorkedExample> {};

// Both calls expect the same teeth, so switching mdl on may neither shift the coordinates used for
// the wheels nor change their rounding.
TEST_P(MakeVariantExamples, GivesTheToothNumbers) {
    const WorkedExample &example = GetParam();
    EXPECT_EQ(Build(example.point, Mapping(example.wheelCount, example.zmax, example.zSetModeNew)),
              example.teeth);
    // Module mode asks for eight coordinates and uses the same first ones.
    EXPECT_EQ(Build(example.point, Mapping(example.wheelCount, example.zmax, example.zSetModeNew, true)),
              example.teeth);
}

constexpr int32_t U = kUntouched;

// The tooth numbers follow (zmax - 17) * coordinate + 17, rounded to the nearest integer with
// halves going to the even one. Zmax 17 makes the factor 0, so each wheel gets 17; Zmax 1 makes it
// -16, so 1/8 gives -2 + 17 = 15. The text from PrintTo becomes the test name, so it must hold
// just letters and digits and differ for each example.
INSTANTIATE_TEST_SUITE_P(
    Points, MakeVariantExamples,
    testing::Values(
        // Point 1 has every coordinate 0.5: 58.5 goes to the even 58.
        WorkedExample{1, 5, 100, false, {58, 58, 58, 58, 58}},
        // Point 2: 1/4, 3/4, 1/4 give 37.75, 79.25, 37.75.
        WorkedExample{2, 3, 100, false, {38, 79, 38, U, U}},
        // Point 4: 1/8, 5/8, 7/8 give 27.375, 68.875, 89.625.
        WorkedExample{4, 3, 100, false, {27, 69, 90, U, U}},
        // Zmax 101: 27.5, 69.5, 90.5 go to the even neighbours.
        WorkedExample{4, 3, 101, false, {28, 70, 90, U, U}},
        WorkedExample{4, 4, 17, false, {17, 17, 17, 17, U}},
        // Below 17 the larger coordinate gives the smaller tooth number: 15, 7, 3.
        WorkedExample{4, 3, 1, false, {15, 7, 3, U, U}},
        // Reverse order: coordinate 1 goes to Z3 and coordinate 3 to Z1.
        WorkedExample{4, 3, 100, true, {90, 69, 27, U, U}},
        WorkedExample{
            4, 5, 100, true, {Build(4, Mapping(5, 100))[4], Build(4, Mapping(5, 100))[3], 90, 69, 27}},
        WorkedExample{4, 0, 100, false, {U, U, U, U, U}}),
    [](const testing::TestParamInfo<WorkedExample> &info) { return testing::PrintToString(info.param); });

TEST(MakeVariant, CopiesTheSatelliteCountAndKeepsTheModuleFactors) {
    TGearVariant variant;
    variant.Module1 = 1.5f;
    variant.Module2 = 2.5f;
    TVariantMapping mapping = Mapping(3, 100);
    mapping.nw = 5;
    MakeVariant(7, mapping, variant);
    EXPECT_EQ(variant.nw, 5);
    EXPECT_EQ(variant.Module1, 1.5f);
    EXPECT_EQ(variant.Module2, 2.5f);
}

// With each coordinate 0 the formula leaves 0 * 83 + 17 = 17. Points outside the range are
// therefore no error at this level; CheckByNumber is where a number typed by the user is refused.
TEST(MakeVariant, PointWithoutCoordinatesMapsToTheLowestToothNumber) {
    // Qi has no point 0 and none beyond 2^20: the coordinates stay 0.
    EXPECT_EQ(Build(0, Mapping(3, 100)), (Teeth{17, 17, 17, U, U}));
    EXPECT_EQ(Build(-5, Mapping(3, 100)), (Teeth{17, 17, 17, U, U}));
    // 2^20 + 1, the first number past the last point.
    EXPECT_EQ(Build(1048577, Mapping(3, 100)), (Teeth{17, 17, 17, U, U}));
}

// Compares Build with the formula worked out independently from the reference coordinates, for
// factors below, at and above zero: Zmax 1 gives -16, 17 gives 0 and 400 gives 383.
TEST(MakeVariant, MatchesTheDefinitionOverManyPoints) {
    for (int32_t zmax : {1, 17, 18, 100, 101, 400}) {
        // Takes each point up to 5000 and then every 997th, which keeps the run short while still
        // reaching deep into the sequence.
        for (int32_t point = 1; point <= 1048576; point += point < 5000 ? 1 : 997) {
            std::array<float, 5> coordinates{};
            LiteralQi(point, 5, coordinates.data());
            const Teeth teeth = Build(point, Mapping(5, zmax));
            for (int k = 0; k < 5; ++k) {
                // The cast makes the whole expression long double, so the product of a float
                // coordinate and a small factor is not rounded before the tie test below.
                const long double exact = (zmax - 17) * static_cast<long double>(coordinates[k]) + 17;
                long double nearest = std::floor(exact + 0.5L);
                // The floor above rounds a half up; this takes it back to the even neighbour. For
                // 58.5 the floor gives 59, the difference is exactly 0.5 and 59 is odd, so 58
                // results. For 37.75 the difference is 0.25 and 38 stays.
                if (nearest - exact == 0.5L && std::fmod(nearest, 2.0L) != 0) nearest -= 1;
                ASSERT_EQ(teeth[k], static_cast<int32_t>(nearest)) << "point " << point << " zmax " << zmax;
            }
        }
    }
}

// The loop over many points steps by 997 and need not land on 2^20, so the last point gets its own
// test. Here nearbyintl does the rounding, to even on a half in the default rounding mode; 83 is
// 100 - 17.
TEST(MakeVariant, LastPointOfTheDeepestRun) {
    std::array<float, 5> coordinates{};
    LiteralQi(1048576, 5, coordinates.data());
    const Teeth teeth = Build(1048576, Mapping(5, 100));
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(teeth[k], static_cast<int32_t>(std::nearbyintl(83.0L * coordinates[k] + 17))) << k;
    }
}

// The three numbers differ from one another, so a value copied into the wrong numeric field would
// show.
TEST(VariantMapping, TakesTheTaskInputs) {
    TTask task;
    task.wheelCount = 4;
    task.zmax = 222;
    task.nw = 2;
    task.mdl = true;
    task.zSetModeNew = true;
    const TVariantMapping mapping = VariantMappingOf(task);
    EXPECT_EQ(mapping.wheelCount, 4);
    EXPECT_EQ(mapping.zmax, 222);
    EXPECT_EQ(mapping.nw, 2);
    EXPECT_TRUE(mapping.mdl);
    EXPECT_TRUE(mapping.zSetModeNew);
}

// Depths 1 to 20 are accepted and give 2 to the power of the depth; the neighbours 0 and 21 on
// either side must throw.
TEST(PointCount, IsTwoToTheDepth) {
    EXPECT_EQ(PointCountOfDepth(1), 2);
    EXPECT_EQ(PointCountOfDepth(12), 4096);
    EXPECT_EQ(PointCountOfDepth(20), 1048576);
    EXPECT_THROW(PointCountOfDepth(0), std::out_of_range);
    EXPECT_THROW(PointCountOfDepth(21), std::out_of_range);
}

}  // namespace
