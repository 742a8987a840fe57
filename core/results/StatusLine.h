// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the status line after a run or a double click: the count of suitable variants and the
// next entry of the optimum list with its row.
#include <cstdint>
#include <optional>
#include <string>

#include "core/results/OptimumList.h"
#include "core/results/ResultsTable.h"

inline constexpr const char *kNoSuitableText = "Годных нет";
inline constexpr const char *kSuitableCountText = "Всего годных ";
inline constexpr const char *kOptimumText = "Оптимальная по 'u': № ";
inline constexpr const char *kRowOpening = "(стр. ";
// A table of the search over every combination says so before its optimum; when it could not hold
// every suitable set, it says how many of the nearest it keeps.
inline constexpr const char *kExhaustiveText = "Полный перебор";
inline constexpr const char *kExhaustiveOpening = ": ";
inline constexpr const char *kKeptOpening = ", в таблице ";
inline constexpr const char *kKeptClosing = " ближайших к u";

struct TStatusStep {
    std::string panel0;
    std::optional<std::string> panel1;  // nullopt: panel 1 is left as it is
    int currentRow = -1;                // the row to make current, -1: none
};

// StBarDblClick: with no suitable variant panel 0 says so and nothing else changes; otherwise
// optIndex steps to the next entry (wrapping to 0) and the texts name it and its row. For a table of
// the search over every combination, suitableSets is the count of every suitable set (the table may
// hold fewer; -1: as many as its rows): panel 0 gives it, and panel 1 begins with the search's name
// (and with nothing suitable holds only that).
TStatusStep StepStatusLine(const TResultsTable &table, int32_t suitableCount, const TOpt &opt,
                           const std::string &optSuffix, int32_t &optIndex, int64_t suitableSets = -1);

// The variant the status line names after its last step at optIndex; 0 when it names none.
int32_t NamedOptimum(const TOpt &opt, int32_t optIndex);
