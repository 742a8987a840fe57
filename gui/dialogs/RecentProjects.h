// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The projects opened or saved last, newest first, for the File menu's "Недавние проекты". The list is
// remembered with QSettings across the program's runs; a file that no longer exists is dropped when
// the list is read.
#include <QString>
#include <QStringList>

inline constexpr int kRecentProjectCount = 8;
inline constexpr const char *kRecentProjectsText = QT_TRANSLATE_NOOP("TVintorMF", "Недавние проекты");

// A project's path as its menu entry shows it: "&" written as itself rather than marking a shortcut,
// and each control character (a tab, a line feed, ...) as its visible picture, so that the entry
// shows the name as it is, on one line.
QString RecentProjectMenuText(const QString &path);

class TRecentProjects {
  public:
    // The remembered projects that still exist, newest first, at most kRecentProjectCount.
    QStringList Existing() const;
    // Puts the project first (once only), drops the oldest beyond kRecentProjectCount.
    void Remember(const QString &path);
};
