// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sidewindows/TaskNote.h"

#include <QLabel>

// Builds a dark red, word-wrapping label that starts hidden; giving it a text later also shows it,
// and an empty text hides it.
QLabel *MakeTaskNote(QWidget *parent) {
    auto *line = new QLabel(parent);
    line->setObjectName("TaskNote");
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: #a00000"));
    line->hide();
    return line;
}

void ShowTaskNote(QLabel &line, const QString &note) {
    line.setText(note);
    line.setVisible(!note.isEmpty());
}
