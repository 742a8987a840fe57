// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/search/RatioWindow.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/task/Task.h"
#include "core/text/TrobixError.h"

namespace {

// All other task members keep their defaults, so a case varies in just the ratio text and the
// tolerance in percent.
TTask TaskWithRatio(const std::string &ratioText, int di) {
    TTask task;
    task.ratioText = ratioText;
    task.di = di;
    return task;
}

// INFINITY is a float, so the float overload of nextafter is chosen and the step is exactly one
// float. Below and Above move along the number line, not by magnitude: Below(-4.16f) lies farther
// from zero.
float Below(float value) { return std::nextafter(value, -INFINITY); }
float Above(float value) { return std::nextafter(value, INFINITY); }

TEST(RatioWindow, BoundsOfPositiveRatioAreSinglePrecision) {
    const TRunSettings settings = TakeRunSettings(TaskWithRatio("4", 4), '.');
    // 4 * (1 - 4/100) = 3.84 and 4 * (1 + 4/100) = 4.16. The comparison is exact, so a bound that
    // is one float off fails.
    EXPECT_EQ(settings.RatioLow, 3.84f);
    EXPECT_EQ(settings.RatioHigh, 4.16f);
}

TEST(RatioWindow, BoundsAreRoundedOnceFromExtendedPrecision) {
    // 4.1 * 0.97 computed in long double and rounded once; the double product would round twice.
    const TRunSettings settings = TakeRunSettings(TaskWithRatio("4.1", 3), '.');
    EXPECT_EQ(settings.RatioLow, static_cast<float>(4.1L * (1.0L - 3.0L / 100.0L)));
    EXPECT_EQ(settings.RatioHigh, static_cast<float>(4.1L * (1.0L + 3.0L / 100.0L)));
}

TEST(RatioWindow, RatioEqualToABoundIsInside) {
    const TRunSettings settings = TakeRunSettings(TaskWithRatio("4", 4), '.');
    struct Case {
        // Both bounds belong to the window, while the next float beyond either is already outside.
        // Zero, the opposite sign and NaN must be refused too.
        float ratio;
        bool suitable;
    };
    const Case cases[] = {{3.84f, true},         {4.16f, true}, {4.0f, true},   {Below(3.84f), false},
                          {Above(4.16f), false}, {0.0f, false}, {-4.0f, false}, {NAN, false}};
    for (const Case &c : cases) EXPECT_EQ(IsSuitable(c.ratio, settings), c.suitable) << c.ratio;
}

TEST(RatioWindow, NegativeRatioHasTheLargerBoundLow) {
    const TRunSettings settings = TakeRunSettings(TaskWithRatio("-4", 4), '.');
    // The bounds are -4 * 0.96 and -4 * 1.04, so RatioLow is the greater number. A plain test of
    // low <= ratio <= high would refuse every ratio here; the window has to be read in reverse.
    EXPECT_EQ(settings.RatioLow, -3.84f);
    EXPECT_EQ(settings.RatioHigh, -4.16f);
    EXPECT_TRUE(IsSuitable(-3.84f, settings));
    EXPECT_TRUE(IsSuitable(-4.16f, settings));
    EXPECT_TRUE(IsSuitable(-4.0f, settings));
    // Above steps from -3.84 towards zero and Below steps from -4.16 away from it, so both values
    // lie just outside their bound.
    EXPECT_FALSE(IsSuitable(Above(-3.84f), settings));
    EXPECT_FALSE(IsSuitable(Below(-4.16f), settings));
    EXPECT_FALSE(IsSuitable(4.0f, settings));
}

TEST(RatioWindow, ZeroToleranceAdmitsOnlyTheFloatOfU) {
    const TRunSettings settings = TakeRunSettings(TaskWithRatio("3.9", 0), '.');
    // With a tolerance of 0 both factors are 1, and the window shrinks to the single float nearest
    // to 3.9.
    EXPECT_EQ(settings.RatioLow, 3.9f);
    EXPECT_EQ(settings.RatioHigh, 3.9f);
    EXPECT_TRUE(IsSuitable(3.9f, settings));
    EXPECT_FALSE(IsSuitable(Above(3.9f), settings));
    EXPECT_FALSE(IsSuitable(Below(3.9f), settings));
}

TEST(RatioWindow, ZeroRatioTextGivesAnEmptyWindow) {
    const TRunSettings settings = TakeRunSettings(TaskWithRatio("0", 4), '.');
    EXPECT_EQ(settings.RatioLow, 0.0f);
    EXPECT_EQ(settings.RatioHigh, 0.0f);
    // Zero lies on both bounds, yet it must be refused, because the evaluators return a ratio of 0
    // for a variant that is rejected.
    EXPECT_FALSE(IsSuitable(0.0f, settings));
}

TEST(RatioWindow, DecimalSeparatorOfTheLocaleIsUsed) {
    EXPECT_EQ(TakeRunSettings(TaskWithRatio("4,5", 0), ',').RatioLow, 4.5f);
    // With a comma as separator the dot is not accepted as a second spelling; the text is refused
    // instead of being read up to the dot.
    EXPECT_THROW(TakeRunSettings(TaskWithRatio("4.5", 0), ','), TrobixError);
}

TEST(RatioWindow, TextsThatAreNoFloatRatioAreRefused) {
    struct Case {
        const char *text;
        int di;
    };
    // 3e38 fits, but its upper bound 6e38 does not.
    const Case cases[] = {{"", 4},      {"abc", 4},    {"4x", 4},    {"1e39", 0},
                          {"-1e39", 0}, {"3e38", 100}, {"1e5000", 4}};
    for (const Case &c : cases) {
        try {
            TakeRunSettings(TaskWithRatio(c.text, c.di), '.');
            // Reached when nothing was thrown. Catching the error here, instead of using
            // EXPECT_THROW, allows the message to be checked, which must quote the text as it was
            // entered.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const TrobixError &error) {
            EXPECT_EQ(std::string(error.what()),
                      "'" + std::string(c.text) + "' is not a valid floating point value");
        }
    }
    // The upper bound 3e38 * 1.1 = 3.3e38 still fits in a float, so a large ratio alone is no
    // reason to refuse.
    EXPECT_NO_THROW(TakeRunSettings(TaskWithRatio("3e38", 10), '.'));
}

TEST(RatioWindow, ParseRatioRefusesWhatDoesNotFitInAFloat) {
    EXPECT_EQ(ParseRatio("4,25", ','), 4.25L);
    // The result is a long double, which could hold 4e38, but the float range is the limit that
    // counts.
    EXPECT_THROW(ParseRatio("4e38", '.'), TrobixError);
    EXPECT_THROW(ParseRatio("x", '.'), TrobixError);
}

TEST(RunSettings, SwitchesAndNumbersComeFromTheTask) {
    TTask task;
    task.comAx = false;
    task.inZ = true;
    task.outZ = false;
    task.assembly = false;
    task.nbh = true;
    task.nw = 4;
    task.zmax = 250;
    task.zaz = 9;
    task.mdl = true;
    const TRunSettings settings = TakeRunSettings(task, '.');
    EXPECT_FALSE(settings.ComAx);
    EXPECT_TRUE(settings.InZ);
    EXPECT_FALSE(settings.OutZ);
    EXPECT_FALSE(settings.Assembly);
    EXPECT_TRUE(settings.Nbh);
    EXPECT_EQ(settings.Zmax, 250);
    // Half of zaz = 9 is 4.5: the halving must not be done in integers, which would give 4.
    EXPECT_EQ(settings.HalfGap, 4.5f);
    EXPECT_EQ(settings.ModuleMode, 1);
}

TEST(RunSettings, NeighbourhoodIsOffWithOneSatellite) {
    TTask task;
    task.nbh = true;
    task.nw = 1;
    // The switch alone is not enough: a single satellite has no neighbour, so the condition takes
    // effect from two satellites on.
    EXPECT_FALSE(TakeRunSettings(task, '.').Nbh);
    task.nw = 2;
    EXPECT_TRUE(TakeRunSettings(task, '.').Nbh);
    task.nbh = false;
    EXPECT_FALSE(TakeRunSettings(task, '.').Nbh);
}

TEST(Deviation, WorkedExample) {
    const float ratio = 4.041666507720947f;
    // Pins the exact value of the float first, so that a failure below points at the deviation and
    // not at the literal.
    ASSERT_EQ(static_cast<double>(ratio), 4.041666507720947);
    const float deviation = Deviation(4.0L, ratio);
    EXPECT_EQ(static_cast<double>(deviation), 0.041666507720947266);
    // 0.0416665 / 4 * 10000 = 104.17, rounded to 104 hundredths of a percent, which is 1.04 %.
    EXPECT_EQ(DeviationHundredths(deviation, 4.0L), 104.0L);
}

TEST(Deviation, UsesMagnitudesOfBothRatios) {
    EXPECT_EQ(Deviation(-4.0L, -3.5f), 0.5f);
    EXPECT_EQ(Deviation(4.0L, 4.5f), 0.5f);
    // The signs differ, but the magnitudes 4 and 4.5 are what is compared, so the deviation is 0.5
    // and not 8.5.
    EXPECT_EQ(Deviation(-4.0L, 4.5f), 0.5f);
    // 0.5 / 4 * 10000 = 1250, that is 12.5 %; the sign of the base drops out.
    EXPECT_EQ(DeviationHundredths(0.5f, -4.0L), 1250.0L);
}

TEST(Deviation, PercentHalvesGoToTheEvenHundredth) {
    struct Case {
        float deviation;
        long double hundredths;
    };
    // With a base of 10000 the scaling cancels, so each deviation is itself the number to be
    // rounded. The halves 0.5, 1.5, 2.5 and 3.5 go to 0, 2, 2 and 4; 2.25 and 2.75 go to the
    // nearest whole number.
    const Case cases[] = {{0.5f, 0.0L}, {1.5f, 2.0L},  {2.5f, 2.0L},
                          {3.5f, 4.0L}, {2.25f, 2.0L}, {2.75f, 3.0L}};
    for (const Case &c : cases) {
        const long double unrounded = static_cast<long double>(c.deviation) / 10000.0L * 10000.0L;
        // Dividing by 10000 is inexact in binary. If multiplying back did not restore the value,
        // the case would no longer be an exact half and would not test the tie.
        ASSERT_EQ(unrounded, static_cast<long double>(c.deviation));
        EXPECT_EQ(DeviationHundredths(c.deviation, 10000.0L), c.hundredths) << c.deviation;
        EXPECT_EQ(DeviationHundredths(c.deviation, -10000.0L), c.hundredths) << c.deviation;
    }
}

}  // namespace
