// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save dialog of the pictures the view window and the plot export: one type, PNG or SVG, whose
// extension a name typed without one gets, so that the file is what its name says.
#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

enum class TPictureType { Png, Svg };

// Runs the dialog and tells whether the user confirmed it; exec() when empty.
using TPictureDialogRunner = std::function<bool(QFileDialog &)>;

// The chosen file; empty when the user cancelled.
QString ChoosePictureFile(QWidget *parent, const QString &title, TPictureType type,
                          const TPictureDialogRunner &run = {});
