// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/results/ResultsTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "core/results/TableSort.h"
#include "core/system/WorkerThread.h"
#include "core/task/TaskFigures.h"
#include "core/text/NumberText.h"

namespace {

constexpr int kNumberWidth = 60;
constexpr int kToothWidth = 40;
constexpr int kRatioWidth = 115;
constexpr int kDeviationWidth = 50;
constexpr int kDeviationWidthPerTenPoints = 35;
constexpr int kSortMarkerOffset = 3;
constexpr int kFigureWidth = 80;

const char *const kNumberHeader = "     #";
// The rows of the search over every combination are numbered in order: the first column's header
// says where they came from.
const char *const kOrdinalHeader = "     all #";
const char *const kToothHeader = "     Z";
const char *const kRatioHeader = "     I";
const char *const kDeviationHeader = "     DI,%";

constexpr int kExactPowerCount = 28;  // 10^27 = 2^27 * 5^27 with 5^27 < 2^64: exact in long double

constexpr std::array<long double, kExactPowerCount> ExactPowersOfTen() {
    std::array<long double, kExactPowerCount> powers{};
    powers[0] = 1.0L;
    for (int p = 1; p < kExactPowerCount; ++p) powers[p] = powers[p - 1] * 10.0L;
    return powers;
}

constexpr std::array<long double, kExactPowerCount> kPowersOfTen = ExactPowersOfTen();

long double KeyThroughText(long double value) { return TextToFloat(FloatToText(value, '.'), '.'); }

// The cell shows the ratio rounded to 15 significant digits, D * 10^(e-14) with D below 10^15; the
// conversion back gives the long double nearest to that decimal. D and 10^|e-14| (up to 10^27) are
// exact in long double, so one multiplication or division rounds exactly as the conversion does.
long double RatioKey(float ratio) {
    if (ratio == 0.0f || !std::isfinite(ratio)) return KeyThroughText(ratio);
    const TRatioDigits rounded = RatioDigits(ratio);
    uint64_t digits = 0;
    for (const char digit : rounded.digits) digits = digits * 10 + static_cast<uint64_t>(digit - '0');
    const int scale = rounded.exponent - 14;
    if (scale <= -kExactPowerCount || scale >= kExactPowerCount) return KeyThroughText(ratio);
    const long double magnitude = scale >= 0 ? static_cast<long double>(digits) * kPowersOfTen[scale]
                                             : static_cast<long double>(digits) / kPowersOfTen[-scale];
    return rounded.negative ? -magnitude : magnitude;
}

// Rows per block of keys: enough for a figure column's block to outweigh handing it out, few enough
// that a million rows spread evenly over the cores and a stop is seen within a millisecond or two.
constexpr size_t kKeyBlockRows = 4096;

// Runs work(block) for the blocks 0..blockCount - 1 on up to `threads` threads, the calling one among
// them, each taking the next block left. A block that throws ends the handing out beyond it; the
// blocks below it were handed out before, so the error rethrown, the lowest block's, is the same for
// every thread count. A set stop ends the handing out too. A system that cannot start every thread
// works on those it could start.
void ForEachBlock(size_t blockCount, unsigned threads, const std::atomic<bool> *stop,
                  const std::function<void(size_t)> &work) {
    std::atomic<size_t> nextBlock{0};
    std::atomic<size_t> failedBlock{std::numeric_limits<size_t>::max()};
    std::mutex errorMutex;
    std::exception_ptr error;
    const auto takeBlocks = [&] {
        while (stop == nullptr || !stop->load(std::memory_order_relaxed)) {
            const size_t block = nextBlock.fetch_add(1);
            if (block >= blockCount || block > failedBlock.load()) return;
            try {
                work(block);
            } catch (...) {
                const std::lock_guard lock(errorMutex);
                if (block < failedBlock.load()) {
                    failedBlock = block;
                    error = std::current_exception();
                }
            }
        }
    };
    // Every thread takes blocks until none is left, so a share run late on the calling thread finds none.
    RunOnHelpers(std::min<size_t>(BatchThreadCount(threads), blockCount) - 1, [&](size_t) { takeBlocks(); });
    if (error) std::rethrow_exception(error);
}

long double DeviationPercent(double hundredths) { return static_cast<long double>(hundredths) / 100.0L; }

// For a whole R below 10^15 (every R a run stores) the cell's 15 digits are exactly the decimal R/100,
// which converts back to R/100 rounded once, the quotient computed here.
long double DeviationKey(double hundredths) {
    if (std::fabs(hundredths) < 1e15 && hundredths == std::trunc(hundredths))
        return DeviationPercent(hundredths);
    return KeyThroughText(DeviationPercent(hundredths));
}

}  // namespace

TRatioDigits RatioDigits(float ratio) {
    // to_chars rounds the exact binary value to nearest, a tie to the even digit, as printf does.
    std::array<char, 32> text{};
    const char *end = std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(ratio),
                                    std::chars_format::scientific, 14)
                          .ptr;
    TRatioDigits rounded;
    const char *cursor = text.data();
    rounded.negative = *cursor == '-';
    if (rounded.negative) ++cursor;
    // d.dddddddddddddde+x: the first digit, the point, 14 digits, the exponent.
    rounded.digits[0] = cursor[0];
    std::copy_n(cursor + 2, rounded.digits.size() - 1, rounded.digits.begin() + 1);
    const char *exponentAt = cursor + 1 + static_cast<long>(rounded.digits.size());
    std::from_chars(exponentAt + 1 + (exponentAt[1] == '+'), end, rounded.exponent);
    return rounded;
}

void TResultsTable::Prepare(int wheelCount) {
    prepared_ = true;
    wheelCount_ = wheelCount;
    computedTask_.reset();
    figures_.reset();
    figureColumns_.clear();
    figureWidths_.clear();
    rows_.clear();
    widths_.assign(static_cast<size_t>(wheelCount + 3), 0);
    widths_[0] = kNumberWidth;
    for (int k = 1; k <= wheelCount; ++k) widths_[k] = kToothWidth;
    widths_[wheelCount + 1] = kRatioWidth;
    widths_[wheelCount + 2] = kDeviationWidth;
}

void TResultsTable::SetComputedTask(const TTask &task) {
    computedTask_ = task;
    figures_.emplace(task);
    figureColumns_ = FigureColumnsOf(task.scheme);
    figureWidths_.assign(figureColumns_.size(), kFigureWidth);
}

std::optional<TTrainFigures> TResultsTable::RowFigures(int row) const {
    if (!figures_) return std::nullopt;
    TToothNumbers z;
    const TResultRow &data = Row(row);
    for (int wheel = 1; wheel <= 5; ++wheel) z[wheel] = data.z[static_cast<size_t>(wheel - 1)];
    return figures_->Of(z);
}

const TFigureColumn *TResultsTable::FigureColumnAt(int col) const {
    const int index = col - ColCount();
    if (index < 0 || index >= static_cast<int>(figureColumns_.size())) return nullptr;
    return &figureColumns_[static_cast<size_t>(index)];
}

const TFigureColumn *TResultsTable::FigureColumnOf(TFigure figure) const {
    for (const TFigureColumn &column : figureColumns_) {
        if (column.figure == figure) return &column;
    }
    return nullptr;
}

// A cell without a figure sorts below every number, as keys of 10,000,000 and more do.
long double TResultsTable::FigureKey(const TFigureColumn &column, int row) const {
    return FigureCellValue(RowFigures(row), column, HUGE_VALL);
}

bool TResultsTable::ComputedForOtherInputs(const TTask &shown) const {
    return computedTask_ && !SameRunInputs(*computedTask_, shown);
}

int TResultsTable::RowCount() const { return std::max(2, DataRowCount() + 1); }

int TResultsTable::ColCount() const { return static_cast<int>(widths_.size()); }

int TResultsTable::ColWidth(int col) const {
    if (col >= ColCount() && col < AllColCount()) return figureWidths_[static_cast<size_t>(col - ColCount())];
    return col >= 0 && col < ColCount() ? widths_[static_cast<size_t>(col)] : 0;
}

void TResultsTable::SetColWidth(int col, int width) {
    if (col < 0 || col >= AllColCount()) throw std::out_of_range("column outside the table");
    if (col >= ColCount()) {
        figureWidths_[static_cast<size_t>(col - ColCount())] = width;
    } else {
        widths_[static_cast<size_t>(col)] = width;
    }
}

void TResultsTable::SetWidthsForFontSize(int pointSize) {
    // The columns of the table as it was prepared, so that each width lands on its own column.
    const int ratioCol = wheelCount_ + 1;
    const int deviationCol = wheelCount_ + 2;
    widths_[0] = pointSize * kNumberWidth / 10;
    for (int k = 1; k <= wheelCount_ && k < ColCount(); ++k) widths_[k] = pointSize * kToothWidth / 10;
    if (ratioCol < ColCount()) widths_[ratioCol] = pointSize * kRatioWidth / 10;
    if (deviationCol < ColCount()) widths_[deviationCol] = pointSize * kDeviationWidthPerTenPoints / 10;
    for (int &width : figureWidths_) width = pointSize * kFigureWidth / 10;
}

std::string TResultsTable::HeaderText(int col) const {
    if (const TFigureColumn *figure = FigureColumnAt(col)) return figure->header;
    if (!prepared_ || col < 0 || col >= ColCount()) return {};
    if (col == 0) return FromExhaustiveSearch() ? kOrdinalHeader : kNumberHeader;
    if (col <= wheelCount_) return kToothHeader + IntToText(col);
    return col == wheelCount_ + 1 ? kRatioHeader : kDeviationHeader;
}

std::string TResultsTable::CellText(int col, int row, char decimalSeparator) const {
    if (row == 0) return HeaderText(col);
    if (const TFigureColumn *figure = FigureColumnAt(col)) {
        if (row < 1 || row > DataRowCount()) return {};
        return FigureText(RowFigures(row), *figure, decimalSeparator);
    }
    if (!prepared_ || col < 0 || col >= ColCount() || row < 1 || row > DataRowCount()) return {};
    const TResultRow &data = Row(row);
    if (col == 0) return IntToText(data.number);
    if (col <= wheelCount_) return IntToText(data.z[static_cast<size_t>(col - 1)]);
    if (col == wheelCount_ + 1) return FloatToText(data.ratio, decimalSeparator);
    return FloatToText(DeviationPercent(data.deviationHundredths), decimalSeparator);
}

long double TResultsTable::CellKey(int col, int row) const {
    if (const TFigureColumn *figure = FigureColumnAt(col); figure && row >= 1 && row <= DataRowCount())
        return FigureKey(*figure, row);
    if (!prepared_ || col < 0 || col >= ColCount() || row < 1 || row > DataRowCount()) {
        return TextToFloat(CellText(col, row, '.'), '.');
    }
    const TResultRow &data = Row(row);
    if (col == 0) return data.number;
    if (col <= wheelCount_) return data.z[static_cast<size_t>(col - 1)];
    if (col == wheelCount_ + 1) return RatioKey(data.ratio);
    return DeviationKey(data.deviationHundredths);
}

void TResultsTable::AppendRow(const TResultRow &row) { rows_.push_back(row); }

void TResultsTable::ReserveRows(int rowCount) { rows_.reserve(static_cast<size_t>(std::max(rowCount, 0))); }

const TResultRow &TResultsTable::Row(int row) const {
    if (row < 1 || row > DataRowCount()) throw std::out_of_range("not a data row");
    return rows_[static_cast<size_t>(row - 1)];
}

void TResultsTable::MoveRow(int from, int to) {
    if (from < 1 || from > DataRowCount() || to < 1 || to > DataRowCount()) {
        throw std::out_of_range("not a data row");
    }
    const auto source = rows_.begin() + (from - 1);
    const auto target = rows_.begin() + (to - 1);
    if (from < to) {
        std::rotate(source, source + 1, target + 1);
    } else {
        std::rotate(target, source, source + 1);
    }
}

void TResultsTable::SortByColumn(int col, char decimalSeparator, unsigned threads) {
    if (const std::optional<std::vector<uint32_t>> order = SortOrder(col, decimalSeparator, threads))
        ApplySortOrder(*order);
}

void TResultsTable::KeysOfRows(int col, size_t first, size_t last, TSortKey *keys) const {
    for (size_t k = first; k < last; ++k) keys[k] = SortKeyOf(CellKey(col, static_cast<int>(k) + 1));
}

std::optional<std::vector<uint32_t>> TResultsTable::SortOrder(int col, char decimalSeparator,
                                                              unsigned threads,
                                                              TSortProgress *progress) const {
    if (rows_.empty()) {
        // The empty row 1 is the only row: its text is not a number.
        TextToFloat(CellText(col, 1, decimalSeparator), decimalSeparator);
        return std::vector<uint32_t>{};
    }
    // What the order needs of each key (8 bytes, not the 16 of a long double): a million rows' keys
    // are held at once.
    std::vector<TSortKey> keys(rows_.size());
    const size_t blockCount = (rows_.size() + kKeyBlockRows - 1) / kKeyBlockRows;
    ForEachBlock(blockCount, threads, progress ? &progress->stop : nullptr, [&](size_t block) {
        const size_t first = block * kKeyBlockRows;
        const size_t last = std::min(first + kKeyBlockRows, rows_.size());
        KeysOfRows(col, first, last, keys.data());
        if (progress) progress->rowsKeyed += static_cast<int>(last - first);
    });
    if (progress && progress->stop) return std::nullopt;
    return SelectionSortOrder(keys);
}

void TResultsTable::ApplySortOrder(const std::vector<uint32_t> &order) {
    if (order.size() != rows_.size()) throw std::invalid_argument("a sort order for another table");
    // Follows the cycles of the permutation in place: the table holds a million rows at most, and a
    // second copy of them would double the peak memory of the sort.
    std::vector<bool> placed(order.size(), false);
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start]) continue;
        const TResultRow first = rows_[start];
        size_t position = start;
        while (order[position] != start) {
            rows_[position] = rows_[order[position]];
            placed[position] = true;
            position = order[position];
        }
        rows_[position] = first;
        placed[position] = true;
    }
}

int TResultsTable::SortMarkerLeft(int col) const {
    int left = kSortMarkerOffset;
    for (int k = 0; k < col; ++k) left += ColWidth(k);
    return left;
}

int TResultsTable::RowOfVariant(int32_t number) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [number](const TResultRow &row) { return row.number == number; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin()) + 1;
}
