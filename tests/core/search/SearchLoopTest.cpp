// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/models/Evaluators.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/SearchLoop.h"
#include "core/search/VariantBuilder.h"

namespace {

// A host that records what the loop asks and does, and lets a test change inputs during the
// dispatch of a chosen point, as a window would.
class ScriptedHost {
  public:
    // The defaults make scheme 1 list every point that these tests walk, so a point missing from
    // the log is due to the test's own change. The settings' Zmax of 400 stays above both mapping
    // ranges used here, 100 and 200.
    ScriptedHost() {
        mapping.wheelCount = 3;
        mapping.zmax = 100;
        mapping.nw = 3;
        settings.RatioLow = 1.0f;  // every ratio of scheme 1 lies above 1
        settings.RatioHigh = 100.0f;
        settings.Zmax = 400;
    }

    // The counter stands for the current point in CancelRequested and StopRequested. It is raised
    // before onDispatch runs, so the callback sees the point being dispatched. It equals the
    // loop's point number only if it starts one below the first point of the range.
    void DispatchPendingEvents() {
        ++dispatchedPoint;
        log.push_back("dispatch " + std::to_string(dispatchedPoint));
        if (onDispatch) onDispatch(dispatchedPoint);
    }
    // Returns the live member by reference, so a change made in onDispatch is visible the next
    // time the loop asks.
    const TVariantMapping &Mapping() const { return mapping; }
    // The default of -1 never matches, since the counter starts at 0 and rises.
    bool CancelRequested() const { return cancelAt == dispatchedPoint; }
    int Scheme() const { return scheme; }
    const TRunSettings &Settings() const { return settings; }
    int AssTol() const { return 4; }
    void Suitable(int32_t point, const TGearVariant &variant, float ratio) {
        log.push_back("suitable " + std::to_string(point));
        // Stores a copy of the variant, so the teeth of each point remain available after the loop
        // has moved on to the next one.
        found.push_back({point, variant, ratio});
    }
    void PointDone(int32_t point) { log.push_back("done " + std::to_string(point)); }
    bool StopRequested() const { return stopAt == dispatchedPoint; }

    struct Found {
        int32_t point;
        TGearVariant variant;
        float ratio;
    };

    TVariantMapping mapping;
    TRunSettings settings;
    int scheme = 1;
    int32_t dispatchedPoint = 0;
    int32_t cancelAt = -1;
    int32_t stopAt = -1;
    std::function<void(int32_t)> onDispatch;
    std::vector<std::string> log;
    std::vector<Found> found;
};

// Builds and evaluates one point without the loop, as a reference for the ratio the loop reports.
// The last argument, 4, has to match what AssTol() returns.
float RatioOfPoint(int32_t point, const TVariantMapping &mapping, const TRunSettings &settings, int scheme) {
    TGearVariant variant;
    MakeVariant(point, mapping, variant);
    return EvaluateVariant(scheme, variant, settings, 4);
}

TEST(SearchLoop, WalksEveryPointInOrder) {
    ScriptedHost host;
    EXPECT_EQ(RunPoints(host, 1, 3), RunEnd::Completed);
    // Each point goes through dispatch, listing and completion before the next one starts; the log
    // fixes this order.
    const std::vector<std::string> expected = {"dispatch 1", "suitable 1", "done 1",
                                               "dispatch 2", "suitable 2", "done 2",
                                               "dispatch 3", "suitable 3", "done 3"};
    EXPECT_EQ(host.log, expected);
    ASSERT_EQ(host.found.size(), 3u);
    EXPECT_EQ(host.found[0].ratio, RatioOfPoint(1, host.mapping, host.settings, 1));
    EXPECT_EQ(host.found[0].variant.Z[1], 58);
}

TEST(SearchLoop, UnsuitableVariantsAreSkipped) {
    ScriptedHost host;
    host.scheme = 8;  // no evaluator: ratio 0
    EXPECT_EQ(RunPoints(host, 1, 4), RunEnd::Completed);
    EXPECT_TRUE(host.found.empty());
    // Four points with two entries each, dispatch and done: a rejected point still reports its
    // completion.
    EXPECT_EQ(host.log.size(), 8u);
}

TEST(SearchLoop, CancelLeavesTheVariantJustBuiltUnevaluated) {
    ScriptedHost host;
    host.cancelAt = 2;
    EXPECT_EQ(RunPoints(host, 1, 5), RunEnd::Cancelled);
    // Point 2 has been dispatched but is neither listed nor reported as done, so the cancel
    // request is read after the dispatch and before the evaluation.
    const std::vector<std::string> expected = {"dispatch 1", "suitable 1", "done 1", "dispatch 2"};
    EXPECT_EQ(host.log, expected);
}

TEST(SearchLoop, StopStillListsThePointInProgress) {
    ScriptedHost host;
    host.stopAt = 2;
    EXPECT_EQ(RunPoints(host, 1, 5), RunEnd::Stopped);
    // Unlike a cancel, a stop is read after the point is finished: point 2 is listed and done, and
    // point 3 is not dispatched.
    const std::vector<std::string> expected = {"dispatch 1", "suitable 1", "done 1",
                                               "dispatch 2", "suitable 2", "done 2"};
    EXPECT_EQ(host.log, expected);
}

TEST(SearchLoop, InputsChangedDuringADispatchReachThatPoint) {
    ScriptedHost host;
    host.onDispatch = [&host](int32_t point) {
        // The mapping is changed while point 2 is being dispatched and must already shape that
        // point, so the loop may not build the variant from a mapping read before the dispatch.
        if (point == 2) host.mapping.zmax = 200;
        if (point == 3) host.scheme = 3;
    };
    RunPoints(host, 1, 3);
    ASSERT_EQ(host.found.size(), 2u);  // scheme 3 gives negative ratios, outside the window
    // Point 1 was built before the change and keeps the tooth number it has under Zmax 100.
    EXPECT_EQ(host.found[0].variant.Z[1], 58);
    // Point 2 with Zmax 200: 183/4 + 17 = 62.75 and 3 * 183/4 + 17 = 154.25.
    EXPECT_EQ(host.found[1].variant.Z[1], 63);
    EXPECT_EQ(host.found[1].variant.Z[2], 154);
}

TEST(SearchLoop, RefreshedSettingsApplyFromTheNextEvaluation) {
    ScriptedHost host;
    // A check window taking the settings during the dispatch of point 2 narrows the window.
    host.onDispatch = [&host](int32_t point) {
        // Point 1 is already listed by then. Points 2 and 3 have ratios above 1.2 and fall out,
        // although the same points were suitable under the old upper bound of 100.
        if (point == 2) host.settings.RatioHigh = 1.2f;
    };
    RunPoints(host, 1, 3);
    ASSERT_EQ(host.found.size(), 1u);
    EXPECT_EQ(host.found[0].point, 1);
}

TEST(SearchLoop, RunsTheRangeItIsGiven) {
    ScriptedHost host;
    // Makes the first dispatch count as point 100, in step with the range given to the loop.
    host.dispatchedPoint = 99;
    EXPECT_EQ(RunPoints(host, 100, 101), RunEnd::Completed);
    ASSERT_EQ(host.found.size(), 2u);
    EXPECT_EQ(host.found[0].point, 100);
    EXPECT_EQ(host.found[1].point, 101);
    ScriptedHost empty;
    // A range whose end lies before its start completes at once, without a single dispatch.
    EXPECT_EQ(RunPoints(empty, 5, 4), RunEnd::Completed);
    EXPECT_TRUE(empty.log.empty());
}

}  // namespace

namespace {

// The window is given directly, not derived from a ratio and a tolerance. Where the scheme's
// ratios are negative the low bound is the greater one, as in -2 to -8 for scheme 3.
struct PrefilterCase {
    int scheme;
    int wheelCount;
    float low;
    float high;
};

// The window test before the costly conditions lists exactly what the literal order lists: every
// condition evaluated, then the window tested; the variant as the evaluator leaves it.
TEST(SearchLoop, WindowBeforeCostlyTestsListsWhatTheLiteralOrderLists) {
    const PrefilterCase cases[] = {{1, 3, 3.0f, 6.0f},    {2, 3, 1.1f, 1.5f},  {3, 3, -2.0f, -8.0f},
                                   {4, 4, 5.0f, 20.0f},   {5, 4, 0.5f, -4.0f}, {6, 4, 5.0f, 40.0f},
                                   {7, 4, 20.0f, 400.0f}, {9, 4, 1.5f, 3.5f},  {10, 4, 1.5f, 2.5f},
                                   {12, 5, 10.0f, 600.0f}};
    for (const PrefilterCase &c : cases) {
        for (int nw = 1; nw <= 5; ++nw) {
            // The number is a set of switches: bit 0 is the neighbourhood, bit 1 the assembly and
            // bit 2 the coaxiality. For example, 5 turns on the neighbourhood and the coaxiality.
            // The value 0, with all three off, is left out.
            for (int conditions = 1; conditions < 8; ++conditions) {
                TRunSettings settings;
                settings.RatioLow = c.low;
                settings.RatioHigh = c.high;
                // Coaxiality stays on for schemes 1 to 3 whatever the bit says.
                settings.ComAx = (conditions & 4) != 0 || c.scheme < 4;
                // These settings are filled by hand, so the rule that one satellite has no
                // neighbourhood condition must be repeated here.
                settings.Nbh = (conditions & 1) != 0 && nw > 1;
                settings.Assembly = (conditions & 2) != 0;
                // The tooth limits are switched on in just one combination, together with all the
                // other conditions.
                settings.InZ = conditions == 7;
                settings.Zmax = 200;
                settings.HalfGap = 4.0f;
                TVariantMapping mapping;
                mapping.wheelCount = static_cast<uint8_t>(c.wheelCount);
                mapping.zmax = 200;
                mapping.nw = static_cast<uint8_t>(nw);
                // The assembly tolerance changes along with the switches, from 3 to 9, so several
                // values are covered without a further loop.
                const int assTol = 2 + conditions;
                for (int32_t point = 1; point <= 1024; ++point) {
                    TGearVariant literal;
                    MakeVariant(point, mapping, literal);
                    // The copy must be taken before the evaluation below, because an evaluator may
                    // change the variant it is given.
                    TGearVariant fast = literal;
                    const float full = EvaluateVariant(c.scheme, literal, settings, assTol);
                    // A ratio outside the window is expected as 0, the same value that a failed
                    // condition gives.
                    const float expected = IsSuitable(full, settings) ? full : 0.0f;
                    ASSERT_EQ(SuitableRatio(c.scheme, fast, settings, assTol), expected)
                        << "scheme " << c.scheme << " nw " << nw << " conditions " << conditions << " point "
                        << point;
                    // The teeth must agree for rejected points too, so leaving early may not skip
                    // a change that the evaluator makes to the variant.
                    ASSERT_EQ(fast.Z, literal.Z) << "scheme " << c.scheme << " point " << point;
                }
            }
        }
    }
}

}  // namespace
