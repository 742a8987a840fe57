// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/SchemeCatalogue.h"

#include <array>
#include <stdexcept>

namespace {

using enum ModuleModeRule;

// Scheme 13 clears the module mode like every other scheme without module mode.
constexpr std::array<TSchemeInfo, kSchemeCount> kSchemes{{
    {3, true, 1, DisableAndUncheck, "I: 3...9,\nк.п.д.: 0,990...0,970"},
    {3, true, 2, DisableAndUncheck, "I: 1,13...1,15,\nк.п.д.: 0,990...0,996"},
    {3, true, 3, DisableAndUncheck, "I: -2...-8,\nк.п.д.: 0,985...0,960"},
    {4, true, 5, Enable, "I: 7...16,\nк.п.д.: 0,99...0,97"},
    {4, true, 6, Enable, ""},
    {4, true, 7, Enable, "I: 8...30,\nк.п.д.: 0,80...0,75"},
    {4, true, 8, DisableAndUncheck, "I: 25...300,\nк.п.д.: 0,90...0,40"},
    {4, false, 9, DisableAndUncheck, "I: -2...-7,\nк.п.д.: 0,98...0,96"},
    {4, true, 10, DisableAndUncheck, "I: 2...3,\nк.п.д.: 0,97...0,95"},
    {4, true, 11, DisableAndUncheck, "I: ~2,\nк.п.д.: 0,99...0,96"},
    {3, false, 4, Enable, ""},
    {5, true, 13, DisableAndUncheck, "I: 20...500,\nк.п.д.: 0,90...0,80"},
    {4, false, 14, DisableAndUncheck, "I: 60...500,\nк.п.д.: 0,84...0,70"},
}};

}  // namespace

const TSchemeInfo &SchemeInfo(int scheme) {
    if (scheme < 1 || scheme > kSchemeCount) throw std::out_of_range("scheme number");
    return kSchemes[scheme - 1];
}

std::string SchemeNoteText(int scheme) {
    return "№" + std::to_string(scheme) + "\n" + kNoteHeading + "\n" + SchemeInfo(scheme).note;
}

TSheetCellOrigin SheetCellOrigin(int cell) {
    return {1 + 106 * ((cell - 1) % 4), 1 + 107 * ((cell - 1) / 4)};
}
