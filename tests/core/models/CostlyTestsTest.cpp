// SPDX-License-Identifier: GPL-3.0-or-later
// CostlyTests after the evaluation without the neighbourhood and assembly tests against the plain
// evaluation with every condition: the same ratio, the same rejecting step and the same tooth
// numbers, for random variants of every scheme with an evaluator.
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/core/models/EvaluatorTestSupport.h"

namespace {

constexpr int kEvaluatedSchemes[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 12};
constexpr int kVariantsPerScheme = 20000;

TGearVariant RandomVariant(std::mt19937 &random) {
    std::uniform_int_distribution<int32_t> teeth(17, 200);
    std::uniform_int_distribution<int> nw(1, 5);
    return MakeTestVariant({teeth(random), teeth(random), teeth(random), teeth(random), teeth(random)},
                           static_cast<uint8_t>(nw(random)));
}

// Low precisions, so that assembly tests pass as well as fail.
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

class CostlyTestsOfScheme : public testing::TestWithParam<int> {};

TEST_P(CostlyTestsOfScheme, AfterTheCheapEvaluationGiveWhatTheFullOneGives) {
    const int scheme = GetParam();
    std::mt19937 random(static_cast<unsigned>(scheme) * 7919u);
    std::uniform_int_distribution<int> precision(2, 5);
    std::array<int, 3> outcomes{};  // neighbourhood rejected, assembly rejected, passed
    for (int k = 0; k < kVariantsPerScheme; ++k) {
        const TGearVariant drawn = RandomVariant(random);
        const TRunSettings settings = RandomSettings(random);
        const int assTol = precision(random);

        TGearVariant full = drawn;
        TRejection fullStep = TRejection::None;
        const float fullRatio = EvaluateVariant(scheme, full, settings, assTol, &fullStep);

        TRunSettings cheap = settings;
        cheap.Nbh = cheap.Assembly = false;
        TGearVariant split = drawn;
        TRejection splitStep = TRejection::None;
        const float cheapRatio = EvaluateVariant(scheme, split, cheap, assTol, &splitStep);
        const std::string what = "variant " + std::to_string(k);
        if (cheapRatio == 0.0f) {
            // The full evaluation rejects too, at the same or an earlier step.
            EXPECT_EQ(fullRatio, 0.0f) << what;
            continue;
        }
        const float splitRatio = CostlyTests(scheme, split, settings, assTol, cheapRatio, &splitStep);
        EXPECT_EQ(splitRatio, fullRatio) << what;
        EXPECT_EQ(splitStep, fullStep) << what;
        EXPECT_EQ(split.Z, full.Z) << what;
        if (fullStep == TRejection::Neighbourhood) ++outcomes[0];
        if (fullStep == TRejection::Assembly) ++outcomes[1];
        if (fullRatio != 0.0f) ++outcomes[2];
    }
    // The sample reaches every outcome of the two tests.
    for (const int count : outcomes) EXPECT_GT(count, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryScheme, CostlyTestsOfScheme, testing::ValuesIn(kEvaluatedSchemes),
                         [](const testing::TestParamInfo<int> &info) {
                             return "Scheme" + std::to_string(info.param);
                         });

TEST(CostlyTests, GiveZeroForASchemeWithoutAnEvaluator) {
    TRunSettings settings = ConditionsOff();
    const TGearVariant variant = MakeTestVariant({20, 60, 20, 0, 0}, 3);
    EXPECT_EQ(CostlyTests(8, variant, settings, 4, 4.0f), 0.0f);
    EXPECT_EQ(CostlyTests(0, variant, settings, 4, 4.0f), 0.0f);
}

}  // namespace
