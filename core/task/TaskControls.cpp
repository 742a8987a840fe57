// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/task/TaskControls.h"

#include <algorithm>

#include "core/models/SchemeCatalogue.h"

namespace {

constexpr int32_t kSchemeItemNone = -1;
constexpr int kSevenSatelliteScheme = 7;  // scheme 7 works with a single satellite

bool IsScheme(int32_t item) { return item >= 1 && item <= kSchemeCount; }

}  // namespace

void TTaskControls::SetSchemeItem(int32_t n) {
    const int32_t item = std::clamp(n, kSchemeItemNone, static_cast<int32_t>(kSchemeCount));
    if (item == task_.scheme) return;
    task_.scheme = item;
    SchNClick();
}

void TTaskControls::ClickSchemeButton(int scheme) {
    if (!IsScheme(scheme) || !SchemeInfo(scheme).buttonEnabled) return;
    downButton_ = scheme;
    SpeedButton1Click();
}

void TTaskControls::SpeedButton1Click() {
    if (downButton_ == 0) return;
    task_.wheelCount = static_cast<uint8_t>(SchemeInfo(downButton_).wheelCount);
    SetSchemeItem(downButton_);
}

void TTaskControls::ApplyScheme(int32_t n) {
    SetSchemeItem(n);
    SpeedButton1Click();
}

void TTaskControls::SchNClick() {
    const int32_t scheme = task_.scheme;
    if (!IsScheme(scheme)) return;
    ApplySatelliteRule(scheme);
    ApplyModuleModeRule(scheme);
    downButton_ = scheme;
    notChRaised_ = true;
    task_.wheelCount = static_cast<uint8_t>(SchemeInfo(scheme).wheelCount);
}

void TTaskControls::ApplySatelliteRule(int scheme) {
    if (scheme == kSevenSatelliteScheme) {
        const int32_t count = task_.nw;
        // Forcing 1 passes through nwOChange first; the count before it is remembered after that.
        SetNw(1);
        savedNw_ = count;
        nwEnabled_ = false;
    } else {
        SetNw(savedNw_);
        nwEnabled_ = true;
    }
}

void TTaskControls::ApplyModuleModeRule(int scheme) {
    switch (SchemeInfo(scheme).moduleMode) {
        case ModuleModeRule::Enable:
            mdlEnabled_ = true;
            break;
        case ModuleModeRule::DisableAndUncheck:
            mdlEnabled_ = false;
            task_.mdl = false;
            break;
        case ModuleModeRule::Keep:
            break;
    }
}

void TTaskControls::SetDi(int32_t value) { task_.di = std::clamp(value, 0, 100); }

void TTaskControls::SetDepth(int32_t value) { task_.depth = std::clamp(value, 1, 20); }

void TTaskControls::SetNw(int32_t value) {
    const int32_t count = std::clamp(value, 1, 5);
    if (count == task_.nw) return;
    task_.nw = count;
    savedNw_ = count;
}

void TTaskControls::SetZmax(int32_t value) { task_.zmax = std::clamp(value, 1, 400); }

void TTaskControls::SetZaz(int32_t value) { task_.zaz = std::clamp(value, 3, 20); }

void TTaskControls::SetAssTol(int32_t position) { task_.assTol = std::clamp(position, 2, 16); }

TProjectValues TTaskControls::ProjectValues() const {
    TProjectValues values;
    values.scheme = task_.scheme;
    values.mdl = task_.mdl;
    values.ratioText = task_.ratioText;
    values.di = task_.di;
    values.depth = task_.depth;
    values.nw = task_.nw;
    values.inZ = task_.inZ;
    values.outZ = task_.outZ;
    values.zmax = task_.zmax;
    values.comAx = task_.comAx;
    values.nbh = task_.nbh;
    values.zaz = task_.zaz;
    values.assembly = task_.assembly;
    values.assTol = task_.assTol;
    values.zSetModeNew = task_.zSetModeNew;
    return values;
}
