// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The columns of a train's figures: the results table shows them after its own columns when asked
// to, and the files for spreadsheets and scripts always carry them. Each has its header, its name in
// those files and a fixed count of decimals; a cell's text is its number rounded to them, in the
// locale's format, so that what is shown, what is sorted by and what is written agree.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/NumberText.h"

#include "core/engineering/TrainFigures.h"

enum class TFigure : uint8_t {
    Efficiency,   // 0 for a self-locking train
    SelfLocking,  // 1 or 0
    DiameterModules,
    DiameterMm,
    CentreDistanceMm,  // of one satellite row
    CommonFactor,
    SatelliteSpeed,
    TipClearanceModules,
    TipClearanceMm,
};

struct TFigureColumn {
    TFigure figure;
    int row;             // the satellite row of a centre distance, from 0; 0 for the others
    std::string header;  // as the table shows it, five blanks first
    std::string name;    // in CSV and JSON
    int decimals;
};

// The columns of a scheme with an evaluator: one centre distance per satellite row. Empty for the
// others.
std::vector<TFigureColumn> FigureColumnsOf(int scheme);

// The figure's number; empty when the train has none (no speeds, no neighbouring satellites).
std::optional<long double> FigureValue(const std::optional<TTrainFigures> &figures,
                                       const TFigureColumn &column);

// The cell's text; empty when there is no number.
std::string FigureText(const std::optional<TTrainFigures> &figures, const TFigureColumn &column,
                       char decimalSeparator);

// The number the cell shows (its text read back, so that whatever orders or compares the rows agrees
// with what they show); fallback for a cell without a number.
long double FigureCellValue(const std::optional<TTrainFigures> &figures, const TFigureColumn &column,
                            long double fallback);

// FigureText's texts without an allocation for each, for the writers of a million rows.
class TFigureTexts {
  public:
    // Byte for byte FigureText's. Valid until the next call.
    std::string_view Text(const std::optional<TTrainFigures> &figures, const TFigureColumn &column,
                          char decimalSeparator);

    // Writes Text's text at out (kShortFixedDecimalsRoom bytes) and returns its end, out itself where
    // the cell is empty; nullptr for a number only Text writes (a huge one), out then left as it was.
    static char *WriteShort(const std::optional<TTrainFigures> &figures, const TFigureColumn &column,
                            char decimalSeparator, char *out);

  private:
    TFixedDecimalsBuffer buffer_{};
    std::string fallback_;
};

// The figures in one line, as the checks show them: the heading, then "header = text" of each column
// that has a number, joined by "; "; a self-locking train's efficiency is marked as such. Empty when
// the train has no figures.
std::string FiguresLine(const std::optional<TTrainFigures> &figures,
                        const std::vector<TFigureColumn> &columns, char decimalSeparator);
