// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of every window fits its control in the fonts that stand in for the designed ones:
// labels, buttons, check boxes, radio buttons, group box titles, page tabs, edit fields, the help
// memos, the results table's header and its widest cells, the status line. The same executable runs
// a second time at QT_SCALE_FACTOR=1.5, and a third time in English (TROBIX_TEST_LANGUAGE=en). Runs
// in resources/, where the scheme sheet is.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <cstdlib>

#include "core/results/StatusLine.h"
#include "gui/dialogs/ProgressDlg.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ResultsGrid.h"
#include "gui/sidewindows/AboutW.h"
#include "gui/sidewindows/DebW.h"
#include "gui/sidewindows/Viewport.h"
#include "gui/sidewindows/ZInp.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/PageControl.h"
#include "gui/widgets/StatusBar.h"

namespace {

// The ampersand marks the shortcut letter and is not drawn, so it must not count towards the
// width. The text is taken by value because remove() changes it in place.
QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

// Names a widget without an object name by its class, so that its line in the report can still be
// traced.
QString Describe(const QWidget &widget, const QString &text, int needed, int available) {
    return QStringLiteral("%1 \"%2\" in %3: needs %4, has %5")
        .arg(widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                           : widget.objectName(),
             text, widget.window()->objectName())
        .arg(needed)
        .arg(available);
}

// Collects what does not fit instead of stopping at the first, so that one run names them all.
class TFitChecker {
  public:
    void Check(const QWidget &window) {
        for (const QWidget *widget : window.findChildren<QWidget *>()) {
            // isVisibleTo asks whether the widget would show once the window does. Children of a
            // page that is not current fail it, so callers have to bring up each page before
            // checking it.
            if (!widget->isVisibleTo(&window)) continue;
            if (const auto *label = qobject_cast<const QLabel *>(widget)) CheckLabel(*label);
            if (const auto *box = qobject_cast<const QCheckBox *>(widget)) CheckIndicated(*box, true);
            if (const auto *radio = qobject_cast<const QRadioButton *>(widget)) CheckIndicated(*radio, false);
            if (const auto *push = qobject_cast<const QPushButton *>(widget)) CheckPushButton(*push);
            if (const auto *tool = qobject_cast<const QToolButton *>(widget)) CheckToolButton(*tool);
            if (const auto *group = qobject_cast<const QGroupBox *>(widget)) CheckGroupBox(*group);
            if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) CheckTabs(*tabs);
            if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) CheckEdit(*edit);
            if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget)) CheckMemo(*memo);
        }
    }

    // Each header text and the widest text each column can hold.
    void CheckGrid(const TResultsGrid &grid, const std::vector<QString> &widestCells) {
        // Cells and header can have different fonts, so each is measured with its own metrics.
        const QFontMetrics metrics(grid.font());
        const QHeaderView &header = *grid.horizontalHeader();
        // Qt's styles keep the focus frame margin plus one pixel free on either side of a cell's
        // text: a metric of 2 makes 2 * (2 + 1) = 6 pixels.
        const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
        for (int col = 0; col < header.count(); ++col) {
            const QString title = grid.model()->headerData(col, Qt::Horizontal).toString();
            Need(header, title, QFontMetrics(header.font()).horizontalAdvance(title) + 2,
                 header.sectionSize(col));
            // The list may be shorter than the table; columns beyond its end have only their
            // header checked.
            if (col < static_cast<int>(widestCells.size()))
                Need(grid, widestCells[col], metrics.horizontalAdvance(widestCells[col]) + margin,
                     header.sectionSize(col));
        }
    }

    void CheckStatusPanel(const TStatusBar &bar, int panel, const QString &text) {
        Need(bar, text, bar.fontMetrics().horizontalAdvance(text) + 4, bar.PanelRect(panel).width());
    }

    const QStringList &Faults() const { return faults_; }

  private:
    void Need(const QWidget &widget, const QString &text, int needed, int available) {
        // An exact fit passes: 80 needed in 80 is fine, 81 in 80 is a fault.
        if (needed > available) faults_ << Describe(widget, text, needed, available);
    }

    void CheckLabel(const QLabel &label) {
        // A label that wraps its text is left out, since its width hint does not tell the length
        // of a single line.
        if (label.text().isEmpty() || label.wordWrap()) return;
        // The hint covers the label's margins and frame as well as its text. Width and height are
        // entered apart, the height marked in the text so that the two can be told from each
        // other.
        const QSize hint = label.sizeHint();
        Need(label, label.text(), hint.width(), label.width());
        Need(label, label.text() + QStringLiteral(" (height)"), hint.height(), label.height());
    }

    void CheckIndicated(const QAbstractButton &button, bool checkBox) {
        if (button.text().isEmpty()) return;
        // The style works out the text area from this option: initFrom supplies the widget's
        // rectangle and state, and the contents rectangle returned leaves out the indicator and
        // its spacing.
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        const QRect contents = button.style()->subElementRect(
            checkBox ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, &button);
        Need(button, button.text(), button.fontMetrics().horizontalAdvance(Plain(button.text())) + 1,
             contents.width());
    }

    void CheckPushButton(const QPushButton &button) {
        if (button.text().isEmpty()) return;
        const int frame = button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
        // An icon takes its width and 4 more pixels from the room for the text: a button 100 wide
        // with an icon of 16 leaves 80.
        Need(button, button.text(), button.fontMetrics().horizontalAdvance(Plain(button.text())) + frame,
             button.width() - (button.icon().isNull() ? 0 : button.iconSize().width() + 4));
    }

    void CheckToolButton(const QToolButton &button) {
        // A tool button in the icon-only style does not draw its text, so there is nothing to
        // measure.
        if (button.text().isEmpty() || button.toolButtonStyle() == Qt::ToolButtonIconOnly) return;
        Need(button, button.text(), button.fontMetrics().horizontalAdvance(Plain(button.text())) + 4,
             button.width());
    }

    void CheckGroupBox(const QGroupBox &group) {
        if (group.title().isEmpty()) return;
        Need(group, group.title(), group.fontMetrics().horizontalAdvance(Plain(group.title())) + 16,
             group.width());
    }

    // Two checks: each tab must hold its own text, and the row of tabs must end inside the parent
    // widget, as tabs past its edge would be cut off or need scroll buttons.
    void CheckTabs(const QTabBar &tabs) {
        for (int i = 0; i < tabs.count(); ++i)
            Need(tabs, tabs.tabText(i), tabs.fontMetrics().horizontalAdvance(Plain(tabs.tabText(i))) + 4,
                 tabs.tabRect(i).width());
        const QWidget &owner = *tabs.parentWidget();
        // right() is the last pixel inside a rectangle, hence the + 1: tabs over pixels 0 to 199
        // need 200. Without tabs the rectangle is empty, its right() is -1 and the need is 0.
        Need(tabs, QStringLiteral("all tabs"), tabs.tabRect(tabs.count() - 1).right() + 1, owner.width());
    }

    void CheckEdit(const QLineEdit &edit) {
        // In the other echo modes the field does not simply show its text, so the width of the
        // text would say nothing.
        if (edit.text().isEmpty() || edit.echoMode() != QLineEdit::Normal) return;
        const QMargins margins = edit.textMargins();
        // A line edit keeps 2 pixels either side inside its frame (Fusion's frame takes 2 more).
        const int frame = edit.hasFrame() ? 2 * 2 : 0;
        // With a frame the text needs its advance plus 4 + 4 = 8 pixels, without one plus 4; the
        // margins set on the field come off the room.
        Need(edit, edit.text(), edit.fontMetrics().horizontalAdvance(edit.text()) + 4 + frame,
             edit.width() - margins.left() - margins.right());
    }

    void CheckMemo(const QPlainTextEdit &memo) {
        const QFontMetrics metrics(memo.font());
        // The viewport is the area left inside the frame and beside a scroll bar, and the document
        // keeps its margin free on both sides of it.
        const int room = memo.viewport()->width() - 2 * static_cast<int>(memo.document()->documentMargin());
        // A block is one paragraph, taken here as one line that has to fit without wrapping.
        for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
            const QString line = block.text();
            // Trailing blanks are not seen; the typed help lines end in one.
            const QString seen = line.trimmed();
            if (!seen.isEmpty()) Need(memo, seen, metrics.horizontalAdvance(seen), room);
        }
    }

    // Grows over all the calls made on one checker, so a text that fails on several visits to a
    // window is listed once for each.
    QStringList faults_;
};

QString Utf8(const char *text) { return QString::fromUtf8(text); }

}  // namespace

class TextFitTest : public QObject {
    Q_OBJECT

  private:
    TLanguageTranslators translators_;

    // QVERIFY2 returns only from this function, not from the test that calls it, so a test calls
    // it as its last statement.
    static void Report(const TFitChecker &checker) {
        QVERIFY2(checker.Faults().isEmpty(), qPrintable(checker.Faults().join(QLatin1Char('\n'))));
    }

  private slots:
    void initTestCase() {
        // Any value other than "en", or none, gives the Russian texts. The language is chosen
        // here, before a test builds its first window.
        const bool english = qEnvironmentVariable("TROBIX_TEST_LANGUAGE") == QLatin1String("en");
        SetUpApplication(*qApp, translators_, english ? TLanguage::English : TLanguage::Russian);
    }

    void mainWindowPages() {
        TVintorMF window;
        window.show();
        // Waiting until the window is on screen lets layouts and styles settle, so the sizes
        // measured are the ones shown.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TFitChecker checker;
        // Scheme and page are combined, 5 * 3 = 15 checks, because choosing a scheme changes texts
        // while only the current page's children are measured.
        for (int scheme : {1, 4, 7, 10, 13}) {
            window.SchemeButtons[scheme - 1]->click();
            for (QWidget *page : {window.TabSheet4, window.TabSheet1, window.TabSheet3}) {
                window.PageControl1->setCurrentWidget(page);
                checker.Check(window);
            }
        }
        Report(checker);
    }

    // The check box of the search over every combination stands on the line of the depth's title, at
    // its right end: centred on the title's text, clear of it and inside the page.
    void searchModeStandsOnTheDepthsTitle() {
        TVintorMF window;
        window.show();
        window.PageControl1->setCurrentWidget(window.TabSheet1);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QGroupBox &group = *window.GroupBox1;
        // The title has no widget of its own, so the style is asked where it draws it. The answer
        // is relative to the group box, and adding group.pos() moves it into the coordinates of
        // the group's parent, to be compared with the check box's geometry.
        QStyleOptionGroupBox option;
        option.initFrom(&group);
        option.text = group.title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title =
            group.style()
                ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group)
                .translated(group.pos());
        const QRect check = window.Exhaustive->geometry();
        // One pixel of slack, because QRect::center() rounds: rows 0 to 19 give 9 and rows 0 to 20
        // give 10.
        QVERIFY2(std::abs(check.center().y() - title.center().y()) <= 1,
                 qPrintable(QStringLiteral("check box centre %1, title centre %2")
                                .arg(check.center().y())
                                .arg(title.center().y())));
        // right() is the title's last pixel, so the strict comparison means that the two do not
        // share a column.
        QVERIFY(check.left() > title.right());
        QVERIFY(window.TabSheet1->rect().contains(check));
    }

    // The widest texts each column shows: seven-digit variant numbers, three-digit tooth numbers,
    // a negative ratio with 15 digits, a deviation of -100 % with two decimals.
    void resultsTableAndStatusLine() {
        TVintorMF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TFitChecker checker;
        // The list is built in column order: the number, one cell for each wheel, the ratio, the
        // deviation. That makes 6 cells for 3 wheels and 8 for 5.
        for (int wheels : {3, 5}) {
            window.table->PrepareTable(wheels);
            std::vector<QString> widest{QStringLiteral("1048575")};
            for (int k = 0; k < wheels; ++k) widest.push_back(QStringLiteral("400"));
            widest.push_back(Utf8("-4,61538457870483"));
            widest.push_back(Utf8("-100,00"));
            checker.CheckGrid(*window.table, widest);
        }
        // The std::string comes first so that + joins the texts.
        checker.CheckStatusPanel(*window.StBar, 0, CoreText(std::string(kSuitableCountText) + "1048576"));
        Report(checker);
    }

    void checkWindowsWithTheirHelp() {
        // Both check windows are given main, so it is declared first and destroyed last.
        TVintorMF main;
        TDebW debW(main);
        TZInp zInp(main);
        TFitChecker checker;
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (TCheckWindow *window :
             {static_cast<TCheckWindow *>(&debW), static_cast<TCheckWindow *>(&zInp)}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // Clicked before the check, since a help memo that is not visible would be passed
            // over.
            window->Qu1->click();
            checker.Check(*window);
        }
        // Set only after the first round, so the windows are measured both with the texts they
        // open with and with a long ratio.
        debW.Edit2->setText(Utf8("-4,61538457870483"));
        zInp.Edit1->setText(Utf8("-4,61538457870483"));
        checker.Check(debW);
        checker.Check(zInp);
        Report(checker);
    }

    void aboutViewAndProgressWindows() {
        TAboutW about;
        TViewport viewport;
        std::unique_ptr<TProgressDlg> progress = CreateProgressDlg();
        TFitChecker checker;
        // The windows are shown one at a time and hidden again, each measured only once it is on
        // screen.
        for (QWidget *window : {static_cast<QWidget *>(&about), static_cast<QWidget *>(&viewport),
                                static_cast<QWidget *>(progress.get())}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            checker.Check(*window);
            window->hide();
        }
        Report(checker);
    }

    // The longest messages the progress window shows: every combination of four free tooth numbers
    // up to Zmax 400, before and after the time left is known; a print and a sort of the most rows.
    void progressWindowsLongestMessages() {
        // 384 values for each of four numbers: 384 * 384 = 147,456, and that squared is
        // 21,743,271,936. This is more than 32 bits hold, hence int64_t.
        constexpr int64_t kMostCombinations = 21'743'271'936;
        std::unique_ptr<TProgressDlg> progress = CreateProgressDlg();
        progress->show();
        QVERIFY(QTest::qWaitForWindowExposed(progress.get()));
        TFitChecker checker;
        // One short of the total, so the search is still running while both numbers have their
        // full eleven digits. The -1 stands for a time left that is not known yet.
        progress->SetCombinations(kMostCombinations - 1, kMostCombinations, -1);
        checker.Check(*progress);
        progress->SetCombinations(kMostCombinations - 1, kMostCombinations, 99'999);
        checker.Check(*progress);
        // Each call changes the messages on show, so the window is checked after each one and not
        // only at the end.
        progress->SetPages(99'999, 99'999);
        checker.Check(*progress);
        progress->SetSortedRows(1'048'576, 1'048'576);
        checker.Check(*progress);
        Report(checker);
    }
};

QTEST_MAIN(TextFitTest)
#include "TextFitTest.moc"
