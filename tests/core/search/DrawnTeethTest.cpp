// SPDX-License-Identifier: GPL-3.0-or-later
// The tooth numbers drawn once for several searches against the variants MakeVariant builds, and a
// search in parts that takes them against the plain run.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "core/search/BatchSearch.h"
#include "core/search/DrawnTeeth.h"
#include "core/search/VariantBuilder.h"
#include "tests/core/search/BatchTestSupport.h"

namespace {

// Checks that a table of tooth numbers drawn once can stand in for drawing them point by point.
// The first test places each point from the table and compares it with MakeVariant; the second
// fixes which mappings a table may serve. The parameterised test then gives a table drawn for
// another scheme to a search in parts and expects the rows and optimum of the plain run. Serves is
// the gate: Place is called directly only after it has agreed.
TVariantMapping Mapping(uint8_t wheelCount, int32_t zmax, bool mdl, bool reversed, uint8_t nw) {
    TVariantMapping mapping;
    mapping.wheelCount = wheelCount;
    mapping.zmax = zmax;
    mapping.mdl = mdl;
    mapping.zSetModeNew = reversed;
    mapping.nw = nw;
    return mapping;
}

// The wheels above the wheel count keep what the variant held, as MakeVariant leaves them.
TGearVariant Untouched() {
    TGearVariant variant;
    // Distinct negative values cannot be mistaken for drawn teeth, so a write to the wrong wheel
    // or a missing write shows up in the comparison.
    for (int wheel = 1; wheel <= 5; ++wheel) variant.Z[wheel] = -wheel;
    variant.nw = 0;
    return variant;
}

TEST(DrawnTeeth, PlacesEveryPointAsMakeVariantBuildsIt) {
    constexpr int32_t kPoints = 3000;
    for (const bool mdl : {false, true}) {
        // Above, at and below 17, the other end of the range: at 17 there is a single possible
        // value, and at 5 the range runs from 5 to 17.
        for (const int32_t zmax : {400, 17, 5}) {
            const TDrawnTeeth drawn(Mapping(5, zmax, mdl, false, 3), kPoints, 3);
            for (uint8_t wheelCount = 1; wheelCount <= 5; ++wheelCount) {
                for (const bool reversed : {false, true}) {
                    // The table was drawn with nw 3 and wheels not reversed. Asking with nw 4 and
                    // both orders shows that these come from the mapping given to Place.
                    const TVariantMapping mapping = Mapping(wheelCount, zmax, mdl, reversed, 4);
                    ASSERT_TRUE(drawn.Serves(mapping, kPoints));
                    for (int32_t point = 1; point <= kPoints; ++point) {
                        TGearVariant expected = Untouched();
                        MakeVariant(point, mapping, expected);
                        TGearVariant actual = Untouched();
                        drawn.Place(point, mapping, actual);
                        ASSERT_EQ(actual.Z, expected.Z)
                            << "point " << point << ", wheels " << int{wheelCount};
                        ASSERT_EQ(actual.nw, expected.nw);
                    }
                }
            }
        }
    }
}

TEST(DrawnTeeth, ServesOnlyTheSamePointsZmaxAndCoordinates) {
    const TDrawnTeeth drawn(Mapping(3, 200, false, false, 3), 1024, 2);
    // Wheel count, wheel order and nw may all differ from those the table was drawn with. Each
    // refusal below changes one thing alone: the points, Zmax or mdl.
    EXPECT_TRUE(drawn.Serves(Mapping(4, 200, false, true, 5), 1024));
    EXPECT_FALSE(drawn.Serves(Mapping(3, 200, false, false, 3), 2048));
    EXPECT_FALSE(drawn.Serves(Mapping(3, 201, false, false, 3), 1024));
    EXPECT_FALSE(drawn.Serves(Mapping(3, 200, true, false, 3), 1024));
    // Tooth numbers the table cannot hold: it serves nothing, and the search asks Qi.
    const TDrawnTeeth tooLarge(Mapping(3, 40000, false, false, 3), 1024, 2);
    // Asked with the very mapping and point count it was drawn for, so the size of the tooth
    // numbers is the one reason to refuse.
    EXPECT_FALSE(tooLarge.Serves(Mapping(3, 40000, false, false, 3), 1024));
}

struct DrawnCase {
    const char *name;
    TTask task;
};

void PrintTo(const DrawnCase &drawnCase, std::ostream *out) { *out << drawnCase.name; }

class DrawnSearch : public testing::TestWithParam<DrawnCase> {};

// The same rows and optimum as the run that asks Qi, whichever scheme drew the teeth.
TEST_P(DrawnSearch, PartsTakingTheDrawnTeethGiveTheRunsResult) {
    const TTask &task = GetParam().task;
    const TBatchResult single = RunBatchSearch(task, '.', 1);
    ASSERT_GT(single.suitableCount, 0);
    TTask otherScheme = task;
    // Scheme 1 borrows from 4 and the others from 1, so no case uses teeth drawn for its own
    // scheme. Zmax and mdl are copied from the task, as Serves requires.
    otherScheme.scheme = task.scheme == 1 ? 4 : 1;
    otherScheme.wheelCount = 3;
    const TDrawnTeeth drawn(VariantMappingOf(otherScheme), PointCountOfDepth(task.depth), 2);
    // The parts receive a pointer to the table, which is declared first and therefore outlives
    // them.
    TBatchSearchParts parts(task, '.', 3, TPointCounts::None, &drawn);
    // Every chunk has to be evaluated before Merge.
    for (size_t chunk = 0; chunk < parts.ChunkCount(); ++chunk) parts.EvaluateChunk(chunk);
    const TBatchResult merged = parts.Merge();
    ASSERT_EQ(merged.suitableCount, single.suitableCount);
    ASSERT_EQ(merged.table.DataRowCount(), single.table.DataRowCount());
    for (int row = 1; row <= single.table.DataRowCount(); ++row) {
        ASSERT_EQ(merged.table.Row(row).number, single.table.Row(row).number) << row;
        ASSERT_EQ(merged.table.Row(row).z, single.table.Row(row).z) << row;
        ASSERT_EQ(merged.table.Row(row).ratio, single.table.Row(row).ratio) << row;
    }
    EXPECT_EQ(merged.opt.Num, single.opt.Num);
    EXPECT_EQ(merged.optSuffix, single.optSuffix);
}

TTask Reversed(TTask task) {
    task.zSetModeNew = true;
    return task;
}

TTask InModuleMode(TTask task) {
    task.mdl = true;
    return task;
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, DrawnSearch,
    testing::Values(DrawnCase{"StartValues", TaskOfScheme(1, "4", 13)}, DrawnCase{"Hardest", HardestTask(12)},
                    DrawnCase{"ReversedWheels", Reversed(WithConditionsOff(TaskOfScheme(12, "4", 13)))},
                    DrawnCase{"ModuleMode", InModuleMode(WithConditionsOff(TaskOfScheme(4, "10", 12)))}),
    [](const testing::TestParamInfo<DrawnCase> &info) { return std::string(info.param.name); });

}  // namespace
