// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line over a window that shows results of an earlier task: the inputs shown in the main window
// have changed since those results were computed, and the window says so in the colour of a warning.
#include <QString>

class QLabel;
class QWidget;

QLabel *MakeTaskNote(QWidget *parent);
// Shows the note, or hides the line when it is empty.
void ShowTaskNote(QLabel &line, const QString &note);
