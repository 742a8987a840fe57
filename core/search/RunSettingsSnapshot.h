// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TakeRunSettings: the settings snapshot from the task. The ratio text is parsed with the locale's
// separator; a text that is not a number, or whose value or bounds do not fit in a float, throws the
// floating-point conversion error.
#include "core/models/RunSettings.h"
#include "core/task/Task.h"

TRunSettings TakeRunSettings(const TTask &task, char decimalSeparator);

// The ratio text as a number (conversion error when it is not one, or does not fit in a float).
long double ParseRatio(const std::string &ratioText, char decimalSeparator);
