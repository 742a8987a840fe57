// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/RunSettingsSnapshot.h"

#include <cmath>

#include "core/text/NumberText.h"
#include "core/text/TrobixError.h"

namespace {

// A value beyond the float range becomes infinite and fails, as does NaN; one that merely loses
// digits or rounds to 0 passes.
bool FitsInFloat(long double value) { return std::isfinite(static_cast<float>(value)); }

}  // namespace

long double ParseRatio(const std::string &ratioText, char decimalSeparator) {
    const long double u = TextToFloat(ratioText, decimalSeparator);
    // An infinite window would admit every variant and make every deviation infinite.
    if (!FitsInFloat(u)) throw TrobixError(InvalidFloatText(ratioText));
    return u;
}

TRunSettings TakeRunSettings(const TTask &task, char decimalSeparator) {
    const long double u = ParseRatio(task.ratioText, decimalSeparator);
    // di is in per cent: 3 with u = 4 gives bounds 3.88 and 4.12. For u = -4 low is -3.88 and high
    // -4.12, an order IsSuitable accepts.
    const long double tolerance = static_cast<long double>(task.di) / 100.0L;
    // Both bounds are computed in extended precision and only then rounded to float.
    const long double low = u * (1.0L - tolerance);
    const long double high = u * (1.0L + tolerance);
    // A ratio that fits is not enough: 3e38 with di = 20 gives 3.6e38, above the largest float.
    if (!FitsInFloat(low) || !FitsInFloat(high)) throw TrobixError(InvalidFloatText(task.ratioText));

    TRunSettings settings;
    settings.RatioLow = static_cast<float>(low);
    settings.RatioHigh = static_cast<float>(high);
    settings.ComAx = task.comAx;
    settings.InZ = task.inZ;
    settings.OutZ = task.outZ;
    // With nw of 1 the neighbourhood test is off whatever the task's nbh says.
    settings.Nbh = task.nw != 1 && task.nbh;
    settings.Assembly = task.assembly;
    settings.ModuleMode = task.mdl ? 1 : 0;
    settings.Zmax = task.zmax;
    // An odd zaz keeps its half: 3 gives 1.5.
    settings.HalfGap = static_cast<float>(static_cast<long double>(task.zaz) / 2.0L);
    return settings;
}
