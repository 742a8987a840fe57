// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a project file holds and what it is applied to. The project loader (core/files/ProjectFile.h)
// applies the keys one by one through IProjectControls, so that each step's handlers run before the
// next key is read; the task model implements it for both the window and trobix-cli.
#include <cstdint>
#include <string>

#include "core/task/TaskInputs.h"

// The values a project stores, as the controls hold them. A spin edit's value is its text read as
// an integer (its minimum when the text is not one), written unchanged even outside its range.
struct TProjectValues {
    int32_t scheme = kSchemeInput.startValue;
    bool mdl = kMdlInput.startValue;
    std::string ratioText;  // UTF-8; not written when empty
    int32_t di = kDiInput.startValue;
    int32_t depth = kDepthInput.startValue;
    int32_t nw = kNwInput.startValue;
    bool inZ = kInZInput.startValue;
    bool outZ = kOutZInput.startValue;
    int32_t zmax = kZmaxInput.startValue;
    bool comAx = kComAxInput.startValue;
    bool nbh = kNbhInput.startValue;
    int32_t zaz = kZazInput.startValue;
    bool assembly = kAssemblyInput.startValue;
    int32_t assTol = kAssTolInput.startValue;
    bool zSetModeNew = kZSetModeNewInput.startValue;
    int32_t etaExternal = kEtaExternalInput.startValue;
    int32_t etaInternal = kEtaInternalInput.startValue;
    int32_t moduleMm = kModuleInput.startValue;
    bool exhaustive = kExhaustiveInput.startValue;
};

// The controls a project is applied to. Each setter behaves as setting the control does: the value
// is brought into the control's range, and the handlers the loader names run inside the setter.
class IProjectControls {
  public:
    virtual ~IProjectControls() = default;
    // Checked item of SchN := n brought into its range (SchNClick runs when it changes), then
    // SpeedButton1Click runs.
    virtual void ApplyScheme(int32_t n) = 0;
    virtual void ApplyMdl(bool checked) = 0;
    virtual void ApplyRatioText(const std::string &text) = 0;  // UTF-8
    virtual void ApplyDi(int32_t value) = 0;
    virtual void ApplyDepth(int32_t value) = 0;  // then DepthOChange
    virtual void ApplyNw(int32_t value) = 0;
    virtual void ApplyInZ(bool checked) = 0;
    virtual void ApplyOutZ(bool checked) = 0;
    virtual void ApplyZmax(int32_t value) = 0;
    virtual void ApplyComAx(bool checked) = 0;
    virtual void ApplyNbh(bool checked) = 0;
    virtual void ApplyZaz(int32_t value) = 0;
    virtual void ApplyAssembly(bool checked) = 0;    // then AssemblyClick
    virtual void ApplyAssTol(int32_t position) = 0;  // then AssTolChange
    virtual void ApplyZSetModeNew(bool checked) = 0;
    // In units of the input's last decimal place, brought into its range.
    virtual void ApplyEtaExternal(int32_t thousandths) = 0;
    virtual void ApplyEtaInternal(int32_t thousandths) = 0;
    virtual void ApplyModule(int32_t thousandths) = 0;
    virtual void ApplyExhaustive(bool checked) = 0;
};
