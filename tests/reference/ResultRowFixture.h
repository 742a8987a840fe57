// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A results-table row from its values, for the tests of the table and of the report.
#include <array>
#include <cstdint>

#include "core/results/ResultsTable.h"

inline TResultRow Row(int32_t number, std::array<int32_t, 5> z, float ratio, double hundredths) {
    TResultRow row;
    row.number = number;
    row.z = z;
    row.ratio = ratio;
    row.deviationHundredths = hundredths;
    return row;
}
