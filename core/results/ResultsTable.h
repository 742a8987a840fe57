// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results table: the rows of a run held compactly as numbers (40 bytes a row), its column
// layout, and each cell's text rendered on demand, so that a view can show a million rows without
// copying. Row 0 is the header, data rows are 1..N. After Prepare the table has two rows and row 1
// is empty until the first row is appended, as a run without results leaves it. Before the first
// Prepare the table has kInitialColCount columns of width 0 and empty cells.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/engineering/FigureColumns.h"
#include "core/results/TableSort.h"
#include "core/task/Task.h"
#include "core/task/TaskFigures.h"

struct TResultRow {
    int32_t number = 0;              // variant number (point index)
    std::array<int32_t, 5> z{};      // tooth numbers Z1..Z5 (only the first wheelCount are shown)
    float ratio = 0.0f;              // I
    double deviationHundredths = 0;  // R of DI = R/100: a whole number
};

// The 15 significant digits of a ratio's cell text: its exact value rounded as printf rounds, read as
// d1.d2...d15 * 10^exponent (trailing zeros kept). For a finite ratio other than 0.
struct TRatioDigits {
    bool negative = false;
    std::array<char, 15> digits{};
    int exponent = 0;
};
TRatioDigits RatioDigits(float ratio);

// A sort running on other threads than the one that asked for it: rowsKeyed counts the rows whose
// key is ready, and setting stop ends the sort at its next block of rows, the table unchanged.
struct TSortProgress {
    std::atomic<int> rowsKeyed{0};
    std::atomic<bool> stop{false};
};

class TResultsTable {
  public:
    static constexpr int kInitialColCount = 5;

    // PrepareTable: two rows (row 1 empty), wheelCount + 3 columns, widths 60, 40.., 115, 50,
    // headers "     #", "     Z1".., "     I", "     DI,%". Clears the data rows and the task.
    void Prepare(int wheelCount);

    // The task the rows were computed for, as the run read it at its start: whoever reads a row
    // (a sketch, a check, a plot, a file) reads it under this task, not under the inputs shown now,
    // which the user may have changed or replaced by another project since. None before a run.
    // The task also decides the columns of the trains' figures.
    void SetComputedTask(const TTask &task);
    const std::optional<TTask> &ComputedTask() const { return computedTask_; }
    // Whether the rows were computed for other inputs than the task given (the inputs shown).
    bool ComputedForOtherInputs(const TTask &shown) const;
    // The rows came from the search over every combination: column 0 holds their ordinals in the
    // order of the tooth numbers, not point numbers, and its header says so ("     all #").
    bool FromExhaustiveSearch() const { return computedTask_ && computedTask_->exhaustive; }

    int RowCount() const;  // header row included; at least 2
    // The table's own columns: "#", Z1..Zn, "I", "DI,%". The columns of the trains' figures follow
    // them, from ColCount() to AllColCount() - 1; every column-wise call below takes them too, but
    // only a view that shows them and the files for spreadsheets and scripts go beyond ColCount().
    int ColCount() const;
    int AllColCount() const { return ColCount() + static_cast<int>(figureColumns_.size()); }
    // None before a run, and for a scheme without an evaluator.
    const std::vector<TFigureColumn> &FigureColumns() const { return figureColumns_; }
    // The column of the figure; null when the table has none.
    const TFigureColumn *FigureColumnOf(TFigure figure) const;
    // The figures of a data row under the computed task; empty where the train has none.
    std::optional<TTrainFigures> RowFigures(int row) const;
    int WheelCount() const { return wheelCount_; }
    bool IsPrepared() const { return prepared_; }
    int DataRowCount() const { return static_cast<int>(rows_.size()); }

    int ColWidth(int col) const;  // 0 for a column beyond the last
    void SetColWidth(int col, int width);
    // TableFontClick's widths for a font of pointSize points (60, 40, 115, 35 per 10 points).
    void SetWidthsForFontSize(int pointSize);

    // Text of a cell; empty for the empty row 1 and for a column beyond the last.
    std::string CellText(int col, int row, char decimalSeparator) const;
    std::string HeaderText(int col) const;

    void AppendRow(const TResultRow &row);
    // Room for this many data rows, so that appending them never copies the rows already held (a
    // doubling store would hold one and a half times the rows at its last growth). The pages the rows
    // do not reach are never touched, so a large reservation for a few rows costs no memory.
    void ReserveRows(int rowCount);
    const TResultRow &Row(int row) const;  // row >= 1, a data row

    // Moves data row `from` to position `to` (both >= 1), shifting the rows between (a row drag).
    void MoveRow(int from, int to);

    // Sorts the data rows by a column exactly as the program's selection sort orders them. Every
    // key is converted first; a cell that is not a number throws the conversion error before any
    // row moves. Header, widths and the current row stay. The keys are computed in blocks of rows on
    // `threads` threads (0: one per core), each key from its own row alone, so the order is the same
    // for every count.
    void SortByColumn(int col, char decimalSeparator, unsigned threads = 1);

    // SortByColumn in its two steps, so that the long one can run off the window's thread. SortOrder
    // only reads the rows, which nobody may change meanwhile, and gives the order: element k is the
    // index (from 0) of the data row that goes to position k. None once progress->stop is set. It
    // throws as SortByColumn does. ApplySortOrder then moves the rows to that order.
    std::optional<std::vector<uint32_t>> SortOrder(int col, char decimalSeparator, unsigned threads,
                                                   TSortProgress *progress = nullptr) const;
    void ApplySortOrder(const std::vector<uint32_t> &order);

    // The sort key of a cell: the number that the text-to-number conversion gives for CellText,
    // computed from the stored number where that is provably the same value. Throws the conversion
    // error for a cell that is not a number (the empty row 1, a column beyond the last).
    long double CellKey(int col, int row) const;

    // Left of the sort marker over a column: the widths of the columns before it plus 3.
    int SortMarkerLeft(int col) const;

    // The first data row whose column-0 text equals the number, or -1.
    int RowOfVariant(int32_t number) const;

  private:
    // What the order needs of the keys of the data rows first..last - 1 (from 0), into
    // keys[first..last - 1].
    void KeysOfRows(int col, size_t first, size_t last, TSortKey *keys) const;
    // The figure column of a column index, or nullptr for the table's own and those beyond.
    const TFigureColumn *FigureColumnAt(int col) const;
    long double FigureKey(const TFigureColumn &column, int row) const;

    bool prepared_ = false;
    int wheelCount_ = 0;
    std::optional<TTask> computedTask_;
    // The figures under the computed task, set up once with it: every row's figures are made by it.
    std::optional<TTaskFigures> figures_;
    std::vector<int> widths_ = std::vector<int>(kInitialColCount, 0);
    std::vector<TFigureColumn> figureColumns_;
    std::vector<int> figureWidths_;
    std::vector<TResultRow> rows_;
};
