// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sidewindows/PictureFile.h"

#include <QFileDialog>

#include "gui/widgets/WindowFrames.h"

QString ChoosePictureFile(QWidget *parent, const QString &title, TPictureType type,
                          const TPictureDialogRunner &run) {
    const bool svg = type == TPictureType::Svg;
    QFileDialog dialog(parent, title);
    // Qt's own dialog, as the File menu's, so that the extension is added on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(svg ? QStringLiteral("SVG (*.svg)") : QStringLiteral("PNG (*.png)"));
    dialog.setDefaultSuffix(svg ? QStringLiteral("svg") : QStringLiteral("png"));
    KeepAboveSideWindows(dialog);
    const bool confirmed = run ? run(dialog) : dialog.exec() == QDialog::Accepted;
    if (!confirmed || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}
