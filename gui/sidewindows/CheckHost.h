// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the check windows need of the main window: its task as the controls hold it now, the shared
// settings snapshot that a check refreshes, the decimal separator, and the sketch of a checked variant.
#include "core/models/GearVariant.h"
#include "core/models/RunSettings.h"
#include "core/task/Task.h"

class ICheckHost {
  public:
    virtual ~ICheckHost() = default;
    virtual TTask CurrentTask() const = 0;
    virtual TRunSettings &SharedSettings() = 0;
    virtual char DecimalSeparator() const = 0;
    // The check by tooth numbers has checked the variant as typed: where the view window is shown,
    // the main window sketches it, so that a rejected train shows where it fails. Nothing by default.
    virtual void SketchCheckedVariant(const TTask &, const TGearVariant &) {}
};
