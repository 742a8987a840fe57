// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The variants of a results table grouped by their tooth numbers, and the Pareto front of them over
// the distance of the ratio from u and the size of the train (its largest tooth number, a fair proxy
// for its diameter at one module). A variant is on the front when no other has both a smaller or
// equal |I - u| and a smaller or equal largest tooth number, one of them strictly smaller; variants
// with the same pair are all on it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/results/ResultsTable.h"

// One distinct set of tooth numbers of the table.
struct TToothSet {
    int row = 0;         // the table row of its first variant (the smallest number)
    int32_t number = 0;  // that variant's number
    std::array<int32_t, 5> z{};
    float ratio = 0.0f;
    long double distance = 0.0L;  // |I - u|
    int32_t largest = 0;          // the largest of the scheme's tooth numbers
    int32_t points = 0;           // the rows that gave the set
};

// The largest of the first wheelCount tooth numbers of a row.
int32_t LargestToothNumber(const TResultRow &row, int wheelCount);

// Every distinct set of tooth numbers of the table, in the order of their first variants' numbers.
std::vector<TToothSet> DistinctToothSets(const TResultsTable &table, long double u);

// The sets on the front, by largest tooth number, then distance, then number.
std::vector<TToothSet> ParetoFront(std::vector<TToothSet> sets);

// The front as trobix-cli writes it: a header line, then one tab-separated line per set: number,
// tooth numbers, ratio and DI,% as the table shows them, largest tooth number, points.
std::string ParetoText(const TResultsTable &table, const std::vector<TToothSet> &front,
                       char decimalSeparator);
