// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/RecentProjects.h"

#include <QFileInfo>
#include <QSettings>

namespace {

constexpr const char *kSettingsKey = "RecentProjects";

// The program's own settings file, whatever the application object is called.
QSettings ProgramSettings() { return QSettings(QStringLiteral("Trobix"), QStringLiteral("Trobix")); }

QStringList Remembered() { return ProgramSettings().value(kSettingsKey).toStringList(); }

}  // namespace

QStringList TRecentProjects::Existing() const {
    QStringList existing;
    for (const QString &path : Remembered()) {
        if (existing.size() < kRecentProjectCount && QFileInfo(path).isFile()) existing << path;
    }
    return existing;
}

void TRecentProjects::Remember(const QString &path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = Existing();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    while (paths.size() > kRecentProjectCount) paths.removeLast();
    ProgramSettings().setValue(kSettingsKey, paths);
}
