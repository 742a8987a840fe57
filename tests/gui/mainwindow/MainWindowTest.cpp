// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its start state, the handlers of its task and constraints pages, the choice of a
// scheme by its button and by the radio group with the rules that follow, the project loader's
// steps, its commands, and the general error report. Runs in resources/, where the scheme sheet is.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/text/TrobixError.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/sidewindows/AboutW.h"
#include "gui/sidewindows/DebW.h"
#include "gui/sidewindows/Viewport.h"
#include "gui/sidewindows/ZInp.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/FlatToolBar.h"
#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/PageControl.h"
#include "gui/widgets/RadioGroup.h"
#include "gui/widgets/SpinEditFlat.h"
#include "gui/widgets/StatusBar.h"
#include "gui/widgets/TrackBar.h"

namespace {

// Checks the main window by building a new one in nearly every test, acting on its controls or on
// the loader's interface, and reading the controls back. Error reports do not open a box: a
// recorder set for the whole run stores each one as a caption and a text, and the list is emptied
// before every test. TLoaderStep wraps a single loader call so that the closing ProjectApplied
// cannot be forgotten.
struct TRecordedError {
    QString caption;
    QString text;
};

QString Utf8(const char *text) { return QString::fromUtf8(text); }

// Scheme numbers start at 1 and the array at 0. click() does nothing on a disabled button, so
// schemes whose button is disabled have to be chosen through the radio group.
void ClickScheme(TVintorMF &window, int scheme) { window.SchemeButtons[scheme - 1]->click(); }

// One step of the project loader, applied to the window's task model as Open project applies it.
class TLoaderStep {
  public:
    // Meant to be used as a temporary: in TLoaderStep(window)->ApplyDepth(25) the arrow reaches
    // the loader interface, and the temporary dies at the end of the statement, which calls
    // ProjectApplied after the value is set.
    explicit TLoaderStep(TVintorMF &window) : window_(window) {}
    // A copy would call ProjectApplied a second time.
    TLoaderStep(const TLoaderStep &) = delete;
    TLoaderStep &operator=(const TLoaderStep &) = delete;
    ~TLoaderStep() { window_.ProjectApplied(); }
    IProjectControls *operator->() { return &window_.ProjectControls(); }

  private:
    TVintorMF &window_;
};

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the test of the same name, which then runs once for each row.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // Filled by the recorder in place of message boxes. Tests that expect no trouble check that it
    // is empty, the others compare its entries.
    std::vector<TRecordedError> errors_;
    // Kept as a member because the installed translators must stay alive for as long as the tests
    // show translated texts.
    TLanguageTranslators translators_;

  private slots:
    void initTestCase() {
        SetUpApplication(*qApp, translators_);
        // The recorder stores into this object, so cleanupTestCase takes it away before the object
        // goes.
        SetErrorRecorder([this](const QString &caption, const QString &text) {
            errors_.push_back({caption, text});
        });
    }
    void init() { errors_.clear(); }
    void cleanupTestCase() { SetErrorRecorder({}); }

    void startStateOfTheWindow() {
        TVintorMF window;
        // A missing scheme sheet would be reported by the constructor, so this also shows that the
        // test runs in the right folder.
        QVERIFY(errors_.empty());
        QCOMPARE(window.windowTitle(), QStringLiteral("Trobix"));
        QCOMPARE(window.size(), QSize(TVintorMF::kClientWidth, TVintorMF::kClientHeight));
        // The start depth is 12, and 2 to the 12th power is 4096.
        QCOMPARE(window.PointCount(), 4096);
        QCOMPARE(window.WheelCount(), 0);
        QCOMPARE(window.SavedNw(), 3);
        QCOMPARE(window.PageControl1->currentWidget(), window.TabSheet1);
        // The schemes page stands first in the row of tabs although the window opens on the second
        // tab.
        QCOMPARE(window.PageControl1->indexOf(window.TabSheet4), 0);
        QCOMPARE(window.PageControl1->indexOf(window.TabSheet1), 1);
        QCOMPARE(window.PageControl1->indexOf(window.TabSheet2), 2);
        QCOMPARE(window.PageControl1->indexOf(window.TabSheet3), 3);
        QVERIFY(!window.PageControl1->isTabEnabled(2));
        // The window is not shown in this test, so isVisible() would be false for every child.
        // isHidden() tells whether the control itself was hidden.
        QVERIFY(window.StopBtn->isHidden());
        QVERIFY(!window.StartBtn->isHidden());
        QVERIFY(!window.Timer1->isActive());
        QCOMPARE(window.Timer1->interval(), 100);
        QCOMPARE(window.StBar->PanelText(0), QString());
        QCOMPARE(window.StBar->PanelText(1), QString());
        // QRect::right() is the last column inside the rectangle, so adding 1 gives the edge; the
        // panel's rectangle ends 2 pixels before the full panel width.
        QCOMPARE(window.StBar->PanelRect(0).right() + 1 + 2, TStatusBar::kFirstPanelWidth);
    }

    void startValuesOfTheInputs() {
        TVintorMF window;
        QCOMPARE(window.u->text(), QStringLiteral("4"));
        // One line for each number field with its limits and start value, so a changed limit has
        // to be changed here as well.
        const struct {
            TSpinEditFlat *field;
            int minimum, maximum, value, maxLength;
        } fields[] = {{window.di, 0, 100, 4, 3},
                      {window.Depth, 1, 20, 12, 2},
                      {window.nw, 1, 5, 3, 1},
                      {window.Zmax, 1, 400, 100, 3},
                      {window.Zaz, 3, 20, 8, 2}};
        for (const auto &field : fields) {
            QCOMPARE(field.field->minimum(), field.minimum);
            QCOMPARE(field.field->maximum(), field.maximum);
            QCOMPARE(field.field->value(), field.value);
            QVERIFY(field.field->FlatStyle());
            QVERIFY(field.field->BtnFlat());
        }
        // The length limit belongs to the line edit inside the spin box, so it is looked up as a
        // child.
        QCOMPARE(window.di->findChild<QLineEdit *>()->maxLength(), 3);
        QCOMPARE(window.nw->findChild<QLineEdit *>()->maxLength(), 1);
        QCOMPARE(window.Zmax->findChild<QLineEdit *>()->maxLength(), 3);
        QCOMPARE(window.Zaz->findChild<QLineEdit *>()->maxLength(), 2);
        QVERIFY(window.Depth->TypingDisabled());
        QCOMPARE(window.DepthLbl->text(), Utf8("= 4096 точек."));
        QCOMPARE(window.AssTol->value(), 4);
        QCOMPARE(window.AssTol->minimum(), 2);
        QCOMPARE(window.AssTol->maximum(), 16);
        QCOMPARE(window.AssTol->pageStep(), 1);
        // The marked band of the track bar runs from its minimum, 2, to the current value, 4.
        QCOMPARE(window.AssTol->SelStart(), 2);
        QCOMPARE(window.AssTol->SelEnd(), 4);
        QCOMPARE(window.AssTol->tickPosition(), QSlider::TicksAbove);
        QCOMPARE(window.AssTolDisp->text(), Utf8("4 знаков"));
        for (QCheckBox *check : {window.InZ, window.OutZ, window.ComAx, window.Nbh, window.Assembly})
            QVERIFY(check->isChecked());
        // Checked but locked: the user sees the condition and cannot switch it off here. The
        // project loader can still change it.
        QVERIFY(!window.OutZ->isEnabled());
        QVERIFY(!window.mdl->isChecked());
        QVERIFY(!window.mdl->isEnabled());
        QVERIFY(window.mdl->isHidden());
    }

    void limitsLabelHasThreeLinesWithZmaxAtTheEnd() {
        TVintorMF window;
        const QStringList lines = window.Label5->text().split(QLatin1Char('\n'));
        QCOMPARE(lines, QStringList({Utf8("ha*    =      1"), Utf8("Zmin  =    17"), Utf8("Zmax = ")}));
        const QFontMetrics metrics = window.Label5->fontMetrics();
        // Two line spacings below the top of the label is where its third line starts.
        const int thirdLineTop = window.Label5->y() + 2 * metrics.lineSpacing();
        // The field must begin exactly where the words "Zmax = " end, measured in the label's own
        // font, so that the two read as one line.
        QCOMPARE(window.Zmax->x(), window.Label5->x() + metrics.horizontalAdvance(lines[2]));
        QVERIFY(window.Zmax->y() <= thirdLineTop);
        // Together with the check before it, the field must span the full height of the third text
        // line.
        QVERIFY(window.Zmax->geometry().bottom() >= thirdLineTop + metrics.height());
    }

    // The field beside the third line must not cover the digits of the second.
    void zmaxFieldLeavesTheSecondLimitLineWhole() {
        TVintorMF window;
        // The painted label is examined instead of its font metrics, because only the pixels show
        // where the digits really end.
        const QImage label = window.Label5->grab().toImage();
        std::vector<int> inkRows;
        for (int y = 0; y < label.height(); ++y) {
            for (int x = 0; x < label.width(); ++x) {
                // Gray below 128 counts as ink. One dark pixel is enough for the row, so each row
                // is noted at most once and in rising order.
                if (qGray(label.pixel(x, y)) < 128) {
                    inkRows.push_back(y);
                    break;
                }
            }
        }
        QVERIFY(!inkRows.empty());
        int runs = 1;
        int secondLineBottom = -1;
        for (size_t i = 1; i < inkRows.size() && runs <= 2; ++i) {
            // A gap between ink rows starts the next text line. With ink in rows 2 to 10 and 14 to
            // 22, row 14 raises runs to 2 and secondLineBottom ends at 22.
            if (inkRows[i] != inkRows[i - 1] + 1) ++runs;
            if (runs == 2) secondLineBottom = inkRows[i];
        }
        // Still -1 if the label was painted with fewer than two separate lines.
        QVERIFY(secondLineBottom >= 0);
        QVERIFY2(window.Zmax->y() > window.Label5->y() + secondLineBottom,
                 qPrintable(QStringLiteral("Zmax at %1, second line down to %2")
                                .arg(window.Zmax->y())
                                .arg(window.Label5->y() + secondLineBottom)));
    }

    void menusCarryTheirShortcutsImagesAndCheckMarks() {
        TVintorMF window;
        QCOMPARE(window.OpenP->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(window.SaveP->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(window.Save1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+S")));
        // This command is meant to have no shortcut, unlike the other two save commands.
        QVERIFY(window.SaveAsP->shortcut().isEmpty());
        QVERIFY(!window.Save1->icon().isNull());
        QVERIFY(!window.Exit1->icon().isNull());
        QVERIFY(window.StatShow->isChecked());
        QVERIFY(window.AutoShow->isChecked());
        QVERIFY(window.Beeping->isChecked());
        QVERIFY(window.ZSetModeNew->isCheckable());
        QVERIFY(!window.ZSetModeNew->isChecked());
        QVERIFY(window.N1->isSeparator());
        QCOMPARE(window.ToolBar2->ButtonSize().width(), 67);
        QCOMPARE(window.ToolBar2->height(), 23);
    }

    void commandBarStandsBesideTheTabs() {
        TVintorMF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.ToolBar1->pos(), QPoint(284, 23));
        QCOMPARE(window.ToolBar1->ButtonSize().width(), 25);
        const int tabsRight = window.PageControl1->tabBar()->tabRect(3).right();
        QVERIFY(tabsRight < window.ToolBar1->x());
        for (TFlatButton *button : {window.ToolButton1, window.StartBtn, window.ToolButton7,
                                    window.ToolButton8, window.View, window.ToolButton3})
            QVERIFY(!button->icon().isNull());
    }

    // A menu bar item whose menu closed with the pointer elsewhere keeps no hover edge, even when no
    // leave event reached it (as under openbox).
    void menuBarItemLosesItsHoverEdgeWhenItsMenuCloses() {
        TVintorMF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *button = window.ToolBar2->findChild<TFlatButton *>(QStringLiteral("File1Button"));
        QVERIFY(button != nullptr);
        // The pointer is moved away first, so that the picture taken at rest has no hover edge in
        // it.
        QCursor::setPos(window.mapToGlobal(QPoint(300, 300)));
        const QImage rest = button->grab().toImage();
        QCursor::setPos(button->mapToGlobal(button->rect().center()));
        // Moving the pointer from code need not deliver an enter event, so the attribute Qt would
        // set is set by hand.
        button->setAttribute(Qt::WA_UnderMouse, true);
        QVERIFY(button->Hot());
        QVERIFY(button->grab().toImage() != rest);
        // showMenu returns only when the menu has closed. The timer is queued beforehand and fires
        // while the menu is open, moves the pointer away and hides the menu.
        QTimer::singleShot(0, &window, [&window] {
            QCursor::setPos(window.mapToGlobal(QPoint(300, 300)));
            window.File1->hide();
        });
        button->showMenu();
        // Setting the attribute again imitates a leave event that never came. Hot() must then be
        // false in spite of it.
        button->setAttribute(Qt::WA_UnderMouse, true);
        QVERIFY(!button->Hot());
        QCOMPARE(button->grab().toImage(), rest);
    }

    void tabsAreFlatButtonsWithHotTrackingAndHighlight() {
        TVintorMF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TFlatTabBar &tabs = window.PageControl1->Tabs();
        QTest::mouseMove(&tabs, tabs.tabRect(3).center());
        QCOMPARE(tabs.HotTab(), 3);
        // Tab 2 is disabled at the start, and hovering over it is still tracked.
        QTest::mouseMove(&tabs, tabs.tabRect(2).center());
        QCOMPARE(tabs.HotTab(), 2);
        tabs.SetTabHighlighted(2, true);
        QVERIFY(tabs.TabHighlighted(2));
        const QImage painted = tabs.grab().toImage();
        // A point just inside the tab's corner shows the bare background, away from the text in
        // the middle.
        const QPoint inside = tabs.tabRect(2).topLeft() + QPoint(3, 4);
        QCOMPARE(QColor(painted.pixel(inside)).rgb(), tabs.palette().color(QPalette::Highlight).rgb());
        tabs.SetTabHighlighted(2, false);
        QVERIFY(!tabs.TabHighlighted(2));
        // A click on the disabled tab must leave the start page in front; the enabled tab after it
        // must switch.
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(2).center());
        QCOMPARE(window.PageControl1->currentWidget(), window.TabSheet1);
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(3).center());
        QCOMPARE(window.PageControl1->currentWidget(), window.TabSheet3);
    }

    void commandBarFollowsTheWindowWidth_data() {
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("minimumWidth");
        // The minimum is the window's width less 288: 540 gives 252 and 800 gives 512.
        QTest::newRow("designed") << 540 << 252;
        QTest::newRow("wide") << 800 << 512;
    }
    void commandBarFollowsTheWindowWidth() {
        QFETCH(int, clientWidth);
        QFETCH(int, minimumWidth);
        TVintorMF window;
        window.resize(clientWidth, TVintorMF::kClientHeight);
        // Called directly because the window is never shown here and would get no paint event of
        // its own.
        window.FormPaint();
        QCOMPARE(window.ToolBar1->minimumWidth(), minimumWidth);
        // The bar takes its minimum width unless its buttons ask for more.
        QCOMPARE(window.ToolBar1->width(), std::max(minimumWidth, window.ToolBar1->sizeHint().width()));
    }

    // The page tabs and the command bar share one row: in a larger font the bar moves right of the
    // tabs, and the window cannot become so small that a tool button or a tab leaves it.
    void tabsCommandBarAndMenuBarFitTheSmallestWindow_data() {
        QTest::addColumn<int>("fontPixels");
        QTest::newRow("design font") << 11;
        QTest::newRow("15 pixels") << 15;
        QTest::newRow("20 pixels") << 20;
    }
    void tabsCommandBarAndMenuBarFitTheSmallestWindow() {
        QFETCH(int, fontPixels);
        const QFont design = QApplication::font();
        QFont larger = design;
        larger.setPixelSize(fontPixels);
        QApplication::setFont(larger);
        // A failed check returns from the middle of the test, so the guard puts the design font
        // back on every way out. Being declared before the window, it runs after the window is
        // gone.
        const auto restore = qScopeGuard([&design] { QApplication::setFont(design); });
        TVintorMF window;
        // Far below what the contents need, so the window has to stop at its minimum size, which
        // the comparison below confirms.
        window.resize(100, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), window.minimumSize());
        const QTabBar &tabs = *window.PageControl1->tabBar();
        // Tab rectangles are relative to the tab bar; they are moved by the page control's
        // position to be compared with the command bar.
        const QRect lastTab = tabs.tabRect(tabs.count() - 1).translated(window.PageControl1->pos());
        QVERIFY2(lastTab.right() < window.ToolBar1->x(), qPrintable(QString::number(lastTab.right())));
        QVERIFY2(window.ToolBar1->geometry().right() < window.width(),
                 qPrintable(QStringLiteral("bar %1+%2, window %3")
                                .arg(window.ToolBar1->x())
                                .arg(window.ToolBar1->width())
                                .arg(window.width())));
        // Hidden buttons, such as Stop before a run, take no place and are passed over.
        for (QWidget *button : window.ToolBar1->findChildren<TFlatButton *>())
            if (!button->isHidden())
                QVERIFY(window.rect().contains(QRect(button->mapTo(&window, QPoint()), button->size())));
        // mapTo gives the button's corner in window coordinates, whatever it is nested in.
        for (QWidget *button : window.ToolBar2->findChildren<TFlatButton *>())
            QVERIFY(window.rect().contains(QRect(button->mapTo(&window, QPoint()), button->size())));
        QVERIFY(window.StBar->geometry().bottom() < window.height());
        // The status bar may not climb over the row of tabs.
        QVERIFY(window.StBar->y() >= window.PageControl1->y() + tabs.height());
    }

    void depthSetsThePointCountAndItsWord_data() {
        // The point count is 2 to the power of the depth: 9 gives 512 and 20 gives 1048576. The
        // word follows the last digit of that count, so 512 takes the same form as 2.
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("pointCount");
        QTest::addColumn<QString>("label");
        QTest::newRow("1") << 1 << 2 << Utf8("= 2 точки.");
        QTest::newRow("4") << 4 << 16 << Utf8("= 16 точек.");
        QTest::newRow("9") << 9 << 512 << Utf8("= 512 точки.");
        QTest::newRow("13") << 13 << 8192 << Utf8("= 8192 точки.");
        QTest::newRow("20") << 20 << 1048576 << Utf8("= 1048576 точек.");
    }
    void depthSetsThePointCountAndItsWord() {
        QFETCH(int, depth);
        QFETCH(int, pointCount);
        QFETCH(QString, label);
        TVintorMF window;
        window.Depth->setValue(depth);
        QCOMPARE(window.PointCount(), pointCount);
        QCOMPARE(window.DepthLbl->text(), label);
    }

    void pointWordTakesTheLastDigitOnly() {
        QCOMPARE(PointWord(1), Utf8("точка"));
        QCOMPARE(PointWord(21), Utf8("точка"));
        // 11 takes the form of 1, because only the last digit is looked at; the numbers from 11 to
        // 19 have no rule of their own.
        QCOMPARE(PointWord(11), Utf8("точка"));
        QCOMPARE(PointWord(4), Utf8("точки"));
        QCOMPARE(PointWord(10), Utf8("точек"));
        QCOMPARE(PointWord(7), Utf8("точек"));
    }

    void depthCannotBeTypedInto() {
        TVintorMF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Depth->setFocus();
        // The typed digit must change nothing, while the arrow key still steps from 12 to 13 and
        // so doubles the points from 4096 to 8192.
        QTest::keyClicks(window.Depth, QStringLiteral("5"));
        QCOMPARE(window.Depth->value(), 12);
        QTest::keyClick(window.Depth, Qt::Key_Up);
        QCOMPARE(window.Depth->value(), 13);
        QCOMPARE(window.PointCount(), 8192);
    }

    void precisionLabelAndSelectionBand_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("bandEmpty");
        // At the lowest position the band starts and ends at 2, so it has no width.
        QTest::newRow("2") << 2 << Utf8("2 знаков") << true;
        QTest::newRow("9") << 9 << Utf8("9 знаков") << false;
        QTest::newRow("16") << 16 << Utf8("16 знаков") << false;
    }
    void precisionLabelAndSelectionBand() {
        QFETCH(int, position);
        QFETCH(QString, label);
        QFETCH(bool, bandEmpty);
        TVintorMF window;
        window.AssTol->setValue(position);
        QCOMPARE(window.AssTolDisp->text(), label);
        QCOMPARE(window.AssTol->SelStart(), 2);
        QCOMPARE(window.AssTol->SelEnd(), position);
        const QRect band = window.AssTol->SelectionBandRect();
        QCOMPARE(band.isEmpty(), bandEmpty);
        // Even an empty band keeps its left edge at the pixel of 2.
        QCOMPARE(band.left(), window.AssTol->PixelOf(2));
        // right() is the last pixel inside the band, so the edge compared with the slider position
        // is one further.
        if (!bandEmpty) QCOMPARE(band.right() + 1, window.AssTol->PixelOf(position));
    }

    void assemblySwitchesThePrecisionControls() {
        TVintorMF window;
        // A value other than the start value 4, so that a reset while the controls are disabled
        // would be seen at the end.
        window.AssTol->setValue(7);
        window.Assembly->click();
        QVERIFY(!window.Assembly->isChecked());
        // The casts give the three different control types one common type for the list.
        for (QWidget *control :
             {static_cast<QWidget *>(window.Label11), static_cast<QWidget *>(window.AssTolDisp),
              static_cast<QWidget *>(window.AssTol)})
            QVERIFY(!control->isEnabled());
        window.Assembly->click();
        for (QWidget *control :
             {static_cast<QWidget *>(window.Label11), static_cast<QWidget *>(window.AssTolDisp),
              static_cast<QWidget *>(window.AssTol)})
            QVERIFY(control->isEnabled());
        // Switching the condition off and on only disables the controls; the chosen precision
        // survives.
        QCOMPARE(window.AssTol->value(), 7);
    }

    void schemeButtonsStandInRowsOfFive() {
        TVintorMF window;
        for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
            const TFlatButton *button = window.SchemeButtons[scheme - 1];
            QVERIFY(button != nullptr);
            QCOMPARE(button->objectName(), QStringLiteral("SpeedButton%1").arg(scheme));
            // Five squares of 106 pixels to a row, starting 1 pixel from the corner. Scheme 12 has
            // row 11 / 5 = 2 and column 11 % 5 = 1, so its button stands at x 107, y 213.
            const int row = (scheme - 1) / 5;
            const int column = (scheme - 1) % 5;
            QCOMPARE(button->geometry(), QRect(1 + 106 * column, 1 + 106 * row, 106, 106));
            // Whether a button can be pressed comes from the scheme table, so the test follows
            // that table and needs no list of its own.
            QCOMPARE(button->isEnabled(), SchemeInfo(scheme).ButtonEnabled());
            QVERIFY(button->isCheckable());
            QVERIFY(!button->isChecked());
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(button->toolTip(), Utf8(SchemeInfo(scheme).note));
            QVERIFY(!button->icon().isNull());
        }
        // The note stands right of the third row: its three buttons end at 1 + 3 * 106 = 319, and
        // the label starts at 325.
        QCOMPARE(window.SchInd->geometry(), QRect(325, 219, 200, 94));
        QCOMPARE(window.SchInd->font().pixelSize(), 13);
        QVERIFY(window.SchInd->text().isEmpty());
        QVERIFY(!window.SchInd->wordWrap());
    }

    void radioGroupIsFilledColumnByColumn() {
        TVintorMF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.SchN->Count(), 14);
        QCOMPARE(window.SchN->ItemIndex(), 0);
        // Four items to a column, with two left for the last one. The item numbered column * 4 is
        // the top of its column, so item 13 must line up with item 12.
        const int columnOf[14] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3};
        for (int item = 0; item < 14; ++item) {
            // Item 0 stands for no scheme, so the other items' indexes equal their scheme numbers.
            QCOMPARE(window.SchN->Item(item).text(), item == 0 ? Utf8("нет") : QString::number(item));
            QCOMPARE(window.SchN->Item(item).x(), window.SchN->Item(columnOf[item] * 4).x());
            if (item % 4 != 0) QVERIFY(window.SchN->Item(item).y() > window.SchN->Item(item - 1).y());
        }
    }

    void schemeByButtonShowsItsNoteAfterAFlash() {
        TVintorMF window;
        QElapsedTimer clock;
        // The clock starts before the click, and the click returns only after the flash, so the
        // time measured includes all of it.
        clock.start();
        ClickScheme(window, 12);
        QVERIFY(clock.elapsed() >= 50);
        QCOMPARE(window.WheelCount(), 5);
        QCOMPARE(window.SchN->ItemIndex(), 12);
        QVERIFY(window.SchemeButtons[11]->isChecked());
        QCOMPARE(window.SchInd->text(),
                 Utf8("№12\nОриентировочные значения:\nI: 20...500,\nк.п.д.: 0,90...0,80"));
        // After the flash the label must be back in the ordinary button colour.
        QCOMPARE(window.SchInd->palette().color(QPalette::Window), window.palette().color(QPalette::Button));
        // The glyph is converted to the format expected of the displayed pixmap, so that the
        // comparison is about pixels and not about formats.
        QCOMPARE(window.SchDisp->pixmap().toImage(),
                 window.SchemeGlyph(12).convertToFormat(QImage::Format_RGB32));
        QVERIFY(window.NotChRaised());
    }

    void schemeWithoutNoteShowsAnEmptyThirdLine() {
        TVintorMF window;
        ClickScheme(window, 5);
        // The heading line keeps its line break even when no note follows.
        QCOMPARE(window.SchInd->text(), Utf8("№5\nОриентировочные значения:\n"));
        QVERIFY(window.SchemeButtons[4]->toolTip().isEmpty());
        QCOMPARE(window.WheelCount(), 4);
    }

    void radioGroupOverridesTheButtonsWheelCount() {
        TVintorMF window;
        // The scheme chosen first has 3 wheels and the second has 5, so a count left over from the
        // button would show.
        ClickScheme(window, 1);
        QCOMPARE(window.WheelCount(), 3);
        window.SchN->Item(12).click();
        QCOMPARE(window.SchN->ItemIndex(), 12);
        QCOMPARE(window.WheelCount(), 5);
        QVERIFY(window.SchemeButtons[11]->isChecked());
        // Choosing by radio button must also release the button pressed before, so the two ways of
        // choosing never show different schemes.
        QVERIFY(!window.SchemeButtons[0]->isChecked());
        QCOMPARE(window.SchInd->text(), QString::fromStdString(SchemeNoteText(12)));
        QCOMPARE(window.SchDisp->pixmap().toImage(),
                 window.SchemeGlyph(12).convertToFormat(QImage::Format_RGB32));
    }

    void radioGroupReachesTheDisabledButtonsSchemes() {
        TVintorMF window;
        // A click on the button of this scheme would be ignored. The radio group still selects it,
        // and the disabled button is shown pressed.
        window.SchN->Item(8).click();
        QCOMPARE(window.WheelCount(), 4);
        QVERIFY(window.SchemeButtons[7]->isChecked());
        window.SchN->Item(11).click();
        QCOMPARE(window.WheelCount(), 3);
    }

    void schemeSevenLocksASingleSatellite() {
        TVintorMF window;
        window.nw->setValue(4);
        // The scheme allows one satellite only: the field is set to 1 and locked, while the user's
        // 4 is kept in SavedNw until another scheme brings it back.
        ClickScheme(window, 7);
        QCOMPARE(window.nw->value(), 1);
        QVERIFY(!window.nw->isEnabled());
        QCOMPARE(window.SavedNw(), 4);
        ClickScheme(window, 2);
        QCOMPARE(window.nw->value(), 4);
        QVERIFY(window.nw->isEnabled());
    }

    void schemeSevenChosenAgainKeepsTheRememberedCount() {
        TVintorMF window;
        window.nw->setValue(4);
        window.SchN->Item(7).click();
        // Scheme 7 is chosen twice more while the field already shows the forced 1. Storing the
        // field's value again would replace the remembered 4 with 1.
        ClickScheme(window, 7);
        window.SchN->Item(7).click();
        window.SchN->Item(3).click();
        QCOMPARE(window.nw->value(), 4);
    }

    void satelliteCountStaysBetweenOtherSchemes() {
        TVintorMF window;
        ClickScheme(window, 1);
        window.nw->setValue(5);
        ClickScheme(window, 3);
        QCOMPARE(window.nw->value(), 5);
        // Without scheme 7 in between, the remembered count follows the field.
        QCOMPARE(window.SavedNw(), 5);
    }

    void moduleModeRuleOfEveryScheme() {
        TVintorMF window;
        for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
            // The box is switched on before each scheme, so a scheme that does not allow the mode
            // has something to clear.
            window.mdl->setEnabled(true);
            window.mdl->setChecked(true);
            // Going back to no scheme first gives every scheme the same starting point, whichever
            // one came before it.
            window.SchN->SetItemIndex(0);
            window.SchN->SetItemIndex(scheme);
            // Schemes that enable the mode must leave the box as the user set it; for the others
            // it must end up unchecked and locked.
            const bool enables = SchemeInfo(scheme).moduleMode == ModuleModeRule::Enable;
            QCOMPARE(window.mdl->isEnabled(), enables);
            QCOMPARE(window.mdl->isChecked(), enables);
        }
    }

    void moduleModeFollowsFourThenOne() {
        TVintorMF window;
        ClickScheme(window, 4);
        QVERIFY(window.mdl->isEnabled());
        // The box is checked while scheme 4 allows it, so that the change to scheme 1 has a
        // setting to remove.
        window.mdl->setChecked(true);
        ClickScheme(window, 1);
        QVERIFY(!window.mdl->isEnabled());
        QVERIFY(!window.mdl->isChecked());
    }

    void notChCoversItemZeroAfterTheFirstChoice() {
        TVintorMF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QRadioButton &first = window.SchN->Item(0);
        // The middle of item 0 in the page's coordinates. childAt returns the topmost widget
        // there, which tells whether the item or its cover lies on top.
        const QPoint centre = first.mapTo(window.TabSheet1, first.rect().center());
        QVERIFY(!window.NotChRaised());
        QCOMPARE(window.TabSheet1->childAt(centre), &first);
        // Item 0 is already selected, so this click chooses nothing and must not raise the cover.
        first.click();
        QCOMPARE(window.WheelCount(), 0);
        QVERIFY(!window.NotChRaised());
        window.SchN->Item(2).click();
        QVERIFY(window.NotChRaised());
        // From now on the cover takes the clicks meant for item 0, so the user cannot go back to
        // having no scheme.
        QCOMPARE(window.TabSheet1->childAt(centre), window.NotCh);
        QVERIFY(!window.NotCh->isEnabled());
        QVERIFY(window.NotCh->text().isEmpty());
        QCOMPARE(window.NotCh->size(), QSize(49, 22));
    }

    // NotCh hides item 0 without cutting the group's frame above it.
    void notChLeavesTheFrameOfTheGroupWhole() {
        TVintorMF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.SchN->Item(2).click();
        QVERIFY(window.NotChRaised());
        const QImage page = window.TabSheet1->grab().toImage();
        const QColor face = window.TabSheet1->palette().color(QPalette::Window);
        // A column of pixels near the right end of the group, away from the cover, shows the frame
        // line undisturbed.
        const int clearX = window.SchN->geometry().right() - 20;
        int frameTop = -1;
        for (int y = window.SchN->y(); y < window.NotCh->geometry().bottom(); ++y) {
            // The first row darker than the page's face by more than 16 gray levels is taken as
            // the frame; smaller differences are ignored.
            if (qGray(page.pixel(clearX, y)) < qGray(face.rgb()) - 16) {
                frameTop = y;
                break;
            }
        }
        QVERIFY(frameTop >= 0);
        QVERIFY(window.NotCh->y() > frameTop);
        const int coverX = window.NotCh->geometry().center().x();
        // The frame must have the same colour above the cover as in the undisturbed column, so the
        // cover has not cut it.
        QCOMPARE(QColor(page.pixel(coverX, frameTop)), QColor(page.pixel(clearX, frameTop)));
    }

    void applySchemeBringsTheNumberIntoRange() {
        TVintorMF window;
        TLoaderStep(window)->ApplyScheme(99);
        // The number is cut to the last scheme, 13, and the button, the note and the wheel count
        // all follow the corrected number.
        QCOMPARE(window.SchN->ItemIndex(), 13);
        QCOMPARE(window.WheelCount(), 4);
        QVERIFY(window.SchemeButtons[12]->isChecked());
        QCOMPARE(window.SchInd->text(), QString::fromStdString(SchemeNoteText(13)));
    }

    void applySchemeKeepsTheSchemeWhoseButtonIsDown_data() {
        // Zero and negative numbers do not clear the choice: the scheme whose button is pressed
        // stays, here scheme 3.
        QTest::addColumn<int>("n");
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
        QTest::newRow("-7") << -7;
    }
    void applySchemeKeepsTheSchemeWhoseButtonIsDown() {
        QFETCH(int, n);
        TVintorMF window;
        ClickScheme(window, 3);
        TLoaderStep(window)->ApplyScheme(n);
        QCOMPARE(window.SchN->ItemIndex(), 3);
        QCOMPARE(window.WheelCount(), 3);
    }

    void applySchemeWithoutAnyButtonDownLeavesNoScheme() {
        TVintorMF window;
        // With no button pressed there is no scheme to fall back on, so the radio group loses its
        // selection altogether.
        TLoaderStep(window)->ApplyScheme(-1);
        QCOMPARE(window.SchN->ItemIndex(), -1);
        QCOMPARE(window.WheelCount(), 0);
        // A valid number must still work from that empty state.
        TLoaderStep(window)->ApplyScheme(6);
        QCOMPARE(window.SchN->ItemIndex(), 6);
        QCOMPARE(window.WheelCount(), 4);
    }

    void applyStepsBringValuesIntoRangeAndRunTheirHandlers() {
        TVintorMF window;
        // Each statement is a loader step of its own, so its handlers have run before the next
        // line reads the controls. Depth 25 is cut to 20, and the point count follows to 1048576.
        TLoaderStep(window)->ApplyDepth(25);
        QCOMPARE(window.Depth->value(), 20);
        QCOMPARE(window.PointCount(), 1048576);
        TLoaderStep(window)->ApplyAssTol(1);
        QCOMPARE(window.AssTol->value(), 2);
        QCOMPARE(window.AssTolDisp->text(), Utf8("2 знаков"));
        TLoaderStep(window)->ApplyAssembly(false);
        QVERIFY(!window.AssTol->isEnabled());
        TLoaderStep(window)->ApplyNw(7);
        QCOMPARE(window.nw->value(), 5);
        // The remembered satellite count must take the corrected 5, not the 7 that was passed in.
        QCOMPARE(window.SavedNw(), 5);
        TLoaderStep(window)->ApplyDi(-3);
        QCOMPARE(window.di->value(), 0);
        TLoaderStep(window)->ApplyZmax(1000);
        QCOMPARE(window.Zmax->value(), 400);
        TLoaderStep(window)->ApplyZaz(1);
        QCOMPARE(window.Zaz->value(), 3);
        TLoaderStep(window)->ApplyRatioText("3,5");
        // The text is taken over as written, with its decimal comma.
        QCOMPARE(window.u->text(), QStringLiteral("3,5"));
        TLoaderStep(window)->ApplyMdl(true);
        QVERIFY(window.mdl->isChecked());
        TLoaderStep(window)->ApplyZSetModeNew(true);
        QVERIFY(window.ZSetModeNew->isChecked());
        TLoaderStep(window)->ApplyInZ(false);
        // The loader reaches this condition although its check box is locked for the user.
        TLoaderStep(window)->ApplyOutZ(false);
        TLoaderStep(window)->ApplyComAx(false);
        TLoaderStep(window)->ApplyNbh(false);
        // The task is read last, to show that what the steps set really arrives in the search's
        // input.
        const TTask task = window.CurrentTask();
        QVERIFY(!task.inZ && !task.outZ && !task.comAx && !task.nbh && !task.assembly);
        QVERIFY(task.mdl && task.zSetModeNew);
        QCOMPARE(task.ratioText, std::string("3,5"));
        QCOMPARE(task.depth, 20);
        QCOMPARE(task.assTol, 2);
    }

    void projectValuesOfTheStartState() {
        TVintorMF window;
        ClickScheme(window, 1);
        // These are the values that a project file would hold if it were saved right after a
        // scheme was chosen.
        const TProjectValues values = window.ProjectValuesFromControls();
        QCOMPARE(values.scheme, 1);
        QVERIFY(!values.mdl);
        QCOMPARE(values.ratioText, std::string("4"));
        QCOMPARE(values.di, 4);
        QCOMPARE(values.depth, 12);
        QCOMPARE(values.nw, 3);
        QVERIFY(values.inZ && values.outZ && values.comAx && values.nbh && values.assembly);
        QCOMPARE(values.zmax, 100);
        QCOMPARE(values.zaz, 8);
        QCOMPARE(values.assTol, 4);
        QVERIFY(!values.zSetModeNew);
    }

    void currentTaskReadsTheControls() {
        TVintorMF window;
        ClickScheme(window, 9);
        window.u->setText(QStringLiteral("2,5"));
        window.di->setValue(10);
        window.Zmax->setValue(150);
        window.Zaz->setValue(12);
        window.AutoShow->setChecked(false);
        const TTask task = window.CurrentTask();
        QCOMPARE(task.scheme, 9);
        // The wheel count is not typed anywhere; it follows from the scheme.
        QCOMPARE(task.wheelCount, 4);
        QCOMPARE(task.ratioText, std::string("2,5"));
        QCOMPARE(task.di, 10);
        QCOMPARE(task.zmax, 150);
        QCOMPARE(task.zaz, 12);
        // The display switches are part of the task as well: the one changed here and the two left
        // at their start values.
        QVERIFY(!task.autoShow);
        QVERIFY(task.statShow && task.beeping);
    }

    void browseLeadsToTheSchemesPage() {
        TVintorMF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.SchBtowse->click();
        QCOMPARE(window.PageControl1->currentWidget(), window.TabSheet4);
        // The page is put back before each way is tried, or the next check would pass on the page
        // left by the one before.
        window.PageControl1->setCurrentWidget(window.TabSheet1);
        QTest::mouseClick(window.SchDisp, Qt::LeftButton);
        QCOMPARE(window.PageControl1->currentWidget(), window.TabSheet4);
        window.PageControl1->setCurrentWidget(window.TabSheet1);
        QTest::mouseClick(window.Panel2, Qt::LeftButton, {}, QPoint(0, 0));
        QCOMPARE(window.PageControl1->currentWidget(), window.TabSheet4);
    }

    void commandsShowTheSideWindows() {
        TVintorMF window;
        TViewport viewport;
        // The side windows refer to the main window and are declared after it, so they are
        // destroyed before it.
        TDebW debW(window);
        TZInp zInp(window);
        TAboutW aboutW;
        window.SetSideWindows({&viewport, &debW, &zInp, &aboutW});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ToolButton7->click();
        QVERIFY(debW.isVisible());
        window.ToolButton8->click();
        QVERIFY(zInp.isVisible());
        bool shownModally = false;
        // The about box is modal and its command returns only when it closes. The timer fires
        // while it is open, notes its state and closes it; without that the test would wait for
        // ever.
        QTimer::singleShot(0, &aboutW, [&] {
            shownModally = aboutW.isVisible() && aboutW.isModal();
            aboutW.reject();
        });
        window.N8->trigger();
        QVERIFY(shownModally);
        QVERIFY(errors_.empty());
    }

    void exitClosesTheWindow() {
        TVintorMF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ToolButton3->click();
        QVERIFY(!window.isVisible());
    }

    void qtDialogsSpeakRussian() {
        // Qt's own texts come from the translators installed in initTestCase, not from the window.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), Utf8("Отмена"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Trobix"));
    }

    void hintsComeAfterFiftyAndGoAfterFiveThousandMilliseconds() {
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), kHintPauseMs);
        QCOMPARE(kHintPauseMs, 50);
        TVintorMF window;
        SetHintTiming(*qApp);
        // A tooltip event sent by hand stands for the pointer resting on the button, so the test
        // need not wait for one.
        QHelpEvent hint(QEvent::ToolTip, QPoint(2, 2), window.StartBtn->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(window.StartBtn, &hint);
        // The duration is a property of the widget and is checked after the event, when the
        // application's hint handling has set it.
        QCOMPARE(window.StartBtn->toolTipDuration(), 5000);
    }

    void constraintsPageShowsNoHints() {
        TVintorMF window;
        for (const QWidget *control : window.TabSheet3->findChildren<QWidget *>())
            QVERIFY2(control->toolTip().isEmpty(), qPrintable(control->objectName()));
        // The contrast shows that hints are missing from that one page only, and not from the
        // window as a whole.
        for (const QWidget *control :
             {static_cast<QWidget *>(window.u), static_cast<QWidget *>(window.Depth),
              static_cast<QWidget *>(window.SchN), static_cast<QWidget *>(window.StartBtn)})
            QVERIFY(!control->toolTip().isEmpty());
    }

    void generalReportAddsTheFullStop_data() {
        QTest::addColumn<QString>("raised");
        QTest::addColumn<QString>("shown");
        // A full stop is added after a letter or a digit, Latin or Cyrillic. A text that already
        // ends in a full stop, an exclamation mark or a quotation mark stays as it is.
        QTest::newRow("letter") << Utf8("'x' is not a valid integer value")
                                << Utf8("'x' is not a valid integer value.");
        QTest::newRow("digit") << Utf8("Ошибка 5") << Utf8("Ошибка 5.");
        QTest::newRow("Cyrillic letter") << Utf8("Нет файла") << Utf8("Нет файла.");
        QTest::newRow("full stop") << Utf8("Готово.") << Utf8("Готово.");
        QTest::newRow("exclamation") << Utf8("Выберите схему!") << Utf8("Выберите схему!");
        QTest::newRow("quote") << Utf8("Cannot open file \"a\"") << Utf8("Cannot open file \"a\"");
    }
    void generalReportAddsTheFullStop() {
        QFETCH(QString, raised);
        QFETCH(QString, shown);
        RunGuarded([&] { throw TrobixError(raised.toStdString()); });
        // The program's own error type and a standard one must be reported in the same way, so two
        // equal entries are expected.
        RunGuarded([&] { throw std::runtime_error(raised.toStdString()); });
        QCOMPARE(errors_.size(), size_t{2});
        for (const TRecordedError &error : errors_) {
            QCOMPARE(error.caption, QStringLiteral("Trobix"));
            QCOMPARE(error.text, shown);
        }
    }

    void generalReportShowsAnUnknownErrorToo() {
        // An int is no std::exception and carries no text, so a general one is shown, and it gets
        // its full stop too.
        RunGuarded([] { throw 42; });
        QCOMPARE(errors_.size(), size_t{1});
        QCOMPARE(errors_[0].text, UnknownErrorText() + QLatin1Char('.'));
    }

    void handlerThatRaisesIsReportedAndTheProgramGoesOn() {
        bool after = false;
        // RunGuarded must swallow the exception after reporting it; otherwise the next line would
        // never run.
        RunGuarded([] { throw TrobixError("first"); });
        RunGuarded([&] { after = true; });
        QVERIFY(after);
        QCOMPARE(errors_.size(), size_t{1});
    }

    void logicErrorsUseTheirOwnCaption() {
        // This way takes no part in the general report: it has a caption of its own instead of the
        // program's name.
        ShowLogicError(nullptr, Utf8("Выберите схему!"));
        QCOMPARE(errors_.size(), size_t{1});
        QCOMPARE(errors_[0].caption, Utf8("Ошибка"));
        QCOMPARE(errors_[0].text, Utf8("Выберите схему!"));
    }

    void missingSheetIsReportedAndStartUpGoesOn() {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        const QString home = QDir::currentPath();
        QVERIFY(QDir::setCurrent(empty.path()));
        // The list is asked for after the change of folder, since its first entry lies in the
        // current folder.
        const QStringList candidates = SchemeSheetCandidates();
        // The first entry is the one meant to be missing. If a sheet exists at one of the others,
        // the window would load it and there would be no error to check.
        for (qsizetype i = 1; i < candidates.size(); ++i)
            if (QFileInfo::exists(candidates[i])) {
                // QSKIP leaves the test at once, so the folder is restored first; the tests after
                // this one need it.
                QDir::setCurrent(home);
                QSKIP("an installed scheme sheet would be found");
            }
        TVintorMF window;
        // Restored before the first check for the same reason. The window has already looked for
        // its sheet.
        QDir::setCurrent(home);
        QCOMPARE(errors_.size(), size_t{1});
        QCOMPARE(errors_[0].caption, QStringLiteral("Trobix"));
        const QString path = QDir(empty.path()).absoluteFilePath(QStringLiteral("SchemslPt2_640.bmp"));
        // Only the start is compared, because the system's reason follows it.
        QVERIFY2(errors_[0].text.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)),
                 qPrintable(errors_[0].text));
        QVERIFY(errors_[0].text.endsWith(QLatin1Char('.')));
        QCOMPARE(window.PageControl1->currentWidget(), window.TabSheet1);
        QVERIFY(window.StatShow->isChecked());
        for (TFlatButton *button : window.SchemeButtons) {
            // The buttons are still made without the sheet; only their pictures and hints are
            // missing.
            QVERIFY(button != nullptr);
            QVERIFY(button->icon().isNull());
            QVERIFY(button->toolTip().isEmpty());
        }
        // Choosing a scheme must work without pictures, and the display simply stays empty.
        ClickScheme(window, 2);
        QCOMPARE(window.WheelCount(), 3);
        QCOMPARE(window.SchN->ItemIndex(), 2);
        QVERIFY(window.SchDisp->pixmap().isNull());
    }

    // Pictures of the pages for the documentation, written only when asked for.
    // Ctrl+S with the focus still in a field saves the value as typed; the field keeps showing it.
    void saveWithTheFocusInAFieldWritesTheTypedValue_data() {
        // The field is found by its object name. Numbers beyond the field's limit are saved as
        // typed, such as 150 for a maximum of 100, while an empty or unreadable entry is saved as
        // the field's minimum: 3 for Zaz and 1 for nw.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("savedLine");
        QTest::newRow("di 150") << "di"
                                << "150"
                                << "di=150";
        QTest::newRow("Zmax 500") << "Zmax"
                                  << "500"
                                  << "Zmax=500";
        QTest::newRow("Zaz empty") << "Zaz"
                                   << ""
                                   << "Zaz=3";
        QTest::newRow("nw letter") << "nw"
                                   << "x"
                                   << "nw=1";
    }

    void saveWithTheFocusInAFieldWritesTheTypedValue() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, savedLine);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("typed.trbx"));
        // The test writes to a copy, so the example project itself is never changed. The path is
        // relative to resources/, where the tests run.
        QVERIFY(QFile::copy(QStringLiteral("../examples/Scheme1StartValues.trbx"), path));
        // The copy takes over the permissions of its source, which may be read-only, and saving
        // needs to write to it.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        TVintorMF window;
        window.FileCommands().OpenProjectAtStart(path);
        window.show();
        // Focus and shortcuts work only in an active window, so being visible is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *spin = window.findChild<TSpinEditFlat *>(field);
        QVERIFY(spin != nullptr);
        // A field on a page that is not in front cannot take the focus, so the page holding it is
        // brought forward first.
        window.PageControl1->setCurrentWidget(window.TabSheet1->isAncestorOf(spin) ? window.TabSheet1
                                                                                   : window.TabSheet3);
        spin->setFocus();
        spin->selectAll();
        // Backspace removes the selected old value. For the empty case nothing is typed
        // afterwards, so the field stays blank.
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClicks(spin, typed);
        // The shortcut is sent to the field itself, so the focus never leaves it and no focus-out
        // handling has corrected the text.
        QTest::keyClick(spin, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(errors_.empty());
        // Saving must not put the corrected value into the field while the user is still editing
        // it.
        QCOMPARE(spin->text(), typed);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Project files have CR LF line ends; splitting at them lets a whole line be compared, so
        // "di=150" cannot match a part of a longer line.
        const QStringList lines = QString::fromLatin1(saved.readAll()).split(QStringLiteral("\r\n"));
        QVERIFY2(lines.contains(savedLine), qPrintable(lines.join(QLatin1Char(' '))));
    }

    void screenshots() {
        // Without this variable the test is skipped, so an ordinary run writes no pictures.
        const QString folder = qEnvironmentVariable("TROBIX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("set TROBIX_SCREENSHOT_DIR to write the pictures of the pages");
        TVintorMF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A scheme is chosen first, so the pictures show the pages with a scheme and its note
        // filled in.
        ClickScheme(window, 4);
        window.PageControl1->setCurrentWidget(window.TabSheet4);
        QVERIFY(window.grab().save(folder + QStringLiteral("/main-window.png")));
        window.PageControl1->setCurrentWidget(window.TabSheet1);
        QVERIFY(window.grab().save(folder + QStringLiteral("/task-page.png")));
        window.PageControl1->setCurrentWidget(window.TabSheet3);
        QVERIFY(window.grab().save(folder + QStringLiteral("/constraints-page.png")));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
