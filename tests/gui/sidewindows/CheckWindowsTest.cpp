// SPDX-License-Identifier: GPL-3.0-or-later
// The check windows: their layout, the help toggle, the checks by number and by tooth numbers
// against the rows of a real search, the focus events that run the checks, and the errors.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "core/search/BatchSearch.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/VariantChecks.h"
#include "core/text/NumberText.h"
#include "gui/sidewindows/DebW.h"
#include "gui/sidewindows/ZInp.h"
#include "gui/widgets/GuiErrorReport.h"

namespace {

// Drives the two check windows through a fake host that holds the task, the shared run settings
// and the decimal separator. Before each test init() restores a plain scheme 1 task and installs a
// recorder, so that a failed check leaves its caption and text in errors_. Expected ratios come
// from the rows of RunBatchSearch or from calling CheckByNumber and CheckByToothNumbers directly,
// and are compared with the text in the window's result field. Tests about focus, frames or
// painted faces show the window and wait for it first, while most of the others work on a window
// that is not shown.
class TFakeCheckHost : public ICheckHost {
  public:
    // Hands out a copy. A test that changes the task after building a window relies on the window
    // asking again at its next check.
    TTask CurrentTask() const override { return task; }
    // Hands out a reference, so what a check writes ends up in this member, where
    // CheckRefreshesTheSharedSettings reads it.
    TRunSettings &SharedSettings() override { return settings; }
    char DecimalSeparator() const override { return separator; }

    TTask task;
    TRunSettings settings;
    char separator = '.';
};

struct TRecordedError {
    QString caption;
    QString text;
};

// With three wheels the result table has the variant number in column 0, the teeth in columns 1 to
// 3 and the ratio in column 4; the tests below read these columns by number.
TTask SchemeOneTask() {
    TTask task;
    task.scheme = 1;
    task.wheelCount = 3;
    task.ratioText = "4";
    return task;
}

// Compares without a tolerance, because both sides are meant to come from the same calculation on
// the same task.
bool SameSettings(const TRunSettings &a, const TRunSettings &b) {
    return a.RatioLow == b.RatioLow && a.RatioHigh == b.RatioHigh && a.ComAx == b.ComAx && a.InZ == b.InZ &&
           a.OutZ == b.OutZ && a.Nbh == b.Nbh && a.Assembly == b.Assembly && a.ModuleMode == b.ModuleMode &&
           a.Zmax == b.Zmax && a.HalfGap == b.HalfGap;
}

// The tooth numbers of the first row that a search of the task finds.
std::vector<std::string> FirstRowTeeth(const TTask &task) {
    const TBatchResult batch = RunBatchSearch(task, '.', 1);
    // An empty list stands for a search without rows, so a caller that indexes the result has to
    // check its size first.
    if (batch.table.DataRowCount() < 1) {
        return {};
    }
    std::vector<std::string> teeth;
    for (int wheel = 1; wheel <= task.wheelCount; ++wheel) {
        // CellText takes the column before the row, and data rows count from 1.
        teeth.push_back(batch.table.CellText(wheel, 1, '.'));
    }
    return teeth;
}

// Fills row 1 from the left, as row 0 holds the headings. Cells beyond the end of the list keep
// their text, and each cell written must already have its item.
void SetCells(QTableWidget &grid, const std::vector<std::string> &cells) {
    for (size_t column = 0; column < cells.size(); ++column) {
        grid.item(1, static_cast<int>(column))->setText(QString::fromStdString(cells[column]));
    }
}

// Calculates the ratio without a window. It uses its own settings, so the host's shared ones stay
// untouched and can't hide a missing refresh.
QString ExpectedTeethRatio(const std::vector<std::string> &teeth, const TTask &task, char separator) {
    std::array<std::string, 5> cells;
    // Three teeth fill the first three cells and the other two stay empty strings. The list may
    // hold at most five entries, because std::copy doesn't check the end of the array.
    std::copy(teeth.begin(), teeth.end(), cells.begin());
    TRunSettings settings;
    return QString::fromStdString(
        FloatToText(CheckByToothNumbers(cells, task, settings, separator), separator));
}

// The widget that lies on top at a point of the window.
QWidget *TopWidgetAt(QWidget &window, QPoint point) { return window.childAt(point); }

// grab() gives the client area without the frame, so a plain one is painted around it: 20 pixels
// of caption above and one pixel on each other side. A window 325 wide gives a picture 327 wide.
QImage WithCaption(QWidget &window) {
    const QImage client = window.grab().toImage();
    constexpr int kCaption = 20;
    QImage framed(client.width() + 2, client.height() + kCaption + 1, QImage::Format_RGB32);
    framed.fill(QColor(90, 110, 150));
    QPainter painter(&framed);
    painter.drawImage(1, kCaption, client);
    painter.setPen(Qt::white);
    painter.drawText(QRect(6, 0, framed.width() - 12, kCaption), Qt::AlignVCenter,
                     window.windowTitle() + "   ✕");
    return framed;
}

}  // namespace

class CheckWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for a data-driven
    // one around each of its rows.
    void init();
    void cleanup();

    void DebWHasItsLayout();
    void ZInpHasItsLayout();
    // Qt Test finds the rows of a test by this name: the test's own name followed by _data.
    void HelpButtonsToggleTheHeight_data();
    void HelpButtonsToggleTheHeight();
    void ShownWindowKeepsItsOuterHeights_data();
    void HelpButtonsLookRaisedAndPressed();
    void ShownWindowKeepsItsOuterHeights();
    void CloseOnlyHides();

    void CheckByNumberShowsTheRatioOfARow();
    void CheckByToothNumbersShowsTheRatioOfARow();
    void RatioUsesTheLocaleSeparator();
    void ZSetModeNewReversesOnlyTheCheckByNumber();
    void CheckRefreshesTheSharedSettings();

    void EnteringTheNumberFieldRunsTheCheck();
    void FocusComingBackFromAnotherWindowDoesNotCount();
    void EnteringAndLeavingTheGridRunTheCheck();

    void BadNumberIsReportedAndKeepsTheResult_data();
    void BadNumberIsReportedAndKeepsTheResult();
    void BadCellIsReportedAndKeepsTheResult();
    void EmptyCellsCountAsZero();
    void SchemeWithoutEvaluatorShowsZero();

    void SavePicture();

  private:
    TFakeCheckHost host_;
    std::vector<TRecordedError> errors_;
};

void CheckWindowsTest::init() {
    // A new host also drops the separator, the mode and the settings that the previous test may
    // have changed.
    host_ = TFakeCheckHost();
    host_.task = SchemeOneTask();
    errors_.clear();
    // The recorder captures this test object, so it must not stay installed longer than the test;
    // cleanup() replaces it with an empty function.
    SetErrorRecorder([this](const QString &caption, const QString &text) {
        errors_.push_back({caption, text});
    });
}

void CheckWindowsTest::cleanup() { SetErrorRecorder({}); }

void CheckWindowsTest::DebWHasItsLayout() {
    TDebW window(host_);
    QCOMPARE(window.windowTitle(), QString("По № варианта"));
    QVERIFY(window.windowFlags().testFlag(Qt::Tool));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window.pos(), QPoint(261, 232));
    QCOMPARE(window.width(), 325);
    // The 110 is the outer height. A window not yet shown has no frame to measure, so the fallback
    // height is taken off instead.
    QCOMPARE(window.height(), 110 - kFallbackFrameHeight);
    QCOMPARE(window.Edit1->geometry(), QRect(36, 12, 121, 19));
    QCOMPARE(window.Edit1->text(), QString("1"));
    QCOMPARE(window.Button1->geometry(), QRect(239, 12, 75, 25));
    QCOMPARE(window.Button1->text(), QString("Найти"));
    QCOMPARE(window.Edit2->geometry(), QRect(35, 58, 121, 19));
    QCOMPARE(window.StaticText1->text(), QString("№ "));
    QCOMPARE(window.StaticText1->pos(), QPoint(18, 14));
    QCOMPARE(window.StaticText2->text(), QString("i ="));
    QCOMPARE(window.StaticText2->pos(), QPoint(19, 60));
    QCOMPARE(window.Qu1->geometry(), QRect(292, 57, 23, 23));
    // Both help buttons fill the same rectangle, so their stacking order decides which one is seen
    // and clicked.
    QCOMPARE(window.Qu2->geometry(), QRect(292, 57, 23, 23));
    QCOMPARE(window.Qu1->text(), QString("?"));
    QVERIFY(window.Qu2->isChecked());
    QCOMPARE(window.Memo1->geometry(), QRect(3, 87, 320, 97));
    QVERIFY(window.Memo1->isReadOnly());
    QCOMPARE(window.Memo1->toPlainText(), QString("Введите номер варианта чисел зубьев выбраной схемы. \n"
                                                  "Нажмите кнопку \"Найти\".\n"
                                                  "\n"
                                                  "Нулевое значение передаточного отношения означает не \n"
                                                  "возможность существования введённых значений в заданых \n"
                                                  "условиях."));
}

void CheckWindowsTest::ZInpHasItsLayout() {
    TZInp window(host_);
    QCOMPARE(window.windowTitle(), QString("По числам зубьев"));
    QVERIFY(window.windowFlags().testFlag(Qt::Tool));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window.pos(), QPoint(256, 266));
    QCOMPARE(window.width(), 326);
    QCOMPARE(window.height(), 160 - kFallbackFrameHeight);
    QCOMPARE(window.StringGrid1->geometry(), QRect(0, 0, 326, 51));
    QCOMPARE(window.StringGrid1->rowCount(), 2);
    QCOMPARE(window.StringGrid1->columnCount(), 5);
    // Headings count from 1 and grid columns from 0: k = 1 looks for "z1" in column 0.
    for (int k = 1; k <= 5; ++k) {
        QCOMPARE(window.StringGrid1->item(0, k - 1)->text(), "z" + QString::number(k));
        QVERIFY(!window.StringGrid1->item(0, k - 1)->flags().testFlag(Qt::ItemIsEditable));
        QCOMPARE(window.StringGrid1->item(1, k - 1)->text(), QString("0"));
        QVERIFY(window.StringGrid1->item(1, k - 1)->flags().testFlag(Qt::ItemIsEditable));
    }
    QCOMPARE(window.Button1->geometry(), QRect(242, 66, 75, 25));
    QCOMPARE(window.Button1->text(), QString("Найти"));
    QCOMPARE(window.StaticText2->pos(), QPoint(16, 105));
    QCOMPARE(window.Edit1->geometry(), QRect(32, 103, 121, 19));
    QCOMPARE(window.Qu1->geometry(), QRect(292, 102, 23, 23));
    QCOMPARE(window.Qu2->geometry(), QRect(292, 102, 23, 23));
    QCOMPARE(window.Memo1->geometry(), QRect(2, 137, 322, 98));
    QCOMPARE(window.Memo1->toPlainText(), QString("Введите числа зубьев в ячейки соответствующие выбраной \n"
                                                  "схеме, а остальные оставте пустыми. Нажмите кнопку \n"
                                                  "\"Найти\".\n"
                                                  "\n"
                                                  "Нулевое значение передаточного отношения означает не \n"
                                                  "возможность существования введённых значений в заданых \n"
                                                  "условиях."));
}

// The column names and types must match the QFETCH lines of the tests that use these rows. Both
// heights include the frame.
void CheckWindowsTest::HelpButtonsToggleTheHeight_data() {
    QTest::addColumn<bool>("debW");
    QTest::addColumn<int>("smallHeight");
    QTest::addColumn<int>("largeHeight");
    QTest::newRow("DebW") << true << 110 << 210;
    QTest::newRow("ZInp") << false << 160 << 260;
}

void CheckWindowsTest::HelpButtonsToggleTheHeight() {
    QFETCH(bool, debW);
    QFETCH(int, smallHeight);
    QFETCH(int, largeHeight);
    std::unique_ptr<TCheckWindow> window;
    if (debW) {
        window = std::make_unique<TDebW>(host_);
    } else {
        window = std::make_unique<TZInp>(host_);
    }
    // Taken once for both buttons, as they share one rectangle; later checks ask which of them
    // lies on top there.
    const QPoint helpSpot = window->Qu1->geometry().center();
    QCOMPARE(TopWidgetAt(*window, helpSpot), window->Qu1);
    QVERIFY(!window->HelpShown());
    // The collapsed window cuts the help off rather than hiding the memo: the memo starts at or
    // below the bottom edge.
    QVERIFY(window->Memo1->geometry().top() >= window->height());

    QTest::mouseClick(window->Qu1, Qt::LeftButton);
    QCOMPARE(window->height(), largeHeight - kFallbackFrameHeight);
    QCOMPARE(TopWidgetAt(*window, helpSpot), window->Qu2);
    QVERIFY(window->HelpShown());
    QVERIFY(window->Memo1->geometry().top() < window->height());

    QTest::mouseClick(window->Qu2, Qt::LeftButton);
    QCOMPARE(window->height(), smallHeight - kFallbackFrameHeight);
    QCOMPARE(TopWidgetAt(*window, helpSpot), window->Qu1);
    // Qu2 has to stay checked after its own click, or it would no longer look pressed when the
    // help is opened again.
    QVERIFY(window->Qu2->isChecked());
    QVERIFY(!window->HelpShown());
}

void CheckWindowsTest::ShownWindowKeepsItsOuterHeights_data() { HelpButtonsToggleTheHeight_data(); }

// Framed, the window takes its heights with the frame's own caption, whatever its size, and after a
// move (which is what a window manager's framing looks like to the window); collapsed, it never shows
// the help.
void CheckWindowsTest::ShownWindowKeepsItsOuterHeights() {
    QFETCH(bool, debW);
    QFETCH(int, smallHeight);
    QFETCH(int, largeHeight);
    std::unique_ptr<TCheckWindow> window;
    if (debW) {
        window = std::make_unique<TDebW>(host_);
    } else {
        window = std::make_unique<TZInp>(host_);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Makes sure that the platform really gives the window a frame; otherwise outer and inner
    // height would be equal and the test would prove little.
    QVERIFY(window->frameGeometry().height() > window->height());
    // A caption lower than the one designed for would let the help in: the collapsed window then
    // ends where the help begins.
    const auto collapsed = [&window, smallHeight] {
        const int caption = window->frameGeometry().height() - window->height();
        // For DebW, with 110 outside and the help at y 87, a frame of 30 gives min(110, 117) = 110
        // and an inner height of 80. A frame of 20 gives min(110, 107) = 107, so the inner height
        // stops at 87, where the help begins.
        return window->frameGeometry().height() == std::min(smallHeight, caption + window->Memo1->y()) &&
               window->Memo1->y() >= window->height();
    };
    // The frame's size and the resizing that follows arrive through events, so the state is polled
    // instead of being read once.
    QTRY_VERIFY(collapsed());
    window->move(window->pos() + QPoint(5, 5));
    QTRY_VERIFY(collapsed());
    QTest::mouseClick(window->Qu1, Qt::LeftButton);
    QTRY_COMPARE(window->frameGeometry().height(), largeHeight);
    QTest::mouseClick(window->Qu2, Qt::LeftButton);
    QTRY_VERIFY(collapsed());
}

namespace {

// The mean grey of a button's face, inside its edge and away from its "?".
int FaceGrey(const QImage &image) {
    // Takes the four columns 3 to 6 and leaves out three rows at the top and at the bottom. A
    // button 23 high gives 17 rows and so 68 pixels. The image must be more than 6 pixels high and
    // at least 7 wide, or there is nothing to divide by or a pixel outside is read.
    int sum = 0;
    int count = 0;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < 7; ++x, ++count) sum += qGray(image.pixel(x, y));
    }
    return sum / count;
}

}  // namespace

// Qu1 is a raised button that hides Qu2 below it; Qu2, in front, looks pressed.
void CheckWindowsTest::HelpButtonsLookRaisedAndPressed() {
    TDebW window(host_);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect spot = window.Qu1->geometry();
    const QImage raised = window.grab(spot).toImage();
    // Compares the spot as the window paints it with Qu1 painted alone. If Qu2 showed through from
    // below, the two greys would differ.
    QVERIFY(std::abs(FaceGrey(raised) - FaceGrey(window.Qu1->grab().toImage())) <= 2);
    QTest::mouseClick(window.Qu1, Qt::LeftButton);
    // Takes the pointer off the button, so that a highlight under the mouse doesn't change the
    // measured face.
    QTest::mouseMove(&window, QPoint(5, 5));
    const QImage pressed = window.grab(spot).toImage();
    // The pressed face has to be at least 9 levels darker: 200 against 209 passes, 201 against 209
    // does not. Both values are printed on failure.
    QVERIFY2(FaceGrey(pressed) + 8 < FaceGrey(raised),
             qPrintable(QString("%1 %2").arg(FaceGrey(pressed)).arg(FaceGrey(raised))));
}

void CheckWindowsTest::CloseOnlyHides() {
    QWidget owner;
    auto *window = new TDebW(host_, &owner);
    // QPointer turns null by itself when its object is destroyed, so the check after close() never
    // touches a deleted window. The owner deletes the window at the end.
    QPointer<TDebW> alive(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->close());
    QVERIFY(alive);
    QVERIFY(!window->isVisible());
    // Text set while the window is hidden must still be there when it is shown again, which a
    // window rebuilt on showing would lose.
    window->Edit1->setText("17");
    window->show();
    QCOMPARE(window->Edit1->text(), QString("17"));
}

void CheckWindowsTest::CheckByNumberShowsTheRatioOfARow() {
    const TBatchResult batch = RunBatchSearch(host_.task, '.', 1);
    // A search without rows would let the loop below pass without checking anything.
    QVERIFY(batch.table.DataRowCount() >= 3);
    TDebW window(host_);
    // At most 20 rows are compared, which keeps the test short however many the search finds.
    for (int row = 1; row <= std::min(batch.table.DataRowCount(), 20); ++row) {
        window.Edit1->setText(QString::fromStdString(batch.table.CellText(0, row, '.')));
        window.Button1Click();
        QCOMPARE(window.Edit2->text(), QString::fromStdString(batch.table.CellText(4, row, '.')));
    }
    QVERIFY(errors_.empty());
}

void CheckWindowsTest::CheckByToothNumbersShowsTheRatioOfARow() {
    const TBatchResult batch = RunBatchSearch(host_.task, '.', 1);
    QVERIFY(batch.table.DataRowCount() >= 3);
    TZInp window(host_);
    for (int row = 1; row <= std::min(batch.table.DataRowCount(), 20); ++row) {
        for (int wheel = 1; wheel <= 3; ++wheel) {
            // Column 0 of the table is the variant number, so wheel 1 sits in table column 1 but
            // in grid column 0.
            window.StringGrid1->item(1, wheel - 1)
                ->setText(QString::fromStdString(batch.table.CellText(wheel, row, '.')));
        }
        // A real click covers the button's connection as well; the test by number calls the
        // handler directly.
        QTest::mouseClick(window.Button1, Qt::LeftButton);
        QCOMPARE(window.Edit1->text(), QString::fromStdString(batch.table.CellText(4, row, '.')));
    }
    QVERIFY(errors_.empty());
}

void CheckWindowsTest::RatioUsesTheLocaleSeparator() {
    const TBatchResult batch = RunBatchSearch(host_.task, '.', 1);
    int fractional = 0;
    for (int row = 1; row <= batch.table.DataRowCount() && fractional == 0; ++row) {
        const float ratio = batch.table.Row(row).ratio;
        // Cutting a ratio to an integer changes it only if it has a fraction: 4.0 stays 4 and
        // gives 0, while 3.5 becomes 3 and gives the row. Rows count from 1, so 0 can mean that
        // none has been found yet. A whole ratio would show no separator to test.
        fractional = ratio != static_cast<float>(static_cast<int>(ratio)) ? row : 0;
    }
    QVERIFY(fractional > 0);
    host_.separator = ',';
    TZInp window(host_);
    for (int wheel = 1; wheel <= 3; ++wheel) {
        window.StringGrid1->item(1, wheel - 1)
            ->setText(QString::number(batch.table.Row(fractional).z[wheel - 1]));
    }
    window.Button1Click();
    // The search itself ran with a point; only the text of the cell is formatted with the comma.
    QCOMPARE(window.Edit1->text(), QString::fromStdString(batch.table.CellText(4, fractional, ',')));
    QVERIFY(window.Edit1->text().contains(','));
    QVERIFY(!window.Edit1->text().contains('.'));
}

void CheckWindowsTest::ZSetModeNewReversesOnlyTheCheckByNumber() {
    TDebW byNumber(host_);
    TZInp byTeeth(host_);
    byNumber.Edit1->setText("5");
    SetCells(*byTeeth.StringGrid1, FirstRowTeeth(host_.task));
    byNumber.Button1Click();
    byTeeth.Button1Click();
    const QString numberBefore = byNumber.Edit2->text();
    const QString teethBefore = byTeeth.Edit1->text();
    // Changed behind two existing windows, so the new mode counts only if each check asks the host
    // for its task again.
    host_.task.zSetModeNew = true;
    byNumber.Button1Click();
    byTeeth.Button1Click();
    TRunSettings settings;
    QCOMPARE(byNumber.Edit2->text(),
             QString::fromStdString(FloatToText(CheckByNumber("5", host_.task, settings, '.'), '.')));
    // If the check by teeth gave "0" in both modes, the equality below would say nothing about the
    // mode.
    QVERIFY(teethBefore != "0");
    QCOMPARE(byTeeth.Edit1->text(), teethBefore);
    host_.task.zSetModeNew = false;
    // Going back to the old mode must bring back the old text, so no trace of the mode may stay in
    // the window.
    byNumber.Button1Click();
    QCOMPARE(byNumber.Edit2->text(), numberBefore);
}

void CheckWindowsTest::CheckRefreshesTheSharedSettings() {
    // Stale values that don't belong to the task, which the check has to overwrite with a snapshot
    // of it.
    host_.settings.RatioLow = -7.0f;
    host_.settings.Zmax = 3;
    // Assigned from a string, not from the literal: GCC 12 warns falsely of overlapping copies
    // (-Wrestrict) when it inlines the literal's assignment in an optimised build.
    host_.task.ratioText = std::string("5");
    host_.task.zmax = 150;
    TDebW window(host_);
    window.Button1Click();
    QVERIFY(SameSettings(host_.settings, TakeRunSettings(host_.task, '.')));
    // Spoiled again, because the first window has just refreshed the settings and the second could
    // otherwise pass without doing so.
    host_.settings.RatioLow = -7.0f;
    TZInp teeth(host_);
    teeth.Button1Click();
    QVERIFY(SameSettings(host_.settings, TakeRunSettings(host_.task, '.')));
}

void CheckWindowsTest::EnteringTheNumberFieldRunsTheCheck() {
    TDebW window(host_);
    window.Edit1->setText("7");
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The field may already have the focus once the window is active, and setting it again would
    // then raise no event. Moving away first makes the next call a real entering.
    window.Button1->setFocus(Qt::TabFocusReason);
    // Removes what an entering during activation may have written, so the text compared below
    // comes from the entering under test.
    window.Edit2->clear();
    window.Edit1->setFocus(Qt::TabFocusReason);
    TRunSettings settings;
    QCOMPARE(window.Edit2->text(),
             QString::fromStdString(FloatToText(CheckByNumber("7", host_.task, settings, '.'), '.')));

    // Only entering counts: leaving the field and typing run nothing.
    window.Edit2->setText("unchanged");
    QTest::keyClicks(window.Edit1, "1");
    window.Button1->setFocus(Qt::TabFocusReason);
    QCOMPARE(window.Edit2->text(), QString("unchanged"));
}

void CheckWindowsTest::FocusComingBackFromAnotherWindowDoesNotCount() {
    TDebW window(host_);
    window.Edit1->setText("not a number");
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Button1->setFocus(Qt::TabFocusReason);
    // Activating the window may already have entered the field and recorded an error, so counting
    // starts here.
    errors_.clear();
    window.Edit1->setFocus(Qt::MouseFocusReason);
    QCOMPARE(errors_.size(), size_t{1});
    QCOMPARE(errors_[0].text, QString("'not a number' is not a valid integer value."));

    // A message box takes the focus and gives it back to the field: that is no new entering.
    QWidget other;
    auto *otherEdit = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    otherEdit->setFocus();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // This is the reason Qt itself gives when a window becomes active again; the count of errors
    // must stay at one with it.
    window.Edit1->setFocus(Qt::ActiveWindowFocusReason);
    QCOMPARE(errors_.size(), size_t{1});
}

void CheckWindowsTest::EnteringAndLeavingTheGridRunTheCheck() {
    std::vector<std::string> teeth = FirstRowTeeth(host_.task);
    QCOMPARE(teeth.size(), size_t{3});
    TZInp window(host_);
    SetCells(*window.StringGrid1, teeth);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Puts the focus outside the grid and, with the next line, empties the result, so that only
    // the entering below can fill it.
    window.Button1->setFocus(Qt::TabFocusReason);
    window.Edit1->clear();

    // Entering: the check runs with the cells as they are, and the cell editor opens.
    window.StringGrid1->setFocus(Qt::TabFocusReason);
    const QString before = ExpectedTeethRatio(teeth, host_.task, '.');
    QVERIFY(before != "0");
    QCOMPARE(window.Edit1->text(), before);
    // The open cell editor holds the focus in place of the grid, so it is found through the
    // application and then checked to lie inside the grid.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    QVERIFY(window.StringGrid1->isAncestorOf(editor));
    QCOMPARE(window.StringGrid1->currentRow(), 1);
    QCOMPARE(window.StringGrid1->currentColumn(), 0);

    // Moving between the grid and its editor, and between cells, is no leaving.
    window.Edit1->setText("unchanged");
    window.StringGrid1->setCurrentCell(1, 2);
    QCOMPARE(window.Edit1->text(), QString("unchanged"));
    // Fetched again, because the editor of the previous cell closes with the move and its pointer
    // must not be used any more.
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    // With the old text selected, the typed number replaces it instead of being added to it.
    editor->selectAll();
    // One tooth more on the third wheel is meant to change the ratio; the comparison of after with
    // before confirms that it does.
    teeth[2] = std::to_string(std::stoi(teeth[2]) + 1);
    QTest::keyClicks(editor, QString::fromStdString(teeth[2]));

    // Leaving: the check runs again with the edited cell.
    window.Button1->setFocus(Qt::TabFocusReason);
    // The editor's text has to reach the cell before the check reads it. In the other order the
    // result would still belong to the old tooth number.
    QCOMPARE(window.StringGrid1->item(1, 2)->text(), QString::fromStdString(teeth[2]));
    const QString after = ExpectedTeethRatio(teeth, host_.task, '.');
    QVERIFY(after != before);
    QCOMPARE(window.Edit1->text(), after);
    QVERIFY(errors_.empty());
}

void CheckWindowsTest::BadNumberIsReportedAndKeepsTheResult_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("error");
    QTest::newRow("letters") << "abc"
                             << "'abc' is not a valid integer value";
    QTest::newRow("fraction") << "1.5"
                              << "'1.5' is not a valid integer value";
    // An empty number field is an error, unlike an empty cell of the grid, which counts as zero.
    QTest::newRow("empty") << ""
                           << "'' is not a valid integer value";
    // These three can be read as integers but lie outside the accepted range, so they bring the
    // range text in place of the conversion error.
    QTest::newRow("zero") << "0" << kVariantNumberRangeText;
    QTest::newRow("negative") << "-3" << kVariantNumberRangeText;
    QTest::newRow("beyond") << "1048577" << kVariantNumberRangeText;
}

void CheckWindowsTest::BadNumberIsReportedAndKeepsTheResult() {
    QFETCH(QString, number);
    QFETCH(QString, error);
    TDebW window(host_);
    // A marker that no check has written; it must survive the failed one.
    window.Edit2->setText("4.5");
    window.Edit1->setText(number);
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    QCOMPARE(errors_.size(), size_t{1});
    QCOMPARE(errors_[0].caption, QString(kApplicationTitle));
    // The rows hold the bare message, and the report ends it with a full stop.
    QCOMPARE(errors_[0].text, error + ".");
    QCOMPARE(window.Edit2->text(), QString("4.5"));
}

void CheckWindowsTest::BadCellIsReportedAndKeepsTheResult() {
    TZInp window(host_);
    window.Edit1->setText("4.5");
    // The other cells still hold their initial "0", so this one alone can cause the error.
    window.StringGrid1->item(1, 1)->setText("2,5");
    window.Button1Click();
    QCOMPARE(errors_.size(), size_t{1});
    QCOMPARE(errors_[0].text, QString("'2,5' is not a valid integer value."));
    QCOMPARE(window.Edit1->text(), QString("4.5"));

    // A ratio field that is not a number fails in the settings snapshot.
    window.StringGrid1->item(1, 1)->setText("58");
    host_.task.ratioText = std::string("x");  // not from the literal, as above
    window.Button1Click();
    // Errors are appended, so the first one is still at index 0 and the new one at index 1.
    QCOMPARE(errors_.size(), size_t{2});
    QCOMPARE(errors_[1].text, QString("'x' is not a valid floating point value."));
    QCOMPARE(window.Edit1->text(), QString("4.5"));
}

void CheckWindowsTest::EmptyCellsCountAsZero() {
    std::vector<std::string> cells = FirstRowTeeth(host_.task);
    QCOMPARE(cells.size(), size_t{3});
    const QString expected = ExpectedTeethRatio(cells, host_.task, '.');
    QVERIFY(expected != "0");
    // One empty cell and one with just a blank, for the two wheels that the scheme doesn't have.
    // The expected ratio was calculated before they were added.
    cells.push_back("");
    cells.push_back(" ");
    TZInp window(host_);
    SetCells(*window.StringGrid1, cells);
    window.Button1Click();
    QVERIFY(errors_.empty());
    QCOMPARE(window.Edit1->text(), expected);
}

void CheckWindowsTest::SchemeWithoutEvaluatorShowsZero() {
    host_.task.scheme = 8;
    host_.task.wheelCount = 4;
    TDebW window(host_);
    window.Button1Click();
    // A scheme that can't be evaluated is no error: the result is "0" and nothing is reported.
    QCOMPARE(window.Edit2->text(), QString("0"));
    QVERIFY(errors_.empty());
}

// With TROBIX_SCREENSHOT_DIR set, writes the picture of both windows with their help shown.
void CheckWindowsTest::SavePicture() {
    const QString folder = qEnvironmentVariable("TROBIX_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        // Marks the test as skipped in the log, so a run without the folder doesn't look like one
        // that wrote the picture.
        QSKIP("TROBIX_SCREENSHOT_DIR is not set");
    }
    TDebW byNumber(host_);
    TZInp byTeeth(host_);
    const TBatchResult batch = RunBatchSearch(host_.task, '.', 1);
    QVERIFY(batch.table.DataRowCount() >= 1);
    byNumber.Edit1->setText(QString::fromStdString(batch.table.CellText(0, 1, '.')));
    byNumber.Button1Click();
    SetCells(*byTeeth.StringGrid1, FirstRowTeeth(host_.task));
    byTeeth.Button1Click();
    // Opens the help before the windows are shown, so the pictures have the large heights.
    byNumber.Qu1Click();
    byTeeth.Qu1Click();
    byNumber.show();
    byTeeth.show();
    QVERIFY(QTest::qWaitForWindowExposed(&byTeeth));
    const QImage left = WithCaption(byNumber);
    const QImage right = WithCaption(byTeeth);
    constexpr int kGap = 16;
    // Three gaps across, at both sides and between the windows, but two down. At a pixel ratio of
    // 1 the widths are 327 + 328 + 48 = 703, and the right picture starts at 32 + 327 = 359.
    QImage picture(left.width() + right.width() + 3 * kGap,
                   std::max(left.height(), right.height()) + 2 * kGap, QImage::Format_RGB32);
    picture.fill(QColor(235, 235, 235));
    QPainter painter(&picture);
    painter.drawImage(kGap, kGap, left);
    painter.drawImage(2 * kGap + left.width(), kGap, right);
    // The painter has to let go of the picture before it is saved.
    painter.end();
    QVERIFY(picture.save(folder + "/check-windows.png"));
}

QTEST_MAIN(CheckWindowsTest)
#include "CheckWindowsTest.moc"
