// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a run learns besides its rows: every point counted by the first step that removed it, in the
// order the search applies them, and for the conditions that can be switched off the points that
// failed that condition alone and the nearest of them to u.
//
// The search tests the tolerance window before the costly neighbourhood and assembly tests (they can
// only reject), so its order is: completion, range, a row the completion leaves unable to mesh
// (counted with the completion: switching coaxiality off removes both), internal-gearing limits, a pair of
// satellites that cannot mesh, an undefined ratio, the window, the neighbourhood, the assembly. The
// counts of one run add up to its points, and the figures are the same for every thread count:
// chunks are merged in point order.
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "core/models/Evaluators.h"
#include "core/models/GearVariant.h"
#include "core/models/RunSettings.h"

enum class TCause : uint8_t {
    Coaxiality,  // the completion does not fit, or it leaves a row that cannot mesh from one axle
    Zmax,
    Limits,
    Pairs,  // the satellites of a pair cannot mesh each other, whether or not the neighbourhood is on
    Ratio,
    Window,
    Neighbourhood,
    Assembly,
    Suitable
};
inline constexpr int kCauseCount = 9;

// The conditions with nearest misses. The window is widened rather than switched off, so it has a
// nearest miss but no count of its own.
enum class TMissCondition : uint8_t { Window, Limits, Neighbourhood, Assembly };
inline constexpr int kMissConditionCount = 4;

// The name of a cause or condition in the figures trobix-cli prints ("removed.<name>").
const char *CauseName(TCause cause);
const char *MissConditionName(TMissCondition condition);

// The variant closest to u among those that failed one condition only. Points that gave the same
// tooth numbers (and so the same ratio) count as one variant: number is the first of them.
struct TNearestMiss {
    int32_t number = 0;  // 0: none
    std::array<int32_t, 5> z{};
    float ratio = 0.0f;
    long double distance = std::numeric_limits<long double>::infinity();  // |I - u|
    int32_t points = 0;

    bool Found() const { return number != 0; }
    // A later point; ties keep the earlier variant, so the result is the first in point order.
    void Offer(int32_t point, const TToothNumbers &teeth, float pointRatio, long double pointDistance);
    // The nearest miss of the points after these.
    void Merge(const TNearestMiss &later);
};

struct TSearchStats {
    // Off: only the first causes are counted (the cheap figures every run gathers).
    bool missesCounted = false;
    long double u = 0.0L;
    int32_t points = 0;
    std::array<int32_t, kCauseCount> removed{};  // the Suitable entry: the points that became suitable
    std::array<int32_t, kMissConditionCount> alone{};
    std::array<TNearestMiss, kMissConditionCount> nearest{};

    int32_t &Removed(TCause cause) { return removed[static_cast<size_t>(cause)]; }
    int32_t Removed(TCause cause) const { return removed[static_cast<size_t>(cause)]; }
    int32_t Alone(TMissCondition condition) const { return alone[static_cast<size_t>(condition)]; }
    TNearestMiss &Nearest(TMissCondition condition) { return nearest[static_cast<size_t>(condition)]; }
    const TNearestMiss &Nearest(TMissCondition condition) const {
        return nearest[static_cast<size_t>(condition)];
    }
    // A condition failed alone by a point: counted, and offered as a nearest miss.
    void FailedAlone(TMissCondition condition, int32_t point, const TGearVariant &variant, float ratio);
    // The figures of the points after these.
    void Merge(const TSearchStats &later);
    // The first cause that removed the most points; Suitable when none was removed.
    TCause MainCause() const;
};

// The counts of a fresh run: u as the run reads it for the deviation.
TSearchStats StartStats(long double u, bool missesCounted);

// The cause of a rejection; a variant that passed every step with the ratio 0 has none of its own.
constexpr TCause CauseOfRejection(TRejection rejection) {
    switch (rejection) {
        case TRejection::Coaxiality:
        case TRejection::RowNotCoaxial:
            return TCause::Coaxiality;
        case TRejection::Zmax:
            return TCause::Zmax;
        case TRejection::Limits:
            return TCause::Limits;
        case TRejection::PairCannotMesh:
            return TCause::Pairs;
        case TRejection::Neighbourhood:
            return TCause::Neighbourhood;
        case TRejection::Assembly:
            return TCause::Assembly;
        case TRejection::Ratio:
        case TRejection::None:
            break;
    }
    return TCause::Ratio;
}

// The steps of CountedSuitableRatio after the cheap ones gave cheapRatio (not 0): the window and
// the costly tests, counted. drawn: the tooth numbers before the evaluation, when the nearest misses
// are counted; nullptr otherwise.
float CountedAfterCheapSteps(int scheme, TGearVariant &variant, const TGearVariant *drawn,
                             const TRunSettings &settings, int assTol, int32_t point, TSearchStats &stats,
                             float cheapRatio);

// CountedSuitableRatio for a run that counts the nearest misses.
float CountedSuitableRatioAndMisses(int scheme, TGearVariant &variant, const TRunSettings &settings,
                                    int assTol, int32_t point, TSearchStats &stats);

// The ratio the search gives (SuitableRatio), counting the point into stats on the way. Gives the
// same ratio and leaves the same tooth numbers in the variant as SuitableRatio. Inline, and without a
// copy of the variant unless the misses are counted: most points end at a cheap step, and for them
// the search then makes no call beyond the evaluator's. cheapSettings: CheapStepsSettings(settings),
// which a run whose settings stay the same takes once.
[[gnu::always_inline]] inline float CountedSuitableRatio(int scheme, TGearVariant &variant,
                                                         const TRunSettings &settings,
                                                         const TRunSettings &cheapSettings, int assTol,
                                                         int32_t point, TSearchStats &stats) {
    if (stats.missesCounted)
        return CountedSuitableRatioAndMisses(scheme, variant, settings, assTol, point, stats);
    ++stats.points;
    TRejection step = TRejection::None;
    const float cheapRatio = EvaluateVariant(scheme, variant, cheapSettings, assTol, &step);
    if (cheapRatio == 0.0f) {
        ++stats.Removed(CauseOfRejection(step));
        return 0.0f;
    }
    return CountedAfterCheapSteps(scheme, variant, nullptr, settings, assTol, point, stats, cheapRatio);
}

// The figures as trobix-cli prints them: one "name=value" line each.
std::string StatsLines(const TSearchStats &stats);
