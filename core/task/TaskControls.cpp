// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/task/TaskControls.h"

namespace {

// Keeps a task's scheme, satellite count and module mode in step as its inputs change. A button
// click or a project's scheme reaches SetSchemeItem, which runs SchNClick only when the item
// changes; that applies the scheme's rules and moves the down button to match. Satellite counts
// pass through SetNw, so the count from before a lock can return afterwards.
constexpr int32_t kSingleSatellite = 1;

}  // namespace

void TTaskControls::SetSchemeItem(int32_t n) {
    const int32_t item = kSchemeInput.Clamp(n);
    if (item == task_.scheme) return;
    task_.scheme = item;
    SchNClick();
}

void TTaskControls::ClickSchemeButton(int scheme) {
    if (!IsSchemeNumber(scheme) || !SchemeInfo(scheme).ButtonEnabled()) return;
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
    // For an item that is no scheme number, SchNClick leaves the earlier button down, and this
    // step then selects that button's scheme again.
    SpeedButton1Click();
}

void TTaskControls::SchNClick() {
    if (!IsSchemeNumber(task_.scheme)) return;
    const TSchemeInfo &scheme = SchemeInfo(task_.scheme);
    ApplySatelliteRule(scheme);
    ApplyModuleModeRule(scheme);
    downButton_ = scheme.number;
    notChRaised_ = true;
    task_.wheelCount = static_cast<uint8_t>(scheme.wheelCount);
}

void TTaskControls::ApplySatelliteRule(const TSchemeInfo &scheme) {
    if (scheme.satellites == SatelliteRule::Single) {
        const int32_t count = task_.nw;
        // Forcing 1 passes through nwOChange first; the count before it is remembered after that.
        SetNw(kSingleSatellite);
        savedNw_ = count;
        nwEnabled_ = false;
    } else {
        // After a lock that began at 3 satellites, nw goes from 1 back to 3; with no lock before,
        // both counts already agree and nothing changes.
        SetNw(savedNw_);
        nwEnabled_ = true;
    }
}

void TTaskControls::ApplyModuleModeRule(const TSchemeInfo &scheme) {
    switch (scheme.moduleMode) {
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

void TTaskControls::SetNw(int32_t value) {
    const int32_t count = kNwInput.Clamp(value);
    // An unchanged count returns before savedNw_ is touched, so setting 1 during a lock keeps the
    // remembered 3.
    if (count == task_.nw) return;
    task_.nw = count;
    savedNw_ = count;
}

TProjectValues ProjectValuesOfTask(const TTask &task) {
    // A field missing from the copies below would be stored as its start value without any error.
    TProjectValues values;
    values.scheme = task.scheme;
    values.mdl = task.mdl;
    values.ratioText = task.ratioText;
    values.di = task.di;
    values.depth = task.depth;
    values.nw = task.nw;
    values.inZ = task.inZ;
    values.outZ = task.outZ;
    values.zmax = task.zmax;
    values.comAx = task.comAx;
    values.nbh = task.nbh;
    values.zaz = task.zaz;
    values.assembly = task.assembly;
    values.assTol = task.assTol;
    values.zSetModeNew = task.zSetModeNew;
    values.etaExternal = task.etaExternal;
    values.etaInternal = task.etaInternal;
    values.moduleMm = task.moduleMm;
    values.exhaustive = task.exhaustive;
    return values;
}

TProjectValues TTaskControls::ProjectValues() const { return ProjectValuesOfTask(task_); }
