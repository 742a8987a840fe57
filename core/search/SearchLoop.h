// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one search loop, shared by the window and the batch search. A host supplies what the loop reads
// at every point and decides what happens between points:
//
//   void DispatchPendingEvents();           // the window lets pending events through here
//   TVariantMapping Mapping();              // WheelCount, Zmax, nw, mdl, ZSetModeNew as they are now
//   bool CancelRequested();                 // polled right after the variant is built
//   int Scheme();                           // the scheme number as it is now
//   const TRunSettings &Settings();         // the shared snapshot (a check window may refresh it)
//   int AssTol();                           // the assembly precision as it is now
//   void Suitable(int32_t point, const TGearVariant &variant, float ratio);
//   void PointDone(int32_t point);          // the progress bar
//   bool StopRequested();                   // tested after each point
//   TSearchStats *Stats();                  // optional: where the points are counted, or nullptr
//   const TRunSettings &CheapSettings();    // optional, with Stats: CheapStepsSettings(Settings()),
//                                           // for a host whose settings cannot change during the run
//   void DrawVariant(int32_t point, TGearVariant &variant);
//                                           // optional: MakeVariant(point, Mapping(), variant), for a
//                                           // host that has the points' tooth numbers drawn already
//
// Inputs are read after the dispatch, so a change delivered there reaches that very point. The batch
// hosts make the hooks inline no-ops, and the loop then runs at full speed.
#include <cstdint>

#include "core/models/Evaluators.h"
#include "core/models/GearVariant.h"
#include "core/search/RatioWindow.h"
#include "core/search/SearchStats.h"
#include "core/search/VariantBuilder.h"

enum class RunEnd { Completed, Stopped, Cancelled };

// The ratio EvaluateVariant gives, when it lies in the tolerance window, else 0. The neighbourhood
// and assembly tests (the costly steps) can only turn the ratio into 0, so a variant whose ratio
// without them lies outside the window is not suitable either: the variant is evaluated without
// them, and only inside the window are they made, on the variant as that evaluation completed it.
inline float SuitableRatio(int scheme, TGearVariant &variant, const TRunSettings &settings, int assTol) {
    const float ratio = EvaluateCheapSteps(scheme, variant, settings, assTol);
    if (!IsSuitable(ratio, settings)) return 0.0f;
    if (!settings.Nbh && !settings.Assembly) return ratio;
    return CostlyTests(scheme, variant, settings, assTol, ratio);
}

// CheapStepsSettings(host.Settings()): the host's own copy when it keeps one, else made at every point.
template <class Host>
decltype(auto) HostCheapSettings(Host &host) {
    if constexpr (requires { host.CheapSettings(); }) {
        return host.CheapSettings();
    } else {
        return CheapStepsSettings(host.Settings());
    }
}

// SuitableRatio, counted into the host's figures when it keeps them.
template <class Host>
float HostSuitableRatio(Host &host, int32_t point, TGearVariant &variant) {
    if constexpr (requires { host.Stats(); }) {
        if (TSearchStats *stats = host.Stats()) {
            return CountedSuitableRatio(host.Scheme(), variant, host.Settings(), HostCheapSettings(host),
                                        host.AssTol(), point, *stats);
        }
    }
    return SuitableRatio(host.Scheme(), variant, host.Settings(), host.AssTol());
}

// Walks the points first..last. On Cancel the variant just built is not evaluated; on Stop the
// point in progress has been evaluated and listed.
template <class Host>
RunEnd RunPoints(Host &host, int32_t first, int32_t last) {
    TGearVariant variant;  // the run's one variant: wheels above WheelCount keep their values
    for (int32_t point = first; point <= last; ++point) {
        host.DispatchPendingEvents();
        if constexpr (requires { host.DrawVariant(point, variant); }) {
            host.DrawVariant(point, variant);
        } else {
            MakeVariant(point, host.Mapping(), variant);
        }
        if (host.CancelRequested()) return RunEnd::Cancelled;
        const float ratio = HostSuitableRatio(host, point, variant);
        if (ratio != 0.0f) host.Suitable(point, variant, ratio);
        host.PointDone(point);
        if (host.StopRequested()) return RunEnd::Stopped;
    }
    return RunEnd::Completed;
}
