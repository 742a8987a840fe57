// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/results/ParetoFront.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_map>

#include "core/text/NumberText.h"

namespace {

// Groups a table's rows into distinct sets of tooth numbers, picks the sets no other beats in two
// chosen measures, and writes them as tab-separated text. DistinctToothSets makes one pass with a
// hash map and fills in each set's measures; ParetoFront turns these into costs, sorts by them and
// sweeps once; ParetoText goes back to the table for the cell texts. The sets refer to their rows
// by position, so the table must keep its row order between the grouping and the text.
std::string Trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Places beyond the scheme's wheels stay 0 whatever the row holds there, so they cannot split rows
// with equal teeth into different sets.
std::array<int32_t, 5> SchemeTeeth(const TResultRow &row, int wheelCount) {
    std::array<int32_t, 5> teeth{};
    for (int k = 0; k < wheelCount && k < 5; ++k)
        teeth[static_cast<size_t>(k)] = row.z[static_cast<size_t>(k)];
    return teeth;
}

// Mixes in one tooth after another, so the same numbers on other wheels usually hash differently.
// The map still compares whole arrays, so a collision costs time but never merges two sets.
struct TTeethHash {
    size_t operator()(const std::array<int32_t, 5> &teeth) const {
        uint64_t hash = 1469598103934665603ull;
        for (int32_t tooth : teeth) hash = (hash ^ static_cast<uint32_t>(tooth)) * 1099511628211ull;
        return static_cast<size_t>(hash);
    }
};

// A measure as a cost: the smaller the better.
long double Cost(const TToothSet &set, TParetoMeasure measure) {
    const long double value = MeasureValue(set, measure);
    // A higher efficiency is better, so its sign is turned; 0, the value of a set without figures,
    // then costs more than any positive efficiency.
    return measure == TParetoMeasure::Efficiency ? -value : value;
}

// A figure as its cell shows it, so that the front and the sorted table agree; fallback without one.
long double CellFigure(const std::optional<TTrainFigures> &figures, const TFigureColumn *column,
                       long double fallback) {
    return column ? FigureCellValue(figures, *column, fallback) : fallback;
}

// Indexed by the value of TParetoMeasure in both directions: the order here must follow the
// enumerators.
constexpr const char *kMeasureNames[] = {"deviation", "diameter", "efficiency", "largest"};

}  // namespace

std::optional<TParetoMeasure> ParetoMeasureNamed(std::string_view name) {
    for (size_t k = 0; k < std::size(kMeasureNames); ++k) {
        if (name == kMeasureNames[k]) return static_cast<TParetoMeasure>(k);
    }
    return std::nullopt;
}

const char *ParetoMeasureName(TParetoMeasure measure) { return kMeasureNames[static_cast<size_t>(measure)]; }

long double MeasureValue(const TToothSet &set, TParetoMeasure measure) {
    switch (measure) {
        case TParetoMeasure::Deviation:
            return set.distance;
        case TParetoMeasure::Diameter:
            return set.diameterModules;
        case TParetoMeasure::Efficiency:
            return set.efficiency;
        case TParetoMeasure::LargestTooth:
            return set.largest;
    }
    return 0;
}

int32_t LargestToothNumber(const TResultRow &row, int wheelCount) {
    // The clamp keeps at least one element in the range, so the result of max_element can be
    // dereferenced, and never reads past the fifth tooth.
    const auto last = row.z.begin() + std::clamp(wheelCount, 1, 5);
    return *std::max_element(row.z.begin(), last);
}

std::vector<TToothSet> DistinctToothSets(const TResultsTable &table, long double u) {
    const int wheelCount = table.WheelCount();
    const TFigureColumn *diameterColumn = table.FigureColumnOf(TFigure::DiameterModules);
    const TFigureColumn *efficiencyColumn = table.FigureColumnOf(TFigure::Efficiency);
    // Maps teeth to an index into sets rather than a pointer, because push_back may move the
    // elements.
    std::unordered_map<std::array<int32_t, 5>, size_t, TTeethHash> indexOfTeeth;
    indexOfTeeth.reserve(static_cast<size_t>(table.DataRowCount()));
    std::vector<TToothSet> sets;
    for (int row = 1; row <= table.DataRowCount(); ++row) {
        const TResultRow &data = table.Row(row);
        const std::array<int32_t, 5> teeth = SchemeTeeth(data, wheelCount);
        const auto [entry, isNew] = indexOfTeeth.try_emplace(teeth, sets.size());
        if (isNew) {
            // The points start at 0 because the increment below counts this first row as well.
            TToothSet set{row,
                          data.number,
                          teeth,
                          data.ratio,
                          std::fabs(static_cast<long double>(data.ratio) - u),
                          LargestToothNumber(data, wheelCount),
                          0};
            // Figures are worked out once per distinct set, not per row. Without a diameter column
            // the efficiency keeps its default of 0.
            if (diameterColumn) {
                const std::optional<TTrainFigures> figures = table.RowFigures(row);
                set.diameterModules = CellFigure(figures, diameterColumn, HUGE_VALL);
                set.efficiency = CellFigure(figures, efficiencyColumn, 0.0L);
            } else {
                set.diameterModules = HUGE_VALL;
            }
            sets.push_back(set);
        }
        TToothSet &set = sets[entry->second];
        ++set.points;
        // A sorted or dragged table lists a set's variants in any order: keep the smallest number.
        if (data.number < set.number) {
            set.number = data.number;
            set.row = row;
        }
    }
    // The table may be sorted by any column; ordering by the smallest number makes the result
    // independent of that.
    std::sort(sets.begin(), sets.end(),
              [](const TToothSet &a, const TToothSet &b) { return a.number < b.number; });
    return sets;
}

std::vector<TToothSet> ParetoFront(std::vector<TToothSet> sets, TParetoMeasures measures) {
    const auto second = [&](const TToothSet &set) { return Cost(set, measures.second); };
    const auto first = [&](const TToothSet &set) { return Cost(set, measures.first); };
    // The second cost leads, so whatever could beat a set comes before it or shares its second
    // cost. The number settles full ties and makes the order definite.
    std::sort(sets.begin(), sets.end(), [&](const TToothSet &a, const TToothSet &b) {
        return std::make_tuple(second(a), first(a), a.number) <
               std::make_tuple(second(b), first(b), b.number);
    });
    std::vector<TToothSet> front;
    // The best first measure among the strictly better second measures seen so far.
    long double bestOfBetter = std::numeric_limits<long double>::infinity();
    // Takes one group of equal second cost at a time. With costs (second, first) of (20, 0.1),
    // (20, 0.3), (25, 0.1) and (30, 0.05), the first group gives only (20, 0.1); 25 is dropped,
    // since 0.1 is not below 0.1; 30 enters with 0.05.
    for (size_t start = 0; start < sets.size();) {
        size_t end = start;
        while (end < sets.size() && second(sets[end]) == second(sets[start])) ++end;
        // Sorted by the first measure within a group: the group's best comes first.
        const long double groupBest = first(sets[start]);
        // Strictly less: an equal first cost at a worse second cost is already beaten by an
        // earlier set.
        if (groupBest < bestOfBetter) {
            // Sets equal in both costs do not beat each other, so all of them enter, in order of
            // number.
            for (size_t k = start; k < end && first(sets[k]) == groupBest; ++k) front.push_back(sets[k]);
            bestOfBetter = groupBest;
        }
        start = end;
    }
    return front;
}

std::string ParetoText(const TResultsTable &table, const std::vector<TToothSet> &front, char decimalSeparator,
                       TParetoMeasures measures) {
    const int wheelCount = table.WheelCount();
    std::vector<const TFigureColumn *> figureColumns;
    // Only these two measures need a column of their own; the deviation and the largest tooth are
    // covered by the fixed columns.
    for (const TParetoMeasure measure : {measures.first, measures.second}) {
        if (measure == TParetoMeasure::Diameter)
            figureColumns.push_back(table.FigureColumnOf(TFigure::DiameterModules));
        if (measure == TParetoMeasure::Efficiency)
            figureColumns.push_back(table.FigureColumnOf(TFigure::Efficiency));
    }
    // A table without the figure has no such column. Removing the null here keeps the header and
    // the lines below at the same number of fields.
    std::erase(figureColumns, nullptr);
    std::string text = "number";
    for (int wheel = 1; wheel <= wheelCount; ++wheel) text += "\tZ" + IntToText(wheel);
    text += "\tI\tDI,%\tlargest\tpoints";
    for (const TFigureColumn *column : figureColumns) text += "\t" + column->name;
    text += "\n";
    for (const TToothSet &set : front) {
        text += IntToText(set.number);
        for (int col = 1; col <= wheelCount; ++col)
            text += "\t" + IntToText(set.z[static_cast<size_t>(col - 1)]);
        // The ratio and DI,% follow the wheel columns; their leading spaces are padding that would
        // end up inside the tab-separated field.
        text += "\t" + Trimmed(table.CellText(wheelCount + 1, set.row, decimalSeparator));
        text += "\t" + Trimmed(table.CellText(wheelCount + 2, set.row, decimalSeparator));
        text += "\t" + IntToText(set.largest) + "\t" + IntToText(set.points);
        // RowFigures computes the train anew, so it is called only when a figure column is
        // written, and once for all of them.
        if (!figureColumns.empty()) {
            const std::optional<TTrainFigures> figures = table.RowFigures(set.row);
            for (const TFigureColumn *column : figureColumns)
                text += "\t" + FigureText(figures, *column, decimalSeparator);
        }
        text += "\n";
    }
    return text;
}
