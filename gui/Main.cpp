// SPDX-License-Identifier: GPL-3.0-or-later
// trobix: the program's start. The application is set up, the windows are created in their order
// (the main window first, so that its creation runs before the others exist), only the main window
// is shown, and a project named on the command line is opened.
//
// TROBIX_STARTUP_TRACE=1 prints, when the main window is first painted, the milliseconds since the
// program started and the wall-clock time of that moment (to compare with the time of the launch).
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QTranslator>
#include <cstdio>
#include <memory>

#include "gui/mainwindow/MainWindow.h"
#include "gui/sidewindows/AboutW.h"
#include "gui/sidewindows/DebW.h"
#include "gui/sidewindows/Viewport.h"
#include "gui/sidewindows/ZInp.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/GuiErrorReport.h"

namespace {

// Reports the first paint of the window it watches, then removes itself.
class TFirstPaintTrace : public QObject {
  public:
    TFirstPaintTrace(const QElapsedTimer &sinceStart, QObject *parent)
        : QObject(parent), sinceStart_(sinceStart) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            std::fprintf(stderr,
                         "trobix: main window painted %lld ms after start, at %lld ms since the epoch\n",
                         static_cast<long long>(sinceStart_.elapsed()),
                         static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            watched->removeEventFilter(this);
        }
        return false;
    }

  private:
    const QElapsedTimer &sinceStart_;
};

void KeepWhileOthersClose(QWidget &window) { window.setAttribute(Qt::WA_QuitOnClose, false); }

}  // namespace

int main(int argc, char **argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QTranslator translator;
    SetUpApplication(app, translator);

    TVintorMF vintorMF;
    TViewport viewport;
    TDebW debW(vintorMF);
    TZInp zInp(vintorMF);
    TAboutW aboutW;
    vintorMF.SetSideWindows({&viewport, &debW, &zInp, &aboutW});
    for (QWidget *side : {static_cast<QWidget *>(&viewport), static_cast<QWidget *>(&debW),
                          static_cast<QWidget *>(&zInp), static_cast<QWidget *>(&aboutW)})
        KeepWhileOthersClose(*side);
    SetHintTiming(app);

    if (qEnvironmentVariableIsSet("TROBIX_STARTUP_TRACE"))
        vintorMF.installEventFilter(new TFirstPaintTrace(sinceStart, &vintorMF));
    vintorMF.show();

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        RunGuarded([&] { vintorMF.FileCommands().OpenProjectAtStart(arguments.at(1)); });
    return app.exec();
}
