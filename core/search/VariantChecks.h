// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two checks of a single variant: by its number in the LPτ sequence and by typed tooth numbers.
// Both take the shared settings snapshot afresh (so a check made during a run refreshes the run's
// settings) and use the run's full dispatch EvaluateVariant; the tolerance window is not applied.
#include <array>
#include <string>

#include "core/models/GearVariant.h"
#include "core/models/RunSettings.h"
#include "core/task/Task.h"

inline constexpr const char *kVariantNumberRangeText = "Номер варианта должен быть от 1 до 1048576";

// The variants the two checks evaluate, built in the checks' own order of steps (the snapshot is
// taken on the way); the checks below evaluate them.
TGearVariant CheckedVariantByNumber(const std::string &numberText, const TTask &task,
                                    TRunSettings &sharedSettings, char decimalSeparator);
TGearVariant CheckedVariantByToothNumbers(const std::array<std::string, 5> &cells, const TTask &task,
                                          TRunSettings &sharedSettings, char decimalSeparator);

// The number text is converted first, then the snapshot is taken, then the range 1..1048576 tested.
float CheckByNumber(const std::string &numberText, const TTask &task, TRunSettings &sharedSettings,
                    char decimalSeparator);

// Five cells Z1..Z5; an empty or blank cell counts as 0, any other non-integer text throws.
float CheckByToothNumbers(const std::array<std::string, 5> &cells, const TTask &task,
                          TRunSettings &sharedSettings, char decimalSeparator);
