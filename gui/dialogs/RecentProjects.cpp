// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/RecentProjects.h"

#include <QFileInfo>
#include <QSettings>

#include "gui/widgets/Application.h"

namespace {

// Keeps the recent projects as one string list in the program settings. Reading filters that list,
// and remembering rewrites it from the filtered result, so vanished files leave the settings at
// the next write.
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
    // Removing before prepending moves a known path to the front: remembering B in A, B, C gives
    // B, A, C.
    paths.removeAll(absolute);
    paths.prepend(absolute);
    while (paths.size() > kRecentProjectCount) paths.removeLast();
    ProgramSettings().setValue(kSettingsKey, paths);
}

QString RecentProjectMenuText(const QString &path) {
    constexpr char16_t kControlPictures = 0x2400;  // U+2400..U+241F stand for U+0000..U+001F
    constexpr char16_t kDeletePicture = 0x2421;
    QString text;
    text.reserve(path.size());
    for (const QChar c : path) {
        // A tab, 0x09, becomes U+2409; 0x7f needs its own case because its picture lies outside
        // that run.
        if (c == QLatin1Char('&'))
            text += QStringLiteral("&&");
        else if (c.unicode() < 0x20)
            text += QChar(static_cast<char16_t>(kControlPictures + c.unicode()));
        else if (c.unicode() == 0x7f)
            text += QChar(kDeletePicture);
        else
            text += c;
    }
    return text;
}
