// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results table as a Qt model over the compact results store: no item per cell, each visible
// cell's text rendered on demand. Model row r is table row r + 1 (row 0, the header, is the view's
// header). A run appends to the store directly; SyncRows tells the views about the rows appended
// since the last call in one batch, so a million rows cost a handful of signals. Everything else that
// changes the rows goes through the model.
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <cstdint>
#include <vector>

#include "core/results/ResultsTable.h"

class TResultsTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    TResultsTableModel(TResultsTable &store, char decimalSeparator, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    char DecimalSeparator() const { return decimalSeparator_; }

    // PrepareTable's reset of the rows, columns, widths and headers.
    void Prepare(int wheelCount);
    // Publishes the rows appended to the store since the last call.
    void SyncRows();
    // Shows a store filled in one piece (rows and headers) afresh.
    void ShowStoreAnew();
    // The store's rows moved to the order its SortOrder gave.
    void ApplySortOrder(const std::vector<uint32_t> &order);
    // A row drag: table row `from` to position `to` (both data rows, 1-based).
    void MoveRow(int from, int to);

    // The colour of the header row and column 0.
    QColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(const QColor &color);

    // Whether the table's font draws the Latin header letters as Greek ones (the "Symbol" font); when
    // it does not, the header shows the Greek letters themselves. The cells are never changed.
    void SetSymbolFont(bool symbolFont);
    QString HeaderShown(int col) const;

    // Whether the columns of the trains' figures follow the table's own (the settings menu's
    // "Engineering figures"); off, the table shows only its own columns.
    void SetFiguresShown(bool shown);
    bool FiguresShown() const { return figuresShown_; }

  private:
    int DisplayedRowCount() const;

    TResultsTable &store_;
    char decimalSeparator_;
    int publishedDataRows_ = 0;
    int publishedColumns_ = 0;
    bool figuresShown_ = false;
    QColor fixedColor_;
    bool symbolFont_ = false;
};

// The header letters D, I and Z as the "Symbol" font draws them: Δ, Ι, Ζ.
QString SymbolFontLetters(const QString &text);
