// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ResultsGrid.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int kInitialPointSize = 10;
const char *const kSymbolFamily = "Symbol";
constexpr int kHeaderTextMargin = 2;
constexpr int kVariantNumberDigits = 7;  // up to 2^20
constexpr int kToothNumberDigits = 4;
// The ratio's 15 digits count both sides of the separator: NeededWidth puts one before it and the
// other 14 after, so with sign and separator the text is 17 characters wide.
constexpr int kRatioDigits = 15;
constexpr int kDeviationWholeDigits = 3;  // up to 100 %
constexpr int kDeviationDecimals = 2;
// A figure: a sizable diameter in millimetres, or an efficiency with four decimals.
constexpr int kFigureWholeDigits = 5;
constexpr int kFigureDecimals = 3;

// The widest text of n digits in the font: the widest digit n times.
QString WidestDigits(const QFontMetrics &metrics, int count) {
    // Digits may differ in width in a proportional font, so each is measured. Where all are equal,
    // '0' stays.
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    return QString(count, widest);
}

// The raised edge of a fixed cell: light on the top and left, shadow on the bottom and right.
void DrawRaisedEdge(QPainter &painter, const QRect &rect, const QPalette &palette) {
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // The shadow is drawn last and so takes the two corners it shares with the light lines, bottom
    // left and top right.
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

}  // namespace

TResultsHeader::TResultsHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {
    setObjectName("tableHeader");
    // Sections that are not clickable keep a header press from selecting a whole column in the
    // table view; presses are reported by CellPressed instead.
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    // Qt's default minimum would stretch narrow sections; with 0 a column can take whatever width
    // the store gives it, down to nothing.
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Interactive);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The grab zone of QHeaderView: a few pixels either side of a section's right edge.
int TResultsHeader::BorderAt(int x) const {
    // Works in viewport coordinates, so it holds for a scrolled header too. With a section at 100,
    // 60 wide, and a grip of 4, x above 156 grabs this section's border, x below 104 that of the
    // visible section before it, and anything between gives -1.
    const int visual = visualIndexAt(x);
    if (visual < 0) return -1;
    const int col = logicalIndex(visual);
    const int left = sectionViewportPosition(col);
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    if (x > left + sectionSize(col) - grip) return col;
    if (x < left + grip) {
        // Hidden sections have no border to grab, so the search goes on to the nearest visible
        // one. Left of the first visible section there is none, and the result is -1.
        for (int before = visual - 1; before >= 0; --before) {
            const int candidate = logicalIndex(before);
            if (!isSectionHidden(candidate)) return candidate;
        }
    }
    return -1;
}

// False right of the last section, where col is left at -1. Only the left button can start a
// resize, so another button sorts even when pressed on a border.
bool TResultsHeader::PressSorts(const QMouseEvent &event, int &col) const {
    const int x = event.position().toPoint().x();
    col = logicalIndexAt(x);
    if (col < 0) return false;
    const bool startsResize = event.button() == Qt::LeftButton && BorderAt(x) >= 0;
    return !startsResize;
}

void TResultsHeader::mousePressEvent(QMouseEvent *event) {
    int col = -1;
    const bool sorts = PressSorts(*event, col);
    QHeaderView::mousePressEvent(event);
    // The signal goes out after the base class has dealt with the press, because the sort behind
    // it may run an event loop of its own before it returns.
    if (sorts) emit CellPressed(col);
}

// The second press of a double click sorts again.
void TResultsHeader::mouseDoubleClickEvent(QMouseEvent *event) {
    int col = -1;
    // Qt sends a double click in place of the second press, so mousePressEvent does not see it. On
    // a border the base class takes it, and the table view fits the column to its contents; that
    // width reaches the store through StoreColumnWidth.
    if (PressSorts(*event, col)) {
        emit CellPressed(col);
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

// Draws the whole section without the style, so that the header has the model's fixed colour and
// the look of a string grid. The painter's state is restored because the header uses the same
// painter for its other sections.
void TResultsHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    painter->save();
    const QVariant background = model()->headerData(logicalIndex, Qt::Horizontal, Qt::BackgroundRole);
    painter->fillRect(rect, background.value<QColor>());
    DrawRaisedEdge(*painter, rect.adjusted(0, 0, -1, -1), palette());
    painter->setPen(palette().color(QPalette::WindowText));
    painter->setFont(font());
    const QString text = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    painter->drawText(rect.adjusted(kHeaderTextMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

TResultsGrid::TResultsGrid(TResultsTable &store, char decimalSeparator, QWidget *parent)
    : QTableView(parent),
      store_(store),
      model_(new TResultsTableModel(store, decimalSeparator, this)),
      header_(new TResultsHeader(this)),
      sortArL_(new QLabel(header_)) {
    // The marker is a child of the header, so header_ has to be initialised before sortArL_; the
    // order of the members in the class sees to that.
    setObjectName("table");
    setHorizontalHeader(header_);
    setModel(model_);
    verticalHeader()->hide();
    // The vertical header is hidden but still decides the row height, and its minimum must not
    // hold back a small height given to SetRowHeight.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);  // a narrow cell clips its text, as a string grid does
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    SetBackgroundColor(Qt::white);
    SetTableFont(InitialTableFont());
    SetRowHeight(kDefaultRowHeight);
    sortArL_->setObjectName("SortArL");
    sortArL_->setPixmap(SortArrowPicture());
    // The arrow's picture is transparent, so the label fills its own ground and covers the header
    // text beneath it.
    sortArL_->setAutoFillBackground(true);
    sortArL_->setFixedSize(kMarkerSize, kMarkerSize);
    // Stays hidden until PrepareTable has a column to put it over.
    sortArL_->hide();
    PaintMarkerInFixedColor();
    connect(header_, &QHeaderView::sectionResized, this, &TResultsGrid::StoreColumnWidth);
    connect(header_, &TResultsHeader::CellPressed, this, &TResultsGrid::HeaderCellPressed);
    // A reset gives the header sections of its default size, and the one that publishes the columns
    // of the trains' figures comes after the table was prepared: the widths are applied after each.
    connect(model_, &QAbstractItemModel::modelReset, this, &TResultsGrid::ApplyColumnWidths);
    ApplyColumnWidths();
}

void TResultsGrid::PrepareTable(int wheelCount) {
    // The reset in here has already applied the new store's widths, through modelReset, by the
    // time the marker's place is computed.
    model_->Prepare(wheelCount);
    sortCol_ = 0;
    markerLeft_ = MarkerLeftOver(0);
    show();
    sortArL_->show();
    PlaceMarker();
}

void TResultsGrid::ShowSorted(int col, const std::vector<uint32_t> &order) {
    model_->ApplySortOrder(order);
    sortCol_ = col;
    markerLeft_ = MarkerLeftOver(col);
    PlaceMarker();
}

void TResultsGrid::ApplyColumnWidths() {
    // resizeSection emits sectionResized, which would make StoreColumnWidth write the widened
    // figure into the store. With 50 stored and 64 needed, the header shows 64 and the store must
    // keep 50 for the report.
    applyingWidths_ = true;
    for (int col = 0; col < model_->columnCount(); ++col) header_->resizeSection(col, DisplayedWidth(col));
    applyingWidths_ = false;
}

int TResultsGrid::DisplayedWidth(int col) const {
    const int stored = store_.ColWidth(col);
    // A column stored with width 0 stays closed instead of being widened to fit its text, and
    // before the store is prepared its widths are shown as they are.
    if (!store_.IsPrepared() || stored <= 0) return stored;
    return std::max(stored, NeededWidth(col));
}

// The cells hold at most a seven-digit variant number, four-digit tooth numbers, a signed ratio of 15
// significant digits and a signed deviation below 1000 % with two decimals.
int TResultsGrid::NeededWidth(int col) const {
    const QFontMetrics cells(font());
    const QString separator(QLatin1Char(model_->DecimalSeparator()));
    QString widest;
    // The figures' columns are tested first, since their numbers also lie beyond the last wheel
    // and would otherwise be taken for deviations. With 4 wheels, column 0 is the variant, 1 to 4
    // are tooth numbers, 5 is the ratio, and those from 6 up to ColCount() - 1 are deviations.
    if (col >= store_.ColCount())
        widest = QLatin1Char('-') + WidestDigits(cells, kFigureWholeDigits) + separator +
                 WidestDigits(cells, kFigureDecimals);
    else if (col == 0)
        widest = WidestDigits(cells, kVariantNumberDigits);
    else if (col <= store_.WheelCount())
        widest = WidestDigits(cells, kToothNumberDigits);
    else if (col == store_.WheelCount() + 1)
        widest =
            QLatin1Char('-') + WidestDigits(cells, 1) + separator + WidestDigits(cells, kRatioDigits - 1);
    else
        widest = QLatin1Char('-') + WidestDigits(cells, kDeviationWholeDigits) + separator +
                 WidestDigits(cells, kDeviationDecimals);
    // Qt's item painting insets the text by the focus margin plus one on both sides; one more
    // pixel is spare. A margin of 2 gives 2 * 3 + 1 = 7.
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    // The title is measured as shown, after any change to Greek letters, so the model's symbol
    // font flag must be up to date before this is called.
    const QString title = model_->HeaderShown(col);
    const int header = QFontMetrics(header_->font()).horizontalAdvance(title) + kHeaderTextMargin + 2;
    return std::max(cells.horizontalAdvance(widest) + cellMargin, header);
}

int TResultsGrid::MarkerLeftOver(int col) const {
    int surplus = 0;
    // The store counts with its own widths, so whatever the columns to the left gained on screen
    // is added. If column 0 is stored as 40 and shown as 52, the marker over column 1 moves 12 to
    // the right.
    for (int before = 0; before < col; ++before) surplus += DisplayedWidth(before) - store_.ColWidth(before);
    return store_.SortMarkerLeft(col) + surplus;
}

void TResultsGrid::StoreColumnWidth(int col, int, int newWidth) {
    // Only a resize that did not come from ApplyColumnWidths is stored. A column dragged narrower
    // than its text stays so until the widths are next applied, which widens it again on screen.
    if (applyingWidths_ || col >= model_->columnCount()) return;
    store_.SetColWidth(col, newWidth);
}

int TResultsGrid::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

// The header is row 0 of the grid and takes the default row height as well.
void TResultsGrid::SetRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(height);
    header_->setFixedHeight(height);
}

QColor TResultsGrid::BackgroundColor() const { return palette().color(QPalette::Base); }

void TResultsGrid::SetBackgroundColor(const QColor &color) {
    QPalette shades = palette();
    shades.setColor(QPalette::Base, color);
    setPalette(shades);
}

// Recolours the header and the first column, but not the sort marker, which keeps its ground until
// PaintMarkerInFixedColor is called.
void TResultsGrid::SetFixedColor(const QColor &color) {
    model_->SetFixedColor(color);
    header_->viewport()->update();
}

void TResultsGrid::PaintMarkerInFixedColor() {
    QPalette shades = sortArL_->palette();
    shades.setColor(QPalette::Window, model_->FixedColor());
    sortArL_->setPalette(shades);
}

void TResultsGrid::SetTableFont(const QFont &font) {
    setFont(font);
    header_->setFont(font);
    model_->SetSymbolFont(font.family() == QLatin1String(kSymbolFamily) && SymbolFontInstalled());
    // Comes last, because the widths are measured with the cells' font, the header's font and the
    // letters the symbol flag selects, all set just above.
    ApplyColumnWidths();
}

void TResultsGrid::SetCurrentRow(int row) {
    // A row that a run has just appended has no index until the model publishes it.
    model_->SyncRows();
    // Rows count from 1 here and from 0 in the model: row 5 is index 4. Row 0 or one past the end
    // gives an invalid index and changes nothing.
    const QModelIndex target = model_->index(row - 1, 0);
    if (!target.isValid()) return;
    const bool changes = currentIndex().row() != target.row();
    setCurrentIndex(target);
    scrollTo(target);
    if (!changes) emit CellChosen();
}

int TResultsGrid::CurrentRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

int TResultsGrid::DataRowAt(int y) const {
    const int row = rowAt(y);
    // An empty store is still shown as one row; the comparison with the store's count keeps that
    // row from being picked up or dropped on.
    if (row < 0 || row >= store_.DataRowCount()) return 0;
    return row + 1;
}

// A press on the first cell of a data row picks the row up, as the fixed column of a string grid
// does; it neither selects nor counts as a click.
void TResultsGrid::mousePressEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && columnAt(at.x()) == 0) {
        // Becomes 0 below the data rows, in which case no drag begins and the move and release
        // take the ordinary path.
        dragFrom_ = DataRowAt(at.y());
        return;
    }
    // Holds back CellChosen in currentChanged until the button is released, so that a click does
    // not report its cell on the press as well.
    mousePressing_ = true;
    QTableView::mousePressEvent(event);
}

void TResultsGrid::mouseMoveEvent(QMouseEvent *event) {
    // The base class is left out during a drag, or it would move the selection along with the
    // mouse.
    if (dragFrom_ > 0) {
        setCursor(Qt::SizeVerCursor);
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void TResultsGrid::mouseReleaseEvent(QMouseEvent *event) {
    if (dragFrom_ > 0) {
        unsetCursor();
        const int to = DataRowAt(event->position().toPoint().y());
        const int from = dragFrom_;
        // The drag is ended before the row moves, so nothing the move sets off can find it still
        // active.
        dragFrom_ = 0;
        // A release outside the data rows or on the starting row leaves the order as it was.
        if (to > 0 && to != from) model_->MoveRow(from, to);
        return;
    }
    QTableView::mouseReleaseEvent(event);
    // Not set when the press was on the first cell below the data, which must not count as a
    // click.
    if (!mousePressing_) return;
    mousePressing_ = false;
    if (indexAt(event->position().toPoint()).isValid()) emit CellChosen();
}

void TResultsGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    // Reports a choice by keyboard or code at once. A reset leaves no current cell and reports
    // nothing.
    if (current.isValid() && !mousePressing_) emit CellChosen();
}

void TResultsGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The base class has moved the header's offset by now, and PlaceMarker reads it. Vertical
    // scrolling does not touch the header.
    if (dx != 0) PlaceMarker();
}

// Rows a run appended while the grid was hidden are published when it appears.
void TResultsGrid::showEvent(QShowEvent *event) {
    model_->SyncRows();
    QTableView::showEvent(event);
}

void TResultsGrid::PlaceMarker() {
    // markerLeft_ counts from the start of the first column, so the scrolled distance is taken
    // off: 210 with an offset of 50 puts the marker at 160.
    sortArL_->move(markerLeft_ - header_->offset(), kMarkerTop);
    // The header's viewport is a sibling of the label and would cover it if it were on top.
    sortArL_->raise();
}

QPixmap SortArrowPicture() {
    QPixmap picture(TResultsGrid::kMarkerSize, TResultsGrid::kMarkerSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QPointF apex(7.5, 3.5);
    const QPointF baseLeft(2.5, 12.5);
    const QPointF baseRight(12.5, 12.5);
    // The etched look: each edge drawn once in white, one pixel down and right, then in grey over it.
    const QPointF shift(1, 1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(apex + shift, baseRight + shift);
    painter.drawLine(baseLeft + shift, baseRight + shift);
    painter.drawLine(apex + shift, baseLeft + shift);
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawLine(apex, baseLeft);
    painter.drawLine(apex, baseRight);
    painter.drawLine(baseLeft, baseRight);
    return picture;
}

bool SymbolFontInstalled() { return QFontDatabase::hasFamily(QString::fromLatin1(kSymbolFamily)); }

QFont InitialTableFont() {
    QFont font = SymbolFontInstalled() ? QFont(QString::fromLatin1(kSymbolFamily)) : QFont();
    font.setPointSize(kInitialPointSize);
    return font;
}

QFont FontDialogPreset(const QFont &shown) {
    const QFontInfo actual(shown);
    QFont preset(actual.family());
    preset.setStyleName(actual.styleName());
    preset.setPointSizeF(actual.pointSizeF());
    // Underline and strike-out are effects added to a face, so they are taken from the font asked
    // for.
    preset.setUnderline(shown.underline());
    preset.setStrikeOut(shown.strikeOut());
    return preset;
}

QFont FontAsChosen(const QFont &chosen) {
    QFont font(chosen.family());
    font.setStyleName(chosen.styleName());
    font.setWeight(chosen.weight());
    font.setItalic(chosen.italic());
    // A font sized in pixels reports a point size of -1, which must not be passed on to
    // setPointSizeF.
    if (chosen.pointSizeF() > 0)
        font.setPointSizeF(chosen.pointSizeF());
    else
        font.setPixelSize(chosen.pixelSize());
    font.setUnderline(chosen.underline());
    font.setStrikeOut(chosen.strikeOut());
    return font;
}

bool ChooseTableFont(QWidget *parent, QFont &font) {
    bool confirmed = false;
    const QFont chosen = QFontDialog::getFont(&confirmed, FontDialogPreset(font), parent);
    // On Cancel the dialog returns its preset, which may name another family than the caller's
    // font, so the font is replaced only when confirmed.
    if (confirmed) font = FontAsChosen(chosen);
    return confirmed;
}
