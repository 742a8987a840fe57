// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results grid `table`: a table view over the results model, drawn as a string grid with one
// fixed row (the header) and one fixed column. A press of any mouse button over a header cell asks
// for a sort by that column, unless the left button starts resizing a column at its border; resized
// widths are written back into the store, which the report reads. Rows are moved by dragging their
// first cell. The sort marker SortArL, an etched up-triangle, stands over the column last sorted.
#include <QHeaderView>
#include <QTableView>

#include "gui/mainwindow/ResultsTableModel.h"

class QLabel;

class TResultsHeader : public QHeaderView {
    Q_OBJECT
  public:
    explicit TResultsHeader(QWidget *parent = nullptr);

    // The column whose border a left press at x would grab, or -1.
    int BorderAt(int x) const;

  signals:
    void CellPressed(int col);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

  private:
    bool PressSorts(const QMouseEvent &event, int &col) const;
};

class TResultsGrid : public QTableView {
    Q_OBJECT
  public:
    static constexpr int kDefaultRowHeight = 18;
    static constexpr int kMarkerSize = 16;
    static constexpr int kMarkerTop = 3;

    TResultsGrid(TResultsTable &store, char decimalSeparator, QWidget *parent = nullptr);

    TResultsTableModel &Model() const { return *model_; }
    TResultsHeader &Header() const { return *header_; }
    QLabel &SortArL() const { return *sortArL_; }

    // PrepareTable: the store prepared, the model reset, the widths of the store applied, the grid
    // shown and the marker over column 0.
    void PrepareTable(int wheelCount);
    // The rows in the order of a sort by the column (the store's SortOrder), the marker then over it.
    void ShowSorted(int col, const std::vector<uint32_t> &order);
    // Left of the marker in the header: set by PrepareTable and by a sort, as the store computes it for
    // the column; a later change of the widths leaves the marker where it is.
    int SortMarkerLeft() const { return markerLeft_; }
    int SortCol() const { return sortCol_; }

    // The column widths of the store onto the header (after a change of the store's widths; every
    // reset of the model applies them itself), each widened where the font in use needs more room for
    // the column's widest text; the store, which the report reads, keeps its own widths.
    void ApplyColumnWidths();
    // The width a column is shown at: its store width, or what its widest text needs when more.
    int DisplayedWidth(int col) const;
    // The room the column's header and its widest cell text take in the table's font.
    int NeededWidth(int col) const;
    int RowHeight() const;
    void SetRowHeight(int height);
    QColor BackgroundColor() const;
    void SetBackgroundColor(const QColor &color);
    QColor FixedColor() const { return model_->FixedColor(); }
    void SetFixedColor(const QColor &color);
    // The sort marker takes the table's present fixed colour.
    void PaintMarkerInFixedColor();
    // The table font; the header letters follow whether it is the "Symbol" font.
    void SetTableFont(const QFont &font);

    // Row r (1-based) made current and selected; tableClick follows, as it does for a user's choice.
    void SetCurrentRow(int row);
    int CurrentRow() const;  // 1-based, 0 when there is none

  signals:
    // The user or code chose a cell: tableClick.
    void CellChosen();
    // A header press asked for a sort: tableMouseDown.
    void HeaderCellPressed(int col);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;

  private:
    void StoreColumnWidth(int col, int oldWidth, int newWidth);
    void PlaceMarker();
    // The marker's left over a column: the store's, moved by the widening of the columns before it.
    int MarkerLeftOver(int col) const;
    int DataRowAt(int y) const;  // 1-based data row under y, 0 outside the data rows

    TResultsTable &store_;
    TResultsTableModel *model_;
    TResultsHeader *header_;
    QLabel *sortArL_;
    int sortCol_ = 0;
    int markerLeft_ = 0;
    int dragFrom_ = 0;  // the data row being dragged by its first cell
    bool mousePressing_ = false;
    bool applyingWidths_ = false;
};

// SortAr: the 16 x 16 etched outline of a triangle pointing up, transparent inside and around it.
QPixmap SortArrowPicture();

// Whether the system has the "Symbol" font, in which the header letters show as Greek capitals.
bool SymbolFontInstalled();
// The table's initial font: "Symbol" at 10 points (13 pixels) where installed, else the default family.
QFont InitialTableFont();

// The font dialog's preset for a font: the face the system actually shows for it (its family, style,
// size), so that the dialog opens on that face rather than on its first one when the asked family is
// not installed.
QFont FontDialogPreset(const QFont &shown);
// The font the dialog's choice gives: exactly the family, face, size and effects chosen, with nothing
// left over from the preset (a style name, a list of stand-in families).
QFont FontAsChosen(const QFont &chosen);
// TableFontClick's dialog: preset with the font shown, true and the chosen font when confirmed.
bool ChooseTableFont(QWidget *parent, QFont &font);
