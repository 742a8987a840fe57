// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/VariantChecks.h"

#include <string_view>

#include "core/models/Evaluators.h"
#include "core/models/GearVariant.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/VariantBuilder.h"
#include "core/text/NumberText.h"
#include "core/text/TrobixError.h"

namespace {

// Evaluates a single variant, given by its sequence number or by typed tooth numbers. Each check
// has its CheckedVariant counterpart convert the text, refresh sharedSettings and build the
// variant, then evaluates it under those fresh settings. The order of these steps decides whether
// a throw leaves sharedSettings old or new.
constexpr int32_t kLastVariantNumber = 1048576;

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// The help text asks for the cells of wheels the scheme lacks to be left empty.
int32_t ToothNumberOfCell(const std::string &cell) { return IsBlank(cell) ? 0 : TextToInt(cell); }

}  // namespace

// Text that is no integer throws with sharedSettings untouched, whereas 0 or 1048577 throws after
// they were replaced.
TGearVariant CheckedVariantByNumber(const std::string &numberText, const TTask &task,
                                    TRunSettings &sharedSettings, char decimalSeparator) {
    const int32_t number = TextToInt(numberText);
    sharedSettings = TakeRunSettings(task, decimalSeparator);
    // MakeVariant would not refuse such a number: its coordinates would stay 0 and each wheel it
    // sets would get 17 teeth.
    if (number < 1 || number > kLastVariantNumber) throw TrobixError(kVariantNumberRangeText);
    TGearVariant variant;
    MakeVariant(number, VariantMappingOf(task), variant);
    return variant;
}

TGearVariant CheckedVariantByToothNumbers(const std::array<std::string, 5> &cells, const TTask &task,
                                          TRunSettings &sharedSettings, char decimalSeparator) {
    TGearVariant variant;
    // All five cells are converted before the snapshot, so a bad cell leaves sharedSettings as
    // they were.
    for (int wheel = 1; wheel <= 5; ++wheel) variant.Z[wheel] = ToothNumberOfCell(cells[wheel - 1]);
    variant.nw = static_cast<uint8_t>(task.nw);
    sharedSettings = TakeRunSettings(task, decimalSeparator);
    return variant;
}

float CheckByNumber(const std::string &numberText, const TTask &task, TRunSettings &sharedSettings,
                    char decimalSeparator) {
    TGearVariant variant = CheckedVariantByNumber(numberText, task, sharedSettings, decimalSeparator);
    return EvaluateVariant(task.scheme, variant, sharedSettings, task.assTol);
}

float CheckByToothNumbers(const std::array<std::string, 5> &cells, const TTask &task,
                          TRunSettings &sharedSettings, char decimalSeparator) {
    TGearVariant variant = CheckedVariantByToothNumbers(cells, task, sharedSettings, decimalSeparator);
    return EvaluateVariant(task.scheme, variant, sharedSettings, task.assTol);
}
