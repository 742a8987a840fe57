// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engineering/FigureColumns.h"

#include "core/models/SatelliteLayout.h"

namespace {

// Turns a train's figures into table columns and cell texts. FigureColumnsOf lists a scheme's
// columns, FigureValue picks the number a column stands for, and TFigureTexts formats it.
// FigureText, FigureCellValue and FiguresLine all go through that one formatter, so they agree on
// rounding and on which cells are empty. A missing number travels as nullopt and ends as an empty
// text.
constexpr const char *kFiguresHeading = "Инженерные показатели: ";
constexpr const char *kSelfLockingNote = " (самоторможение)";

TFigureColumn Column(TFigure figure, const char *header, const char *name, int decimals, int row = 0) {
    return TFigureColumn{figure, row, std::string("     ") + header, name, decimals};
}

}  // namespace

std::vector<TFigureColumn> FigureColumnsOf(int scheme) {
    // The layout does not depend on the tooth numbers, only its distances do.
    const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(scheme, TToothNumbers{});
    if (!layout) return {};
    std::vector<TFigureColumn> columns{
        Column(TFigure::Efficiency, "η", "efficiency", 4),
        Column(TFigure::SelfLocking, "Самоторм.", "self_locking", 0),
        Column(TFigure::DiameterModules, "D, мод.", "diameter_modules", 1),
        Column(TFigure::DiameterMm, "D, мм", "diameter_mm", 2),
    };
    // Rows count from 0 but their labels from 1: a layout of two rows adds aw1 and aw2, which
    // makes ten columns in all.
    for (int row = 0; row < layout->rowCount; ++row) {
        const std::string number = std::to_string(row + 1);
        columns.push_back(TFigureColumn{TFigure::CentreDistanceMm, row, "     aw" + number + ", мм",
                                        "centre_distance_mm_" + number, 3});
    }
    columns.push_back(Column(TFigure::CommonFactor, "НОД", "common_factor", 0));
    columns.push_back(Column(TFigure::SatelliteSpeed, "ωс/ωвх", "satellite_speed", 4));
    columns.push_back(Column(TFigure::TipClearanceModules, "Зазор, мод.", "tip_clearance_modules", 2));
    columns.push_back(Column(TFigure::TipClearanceMm, "Зазор, мм", "tip_clearance_mm", 2));
    return columns;
}

std::optional<long double> FigureValue(const std::optional<TTrainFigures> &figures,
                                       const TFigureColumn &column) {
    if (!figures) return std::nullopt;
    switch (column.figure) {
        case TFigure::Efficiency:
            return figures->balance.efficiency;
        case TFigure::SelfLocking:
            return figures->balance.selfLocking ? 1.0L : 0.0L;
        case TFigure::DiameterModules:
            return figures->diameterModules;
        case TFigure::DiameterMm:
            return figures->diameterMm;
        case TFigure::CentreDistanceMm:
            // A column of row 1 asked of a train with a single row has no distance, so its cell
            // stays empty.
            if (column.row >= figures->rowCount) return std::nullopt;
            return figures->centreDistanceMm[static_cast<size_t>(column.row)];
        case TFigure::CommonFactor:
            return static_cast<long double>(figures->commonFactor);
        case TFigure::SatelliteSpeed:
            return figures->balance.satelliteSpeed;
        case TFigure::TipClearanceModules:
            return figures->tipClearanceModules;
        case TFigure::TipClearanceMm:
            return figures->tipClearanceMm;
    }
    // Reached only when the column holds a value outside TFigure, as each enumerator returns
    // above.
    return std::nullopt;
}

char *TFigureTexts::WriteShort(const std::optional<TTrainFigures> &figures, const TFigureColumn &column,
                               char decimalSeparator, char *out) {
    const std::optional<long double> value = FigureValue(figures, column);
    if (!value) return out;
    // A self-locking train has no efficiency to round: it shows a plain 0.
    if (column.figure == TFigure::Efficiency && figures->balance.selfLocking) {
        *out = '0';
        return out + 1;
    }
    return ShortFixedDecimalsTo(out, static_cast<double>(*value), column.decimals, decimalSeparator);
}

// Tries the cheapest way first: the short form in buffer_, then the longer form in the same
// buffer, and last a string built from the unnarrowed long double.
std::string_view TFigureTexts::Text(const std::optional<TTrainFigures> &figures, const TFigureColumn &column,
                                    char decimalSeparator) {
    // An empty cell ends here too: WriteShort then returns the buffer's start, which is not null,
    // and the view has length 0.
    if (const char *end = WriteShort(figures, column, decimalSeparator, buffer_.data()))
        return std::string_view(buffer_.data(), static_cast<size_t>(end - buffer_.data()));
    // The value exists here, since WriteShort returns before formatting when there is none.
    const long double value = *FigureValue(figures, column);
    if (const std::optional<std::string_view> text =
            FixedDecimalsChars(static_cast<double>(value), column.decimals, decimalSeparator, buffer_))
        return *text;
    // Kept in a member because the returned view must outlive this call.
    fallback_ = FixedDecimalsText(value, column.decimals, decimalSeparator);
    return fallback_;
}

std::string FigureText(const std::optional<TTrainFigures> &figures, const TFigureColumn &column,
                       char decimalSeparator) {
    TFigureTexts texts;
    // Copied into a string, as the view points into texts, which dies on return.
    return std::string(texts.Text(figures, column, decimalSeparator));
}

// Efficiencies 0.97346 and 0.97352 both show 0.9735 with four decimals, so they compare equal
// here. Writing and reading use the same '.', whatever separator the table shows.
long double FigureCellValue(const std::optional<TTrainFigures> &figures, const TFigureColumn &column,
                            long double fallback) {
    const std::string text = FigureText(figures, column, '.');
    return text.empty() ? fallback : TextToFloat(text, '.');
}

std::string FiguresLine(const std::optional<TTrainFigures> &figures,
                        const std::vector<TFigureColumn> &columns, char decimalSeparator) {
    if (!figures) return {};
    std::string line = kFiguresHeading;
    bool first = true;
    for (const TFigureColumn &column : columns) {
        // The note after the efficiency already tells this, so the 1 or 0 is left out.
        if (column.figure == TFigure::SelfLocking) continue;
        const std::string text = FigureText(figures, column, decimalSeparator);
        if (text.empty()) continue;
        // Drops the blanks that pad the header in the table; a header of blanks alone would make
        // substr throw.
        line +=
            (first ? "" : "; ") + column.header.substr(column.header.find_first_not_of(' ')) + " = " + text;
        if (column.figure == TFigure::Efficiency && figures->balance.selfLocking) line += kSelfLockingNote;
        // Cleared only once a figure is written, so skipped columns leave no stray "; " at the
        // front.
        first = false;
    }
    return line;
}
