// SPDX-License-Identifier: GPL-3.0-or-later
// The results grid over the results store: the model's rows and cells, the batched publication of
// appended rows, the header's sort presses and border drags, the sort marker, the row drag, the
// widths written back into the store, and the look (fonts, colours, row height).
#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "core/task/Task.h"
#include "core/text/TrobixError.h"
#include "gui/mainwindow/ResultsGrid.h"

namespace {

// Builds a row in which only the first entry of z, the ratio and the deviation vary between tests.
// The deviation is given in hundredths, so 104 is shown as 1.04.
TResultRow Row(int32_t number, int32_t z1, float ratio = 4.0f, double hundredths = 0) {
    TResultRow row;
    row.number = number;
    row.z = {z1, 80, 30, 0, 0};
    row.ratio = ratio;
    row.deviationHundredths = hundredths;
    return row;
}

// Reads the order of the rows straight from the store, past the model, so a test can tell a
// reordered store from a repainted grid. Rows of the store count from 1.
std::vector<int32_t> Numbers(const TResultsTable &store) {
    std::vector<int32_t> numbers;
    for (int row = 1; row <= store.DataRowCount(); ++row) numbers.push_back(store.Row(row).number);
    return numbers;
}

// Takes the row as the store and the grid count it, from 1, and turns it into the model's index,
// which counts from 0. Columns count from 0 on both sides. An invalid value comes back as an empty
// string.
QString Cell(const TResultsGrid &grid, int row, int col) {
    return grid.model()->index(row - 1, col).data().toString();
}

// The middle of the header cell of a column, in the header's coordinates.
QPoint HeaderCellCentre(const TResultsGrid &grid, int col) {
    const QHeaderView &header = grid.Header();
    return {header.sectionViewportPosition(col) + header.sectionSize(col) / 2, header.height() / 2};
}

// The point is in the coordinates of the viewport, so mouse events that use it must be sent to
// grid.viewport() and not to the grid itself.
QPoint CellCentre(const TResultsGrid &grid, int row, int col) {
    return grid.visualRect(grid.model()->index(row - 1, col)).center();
}

// A store and a grid over it, prepared for three wheels' worth of setup by PrepareTable(3), which
// gives six columns. The width of 500 leaves room to the right of the last column, which the
// header press test relies on.
struct TGridFixture {
    TGridFixture() : grid(store, '.') {
        grid.resize(500, 300);
        grid.PrepareTable(3);
    }
    // Appending to the store tells the model nothing. The single SyncRows after the loop publishes
    // all the rows together, and without it the view would go on showing the old row count.
    void Append(const std::vector<TResultRow> &rows) {
        for (const TResultRow &row : rows) store.AppendRow(row);
        grid.Model().SyncRows();
    }
    // A header click's sort as the main window makes it: the store's order, then the grid shows it.
    void SortBy(int col) { grid.ShowSorted(col, *store.SortOrder(col, '.', 1)); }
    // Declared before the grid because the grid is constructed over it. Members are destroyed in
    // reverse order, so the store also outlives the grid that refers to it.
    TResultsTable store;
    TResultsGrid grid;
};

}  // namespace

// Qt Test runs each private slot as a test of its own. The tests that need a grid build a fresh
// one, so no rows, widths or sort column carry over from one test to the next.
class ResultsGridTest : public QObject {
    Q_OBJECT
  private slots:
    void PreparedTableHasTheEmptyRowAndTheHeaders();
    void HeaderShowsGreekLettersWithoutTheSymbolFont();
    void AppendedRowsArePublishedInOneBatch();
    void CellsAreRenderedFromTheStore();
    void AnyButtonOnAHeaderCellSorts();
    void BorderPressResizesInsteadOfSorting();
    void SortMovesTheMarkerOverTheColumn();
    void FailedSortKeepsRowsAndMarker();
    void DraggedWidthsReachTheStore();
    void FirstCellDragMovesTheRow();
    void ClickOnACellChoosesTheRowOnce();
    void ShownWidthsFitTheWidestTexts();
    void ColumnsPublishedByARunFitTheirTexts();
    void FontDialogOpensOnTheShownFaceAndGivesTheChosenOne_data();
    void FontDialogOpensOnTheShownFaceAndGivesTheChosenOne();
    void LooksLikeTheStringGrid();
    void MarkerIsAnEtchedTriangle();
};

void ResultsGridTest::PreparedTableHasTheEmptyRowAndTheHeaders() {
    TGridFixture fixture;
    const TResultsGrid &grid = fixture.grid;
    // A table without data still has one row, the empty one, so the row count alone does not tell
    // an empty table from a table with one result.
    QCOMPARE(grid.model()->rowCount(), 1);
    QCOMPARE(grid.model()->columnCount(), 6);
    for (int col = 0; col < 6; ++col) QCOMPARE(Cell(grid, 1, col), QString());
    const std::vector<int> widths{60, 40, 40, 40, 115, 50};
    for (int col = 0; col < 6; ++col) {
        QCOMPARE(fixture.store.ColWidth(col), widths[col]);
        // The store's width is a minimum for the screen: where the header or the texts need more
        // in the font in use, the section is wider. The expected value is therefore a maximum and
        // not the plain number.
        QCOMPARE(grid.Header().sectionSize(col), std::max(widths[col], grid.NeededWidth(col)));
    }
    QVERIFY(grid.isVisibleTo(nullptr) || !grid.isHidden());
    QVERIFY(!grid.SortArL().isHidden());
    QCOMPARE(grid.SortArL().x(), 3);
    QCOMPARE(grid.SortArL().y(), 3);
}

// The result depends on the fonts of the machine. With the symbol font the header keeps its Latin
// letters, and without it the model hands out real Greek ones.
void ResultsGridTest::HeaderShowsGreekLettersWithoutTheSymbolFont() {
    TGridFixture fixture;
    const QAbstractItemModel &model = *fixture.grid.model();
    const auto header = [&](int col) { return model.headerData(col, Qt::Horizontal).toString(); };
    if (SymbolFontInstalled()) {
        QCOMPARE(header(1), QStringLiteral("     Z1"));
        return;
    }
    QCOMPARE(header(0), QStringLiteral("     #"));
    // The letters expected here are the Greek capitals zeta, iota and delta, though the first two
    // look like Latin Z and I. Retyped from a Latin keyboard, they would no longer compare equal.
    QCOMPARE(header(1), QString::fromUtf8("     Ζ1"));
    QCOMPARE(header(3), QString::fromUtf8("     Ζ3"));
    QCOMPARE(header(4), QString::fromUtf8("     Ι"));
    QCOMPARE(header(5), QString::fromUtf8("     ΔΙ,%"));
    // The store keeps the texts the report writes.
    QCOMPARE(fixture.store.HeaderText(5), std::string("     DI,%"));
}

void ResultsGridTest::AppendedRowsArePublishedInOneBatch() {
    TGridFixture fixture;
    QSignalSpy inserted(fixture.grid.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(fixture.grid.model(), &QAbstractItemModel::dataChanged);
    // The rows go to the store directly and not through the fixture's Append, which would sync the
    // model and spoil the check that follows.
    for (int k = 1; k <= 100000; ++k) fixture.store.AppendRow(Row(k, 17 + k % 300));
    QCOMPARE(fixture.grid.model()->rowCount(), 1);  // not told yet
    fixture.grid.Model().SyncRows();
    QCOMPARE(fixture.grid.model()->rowCount(), 100000);
    // The model had one row before and has 100000 after, so 99999 rows are inserted under a single
    // signal. One signal for each row would make the view redo its layout each time.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(changed.count(), 1);  // the empty row 1 now shows the first row
    fixture.Append({Row(100001, 20)});
    QCOMPARE(fixture.grid.model()->rowCount(), 100001);
    QCOMPARE(inserted.count(), 2);
    // A sync with nothing new in the store must stay silent, so it can be called repeatedly at no
    // cost to the view.
    fixture.grid.Model().SyncRows();
    QCOMPARE(inserted.count(), 2);
}

// The ratio is a float printed with 15 significant digits, so 4.041666507720947 ends as
// 4.04166650772095. The deviation of 104 hundredths is printed as 1.04.
void ResultsGridTest::CellsAreRenderedFromTheStore() {
    TGridFixture fixture;
    fixture.Append({Row(17, 20, 4.041666507720947f, 104)});
    QCOMPARE(Cell(fixture.grid, 1, 0), QStringLiteral("17"));
    QCOMPARE(Cell(fixture.grid, 1, 1), QStringLiteral("20"));
    QCOMPARE(Cell(fixture.grid, 1, 4), QStringLiteral("4.04166650772095"));
    QCOMPARE(Cell(fixture.grid, 1, 5), QStringLiteral("1.04"));
    TResultsTable store;
    // The decimal separator belongs to the grid, not to the store: the same row reads 4.04 and so
    // on in one grid and 4,04 and so on in the other.
    TResultsGrid commaGrid(store, ',');
    commaGrid.PrepareTable(3);
    store.AppendRow(Row(17, 20, 4.041666507720947f, 104));
    commaGrid.Model().SyncRows();
    QCOMPARE(Cell(commaGrid, 1, 4), QStringLiteral("4,04166650772095"));
}

void ResultsGridTest::AnyButtonOnAHeaderCellSorts() {
    TGridFixture fixture;
    fixture.grid.show();
    QSignalSpy pressed(&fixture.grid, &TResultsGrid::HeaderCellPressed);
    const struct {
        Qt::MouseButton button;
        int col;
    } presses[] = {{Qt::LeftButton, 1}, {Qt::RightButton, 4}, {Qt::MiddleButton, 0}};
    for (const auto &press : presses) {
        QTest::mousePress(fixture.grid.Header().viewport(), press.button, {},
                          HeaderCellCentre(fixture.grid, press.col));
        QTest::mouseRelease(fixture.grid.Header().viewport(), press.button, {},
                            HeaderCellCentre(fixture.grid, press.col));
        // takeFirst also removes the signal, so each round sees its own press. A press that sorted
        // twice would leave a signal behind and upset the count of two below.
        QCOMPARE(pressed.takeFirst().at(0).toInt(), press.col);
    }
    // Each press of a double click sorts: the window system sends the second press as a double click.
    QWidget *header = fixture.grid.Header().viewport();
    const QPoint cell = HeaderCellCentre(fixture.grid, 2);
    QTest::mousePress(header, Qt::LeftButton, {}, cell);
    QTest::mouseRelease(header, Qt::LeftButton, {}, cell);
    QTest::mouseDClick(header, Qt::LeftButton, {}, cell);
    QTest::mouseRelease(header, Qt::LeftButton, {}, cell);
    QCOMPARE(pressed.count(), 2);
    // Beyond the last column nothing is sorted.
    pressed.clear();
    // The store's widths add up to 60 + 3 * 40 + 115 + 50 = 345, so x = 480 lies to the right of
    // the last column as long as the font does not widen the columns by much.
    QTest::mousePress(fixture.grid.Header().viewport(), Qt::LeftButton, {}, QPoint(480, 5));
    QCOMPARE(pressed.count(), 0);
}

void ResultsGridTest::BorderPressResizesInsteadOfSorting() {
    TGridFixture fixture;
    fixture.grid.show();
    QSignalSpy pressed(&fixture.grid, &TResultsGrid::HeaderCellPressed);
    QWidget *header = fixture.grid.Header().viewport();
    // The shown width is read from the header because the font may have made column 0 wider than
    // the store's 60.
    const int shown = fixture.grid.Header().sectionSize(0);
    const QPoint border(shown - 1, 5);  // the right edge of column 0
    // BorderAt names the column whose right edge is being grabbed, here the last pixel of column
    // 0.
    QCOMPARE(fixture.grid.Header().BorderAt(border.x()), 0);
    QTest::mousePress(header, Qt::LeftButton, {}, border);
    QTest::mouseMove(header, border + QPoint(20, 0));
    QTest::mouseRelease(header, Qt::LeftButton, {}, border + QPoint(20, 0));
    QCOMPARE(pressed.count(), 0);
    // The drag of 20 pixels starts from the shown width, and the store receives the result, not
    // its own old width plus 20.
    QCOMPARE(fixture.store.ColWidth(0), shown + 20);
    // Another button on a border sorts.
    QTest::mousePress(header, Qt::RightButton, {}, QPoint(shown + 19, 5));
    QCOMPARE(pressed.count(), 1);
}

void ResultsGridTest::SortMovesTheMarkerOverTheColumn() {
    TGridFixture fixture;
    fixture.Append({Row(17, 30), Row(3, 20), Row(9, 25)});
    fixture.SortBy(0);
    QCOMPARE(Numbers(fixture.store), (std::vector<int32_t>{3, 9, 17}));
    QCOMPARE(Cell(fixture.grid, 1, 0), QStringLiteral("3"));
    QCOMPARE(fixture.grid.SortArL().x(), 3);
    fixture.SortBy(4);
    QCOMPARE(fixture.grid.SortCol(), 4);
    // On screen the marker stands 3 pixels into the section, wherever the shown widths put it. The
    // store's own position uses its unwidened widths, 60 + 3 * 40 + 3 = 183, so the two may
    // differ.
    QCOMPARE(fixture.grid.SortArL().x(), fixture.grid.Header().sectionPosition(4) + 3);
    QCOMPARE(fixture.store.SortMarkerLeft(4), 60 + 3 * 40 + 3);
    // A new table brings the marker back over column 0.
    fixture.grid.PrepareTable(4);
    QCOMPARE(fixture.grid.SortArL().x(), 3);
}

void ResultsGridTest::FailedSortKeepsRowsAndMarker() {
    TGridFixture fixture;
    bool thrown = false;
    try {
        // SortBy has to evaluate the order before it can call ShowSorted, so an exception from
        // SortOrder reaches the test before the grid is touched.
        fixture.SortBy(4);  // the empty row 1 is not a number
    } catch (const TrobixError &error) {
        thrown = true;
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("'' is not a valid floating point value"));
    }
    // Without this flag the test would pass the catch block by when nothing is thrown.
    QVERIFY(thrown);
    QCOMPARE(fixture.grid.SortArL().x(), 3);
    QCOMPARE(fixture.grid.SortCol(), 0);
    QCOMPARE(fixture.grid.model()->rowCount(), 1);
}

void ResultsGridTest::DraggedWidthsReachTheStore() {
    TGridFixture fixture;
    // A section resized from code reaches the store just as a border dragged with the mouse does.
    fixture.grid.Header().resizeSection(4, 150);
    QCOMPARE(fixture.store.ColWidth(4), 150);
    fixture.store.SetWidthsForFontSize(12);
    fixture.grid.ApplyColumnWidths();
    // Columns 0 to 4 are their initial widths times 12 / 10, for example 115 to 138, and the 150
    // set above is discarded. Column 5 does not follow that rule: it becomes 42, not 60.
    const std::vector<int> widths{72, 48, 48, 48, 138, 42};
    for (int col = 0; col < 6; ++col) {
        // Applying the widths may widen sections on screen, yet the store must still hold its own
        // numbers afterwards. Otherwise each widening would feed back into the store.
        QCOMPARE(fixture.store.ColWidth(col), widths[col]);
        QCOMPARE(fixture.grid.Header().sectionSize(col), fixture.grid.DisplayedWidth(col));
    }
}

// The dialog opens on the face the table shows (its requested family may be missing here), and what
// comes back is the face chosen there: a regular DejaVu Sans of 12 points, neither bold nor italic.
void ResultsGridTest::FontDialogOpensOnTheShownFaceAndGivesTheChosenOne_data() {
    // The column name must match the variable in QFETCH below. Each font must be of 10 points,
    // since the test compares the opened size with 10.
    QTest::addColumn<QFont>("font");
    QTest::newRow("the initial table font") << InitialTableFont();
    QTest::newRow("Symbol") << QFont(QStringLiteral("Symbol"), 10);
    QTest::newRow("a family not installed") << QFont(QStringLiteral("MS Sans Serif"), 10);
}

void ResultsGridTest::FontDialogOpensOnTheShownFaceAndGivesTheChosenOne() {
    QFETCH(QFont, font);
    // Taken before the call, because ChooseTableFont overwrites the font it is given with the
    // chosen one.
    const QFontInfo shown(font);
    QFont opened;
    // ChooseTableFont blocks in the dialog's own event loop, so the answer has to be queued
    // beforehand. The timer fires inside that loop, when the dialog is already the active modal
    // widget.
    QTimer::singleShot(0, [&opened] {
        auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        opened = dialog->currentFont();
        QFont dejaVu(QStringLiteral("DejaVu Sans"));
        dejaVu.setStyleName(QStringLiteral("Book"));
        dejaVu.setPointSize(12);
        dialog->setCurrentFont(dejaVu);
        dialog->accept();
    });
    QVERIFY(ChooseTableFont(nullptr, font));
    // Compared with the resolved family, not the requested one: for a family that is not installed
    // the dialog must open on the substitute that is really drawn.
    QCOMPARE(opened.family(), shown.family());
    QCOMPARE(QFontInfo(opened).styleName(), shown.styleName());
    QCOMPARE(opened.pointSize(), 10);
    QVERIFY(!QFontInfo(opened).italic());
    QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(font.pointSize(), 12);
    const QFontInfo applied(font);
    QCOMPARE(applied.family(), QStringLiteral("DejaVu Sans"));
    QVERIFY(!applied.italic());
    QVERIFY(!applied.bold());
}

// The store keeps the widths the report reads; the screen widens a column only where the font in use
// needs more room than the store gives, and the marker over a later column moves with it.
void ResultsGridTest::ShownWidthsFitTheWidestTexts() {
    TGridFixture fixture;
    fixture.Append({Row(17, 30), Row(3, 20)});
    TResultsGrid &grid = fixture.grid;
    const QFontMetrics metrics(grid.font());
    // A long sample ratio, with a sign and 15 digits. The section must be strictly wider than this
    // text, so that some margin is left.
    const int ratioText = metrics.horizontalAdvance(QStringLiteral("-4,61538457870483"));
    QVERIFY2(grid.Header().sectionSize(4) > ratioText, qPrintable(QString::number(ratioText)));
    QCOMPARE(fixture.store.ColWidth(4), 115);
    // Sums what the screen adds to columns 0 to 4, which is how far the marker over column 5 is
    // pushed right of the store's position. It must be above zero, or the check of the marker
    // could not tell shown widths from stored ones.
    int surplus = 0;
    for (int col = 0; col < 5; ++col) surplus += grid.Header().sectionSize(col) - fixture.store.ColWidth(col);
    QVERIFY(surplus > 0);
    fixture.SortBy(5);
    QCOMPARE(grid.SortArL().x(), fixture.store.SortMarkerLeft(5) + surplus);
    QFont larger = grid.font();
    larger.setPointSize(16);
    grid.SetTableFont(larger);
    for (int col = 0; col < 6; ++col) QVERIFY(grid.Header().sectionSize(col) >= grid.NeededWidth(col));
    // A larger font widens the sections only; the store's width stays at 115.
    QCOMPARE(fixture.store.ColWidth(4), 115);
}

// A run gives the store its task after the table was prepared, and the task brings the columns of
// the trains' figures: the reset of the model that publishes them must leave every column as wide as
// its header and its widest text, here in a font that needs more than the store's widths.
void ResultsGridTest::ColumnsPublishedByARunFitTheirTexts() {
    TGridFixture fixture;
    TResultsGrid &grid = fixture.grid;
    QFont larger = grid.font();
    larger.setPointSize(16);
    grid.SetTableFont(larger);
    grid.Model().SetFiguresShown(true);
    grid.PrepareTable(4);
    TTask task;
    task.scheme = 4;
    task.wheelCount = 4;
    // The order matters: the table is already prepared, so the additional columns appear only now
    // and get no width from PrepareTable.
    fixture.store.SetComputedTask(task);
    fixture.Append({Row(17, 30), Row(3, 20)});
    // Makes sure that there are columns beyond the store's own, or the loop below would check
    // nothing new.
    QVERIFY(grid.model()->columnCount() > fixture.store.ColCount());
    for (int col = 0; col < grid.model()->columnCount(); ++col) {
        const QString title = grid.model()->headerData(col, Qt::Horizontal).toString();
        QVERIFY2(grid.Header().sectionSize(col) >= grid.NeededWidth(col), qPrintable(title));
    }
}

void ResultsGridTest::FirstCellDragMovesTheRow() {
    TGridFixture fixture;
    fixture.Append({Row(1, 20), Row(2, 21), Row(3, 22), Row(4, 23)});
    fixture.grid.show();
    // The clicks are aimed at cell rectangles, so the window has to be on screen and laid out
    // before they are worked out.
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.grid));
    QWidget *cells = fixture.grid.viewport();
    QSignalSpy chosen(&fixture.grid, &TResultsGrid::CellChosen);
    QTest::mousePress(cells, Qt::LeftButton, {}, CellCentre(fixture.grid, 1, 0));
    QTest::mouseMove(cells, CellCentre(fixture.grid, 3, 0));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, CellCentre(fixture.grid, 3, 0));
    // The dragged row is taken out and put in at the target, and the rows between close up: 1, 2,
    // 3, 4 becomes 2, 3, 1, 4. A swap would have given 3, 2, 1, 4.
    QCOMPARE(Numbers(fixture.store), (std::vector<int32_t>{2, 3, 1, 4}));
    QCOMPARE(Cell(fixture.grid, 3, 0), QStringLiteral("1"));
    // A drag of another column's cell moves nothing.
    QTest::mousePress(cells, Qt::LeftButton, {}, CellCentre(fixture.grid, 4, 2));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, CellCentre(fixture.grid, 1, 2));
    QCOMPARE(Numbers(fixture.store), (std::vector<int32_t>{2, 3, 1, 4}));
    QCOMPARE(chosen.count(), 1);  // that was a choice of a row, the only one
}

void ResultsGridTest::ClickOnACellChoosesTheRowOnce() {
    TGridFixture fixture;
    fixture.Append({Row(1, 20), Row(2, 21), Row(3, 22)});
    fixture.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.grid));
    QSignalSpy chosen(&fixture.grid, &TResultsGrid::CellChosen);
    QTest::mouseClick(fixture.grid.viewport(), Qt::LeftButton, {}, CellCentre(fixture.grid, 2, 1));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(fixture.grid.CurrentRow(), 2);
    // The selection model counts rows from 0 while CurrentRow counts from 1, so this is the same
    // row 2.
    QVERIFY(fixture.grid.selectionModel()->isRowSelected(1, QModelIndex()));
    // The keyboard and SetCurrentRow must report a choice just as a click does, each exactly once.
    QTest::keyClick(&fixture.grid, Qt::Key_Down);
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(fixture.grid.CurrentRow(), 3);
    fixture.grid.SetCurrentRow(1);
    QCOMPARE(chosen.count(), 3);
    fixture.grid.SetCurrentRow(1);  // the same row again still counts as a choice
    QCOMPARE(chosen.count(), 4);
}

void ResultsGridTest::LooksLikeTheStringGrid() {
    TGridFixture fixture;
    TResultsGrid &grid = fixture.grid;
    QVERIFY(!grid.showGrid());
    QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid.RowHeight(), 18);
    QCOMPARE(grid.Header().height(), 18);
    QCOMPARE(grid.BackgroundColor(), QColor(Qt::white));
    QVERIFY(grid.verticalHeader()->isHidden());
    QCOMPARE(grid.font().pointSize(), 10);
    const QColor fixedColor(200, 220, 240);
    grid.SetFixedColor(fixedColor);
    QCOMPARE(grid.model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), fixedColor);
    // Only column 0 and the header carry the fixed colour. The other cells return an invalid
    // value, which leaves their background to the view.
    QVERIFY(!grid.model()->index(0, 1).data(Qt::BackgroundRole).isValid());
    QCOMPARE(grid.model()->headerData(2, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), fixedColor);
    grid.SetRowHeight(24);
    QCOMPARE(grid.rowHeight(0), 24);
}

void ResultsGridTest::MarkerIsAnEtchedTriangle() {
    const QImage picture = SortArrowPicture().toImage();
    QCOMPARE(picture.size(), QSize(16, 16));
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);  // transparent around
    QCOMPARE(qAlpha(picture.pixel(7, 9)), 0);  // and inside
    bool grey = false;
    bool white = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Mostly transparent pixels are skipped, since their colour hardly shows and could
            // pass for one of the two edges.
            if (qAlpha(pixel) < 128) continue;
            // Red alone stands for the brightness: 101 to 199 counts as the grey edge and above
            // 240 as the white one. The gap keeps blended pixels from counting as either.
            grey = grey || (qRed(pixel) > 100 && qRed(pixel) < 200);
            white = white || qRed(pixel) > 240;
        }
    }
    QVERIFY(grey);
    QVERIFY(white);
}

// Creates the QApplication that widgets need and runs the slots. The moc output is included below
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ResultsGridTest)
#include "ResultsGridTest.moc"
