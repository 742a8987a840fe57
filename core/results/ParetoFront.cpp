// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/results/ParetoFront.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_map>

#include "core/text/NumberText.h"

namespace {

std::string Trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::array<int32_t, 5> SchemeTeeth(const TResultRow &row, int wheelCount) {
    std::array<int32_t, 5> teeth{};
    for (int k = 0; k < wheelCount && k < 5; ++k)
        teeth[static_cast<size_t>(k)] = row.z[static_cast<size_t>(k)];
    return teeth;
}

struct TTeethHash {
    size_t operator()(const std::array<int32_t, 5> &teeth) const {
        uint64_t hash = 1469598103934665603ull;
        for (int32_t tooth : teeth) hash = (hash ^ static_cast<uint32_t>(tooth)) * 1099511628211ull;
        return static_cast<size_t>(hash);
    }
};

bool Before(const TToothSet &a, const TToothSet &b) {
    return std::tie(a.largest, a.distance, a.number) < std::tie(b.largest, b.distance, b.number);
}

}  // namespace

int32_t LargestToothNumber(const TResultRow &row, int wheelCount) {
    const auto last = row.z.begin() + std::clamp(wheelCount, 1, 5);
    return *std::max_element(row.z.begin(), last);
}

std::vector<TToothSet> DistinctToothSets(const TResultsTable &table, long double u) {
    const int wheelCount = table.WheelCount();
    std::unordered_map<std::array<int32_t, 5>, size_t, TTeethHash> indexOfTeeth;
    indexOfTeeth.reserve(static_cast<size_t>(table.DataRowCount()));
    std::vector<TToothSet> sets;
    for (int row = 1; row <= table.DataRowCount(); ++row) {
        const TResultRow &data = table.Row(row);
        const std::array<int32_t, 5> teeth = SchemeTeeth(data, wheelCount);
        const auto [entry, isNew] = indexOfTeeth.try_emplace(teeth, sets.size());
        if (isNew) {
            sets.push_back(TToothSet{row, data.number, teeth, data.ratio,
                                     std::fabs(static_cast<long double>(data.ratio) - u),
                                     LargestToothNumber(data, wheelCount), 0});
        }
        TToothSet &set = sets[entry->second];
        ++set.points;
        // A sorted or dragged table lists a set's variants in any order: keep the smallest number.
        if (data.number < set.number) {
            set.number = data.number;
            set.row = row;
        }
    }
    std::sort(sets.begin(), sets.end(),
              [](const TToothSet &a, const TToothSet &b) { return a.number < b.number; });
    return sets;
}

std::vector<TToothSet> ParetoFront(std::vector<TToothSet> sets) {
    std::sort(sets.begin(), sets.end(), Before);
    std::vector<TToothSet> front;
    // The smallest distance among the strictly smaller sizes seen so far.
    long double bestOfSmaller = std::numeric_limits<long double>::infinity();
    for (size_t first = 0; first < sets.size();) {
        size_t end = first;
        while (end < sets.size() && sets[end].largest == sets[first].largest) ++end;
        // Sorted by distance within a size: the group's smallest distance comes first.
        const long double groupBest = sets[first].distance;
        if (groupBest < bestOfSmaller) {
            for (size_t k = first; k < end && sets[k].distance == groupBest; ++k) front.push_back(sets[k]);
            bestOfSmaller = groupBest;
        }
        first = end;
    }
    return front;
}

std::string ParetoText(const TResultsTable &table, const std::vector<TToothSet> &front,
                       char decimalSeparator) {
    const int wheelCount = table.WheelCount();
    std::string text = "number";
    for (int wheel = 1; wheel <= wheelCount; ++wheel) text += "\tZ" + IntToText(wheel);
    text += "\tI\tDI,%\tlargest\tpoints\n";
    for (const TToothSet &set : front) {
        text += IntToText(set.number);
        for (int col = 1; col <= wheelCount; ++col)
            text += "\t" + IntToText(set.z[static_cast<size_t>(col - 1)]);
        text += "\t" + Trimmed(table.CellText(wheelCount + 1, set.row, decimalSeparator));
        text += "\t" + Trimmed(table.CellText(wheelCount + 2, set.row, decimalSeparator));
        text += "\t" + IntToText(set.largest) + "\t" + IntToText(set.points) + "\n";
    }
    return text;
}
