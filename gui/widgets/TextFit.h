// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows were laid out in pixels for fonts that Linux does not have; the fonts that stand in for
// them are wider. These helpers measure a control's text in the font it actually uses and give the
// control at least that room, never less than it was designed with.
class QLabel;
class QPlainTextEdit;
class QString;

// The label grows to the right and down until its whole text shows.
void GrowToText(QLabel &label);
// The same, growing to the left: for a caption whose right edge meets the control it names.
void GrowToTextKeepingRightEdge(QLabel &label);
// The memo grows to the right until its widest line shows whole (trailing blanks aside); returns the
// right edge it reaches.
int GrowToWidestLine(QPlainTextEdit &memo);
// The text with no-break spaces where a wrapped line must not break: between a number and its per
// cent sign, after "№" and on both sides of " = ", so that a figure never leaves its name or unit.
QString KeptFiguresTogether(QString text);
