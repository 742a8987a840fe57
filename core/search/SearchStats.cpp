// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/SearchStats.h"

#include <algorithm>
#include <cmath>

#include "core/models/Evaluators.h"
#include "core/search/RatioWindow.h"
#include "core/text/NumberText.h"

namespace {

// Files each point of a run under the one step that removed it, or as suitable, and finds near
// misses. CountedSuitableRatioAndMisses runs the cheap steps and passes what survives to
// CountedAfterCheapSteps; a rejected point may then be evaluated again from its drawn tooth
// numbers with one condition off, to see whether that condition alone stood in its way. Merge
// joins the figures of consecutive stretches of points, earlier ones first, because ties keep the
// earlier variant. The name tables are indexed by enum value, so their order must follow TCause
// and TMissCondition.
constexpr std::array<const char *, kCauseCount> kCauseNames = {
    "coaxiality", "zmax", "limits", "pairs", "ratio", "window", "neighbourhood", "assembly", "suitable",
};
constexpr std::array<const char *, kMissConditionCount> kMissConditionNames = {"window", "limits",
                                                                               "neighbourhood", "assembly"};
// The conditions with an alone count, in the order the figures are printed.
constexpr std::array<TMissCondition, 3> kSwitchableConditions = {
    TMissCondition::Limits, TMissCondition::Neighbourhood, TMissCondition::Assembly};

std::array<int32_t, 5> TeethOf(const TToothNumbers &z) {
    std::array<int32_t, 5> teeth{};
    for (int wheel = 1; wheel <= 5; ++wheel) teeth[static_cast<size_t>(wheel - 1)] = z[wheel];
    return teeth;
}

// The ratio is widened before the subtraction, so the distance is not rounded to a float.
long double DistanceToU(float ratio, long double u) { return std::fabs(static_cast<long double>(ratio) - u); }

// The ratio of the tooth numbers as drawn under other settings; 0 when rejected or outside the window.
float RatioInWindow(int scheme, const TGearVariant &drawn, const TRunSettings &settings,
                    const TRunSettings &window, int assTol) {
    // A copy, because the evaluation completes the tooth numbers in place and the caller still
    // needs the drawn ones.
    TGearVariant variant = drawn;
    const float ratio = EvaluateVariant(scheme, variant, settings, assTol);
    return IsSuitable(ratio, window) ? ratio : 0.0f;
}

// A point the internal-gearing limits removed: suitable without them?
void CountLimitsAlone(int scheme, const TGearVariant &drawn, const TRunSettings &settings, int assTol,
                      int32_t point, TSearchStats &stats) {
    TRunSettings withoutLimits = settings;
    withoutLimits.InZ = false;
    // The cheap pass first: the costly tests only for a ratio inside the window.
    if (RatioInWindow(scheme, drawn, CheapStepsSettings(withoutLimits), settings, assTol) == 0.0f) return;
    // Starts again from the drawn numbers: the cheap pass worked on its own copy.
    TGearVariant variant = drawn;
    const float ratio = EvaluateVariant(scheme, variant, withoutLimits, assTol);
    if (IsSuitable(ratio, settings)) stats.FailedAlone(TMissCondition::Limits, point, variant, ratio);
}

// A point outside the window, completed by the cheap pass: the nearest such point that passes every
// condition. The costly tests are made only for a ratio that can still be the nearest.
void OfferWindowMiss(int scheme, const TGearVariant &drawn, const TGearVariant &completed,
                     const TRunSettings &settings, int assTol, int32_t point, float ratio,
                     TSearchStats &stats) {
    TNearestMiss &nearest = stats.Nearest(TMissCondition::Window);
    const long double distance = DistanceToU(ratio, stats.u);
    // An equal distance goes on, since the same tooth numbers must still raise the miss's points.
    // With the nearest at 0.02, a point at 0.03 stops here and one at 0.02 does not.
    if (distance > nearest.distance) return;
    // With both tests off, the cheap pass has already applied every condition.
    if (settings.Nbh || settings.Assembly) {
        TGearVariant variant = drawn;
        if (EvaluateVariant(scheme, variant, settings, assTol) == 0.0f) return;
    }
    nearest.Offer(point, completed.Z, ratio, distance);
}

// A point in the window that the neighbourhood removed: suitable without it?
void CountNeighbourhoodAlone(int scheme, const TGearVariant &drawn, const TRunSettings &settings, int assTol,
                             int32_t point, TSearchStats &stats) {
    // The assembly setting stays as it was, so a point that also fails an enabled assembly test is
    // not counted as failing the neighbourhood alone.
    TRunSettings withoutNeighbourhood = settings;
    withoutNeighbourhood.Nbh = false;
    TGearVariant variant = drawn;
    const float ratio = EvaluateVariant(scheme, variant, withoutNeighbourhood, assTol);
    if (IsSuitable(ratio, settings)) stats.FailedAlone(TMissCondition::Neighbourhood, point, variant, ratio);
}

}  // namespace

const char *CauseName(TCause cause) { return kCauseNames[static_cast<size_t>(cause)]; }

const char *MissConditionName(TMissCondition condition) {
    return kMissConditionNames[static_cast<size_t>(condition)];
}

// Keeps the first variant at the smallest distance. If points 5, 9 and 12 all lie 0.02 from u, and
// 9 has the teeth of 5 but 12 has others, the result is number 5 with points 2.
void TNearestMiss::Offer(int32_t point, const TToothNumbers &teeth, float pointRatio,
                         long double pointDistance) {
    if (pointDistance > distance) return;
    const std::array<int32_t, 5> pointTeeth = TeethOf(teeth);
    // Found() is tested too, because a first offer at an infinite distance is not less than the
    // initial infinity.
    if (pointDistance < distance || !Found()) {
        *this = TNearestMiss{point, pointTeeth, pointRatio, pointDistance, 1};
    } else if (pointTeeth == z) {
        ++points;
    }
}

// At equal distances this miss stays, and the later points are added only for the same teeth: 3
// points and 2 more give 5.
void TNearestMiss::Merge(const TNearestMiss &later) {
    if (!later.Found() || later.distance > distance) return;
    if (!Found() || later.distance < distance) {
        *this = later;
    } else if (later.z == z) {
        points += later.points;
    }
}

// Expects the completed variant together with its own ratio, and u already set by StartStats.
// Window misses bypass this and go straight to Nearest, which is why the window gets no alone
// count.
void TSearchStats::FailedAlone(TMissCondition condition, int32_t point, const TGearVariant &variant,
                               float ratio) {
    ++alone[static_cast<size_t>(condition)];
    Nearest(condition).Offer(point, variant.Z, ratio, DistanceToU(ratio, u));
}

// Leaves u and missesCounted untouched, so both sides must have been started with the same values;
// distances measured from different u could not be compared.
void TSearchStats::Merge(const TSearchStats &later) {
    points += later.points;
    for (size_t k = 0; k < removed.size(); ++k) removed[k] += later.removed[k];
    for (size_t k = 0; k < alone.size(); ++k) alone[k] += later.alone[k];
    for (size_t k = 0; k < nearest.size(); ++k) nearest[k].Merge(later.nearest[k]);
}

TCause TSearchStats::MainCause() const {
    TCause main = TCause::Suitable;
    int32_t most = 0;
    for (int k = 0; k < kCauseCount; ++k) {
        const auto cause = static_cast<TCause>(k);
        // The strict comparison lets the earlier step win a tie: with 40 points removed by the
        // limits and 40 by the window, the limits are returned. The Suitable entry counts
        // successes, so it cannot compete.
        if (cause != TCause::Suitable && Removed(cause) > most) {
            most = Removed(cause);
            main = cause;
        }
    }
    return main;
}

TSearchStats StartStats(long double u, bool missesCounted) {
    TSearchStats stats;
    stats.u = u;
    stats.missesCounted = missesCounted;
    return stats;
}

// Each path raises exactly one entry of removed, which keeps their sum equal to points; the caller
// has already counted the point itself.
float CountedAfterCheapSteps(int scheme, TGearVariant &variant, const TGearVariant *drawn,
                             const TRunSettings &settings, int assTol, int32_t point, TSearchStats &stats,
                             float cheapRatio) {
    if (!IsSuitable(cheapRatio, settings)) {
        ++stats.Removed(TCause::Window);
        if (drawn != nullptr)
            OfferWindowMiss(scheme, *drawn, variant, settings, assTol, point, cheapRatio, stats);
        return 0.0f;
    }
    // No costly test is switched on, so the cheap ratio is already final.
    if (!settings.Nbh && !settings.Assembly) {
        ++stats.Removed(TCause::Suitable);
        return cheapRatio;
    }
    TRejection step = TRejection::None;
    const float ratio = CostlyTests(scheme, variant, settings, assTol, cheapRatio, &step);
    if (ratio == 0.0f) {
        const TCause cause = CauseOfRejection(step);
        ++stats.Removed(cause);
        if (drawn != nullptr && cause == TCause::Neighbourhood) {
            // The neighbourhood is tested before the assembly, so this rejection says nothing
            // about the assembly yet; only a new evaluation can tell.
            CountNeighbourhoodAlone(scheme, *drawn, settings, assTol, point, stats);
        } else if (drawn != nullptr && cause == TCause::Assembly) {
            // The last step: the variant passed everything else, the window included.
            stats.FailedAlone(TMissCondition::Assembly, point, variant, cheapRatio);
        }
        return 0.0f;
    }
    ++stats.Removed(TCause::Suitable);
    return ratio;
}

float CountedSuitableRatioAndMisses(int scheme, TGearVariant &variant, const TRunSettings &settings,
                                    int assTol, int32_t point, TSearchStats &stats) {
    ++stats.points;
    // Taken before the evaluation changes the variant, because the repeated evaluations must begin
    // with the numbers as drawn.
    const TGearVariant drawn = variant;
    TRejection step = TRejection::None;
    const float cheapRatio = EvaluateCheapSteps(scheme, variant, settings, assTol, &step);
    if (cheapRatio == 0.0f) {
        const TCause cause = CauseOfRejection(step);
        ++stats.Removed(cause);
        // Limits is the one cause among the cheap steps that has a miss condition; the others get
        // no more than their removed count.
        if (cause == TCause::Limits) CountLimitsAlone(scheme, drawn, settings, assTol, point, stats);
        return 0.0f;
    }
    return CountedAfterCheapSteps(scheme, variant, &drawn, settings, assTol, point, stats, cheapRatio);
}

// A run that does not count misses prints the same lines, with alone figures of 0 and empty
// nearest values.
std::string StatsLines(const TSearchStats &stats) {
    std::string lines = "points=" + IntToText(stats.points) + "\n";
    lines += "suitable=" + IntToText(stats.Removed(TCause::Suitable)) + "\n";
    for (int k = 0; k < kCauseCount; ++k) {
        const auto cause = static_cast<TCause>(k);
        if (cause == TCause::Suitable) continue;
        lines += std::string("removed.") + CauseName(cause) + "=" + IntToText(stats.Removed(cause)) + "\n";
    }
    for (TMissCondition condition : kSwitchableConditions) {
        lines += std::string("alone.") + MissConditionName(condition) + "=" +
                 IntToText(stats.Alone(condition)) + "\n";
    }
    // Covers the window as well, unlike the alone lines. A condition without a miss keeps its line
    // with nothing after the sign, as in "nearest.limits=".
    for (int k = 0; k < kMissConditionCount; ++k) {
        const TNearestMiss &miss = stats.nearest[static_cast<size_t>(k)];
        lines += std::string("nearest.") + MissConditionName(static_cast<TMissCondition>(k)) + "=" +
                 (miss.Found() ? IntToText(miss.number) : std::string()) + "\n";
    }
    return lines;
}
