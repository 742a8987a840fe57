// SPDX-License-Identifier: GPL-3.0-or-later
// trobix: the program's start. The application is set up, the windows are created in their order
// (the main window first, so that its creation runs before the others exist), only the main window
// is shown, and a project named on the command line is opened.
//
// The command line is read before the application object needs a display: --help and --version
// print and end the program (also where there is no display at all), an unknown option is a usage
// error (exit status 2).
//
// TROBIX_STARTUP_TRACE=1 prints, when the main window is first painted, the milliseconds since the
// program started and the wall-clock time of that moment (to compare with the time of the launch).
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <cstdio>
#include <memory>
#include <optional>

#include "core/system/Licence.h"
#include "core/system/VersionInfo.h"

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

constexpr int kExitUsage = 2;

// Qt's own options, which the application object takes from the command line after this reading.
struct TQtOption {
    const char *name;
    bool takesValue;
};
constexpr TQtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"display", true},       {"style", true},
    {"stylesheet", true},    {"qwindowgeometry", true},
    {"qwindowtitle", true},  {"qwindowicon", true},
    {"session", true},       {"reverse", false},
    {"nograb", false},       {"dograb", false},
    {"sync", false},         {"widgetcount", false},
};

void AddQtOptions(QCommandLineParser &parser) {
    for (const TQtOption &qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue) option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString VersionText() {
    const std::string version =
        ReadFileVersion(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    return QStringLiteral("trobix ") + QString::fromStdString(version) + "\n" +
           QString::fromUtf8(kLicenceNotice) + "\n";
}

// The exit status when the command line ends the program before any window, nullopt otherwise; the
// project named on it goes to projectPath.
std::optional<int> ReadCommandLine(int argc, char **argv, QString &projectPath) {
    // Only for the parser, which takes the program's name from it; it needs no display.
    QCoreApplication reader(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Synthesis of epicyclic gear trains."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("PROJECT"),
                                 QStringLiteral("The project file (.trbx) to open."),
                                 QStringLiteral("[PROJECT]"));
    AddQtOptions(parser);
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "trobix: %s\nRun with --help for more information.\n",
                     qUtf8Printable(parser.errorText()));
        return kExitUsage;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (parser.isSet(version)) {
        std::fputs(qUtf8Printable(VersionText()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) projectPath = positional.first();
    return std::nullopt;
}

}  // namespace

int main(int argc, char **argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QString projectPath;
    if (const std::optional<int> status = ReadCommandLine(argc, argv, projectPath)) return *status;
    QApplication app(argc, argv);
    TLanguageTranslators translators;
    SetUpApplication(app, translators, StartLanguage());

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

    if (!projectPath.isEmpty()) RunGuarded([&] { vintorMF.FileCommands().OpenProjectAtStart(projectPath); });
    return app.exec();
}
