// SPDX-License-Identifier: GPL-3.0-or-later
// The internal-gearing limits that each scheme applies: every limit at its bound and one below it,
// and the tooth numbers and differences that a scheme leaves unlimited.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "core/models/Evaluators.h"
#include "tests/core/models/EvaluatorTestSupport.h"

namespace {

// Takes tooth numbers that a scheme accepts with its limits on, changes one of them, and compares
// the evaluator's answer with the limits off and on. A row of the table joins an evaluator, a base
// and one change, and a single loop runs them all. The two settings differ only in InZ, so a ratio
// that turns to zero between them must come from the limits. Coaxiality, neighbourhood and
// assembly stay off, which lets the bases be chosen for the limits alone.
struct LimitCase {
    const char *limit;
    SchemeEvaluator evaluate;
    Teeth base;  // passes every limit of its scheme
    int wheel;   // the tooth number the case changes
    int32_t value;
    // The outcome with InZ on. With InZ off the changed numbers must give a ratio either way, so
    // false means refused by the limits and by nothing else.
    bool passes;
};

// Z2 = 85 and Z3 = 20 lie exactly on their bounds, so the base check already covers those values.
// The difference 85 - 20 = 65 stays far from 8 while one wheel moves by one tooth.
constexpr Teeth kSingleRow{20, 85, 20};
constexpr Teeth kScheme4{20, 100, 50, 30};
constexpr Teeth kScheme5{20, 60, 70, 30};
constexpr Teeth kSchemes6And7{100, 95, 20, 25};
// The centre distances 40, 50 and 40 must keep forming a triangle when Z1 or Z2 drops to 1. With
// Z1 = 1 they are 21, 50 and 40, and 29 <= 40 <= 71 still holds.
constexpr Teeth kScheme9{20, 30, 20, 20};
// This base cannot show a small Z1 - Z3: with Z3 = 95 the distances would be 5, 70 and 115, and
// 115 > 75 leaves no triangle. The two wide-ring bases below exist for that.
constexpr Teeth kScheme10{100, 90, 25, 20};
// A small difference Z1 - Z3 or Z2 - Z4 leaves a pair that can mesh only with the other ring wide.
constexpr Teeth kScheme10WideSecondRing{85, 120, 20, 20};
// With Z4 = 80 the distances are 100, 5 and 100, which form a triangle because 95 <= 100 <= 105.
// The difference 85 - 80 = 5 would fail a limit of 8, so a ratio shows that none applies.
constexpr Teeth kScheme10WideFirstRing{120, 85, 20, 20};
constexpr Teeth kScheme12{20, 90, 90, 30, 25};

// A row for a difference changes the satellite: with Z2 = 85, Z3 = 77 leaves 8 and passes, while
// 78 leaves 7 and fails. An "unlimited" row picks a value that a bound of the usual size would
// refuse. A new row needs a change that breaks no more than the limit it names.
const LimitCase kLimitCases[] = {
    {"1: Z2 >= 85", EvaluateScheme1, kSingleRow, 2, 85, true},
    {"1: Z2 >= 85", EvaluateScheme1, kSingleRow, 2, 84, false},
    {"1: Z3 >= 20", EvaluateScheme1, kSingleRow, 3, 19, false},
    {"1: Z2 - Z3 >= 8", EvaluateScheme1, kSingleRow, 3, 77, true},
    {"1: Z2 - Z3 >= 8", EvaluateScheme1, kSingleRow, 3, 78, false},
    {"1: Z1 unlimited", EvaluateScheme1, kSingleRow, 1, 1, true},
    {"2: Z2 >= 85", EvaluateScheme2, kSingleRow, 2, 84, false},
    {"2: Z3 >= 20", EvaluateScheme2, kSingleRow, 3, 19, false},
    {"2: Z2 - Z3 >= 8", EvaluateScheme2, kSingleRow, 3, 77, true},
    {"2: Z2 - Z3 >= 8", EvaluateScheme2, kSingleRow, 3, 78, false},
    {"2: Z1 unlimited", EvaluateScheme2, kSingleRow, 1, 1, true},
    {"3: Z2 >= 85", EvaluateScheme3, kSingleRow, 2, 84, false},
    {"3: Z3 >= 20", EvaluateScheme3, kSingleRow, 3, 19, false},
    {"3: Z2 - Z3 >= 8", EvaluateScheme3, kSingleRow, 3, 78, false},
    {"3: Z1 unlimited", EvaluateScheme3, kSingleRow, 1, 1, true},
    {"4: Z2 >= 85", EvaluateScheme4, kScheme4, 2, 85, true},
    {"4: Z2 >= 85", EvaluateScheme4, kScheme4, 2, 84, false},
    {"4: Z3 >= 20", EvaluateScheme4, kScheme4, 3, 20, true},
    {"4: Z3 >= 20", EvaluateScheme4, kScheme4, 3, 19, false},
    {"4: Z4 >= 20", EvaluateScheme4, kScheme4, 4, 20, true},
    {"4: Z4 >= 20", EvaluateScheme4, kScheme4, 4, 19, false},
    {"4: Z2 - Z4 >= 8", EvaluateScheme4, kScheme4, 4, 92, true},
    {"4: Z2 - Z4 >= 8", EvaluateScheme4, kScheme4, 4, 93, false},
    {"4: Z1 unlimited", EvaluateScheme4, kScheme4, 1, 1, true},
    {"5: Z3 >= 20", EvaluateScheme5, kScheme5, 3, 20, true},
    {"5: Z3 >= 20", EvaluateScheme5, kScheme5, 3, 19, false},
    {"5: Z4 >= 20", EvaluateScheme5, kScheme5, 4, 20, true},
    {"5: Z4 >= 20", EvaluateScheme5, kScheme5, 4, 19, false},
    {"5: Z1 unlimited", EvaluateScheme5, kScheme5, 1, 1, true},
    {"5: Z2 unlimited", EvaluateScheme5, kScheme5, 2, 1, true},
    {"6: Z2 >= 85", EvaluateSchemes6And7, kSchemes6And7, 2, 85, true},
    {"6: Z2 >= 85", EvaluateSchemes6And7, kSchemes6And7, 2, 84, false},
    {"6: Z1 >= 85", EvaluateSchemes6And7, kSchemes6And7, 1, 85, true},
    {"6: Z1 >= 85", EvaluateSchemes6And7, kSchemes6And7, 1, 84, false},
    {"6: Z3 >= 20", EvaluateSchemes6And7, kSchemes6And7, 3, 19, false},
    {"6: Z4 >= 20", EvaluateSchemes6And7, kSchemes6And7, 4, 20, true},
    {"6: Z4 >= 20", EvaluateSchemes6And7, kSchemes6And7, 4, 19, false},
    {"6: Z2 - Z3 >= 8", EvaluateSchemes6And7, kSchemes6And7, 3, 87, true},
    {"6: Z2 - Z3 >= 8", EvaluateSchemes6And7, kSchemes6And7, 3, 88, false},
    {"6: Z1 - Z4 >= 8", EvaluateSchemes6And7, kSchemes6And7, 4, 92, true},
    {"6: Z1 - Z4 >= 8", EvaluateSchemes6And7, kSchemes6And7, 4, 93, false},
    {"9: Z3 >= 20", EvaluateScheme9, kScheme9, 3, 19, false},
    {"9: Z4 >= 20", EvaluateScheme9, kScheme9, 4, 19, false},
    {"9: Z1 unlimited", EvaluateScheme9, kScheme9, 1, 1, true},
    {"9: Z2 unlimited", EvaluateScheme9, kScheme9, 2, 1, true},
    {"10: Z2 >= 85", EvaluateScheme10, kScheme10, 2, 85, true},
    {"10: Z2 >= 85", EvaluateScheme10, kScheme10, 2, 84, false},
    {"10: Z1 >= 85", EvaluateScheme10, kScheme10, 1, 85, true},
    {"10: Z1 >= 85", EvaluateScheme10, kScheme10, 1, 84, false},
    {"10: Z3 >= 20", EvaluateScheme10, kScheme10, 3, 20, true},
    {"10: Z3 >= 20", EvaluateScheme10, kScheme10, 3, 19, false},
    {"10: Z4 >= 20", EvaluateScheme10, kScheme10, 4, 19, false},
    {"10: Z1 - Z3 unlimited", EvaluateScheme10, kScheme10WideSecondRing, 3, 80, true},
    {"10: Z2 - Z4 unlimited", EvaluateScheme10, kScheme10WideFirstRing, 4, 80, true},
    {"12: Z2 >= 85", EvaluateScheme12, kScheme12, 2, 85, true},
    {"12: Z2 >= 85", EvaluateScheme12, kScheme12, 2, 84, false},
    {"12: Z3 >= 85", EvaluateScheme12, kScheme12, 3, 85, true},
    {"12: Z3 >= 85", EvaluateScheme12, kScheme12, 3, 84, false},
    {"12: Z4 >= 20", EvaluateScheme12, kScheme12, 4, 20, true},
    {"12: Z4 >= 20", EvaluateScheme12, kScheme12, 4, 19, false},
    {"12: Z5 >= 20", EvaluateScheme12, kScheme12, 5, 20, true},
    {"12: Z5 >= 20", EvaluateScheme12, kScheme12, 5, 19, false},
    {"12: Z1 unlimited", EvaluateScheme12, kScheme12, 1, 1, true},
    {"12: Z2 - Z5 unlimited", EvaluateScheme12, kScheme12, 5, 85, true},
};

TEST(InternalGearingLists, EachSchemeTestsItsOwnList) {
    const TRunSettings limitsOn = SettingsFor({.inZ = true, .zmax = 400});
    const TRunSettings limitsOff = SettingsFor({.zmax = 400});
    for (const LimitCase &c : kLimitCases) {
        Teeth teeth = c.base;
        // Wheels count from 1 and the array from 0, so wheel 3 is element 2.
        teeth[static_cast<std::size_t>(c.wheel - 1)] = c.value;
        TGearVariant base = MakeTestVariant(c.base);
        // Without this check a base that breaks some other limit would make every failing row pass
        // for the wrong reason.
        ASSERT_NE(c.evaluate(base, limitsOn, kDefaultAssTol, nullptr), 0.0f) << c.limit << ": base";
        TGearVariant free = MakeTestVariant(teeth);
        // The ratio without limits is both the proof that the changed numbers are otherwise
        // acceptable and the reference for the comparison below.
        const float ratio = c.evaluate(free, limitsOff, kDefaultAssTol, nullptr);
        ASSERT_NE(ratio, 0.0f) << c.limit << " = " << c.value << " without InZ";
        TGearVariant limited = MakeTestVariant(teeth);
        // A passing row must return the very same ratio, not just a non-zero one, because the
        // limits may only accept or refuse. The evaluation gets its own variant, so nothing
        // written by the calls above can reach it.
        EXPECT_EQ(c.evaluate(limited, limitsOn, kDefaultAssTol, nullptr), c.passes ? ratio : 0.0f)
            << c.limit << " with Z" << c.wheel << " = " << c.value;
    }
}

}  // namespace
