// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The variants of a results table grouped by their tooth numbers, and the Pareto front of them over
// two of their measures: the distance of the ratio from u, the train's overall diameter, its
// efficiency and its largest tooth number (by default the distance and the largest tooth number). A
// variant is on the front when no other is at least as good in both measures and better in one (a
// smaller distance, diameter or largest tooth number; a higher efficiency); variants with the same
// pair are all on it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    // The train's figures as its table cells show them: infinity and 0 when it has none.
    long double diameterModules = 0.0L;
    long double efficiency = 0.0L;
};

enum class TParetoMeasure { Deviation, Diameter, Efficiency, LargestTooth };

struct TParetoMeasures {
    TParetoMeasure first = TParetoMeasure::Deviation;
    TParetoMeasure second = TParetoMeasure::LargestTooth;
    bool operator==(const TParetoMeasures &) const = default;
};

// "deviation", "diameter", "efficiency", "largest"; empty for any other name.
std::optional<TParetoMeasure> ParetoMeasureNamed(std::string_view name);
const char *ParetoMeasureName(TParetoMeasure measure);

// The measure's value of a set as a plot shows it: |I - u|, D in modules, the efficiency, the
// largest tooth number.
long double MeasureValue(const TToothSet &set, TParetoMeasure measure);

// The largest of the first wheelCount tooth numbers of a row.
int32_t LargestToothNumber(const TResultRow &row, int wheelCount);

// Every distinct set of tooth numbers of the table, in the order of their first variants' numbers.
std::vector<TToothSet> DistinctToothSets(const TResultsTable &table, long double u);

// The sets on the front, from the best in the second measure on, then by the first, then by number.
std::vector<TToothSet> ParetoFront(std::vector<TToothSet> sets, TParetoMeasures measures = {});

// The front as trobix-cli writes it: a header line, then one tab-separated line per set: number,
// tooth numbers, ratio and DI,% as the table shows them, largest tooth number, points, then the
// chosen measures among the diameter and the efficiency, as their table cells show them.
std::string ParetoText(const TResultsTable &table, const std::vector<TToothSet> &front, char decimalSeparator,
                       TParetoMeasures measures = {});
