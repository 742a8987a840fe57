// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the check windows need of the main window: its task as the controls hold it now, the shared
// settings snapshot that a check refreshes, and the decimal separator.
#include "core/models/RunSettings.h"
#include "core/task/Task.h"

class ICheckHost {
  public:
    virtual ~ICheckHost() = default;
    virtual TTask CurrentTask() const = 0;
    virtual TRunSettings &SharedSettings() = 0;
    virtual char DecimalSeparator() const = 0;
};
