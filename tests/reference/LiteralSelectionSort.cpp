// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reference/LiteralSelectionSort.h"

#include <numeric>
#include <optional>
#include <utility>

// Keys and row indices are swapped in step, so each index stays with its key.
std::vector<uint32_t> LiteralSelectionSortOrder(std::span<const long double> keys) {
    std::vector<long double> cell(keys.begin(), keys.end());
    std::vector<uint32_t> row(keys.size());
    std::iota(row.begin(), row.end(), 0u);
    for (size_t i = 0; i < cell.size(); ++i) {
        float runningMinimum = 10'000'000.0f;
        std::optional<size_t> chosen;
        for (size_t j = i; j < cell.size(); ++j) {
            // The float may round up: 0.1 is held as about 0.1000000015, so a later equal 0.1
            // still passes and takes over.
            if (cell[j] < static_cast<long double>(runningMinimum)) {
                runningMinimum = static_cast<float>(cell[j]);
                chosen = j;
            }
        }
        // With no key below the start value, position i keeps its row.
        if (chosen) {
            std::swap(cell[i], cell[*chosen]);
            std::swap(row[i], row[*chosen]);
        }
    }
    return row;
}
