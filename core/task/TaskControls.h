// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The task model: the main window's task inputs as plain data, with the side effects of their
// handlers. The scheme radio group SchN and the scheme buttons (SchNClick, SpeedButton1Click), the
// satellite count and the SavedNw it leaves behind (nwOChange), the satellite and module-mode rules
// of each scheme, and the ranges of the inputs. It is the one place these rules live: the main
// window owns one, calls its setters from its widgets' handlers and shows its state; trobix-cli
// applies a project file to one.
//
// Setting a value by code works whether or not its control is enabled (nw stays settable while
// scheme 7 locks it), as it does in the window. Change handlers run only when a value changes.
#include <cstdint>
#include <string>

#include "core/task/ProjectControls.h"
#include "core/task/Task.h"

// The values a project stores for a task.
TProjectValues ProjectValuesOfTask(const TTask &task);

class TTaskControls : public IProjectControls {
  public:
    // The start values of the main window: no scheme, no button down, the inputs' start values and
    // the menu check marks StatShow, AutoShow and Beeping checked.
    TTaskControls() = default;

    // Checked item of SchN := n brought into its range; SchNClick runs when the item changes.
    void SetSchemeItem(int32_t n);
    // A click on the picture button of scheme k: the button goes down, then SpeedButton1Click. The
    // buttons of the schemes without an evaluator are disabled and ignore it.
    void ClickSchemeButton(int scheme);
    // Makes the scheme whose button is down current (WheelCount, SchN); nothing when none is down.
    void SpeedButton1Click();

    void SetRatioText(const std::string &text) { task_.ratioText = text; }
    void SetDi(int32_t value) { task_.di = kDiInput.Clamp(value); }
    void SetDepth(int32_t value) { task_.depth = kDepthInput.Clamp(value); }  // PointCount follows
    void SetNw(int32_t value);  // SavedNw follows every change (nwOChange)
    void SetZmax(int32_t value) { task_.zmax = kZmaxInput.Clamp(value); }
    void SetZaz(int32_t value) { task_.zaz = kZazInput.Clamp(value); }
    void SetAssTol(int32_t position) { task_.assTol = kAssTolInput.Clamp(position); }
    void SetMdl(bool checked) { task_.mdl = checked; }
    void SetInZ(bool checked) { task_.inZ = checked; }
    void SetOutZ(bool checked) { task_.outZ = checked; }
    void SetComAx(bool checked) { task_.comAx = checked; }
    void SetNbh(bool checked) { task_.nbh = checked; }
    void SetAssembly(bool checked) { task_.assembly = checked; }
    void SetZSetModeNew(bool checked) { task_.zSetModeNew = checked; }
    void SetEtaExternal(int32_t thousandths) { task_.etaExternal = kEtaExternalInput.Clamp(thousandths); }
    void SetEtaInternal(int32_t thousandths) { task_.etaInternal = kEtaInternalInput.Clamp(thousandths); }
    void SetModule(int32_t thousandths) { task_.moduleMm = kModuleInput.Clamp(thousandths); }
    void SetExhaustive(bool checked) { task_.exhaustive = checked; }
    void SetStatShow(bool checked) { task_.statShow = checked; }
    void SetAutoShow(bool checked) { task_.autoShow = checked; }
    void SetBeeping(bool checked) { task_.beeping = checked; }

    const TTask &Task() const { return task_; }
    TProjectValues ProjectValues() const;

    int DownButton() const { return downButton_; }  // 0: no scheme button is down
    bool NwEnabled() const { return nwEnabled_; }
    bool MdlEnabled() const { return mdlEnabled_; }
    bool AssTolEnabled() const { return task_.assembly; }    // AssemblyClick
    bool DepthEnabled() const { return !task_.exhaustive; }  // the search over every combination has none
    bool NotChRaised() const { return notChRaised_; }        // item 0 of SchN covered
    int32_t SavedNw() const { return savedNw_; }
    int32_t PointCount() const { return PointCountOfDepth(task_.depth); }

    // The project loader's steps; each behaves as setting its control does.
    void ApplyScheme(int32_t n) override;
    void ApplyMdl(bool checked) override { SetMdl(checked); }
    void ApplyRatioText(const std::string &text) override { SetRatioText(text); }
    void ApplyDi(int32_t value) override { SetDi(value); }
    void ApplyDepth(int32_t value) override { SetDepth(value); }
    void ApplyNw(int32_t value) override { SetNw(value); }
    void ApplyInZ(bool checked) override { SetInZ(checked); }
    void ApplyOutZ(bool checked) override { SetOutZ(checked); }
    void ApplyZmax(int32_t value) override { SetZmax(value); }
    void ApplyComAx(bool checked) override { SetComAx(checked); }
    void ApplyNbh(bool checked) override { SetNbh(checked); }
    void ApplyZaz(int32_t value) override { SetZaz(value); }
    void ApplyAssembly(bool checked) override { SetAssembly(checked); }
    void ApplyAssTol(int32_t position) override { SetAssTol(position); }
    void ApplyZSetModeNew(bool checked) override { SetZSetModeNew(checked); }
    void ApplyEtaExternal(int32_t thousandths) override { SetEtaExternal(thousandths); }
    void ApplyEtaInternal(int32_t thousandths) override { SetEtaInternal(thousandths); }
    void ApplyModule(int32_t thousandths) override { SetModule(thousandths); }
    void ApplyExhaustive(bool checked) override { SetExhaustive(checked); }

  private:
    void SchNClick();
    void ApplySatelliteRule(const TSchemeInfo &scheme);
    void ApplyModuleModeRule(const TSchemeInfo &scheme);

    TTask task_;
    int32_t savedNw_ = kNwInput.startValue;
    int downButton_ = 0;
    bool nwEnabled_ = true;
    bool mdlEnabled_ = false;
    bool notChRaised_ = false;
};
