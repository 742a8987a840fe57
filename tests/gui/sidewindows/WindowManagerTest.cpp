// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as a window manager shows them: the side windows beside the main window, whole on the
// screen and clear of its bars and of each other; the frames each window asks for (the progress
// window a caption only, About a fixed dialog frame, the side windows tool-window captions, the
// message boxes a close box only) and what openbox makes of them. It needs an X display with openbox:
// tests/gui/RunUnderWindowManager.sh provides one; anywhere else the test is skipped. Runs in resources/,
// where the scheme sheet is.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "gui/dialogs/ProgressDlg.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/sidewindows/AboutW.h"
#include "gui/sidewindows/DebW.h"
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
