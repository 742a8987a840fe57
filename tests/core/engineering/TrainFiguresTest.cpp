// SPDX-License-Identifier: GPL-3.0-or-later
// The sizes, centre distances, common factors and tip clearances of hand-worked trains.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "core/engineering/TrainFigures.h"

namespace {

using Teeth = std::array<int32_t, 5>;

TGearVariant Variant(const Teeth &teeth, uint8_t nw) {
    TGearVariant variant;
    for (int wheel = 1; wheel <= 5; ++wheel) variant.Z[wheel] = teeth[static_cast<size_t>(wheel - 1)];
    variant.nw = nw;
    return variant;
}

struct FiguresCase {
    const char *name;
    int scheme;
    Teeth teeth;
    uint8_t nw;
    long double moduleMm;
    long double diameterModules;
    int rowCount;
    std::array<long double, 2> centreDistanceMm;
    int commonFactor;
};

// D is the largest of each ring's Z + 7.9 and each row's centre distance + Zs + 2 (in modules).
const FiguresCase kFigures[] = {
    // ring 87.9 against the envelope 50 + 30 + 2; both meshes share 10
    {"Scheme1RingIsWidest", 1, {20, 80, 30, 0, 0}, 3, 2.0L, 87.9L, 1, {50.0L, 0}, 10},
    {"Scheme1HuntingTeeth", 1, {19, 83, 32, 0, 0}, 3, 1.0L, 90.9L, 1, {25.5L, 0}, 1},
    // satellite 3 sweeps 70 + 50 + 2 = 122, wider than ring 2 (107.9)
    {"Scheme4BigSatelliteIsWidest", 4, {20, 100, 50, 30, 0}, 3, 1.0L, 122.0L, 2, {35.0L, 35.0L}, 10},
    // the rows 79 + 37 + 2 = 118 and 118 + 55 + 2 = 175
    {"Scheme9SmallestTeethLargestTrain", 9, {42, 63, 37, 55, 0}, 3, 1.5L, 175.0L, 2, {59.25L, 88.5L}, 1},
    {"Scheme9LargerTeethSmallerTrain", 9, {51, 78, 31, 25, 0}, 3, 1.0L, 130.0L, 2, {41.0L, 51.5L}, 1},
    // rings 107.9 and 97.9; 100 and 25 share 25
    {"Scheme10", 10, {100, 90, 25, 20, 0}, 3, 1.0L, 107.9L, 2, {37.5L, 35.0L}, 25},
    // ring 3 (87.9) is the widest; ring 2 and satellite 5 share 25
    {"Scheme12", 12, {20, 75, 80, 30, 25}, 3, 0.5L, 87.9L, 2, {12.5L, 12.5L}, 25},
    // rows of unequal centre distance (no coaxiality): 80 and 75
    {"Scheme6NotCoaxial", 6, {100, 95, 20, 20, 0}, 3, 1.0L, 107.9L, 2, {40.0L, 37.5L}, 20},
};

class FiguresTest : public testing::TestWithParam<FiguresCase> {};

TEST_P(FiguresTest, sizesCentreDistancesAndCommonFactor) {
    const FiguresCase &c = GetParam();
    TEngineeringInputs inputs;
    inputs.moduleMm = c.moduleMm;
    const std::optional<TTrainFigures> figures = TrainFiguresOf(c.scheme, Variant(c.teeth, c.nw), inputs);
    ASSERT_TRUE(figures);
    EXPECT_NEAR(static_cast<double>(figures->diameterModules), static_cast<double>(c.diameterModules), 1e-12);
    EXPECT_NEAR(static_cast<double>(figures->diameterMm), static_cast<double>(c.diameterModules * c.moduleMm),
                1e-12);
    ASSERT_EQ(figures->rowCount, c.rowCount);
    for (int k = 0; k < c.rowCount; ++k) {
        EXPECT_NEAR(static_cast<double>(figures->centreDistanceMm[static_cast<size_t>(k)]),
                    static_cast<double>(c.centreDistanceMm[static_cast<size_t>(k)]), 1e-12)
            << "row " << k + 1;
    }
    EXPECT_EQ(figures->commonFactor, c.commonFactor);
}

INSTANTIATE_TEST_SUITE_P(HandWorked, FiguresTest, testing::ValuesIn(kFigures),
                         [](const testing::TestParamInfo<FiguresCase> &info) {
                             return std::string(info.param.name);
                         });

struct ClearanceCase {
    const char *name;
    int scheme;
    Teeth teeth;
    uint8_t nw;
    std::optional<double> modules;
};

const ClearanceCase kClearances[] = {
    // 2 * 128 * sin 60 - 2 * 110 = 1.70 tooth numbers: 0.85 module, though it keeps a gap of 8
    {"Scheme1TipsNearlyTouch", 1, {20, 236, 108, 0, 0}, 3, 0.85},
    // 2 * 50 * sin 45 - 2 * 22 = 26.71
    {"Scheme1FourSatellites", 1, {20, 80, 30, 0, 0}, 4, (100.0 * 0.70710678118654752 - 64.0) / 2.0},
    // the rows leave 25.28 and 42.60, the pairs d - 44 with d = 51.44
    {"Scheme9PairsAreClosest", 9, {20, 30, 20, 20, 0}, 3, 3.72},
    {"OneSatelliteHasNoNeighbour", 1, {20, 80, 30, 0, 0}, 1, std::nullopt},
    // 17 + 17 against 100 + 20 from the axis: the pair forms no triangle and cannot be placed
    {"Scheme9PairThatCannotBePlaced", 9, {17, 100, 17, 20, 0}, 3, std::nullopt},
};

class ClearanceTest : public testing::TestWithParam<ClearanceCase> {};

TEST_P(ClearanceTest, smallestGapBetweenTipCircles) {
    const ClearanceCase &c = GetParam();
    TEngineeringInputs inputs;
    inputs.moduleMm = 2.0L;
    const std::optional<TTrainFigures> figures = TrainFiguresOf(c.scheme, Variant(c.teeth, c.nw), inputs);
    ASSERT_TRUE(figures);
    ASSERT_EQ(figures->tipClearanceModules.has_value(), c.modules.has_value());
    if (!c.modules) return;
    EXPECT_NEAR(static_cast<double>(*figures->tipClearanceModules), *c.modules, 0.005);
    EXPECT_NEAR(static_cast<double>(*figures->tipClearanceMm),
                2.0 * static_cast<double>(*figures->tipClearanceModules), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(HandWorked, ClearanceTest, testing::ValuesIn(kClearances),
                         [](const testing::TestParamInfo<ClearanceCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(Figures, noneForASchemeWithoutEvaluator) {
    EXPECT_FALSE(TrainFiguresOf(8, Variant({20, 80, 30, 30, 0}, 3), {}));
    EXPECT_FALSE(TrainFiguresOf(0, Variant({20, 80, 30, 30, 0}, 3), {}));
}

TEST(Figures, efficiencyIsTheBalancesWithTheInputsMeshes) {
    TEngineeringInputs inputs;
    inputs.meshes = {0.95L, 0.97L};
    const std::optional<TTrainFigures> figures = TrainFiguresOf(1, Variant({20, 80, 30, 0, 0}, 3), inputs);
    ASSERT_TRUE(figures);
    EXPECT_NEAR(static_cast<double>(figures->balance.efficiency), (20.0 + 80.0 * 0.95 * 0.97) / 100.0, 1e-12);
}

// The figures the best of many trains is looked for by are those of all the figures, to the bit.
TEST(Figures, balanceAndDiameterAloneAreThoseOfAllTheFigures) {
    std::mt19937 random(12);
    std::uniform_int_distribution<int32_t> tooth(17, 300);
    TEngineeringInputs inputs;
    inputs.meshes = {0.97L, 0.985L};
    inputs.moduleMm = 2.5L;
    for (int scheme : {1, 2, 3, 4, 5, 6, 7, 9, 10, 12}) {
        for (int set = 0; set < 200; ++set) {
            const TGearVariant variant =
                Variant({tooth(random), tooth(random), tooth(random), tooth(random), tooth(random)}, 3);
            const std::optional<TTrainFigures> all = TrainFiguresOf(scheme, variant, inputs);
            const std::optional<TTrainFigures> chosen =
                TrainFiguresOf(scheme, variant, inputs, TFigureSet::BalanceAndDiameter);
            ASSERT_EQ(chosen.has_value(), all.has_value()) << scheme;
            if (!all) continue;
            EXPECT_EQ(chosen->balance.efficiency, all->balance.efficiency) << scheme;
            EXPECT_EQ(chosen->balance.selfLocking, all->balance.selfLocking) << scheme;
            EXPECT_EQ(chosen->diameterModules, all->diameterModules) << scheme;
            EXPECT_EQ(chosen->diameterMm, all->diameterMm) << scheme;
            EXPECT_FALSE(chosen->tipClearanceModules) << scheme;
        }
    }
}

// One figure maker for many trains of a scheme, and the two figures alone, give the bits of each
// train's own figures; a train without figures has neither.
TEST(Figures, oneMakerAndItsChoiceFiguresGiveEachTrainsFigures) {
    std::mt19937 random(13);
    // Now and then a wheel without teeth: a train without figures.
    std::uniform_int_distribution<int32_t> tooth(-10, 300);
    TEngineeringInputs inputs;
    inputs.meshes = {0.96L, 0.99L};
    for (int scheme : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
        const TTrainFigureMaker maker(scheme, inputs, TFigureSet::BalanceAndDiameter);
        for (int set = 0; set < 300; ++set) {
            const TGearVariant variant = Variant({tooth(random) + 17, tooth(random) + 17, tooth(random) + 17,
                                                  tooth(random) + 17, tooth(random)},
                                                 3);
            const std::optional<TTrainFigures> own =
                TrainFiguresOf(scheme, variant, inputs, TFigureSet::BalanceAndDiameter);
            const std::optional<TTrainFigures> made = maker.Of(variant);
            const std::optional<TChoiceFigures> choice = maker.ChoiceFiguresOf(variant.Z);
            ASSERT_EQ(made.has_value(), own.has_value()) << scheme;
            ASSERT_EQ(choice.has_value(), own.has_value()) << scheme;
            if (!own) continue;
            EXPECT_EQ(made->balance.efficiency, own->balance.efficiency) << scheme;
            EXPECT_EQ(made->balance.ratio, own->balance.ratio) << scheme;
            EXPECT_EQ(made->diameterModules, own->diameterModules) << scheme;
            EXPECT_EQ(choice->efficiency, own->balance.efficiency) << scheme;
            EXPECT_EQ(choice->diameterModules, own->diameterModules) << scheme;
        }
    }
}

}  // namespace
