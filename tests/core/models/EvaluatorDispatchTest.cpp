// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/models/Evaluators.h"
#include "tests/core/models/EvaluatorTestSupport.h"

namespace {

// Pairs a scheme number with the function pointer the lookup must return; nullptr stands for a
// number that has no evaluator.
struct DispatchCase {
    int scheme;
    SchemeEvaluator evaluator;
};

TEST(EvaluatorOfScheme, MapsEverySchemeNumber) {
    // The table goes past both ends of the range and includes the gaps 8 and 11. Schemes 6 and 7
    // must give the same pointer, since one function serves both.
    const DispatchCase cases[] = {
        {-1, nullptr},
        {0, nullptr},
        {1, EvaluateScheme1},
        {2, EvaluateScheme2},
        {3, EvaluateScheme3},
        {4, EvaluateScheme4},
        {5, EvaluateScheme5},
        {6, EvaluateSchemes6And7},
        {7, EvaluateSchemes6And7},
        {8, nullptr},
        {9, EvaluateScheme9},
        {10, EvaluateScheme10},
        {11, nullptr},
        {12, EvaluateScheme12},
        {13, nullptr},
        {14, nullptr},
        {1000, nullptr},
    };
    for (const DispatchCase &c : cases) {
        EXPECT_EQ(EvaluatorOfScheme(c.scheme), c.evaluator) << "scheme " << c.scheme;
    }
}

TEST(EvaluateVariant, CallsTheSchemesEvaluator) {
    const TRunSettings settings = WithComAx();
    for (int scheme = 1; scheme <= 13; ++scheme) {
        const SchemeEvaluator evaluator = EvaluatorOfScheme(scheme);
        if (evaluator == nullptr) {
            // Skips 8, 11 and 13, whose zero result the next test checks.
            continue;
        }
        // An evaluator may overwrite tooth numbers with completed ones, so each call gets its own
        // copy, taken before either runs.
        TGearVariant direct = MakeTestVariant({20, 100, 80, 30, 25});
        TGearVariant dispatched = direct;
        const float ratio = evaluator(direct, settings, kDefaultAssTol, nullptr);
        EXPECT_EQ(EvaluateVariant(scheme, dispatched, settings, kDefaultAssTol), ratio)
            << "scheme " << scheme;
        // Two rejected variants would both give 0, so the tooth numbers are compared as well as
        // the ratio.
        EXPECT_TRUE(dispatched.Z == direct.Z) << "scheme " << scheme;
    }
}

TEST(EvaluateVariant, SchemesWithoutAnEvaluatorGiveZeroAndLeaveTheVariant) {
    const TRunSettings settings = WithComAx();
    for (const int scheme : {-5, 0, 8, 11, 13, 14, 255}) {
        for (int z = 17; z <= 100; z += 9) {
            // The first two wheels run in opposite directions: z = 17 gives 17, 100, 20 and z = 98
            // gives 98, 19, 101.
            TGearVariant variant = MakeTestVariant({z, 100 - z + 17, z + 3, 40, 30});
            const TGearVariant before = variant;
            EXPECT_EQ(EvaluateVariant(scheme, variant, settings, kDefaultAssTol), 0.0f)
                << "scheme " << scheme;
            EXPECT_TRUE(variant.Z == before.Z) << "scheme " << scheme;
        }
    }
}

TEST(EvaluateVariant, ANewVariantHasModuleFactorsOfOne) {
    const TGearVariant variant;
    EXPECT_EQ(variant.Module1, 1.0f);
    EXPECT_EQ(variant.Module2, 1.0f);
    EXPECT_TRUE(variant.Z == TToothNumbers{});
    // Module mode with the default factors completes exactly as module mode off.
    TRunSettings moduleMode = WithComAx();
    moduleMode.ModuleMode = 1;
    // These schemes have two rows whose factors enter the completion. A module of 1.0 gives the
    // factor 1, the same as with module mode off, so ratio and teeth must agree exactly. Scheme 7
    // shares its evaluator with 6.
    for (int scheme : {4, 5, 6, 12}) {
        TGearVariant on = MakeTestVariant({20, 100, 80, 30, 25});
        TGearVariant off = on;
        EXPECT_EQ(EvaluateVariant(scheme, on, moduleMode, kDefaultAssTol),
                  EvaluateVariant(scheme, off, WithComAx(), kDefaultAssTol));
        EXPECT_TRUE(on.Z == off.Z) << "scheme " << scheme;
    }
}

}  // namespace
