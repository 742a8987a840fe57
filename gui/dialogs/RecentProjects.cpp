// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/RecentProjects.h"

#include <QFileInfo>
#include <QSettings>

#include "gui/widgets/Application.h"

namespace {

constexpr const char *kSettingsKey = "RecentProjects";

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
