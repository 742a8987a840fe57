// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/Application.h"

#include <sys/stat.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QWidget>

#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/ToolImages.h"
#include "gui/widgets/WindowFrames.h"

namespace {

constexpr int kDesignFontPixels = 11;

// The program's look: Fusion, with hints that come up without the usual long pause.
class TTrobixStyle : public QProxyStyle {
  public:
    TTrobixStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return kHintPauseMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Gives every control that is about to show its hint the hide pause, unless it has its own.
class THintHidePause : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->toolTipDuration() < 0) widget->setToolTipDuration(kHintHidePauseMs);
        }
        return false;
    }
};

QStringList SansFamilies() {
    return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")};
}

}  // namespace

QFont DesignFont() {
    QFont font;
    font.setFamilies(SansFamilies());
    font.setPixelSize(kDesignFontPixels);
    return font;
}

QFont ArialFont(int pixelSize) {
    QFont font;
    font.setFamilies(SansFamilies());
    font.setPixelSize(pixelSize);
    return font;
}

QFont TahomaFont(int pixelSize) {
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("Tahoma")} + SansFamilies());
    font.setPixelSize(pixelSize);
    return font;
}

namespace {

// The files that QSettings reads for the organisation and the application (the user's first, then
// the system's), with the lock file it takes to write the user's.
QStringList SettingsFiles() {
    const QString organization = QString::fromUtf8(kSettingsOrganization);
    const QString application = QString::fromUtf8(kApplicationTitle);
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    folders << QLibraryInfo::path(QLibraryInfo::SettingsPath);
    QStringList files;
    for (const QString &folder : folders) {
        files << folder + QLatin1Char('/') + organization + QLatin1Char('/') + application +
                     QStringLiteral(".conf")
              << folder + QLatin1Char('/') + organization + QStringLiteral(".conf");
    }
    files << files.first() + QStringLiteral(".lock");
    return files;
}

// QSettings opens its files blocking and reads them whole: a FIFO or a device in a file's place
// would hold the program at its start for ever (or fill its memory). Only a missing or an ordinary
// file is left to it; stat follows links and waits for nothing.
bool SettingsFilesAreOrdinary() {
    for (const QString &file : SettingsFiles()) {
        struct stat status {};
        if (stat(QFile::encodeName(file).constData(), &status) == 0 && !S_ISREG(status.st_mode)) return false;
    }
    return true;
}

}  // namespace

void SetUpApplication(QApplication &app, TLanguageTranslators &translators, TLanguage language) {
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    QCoreApplication::setOrganizationName(QString::fromUtf8(kSettingsOrganization));
    QApplication::setStyle(new TTrobixStyle);
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(DesignFont());
    QApplication::setWindowIcon(ApplicationIcon());
    KeepMessageBoxesToACloseBox(app);
    InstallLanguage(language, translators);
}

QSettings ProgramSettings() {
    if (!SettingsFilesAreOrdinary()) return QSettings(QString(), QSettings::IniFormat);
    return QSettings(QString::fromUtf8(kSettingsOrganization), QString::fromUtf8(kApplicationTitle));
}

void SetHintTiming(QApplication &app) { app.installEventFilter(new THintHidePause(&app)); }
