// SPDX-License-Identifier: GPL-3.0-or-later
// What the other windows and the files see of the main window: the task as its model holds it, the
// project values, and the end of Open project, which shows what the file left in the model.
#include <QMenu>
#include "gui/mainwindow/MainWindow.h"

#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/SpinEditFlat.h"
#include "gui/widgets/StatusBar.h"

TTask TVintorMF::CurrentTask() const { return taskModel_.Task(); }

// A field's text that is still being typed is not yet the field's value, but the project stores it,
// as it stands, in place of the value.
TProjectValues TVintorMF::ProjectValuesFromControls() const {
    TProjectValues values = taskModel_.ProjectValues();
    values.di = di->ValueAsWritten();
    values.depth = Depth->ValueAsWritten();
    values.nw = nw->ValueAsWritten();
    values.zmax = Zmax->ValueAsWritten();
    values.zaz = Zaz->ValueAsWritten();
    return values;
}

// The loader's first step made the scheme whose button is down current again, which flashes its
// note as a click on the button does; then every widget shows the loaded task. This runs also when
// the loader stopped at a bad key, with the keys before it applied.
void TVintorMF::ProjectApplied() {
    const int down = taskModel_.DownButton();
    if (down != 0) FlashSchemeNote(down);
    ShowTaskModel();
}

std::vector<std::string> TVintorMF::StatusTexts() const {
    return {StBar->PanelText(0).toStdString(), StBar->PanelText(1).toStdString()};
}

void TVintorMF::FillRecentProjects() {
    RecentP->clear();
    const QStringList paths = fileCommands_->RecentProjects().Existing();
    for (const QString &path : paths) {
        QAction *entry = RecentP->addAction(RecentProjectMenuText(path));
        connect(entry, &QAction::triggered, this,
                [this, path] { RunGuarded([&] { fileCommands_->OpenRecentProject(path); }); });
    }
    if (paths.isEmpty()) RecentP->addAction(tr("(нет)"))->setEnabled(false);
}
