// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ResultsTableModel.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

#include "gui/widgets/Language.h"

// The published counts are what the view has been told, while the store may run ahead as rows are
// appended. Qt's views need the row count to change only between a begin and an end call, so
// rowCount answers from the published number, and SyncRows or a reset brings it up to the store.
TResultsTableModel::TResultsTableModel(TResultsTable &store, char decimalSeparator, QObject *parent)
    : QAbstractTableModel(parent),
      store_(store),
      decimalSeparator_(decimalSeparator),
      publishedDataRows_(store.DataRowCount()),
      publishedColumns_(store.ColCount()),
      fixedColor_(QApplication::palette().color(QPalette::Button)) {}

// An empty table still shows one row, as a string grid does. Model row 0 is therefore row 1 of the
// store, whether or not it holds data.
int TResultsTableModel::DisplayedRowCount() const { return std::max(1, publishedDataRows_); }

int TResultsTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : DisplayedRowCount();
}

int TResultsTableModel::columnCount(const QModelIndex &parent) const {
    // Read live from the store, unlike the rows; publishedColumns_ lets SyncRows notice that the
    // count has changed.
    return parent.isValid() ? 0 : (figuresShown_ ? store_.AllColCount() : store_.ColCount());
}

QVariant TResultsTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(
                store_.CellText(index.column(), index.row() + 1, decimalSeparator_));
        case Qt::BackgroundRole:
            return index.column() == 0 ? QVariant(fixedColor_) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant TResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return HeaderShown(section);
    if (role == Qt::BackgroundRole) return fixedColor_;
    return {};
}

Qt::ItemFlags TResultsTableModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TResultsTableModel::Prepare(int wheelCount) {
    beginResetModel();
    store_.Prepare(wheelCount);
    publishedDataRows_ = 0;
    // Taken after the store is prepared, since the wheel count decides the number of columns.
    publishedColumns_ = columnCount();
    endResetModel();
}

void TResultsTableModel::SetFiguresShown(bool shown) {
    // A needless reset would cost the view its current row and selection.
    if (shown == figuresShown_) return;
    beginResetModel();
    figuresShown_ = shown;
    publishedColumns_ = columnCount();
    endResetModel();
}

// Resets even when the counts are unchanged, which SyncRows would take for nothing new.
void TResultsTableModel::ShowStoreAnew() {
    beginResetModel();
    publishedDataRows_ = store_.DataRowCount();
    publishedColumns_ = columnCount();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TResultsTableModel::SyncRows() {
    // A run sets the task of the store after preparing it, and the task decides its figures' columns.
    if (columnCount() != publishedColumns_) {
        beginResetModel();
        publishedColumns_ = columnCount();
        publishedDataRows_ = store_.DataRowCount();
        endResetModel();
        return;
    }
    const int stored = store_.DataRowCount();
    if (stored == publishedDataRows_) return;
    if (stored < publishedDataRows_) {
        // Rows only grow between two resets; a store emptied behind our back is shown afresh.
        beginResetModel();
        publishedDataRows_ = stored;
        endResetModel();
        return;
    }
    const bool emptyRowFilled = publishedDataRows_ == 0;
    const int oldDisplayed = DisplayedRowCount();
    const int newDisplayed = std::max(1, stored);
    if (newDisplayed > oldDisplayed) {
        // With 3 rows published and 10 stored, model rows 3 to 9 are inserted. From empty to 5 it
        // is rows 1 to 4, as row 0 was already on show.
        beginInsertRows(QModelIndex(), oldDisplayed, newDisplayed - 1);
        // Has to change between the begin and end calls, because rowCount is computed from it.
        publishedDataRows_ = stored;
        endInsertRows();
    } else {
        publishedDataRows_ = stored;
    }
    // The row that stood for the empty table now holds data but was not inserted, so the view must
    // be told to draw it again.
    if (emptyRowFilled) emit dataChanged(index(0, 0), index(0, columnCount() - 1));
}

void TResultsTableModel::ApplySortOrder(const std::vector<uint32_t> &order) {
    SyncRows();
    store_.ApplySortOrder(order);
    // The rows are reported as changed in place, not as moved, so the selection stays at its
    // position and does not follow its variant.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void TResultsTableModel::MoveRow(int from, int to) {
    SyncRows();
    store_.MoveRow(from, to);
    // All rows between the two places are redrawn, whichever way the row went: from 5 to 2
    // refreshes model rows 1 to 4.
    emit dataChanged(index(std::min(from, to) - 1, 0), index(std::max(from, to) - 1, columnCount() - 1),
                     {Qt::DisplayRole});
}

void TResultsTableModel::SetFixedColor(const QColor &color) {
    fixedColor_ = color;
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::BackgroundRole});
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TResultsTableModel::SetSymbolFont(bool symbolFont) {
    symbolFont_ = symbolFont;
    // Redraws the titles only; their widths may change with the letters, and
    // TResultsGrid::SetTableFont applies those afterwards.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString TResultsTableModel::HeaderShown(int col) const {
    // The figures' headers are written in the letters they show, in the window's language.
    if (col >= store_.ColCount()) return CoreText(store_.HeaderText(col));
    const QString text = QString::fromStdString(store_.HeaderText(col));
    // The Symbol font draws Latin letters as Greek by itself; for other fonts the Greek characters
    // are put into the text.
    return symbolFont_ ? text : SymbolFontLetters(text);
}

QString SymbolFontLetters(const QString &text) {
    QString shown = text;
    // Delta, Iota and Zeta replace the Latin letters at their places in the Symbol font. Other
    // characters pass through unchanged.
    shown.replace(QLatin1Char('D'), QChar(0x0394));
    shown.replace(QLatin1Char('I'), QChar(0x0399));
    shown.replace(QLatin1Char('Z'), QChar(0x0396));
    return shown;
}
