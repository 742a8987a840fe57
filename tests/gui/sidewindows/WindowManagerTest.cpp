// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as a window manager shows them: the side windows beside the main window, whole on the
// screen and clear of its bars and of each other; the frames each window asks for (the progress
// window a caption only, About a fixed dialog frame, the side windows tool-window captions, the
// message boxes a close box only) and what openbox makes of them. It needs an X display with openbox:
// tests/gui/RunUnderWindowManager.sh provides one; anywhere else the test is skipped. Runs in resources/,
// where the scheme sheet is.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "gui/dialogs/FileCommands.h"
#include "gui/dialogs/ProgressDlg.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/sidewindows/AboutW.h"
#include "gui/sidewindows/DebW.h"
#include "gui/sidewindows/RunInsightW.h"
#include "gui/sidewindows/SchemeCompareW.h"
#include "gui/sidewindows/VariantPlotW.h"
#include "gui/sidewindows/Viewport.h"
#include "gui/sidewindows/ZInp.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/FlatToolBar.h"

namespace {

constexpr int kWaitMs = 20000;

// A property of the window as the window manager sees it, as xprop prints it.
QString WindowProperty(const QWidget &window, const char *atom) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QString::fromLatin1(atom)});
    if (!xprop.waitForFinished(kWaitMs)) {
        xprop.kill();
        xprop.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

// The window manager has framed the window once it tells the frame's extents.
bool Framed(const QWidget &window) {
    return WindowProperty(window, "_NET_FRAME_EXTENTS").contains(QLatin1Char('='));
}

// The window's name and frame, for the messages.
QString FrameText(const QWidget &window) {
    const QRect frame = window.frameGeometry();
    return QStringLiteral("%1 at %2,%3 (%4x%5)")
        .arg(window.objectName())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

QString AllowedActions(const QWidget &window) { return WindowProperty(window, "_NET_WM_ALLOWED_ACTIONS"); }

// The five numbers of the window's Motif hints: flags, functions, decorations, input mode, status.
QString MotifHints(const QWidget &window) {
    const QString printed = WindowProperty(window, "_MOTIF_WM_HINTS");
    const qsizetype equals = printed.indexOf(QLatin1Char('='));
    return equals < 0 ? printed : printed.mid(equals + 1).trimmed();
}

void ExpectNotAllowed(const QWidget &window, std::initializer_list<const char *> actions) {
    const QString allowed = AllowedActions(window);
    for (const char *action : actions)
        QVERIFY2(!allowed.contains(QLatin1String(action)),
                 qPrintable(window.objectName() + QLatin1Char(' ') + allowed));
}

// The client windows from the bottom of the stack to its top, as the window manager keeps them.
std::vector<WId> Stacking() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!xprop.waitForFinished(kWaitMs)) return {};
    const QString printed = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    std::vector<WId> ids;
    for (const QString &word : printed.mid(printed.indexOf(QLatin1Char('#')) + 1).split(QLatin1Char(','))) {
        bool ok = false;
        const WId id = word.trimmed().toULongLong(&ok, 16);
        if (ok) ids.push_back(id);
    }
    return ids;
}

// The window lies above the other in the window manager's stack.
bool Above(const QWidget &window, const QWidget &other) {
    const std::vector<WId> ids = Stacking();
    const auto at = std::find(ids.begin(), ids.end(), window.winId());
    const auto otherAt = std::find(ids.begin(), ids.end(), other.winId());
    return at != ids.end() && otherAt != ids.end() && at > otherAt;
}

QRect TitleBarOf(const QWidget &window) {
    const QRect frame = window.frameGeometry();
    return QRect(frame.topLeft(), QSize(frame.width(), window.geometry().top() - frame.top()));
}

struct TWindows {
    TVintorMF main;
    TViewport viewport;
    TDebW debW{main};
    TZInp zInp{main};
    TAboutW aboutW;
    TWindows() { main.SetSideWindows({&viewport, &debW, &zInp, &aboutW}); }
};

}  // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

  private:
    TLanguageTranslators translators_;

    static bool WaitFramed(QWidget &window) {
        if (!QTest::qWaitForWindowExposed(&window, kWaitMs)) return false;
        return QTest::qWaitFor([&window] { return Framed(window); }, kWaitMs);
    }

    // Framed, and Qt has taken the frame in: a slow window manager tells it well after the window
    // was exposed, and the next side window is placed from it.
    static bool WaitFrameKnown(QWidget &window) {
        return WaitFramed(window) &&
               QTest::qWaitFor([&window] { return window.frameGeometry().size() != window.size(); }, kWaitMs);
    }

  private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb") ||
            qEnvironmentVariable("TROBIX_WINDOW_MANAGER").isEmpty())
            QSKIP("needs an X display with a window manager: run it through RunUnderWindowManager.sh");
        SetUpApplication(*qApp, translators_);
    }

    // Check windows and the view window open beside the main window, wherever it stands.
    void sideWindowsStandBesideTheMainWindow_data() {
        QTest::addColumn<QPoint>("mainAt");
        QTest::newRow("left of the screen") << QPoint(0, 0);
        QTest::newRow("in the middle") << QPoint(360, 200);
        QTest::newRow("at the right edge") << QPoint(730, 100);
    }
    void sideWindowsStandBesideTheMainWindow() {
        QFETCH(QPoint, mainAt);
        TWindows windows;
        TVintorMF &main = windows.main;
        main.move(mainAt);
        main.show();
        QVERIFY(WaitFrameKnown(main));
        main.ToolButton7->click();
        QVERIFY(WaitFrameKnown(windows.debW));
        main.ToolButton8->click();
        QVERIFY(WaitFrameKnown(windows.zInp));
        main.View->click();
        QVERIFY(WaitFrameKnown(windows.viewport));
        // With their help shown the check windows still cover neither each other nor the others.
        for (TCheckWindow *check :
             {static_cast<TCheckWindow *>(&windows.debW), static_cast<TCheckWindow *>(&windows.zInp)}) {
            check->Qu1->click();
            // The frame follows once the window manager has applied the new height.
            QVERIFY(QTest::qWaitFor(
                [check] {
                    return check->height() == check->TallestClientHeight() &&
                           check->frameGeometry().height() > check->TallestClientHeight();
                },
                kWaitMs));
        }
        const QRect screen = main.screen()->availableGeometry();
        const QRect mainFrame = main.frameGeometry();
        const QRect bars(
            mainFrame.topLeft(),
            QPoint(mainFrame.right(), main.mapToGlobal(main.ToolBar1->geometry().bottomLeft()).y()));
        const std::vector<QWidget *> sides{&windows.debW, &windows.zInp, &windows.viewport};
        const auto clear = [&](const QWidget *side) {
            const QRect frame = side->frameGeometry();
            if (!screen.contains(frame) || frame.intersects(bars) || frame.intersects(mainFrame))
                return false;
            return std::none_of(sides.begin(), sides.end(), [&](const QWidget *other) {
                return other != side && frame.intersects(other->frameGeometry());
            });
        };
        // The window manager may still be carrying out the last moves and resizes; if they never
        // settle, the checks below tell which window is wrong.
        static_cast<void>(
            QTest::qWaitFor([&] { return std::all_of(sides.begin(), sides.end(), clear); }, kWaitMs));
        for (QWidget *side : sides) {
            const QRect frame = side->frameGeometry();
            const QString name = FrameText(*side);
            QVERIFY2(screen.contains(frame), qPrintable(name));
            QVERIFY2(!frame.intersects(bars), qPrintable(name));
            QVERIFY2(!frame.intersects(mainFrame), qPrintable(name));
            for (QWidget *other : sides)
                if (other != side)
                    QVERIFY2(!frame.intersects(other->frameGeometry()),
                             qPrintable(name + QStringLiteral(" over ") + FrameText(*other)));
        }
        // The size stays as designed.
        QCOMPARE(windows.viewport.size(), QSize(233, 232));
    }

    // The save dialog opens above the check and view windows, which are kept on top of the others.
    void dialogsComeAboveTheSideWindows() {
        TWindows windows;
        windows.main.show();
        QVERIFY(WaitFrameKnown(windows.main));
        windows.main.ToolButton7->click();
        QVERIFY(WaitFrameKnown(windows.debW));
        windows.main.View->click();
        QVERIFY(WaitFrameKnown(windows.viewport));
        bool above = false;
        windows.main.FileCommands().SetDialogRunner([&](QFileDialog &dialog) {
            QTimer::singleShot(0, &dialog, [&] {
                above = WaitFramed(dialog) &&
                        QTest::qWaitFor(
                            [&] { return Above(dialog, windows.debW) && Above(dialog, windows.viewport); },
                            kWaitMs);
                dialog.reject();
            });
            return dialog.exec() == QDialog::Accepted;
        });
        windows.main.FileCommands().SaveAs1Click();
        QVERIFY(above);
    }

    // Collapsed, a check window shows none of its help, whatever the caption the window manager gives.
    void collapsedCheckWindowsShowNoHelp() {
        TWindows windows;
        windows.main.show();
        QVERIFY(WaitFrameKnown(windows.main));
        windows.main.ToolButton7->click();
        windows.main.ToolButton8->click();
        for (TCheckWindow *check :
             {static_cast<TCheckWindow *>(&windows.debW), static_cast<TCheckWindow *>(&windows.zInp)}) {
            QVERIFY(WaitFrameKnown(*check));
            QTRY_VERIFY2_WITH_TIMEOUT(check->Memo1->y() >= check->height(), qPrintable(FrameText(*check)),
                                      kWaitMs);
            check->Qu1->click();
            QTRY_VERIFY_WITH_TIMEOUT(check->Memo1->geometry().bottom() < check->height(), kWaitMs);
        }
    }

    // A sketch larger than the first one: the view window stays whole on the screen and off the
    // title bars of the check windows and the main window, the main window at the right edge of the
    // screen, where the room beside it does not hold them all.
    void theViewWindowStaysWholeAndClearAsItGrows() {
        TWindows windows;
        TVintorMF &main = windows.main;
        main.move(730, 0);
        main.show();
        QVERIFY(WaitFrameKnown(main));
        main.ToolButton7->click();
        QVERIFY(WaitFrameKnown(windows.debW));
        main.ToolButton8->click();
        QVERIFY(WaitFrameKnown(windows.zInp));
        main.View->click();
        QVERIFY(WaitFrameKnown(windows.viewport));
        TSchemeSketch sketch;
        sketch.scheme = 4;
        const int teeth[] = {22, 240, 30, 43};
        for (int wheel = 1; wheel <= 4; ++wheel) sketch.variant.Z[wheel] = teeth[wheel - 1];
        sketch.variant.nw = 3;
        windows.viewport.ShowSchemeSketch(sketch);
        main.KeepSideWindowPlaced(&windows.viewport);
        const QRect screen = main.screen()->availableGeometry();
        const auto clear = [&] {
            const QRect frame = windows.viewport.frameGeometry();
            return screen.contains(frame) && !frame.intersects(TitleBarOf(windows.debW)) &&
                   !frame.intersects(TitleBarOf(windows.zInp)) && !frame.intersects(TitleBarOf(main));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(clear(), qPrintable(FrameText(windows.viewport)), kWaitMs);
    }

    // The run's figures, the plot and the comparison open whole on the screen, over no title bar of
    // the windows below them and with their own title bar clear of the windows kept on top.
    void ownWindowsOpenWholeAndClearOfTitleBars() {
        TWindows windows;
        TVintorMF &main = windows.main;
        main.show();
        QVERIFY(WaitFrameKnown(main));
        for (QToolButton *button : {main.ToolButton7, main.ToolButton8, main.View}) button->click();
        for (QWidget *side : {static_cast<QWidget *>(&windows.debW), static_cast<QWidget *>(&windows.zInp),
                              static_cast<QWidget *>(&windows.viewport)})
            QVERIFY(WaitFrameKnown(*side));
        main.ProjectControls().ApplyScheme(1);
        main.ProjectApplied();
        main.Beeping->setChecked(false);
        main.StartBtnClick();
        main.InsightClick();
        QVERIFY(WaitFrameKnown(*main.RunInsightWindow()));
        main.PlotClick();
        QVERIFY(WaitFrameKnown(*main.VariantPlotWindow()));
        main.CompareClick();
        QVERIFY(WaitFrameKnown(*main.SchemeCompareWindow()));
        const QRect screen = main.screen()->availableGeometry();
        const std::vector<QWidget *> onTop{&windows.debW, &windows.zInp, &windows.viewport};
        std::vector<QWidget *> below{&main};
        for (QWidget *own : {static_cast<QWidget *>(main.RunInsightWindow()),
                             static_cast<QWidget *>(main.VariantPlotWindow()),
                             static_cast<QWidget *>(main.SchemeCompareWindow())}) {
            const QRect frame = own->frameGeometry();
            const QString name = FrameText(*own);
            QVERIFY2(screen.contains(frame), qPrintable(name));
            for (const QWidget *other : below)
                QVERIFY2(!frame.intersects(TitleBarOf(*other)),
                         qPrintable(name + " over " + FrameText(*other)));
            for (const QWidget *other : onTop)
                QVERIFY2(!TitleBarOf(*own).intersects(other->frameGeometry()),
                         qPrintable(name + " under " + FrameText(*other)));
            below.push_back(own);
        }
        main.SchemeCompareWindow()->WaitForRuns();
    }

    // A click on Start after the view window opened reaches Start, not the view window.
    void startStaysReachableWithTheViewWindowOpen() {
        TWindows windows;
        windows.main.show();
        QVERIFY(WaitFramed(windows.main));
        windows.main.View->click();
        QVERIFY(WaitFramed(windows.viewport));
        const QPoint start = windows.main.StartBtn->mapToGlobal(windows.main.StartBtn->rect().center());
        QCOMPARE(QApplication::widgetAt(start), static_cast<QWidget *>(windows.main.StartBtn));
    }

    // The frames the windows ask for, as the Motif hints that window managers read (functions:
    // 4 move, 32 close, 2 resize; decorations: 2 border, 8 title, 16 menu) and as openbox then allows
    // them. openbox keeps its minimise and close buttons whatever a window asks (by its own rule), but
    // takes maximise and resizing away from a window of fixed size.
    void framesAsTheWindowsAsk() {
        TWindows windows;
        std::unique_ptr<TProgressDlg> progress = CreateProgressDlg();
        progress->ShowCentred();
        QVERIFY(WaitFramed(*progress));
        QCOMPARE(MotifHints(*progress), QStringLiteral("0x3, 0x4, 0xa, 0x0, 0x0"));
        QVERIFY(WindowProperty(*progress, "_NET_WM_WINDOW_TYPE")
                    .contains(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG")));
        ExpectNotAllowed(*progress, {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_RESIZE"});
        progress->hide();

        windows.aboutW.show();
        QVERIFY(WaitFramed(windows.aboutW));
        QCOMPARE(MotifHints(windows.aboutW), QStringLiteral("0x3, 0x24, 0x1a, 0x0, 0x0"));
        ExpectNotAllowed(windows.aboutW, {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_RESIZE"});
        windows.aboutW.hide();

        windows.main.show();
        QVERIFY(WaitFramed(windows.main));
        windows.main.ToolButton7->click();
        windows.main.ToolButton8->click();
        windows.main.View->click();
        for (QWidget *side : {static_cast<QWidget *>(&windows.debW), static_cast<QWidget *>(&windows.zInp)}) {
            QVERIFY(WaitFramed(*side));
            QVERIFY(WindowProperty(*side, "_NET_WM_WINDOW_TYPE")
                        .contains(QLatin1String("_NET_WM_WINDOW_TYPE_UTILITY")));
            QCOMPARE(MotifHints(*side), QStringLiteral("0x3, 0x24, 0x1a, 0x0, 0x0"));
            ExpectNotAllowed(*side, {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_RESIZE"});
        }
        QVERIFY(WaitFramed(windows.viewport));
        QVERIFY(WindowProperty(windows.viewport, "_NET_WM_WINDOW_TYPE")
                    .contains(QLatin1String("_NET_WM_WINDOW_TYPE_UTILITY")));
        QCOMPARE(MotifHints(windows.viewport), QStringLiteral("0x3, 0x26, 0x1e, 0x0, 0x0"));
    }

    // The warning of the progress window switch asks for a close box alone.
    void messageBoxAsksForACloseBoxOnly() {
        TWindows windows;
        windows.main.show();
        QVERIFY(WaitFramed(windows.main));
        QString hints;
        QString actions;
        bool seen = false;
        // The box may open only some turns of the event loop later on a loaded machine: look again
        // until it is there.
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, &windows.main, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            poll.stop();
            seen = WaitFramed(*box);
            hints = MotifHints(*box);
            actions = AllowedActions(*box);
            box->button(QMessageBox::No)->click();
        });
        poll.start();
        windows.main.StatShow->trigger();
        poll.stop();
        QVERIFY(seen);
        QVERIFY(windows.main.StatShow->isChecked());
        QCOMPARE(hints, QStringLiteral("0x3, 0x24, 0x1a, 0x0, 0x0"));
        QVERIFY2(!actions.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE_HORZ")), qPrintable(actions));
    }
};

QTEST_MAIN(WindowManagerTest)
#include "WindowManagerTest.moc"
