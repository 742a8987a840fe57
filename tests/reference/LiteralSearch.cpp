// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reference/LiteralSearch.h"

#include <cmath>

#include "core/models/Evaluators.h"
#include "core/models/GearVariant.h"
#include "tests/reference/LiteralQi.h"

namespace {

void LiteralMakeVariant(const TLiteralTask &task, int32_t point, TGearVariant &variant) {
    float coordinates[8] = {};
    LiteralQi(point, task.mdl ? 8 : 5, coordinates);
    for (int k = 1; k <= task.wheelCount; ++k) {
        // In the new mode the first coordinate goes to the last wheel: with four wheels, k = 1
        // sets wheel 4.
        const int wheel = task.zSetModeNew ? task.wheelCount - k + 1 : k;
        const long double value = (task.zmax - 17) * static_cast<long double>(coordinates[k - 1]) + 17;
        // With zmax 100 a coordinate of 0.5 gives 58.5, which becomes 58 in the default rounding
        // mode (ties to even).
        variant.Z[wheel] = static_cast<int32_t>(std::nearbyintl(value));
    }
    variant.nw = task.nw;
}

// The bounds may come in either order; a zero ratio fails even if the window contains it, and NaN
// fails both comparisons.
bool LiteralIsSuitable(float ratio, const TRunSettings &settings) {
    if (ratio == 0.0f) return false;
    if (settings.RatioLow <= ratio && ratio <= settings.RatioHigh) return true;
    return settings.RatioHigh <= ratio && ratio <= settings.RatioLow;
}

}  // namespace

TLiteralRun LiteralSearch(const TLiteralTask &task) {
    TLiteralRun run;
    // Runs parallel to optNumbers; this large start value pairs with number 0, which remains if no
    // point is suitable.
    std::vector<float> optDeviations = {1e12f};
    run.optNumbers = {0};
    TGearVariant variant;
    for (int32_t point = 1; point <= task.pointCount; ++point) {
        LiteralMakeVariant(task, point, variant);
        const float ratio = EvaluateVariant(task.scheme, variant, task.settings, task.assTol);
        if (!LiteralIsSuitable(ratio, task.settings)) continue;
        TLiteralRow row{point, {}, ratio, 0.0f, 0.0L};
        for (int wheel = 1; wheel <= 5; ++wheel) row.z[wheel - 1] = variant.Z[wheel];
        // Signs are ignored, and rounding to float comes before the comparisons below, so ties are
        // decided on the float.
        row.deviation =
            static_cast<float>(std::fabs(std::fabs(task.u) - std::fabs(static_cast<long double>(ratio))));
        row.hundredths = std::nearbyintl(row.deviation / std::fabs(task.u) * 10000.0L);
        run.rows.push_back(row);
        // Must precede the smaller-than step, which would otherwise make the deviation equal and
        // list the point twice. Deviations 0.5, 0.2, 0.2 at points 3, 7, 9 give {3}, {7}, {7, 9}.
        if (row.deviation == optDeviations[0]) {
            optDeviations.push_back(row.deviation);
            run.optNumbers.push_back(point);
            run.optSuffix = " и др.";
        }
        if (row.deviation < optDeviations[0]) {
            optDeviations = {row.deviation};
            run.optNumbers = {point};
            run.optSuffix.clear();
        }
    }
    return run;
}
