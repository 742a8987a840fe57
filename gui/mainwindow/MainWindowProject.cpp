// SPDX-License-Identifier: GPL-3.0-or-later
// What the other windows and the files see of the main window: the task as its controls hold it,
// the project values, and the project loader's steps applied to the controls.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/RadioGroup.h"
#include "gui/widgets/SpinEditFlat.h"
#include "gui/widgets/TrackBar.h"

TTask TVintorMF::CurrentTask() const {
    TTask task;
    task.scheme = SchN->ItemIndex();
    task.wheelCount = wheelCount_;
    task.ratioText = u->text().toStdString();
    task.di = di->value();
    task.depth = Depth->value();
    task.nw = nw->value();
    task.zmax = Zmax->value();
    task.zaz = Zaz->value();
    task.assTol = AssTol->value();
    task.mdl = mdl->isChecked();
    task.inZ = InZ->isChecked();
    task.outZ = OutZ->isChecked();
    task.comAx = ComAx->isChecked();
    task.nbh = Nbh->isChecked();
    task.assembly = Assembly->isChecked();
    task.zSetModeNew = ZSetModeNew->isChecked();
    task.statShow = StatShow->isChecked();
    task.autoShow = AutoShow->isChecked();
    task.beeping = Beeping->isChecked();
    return task;
}

TProjectValues TVintorMF::ProjectValuesFromControls() const {
    TProjectValues values;
    values.scheme = SchN->ItemIndex();
    values.mdl = mdl->isChecked();
    values.ratioText = u->text().toStdString();
    values.di = di->ValueAsWritten();
    values.depth = Depth->ValueAsWritten();
    values.nw = nw->ValueAsWritten();
    values.inZ = InZ->isChecked();
    values.outZ = OutZ->isChecked();
    values.zmax = Zmax->ValueAsWritten();
    values.comAx = ComAx->isChecked();
    values.nbh = Nbh->isChecked();
    values.zaz = Zaz->ValueAsWritten();
    values.assembly = Assembly->isChecked();
    values.assTol = AssTol->value();
    values.zSetModeNew = ZSetModeNew->isChecked();
    return values;
}

// The radio group brings n into its range and runs SchNClick when its item changes; the scheme whose
// button is down then becomes the current scheme.
void TVintorMF::ApplyScheme(int32_t n) {
    SchN->SetItemIndex(n);
    SpeedButton1Click();
}

void TVintorMF::ApplyMdl(bool checked) { mdl->setChecked(checked); }

void TVintorMF::ApplyRatioText(const std::string &text) { u->setText(QString::fromStdString(text)); }

void TVintorMF::ApplyDi(int32_t value) { di->setValue(value); }

void TVintorMF::ApplyDepth(int32_t value) {
    Depth->setValue(value);
    DepthOChange();
}

void TVintorMF::ApplyNw(int32_t value) { nw->setValue(value); }

void TVintorMF::ApplyInZ(bool checked) { InZ->setChecked(checked); }

void TVintorMF::ApplyOutZ(bool checked) { OutZ->setChecked(checked); }

void TVintorMF::ApplyZmax(int32_t value) { Zmax->setValue(value); }

void TVintorMF::ApplyComAx(bool checked) { ComAx->setChecked(checked); }

void TVintorMF::ApplyNbh(bool checked) { Nbh->setChecked(checked); }

void TVintorMF::ApplyZaz(int32_t value) { Zaz->setValue(value); }

void TVintorMF::ApplyAssembly(bool checked) {
    Assembly->setChecked(checked);
    AssemblyClick();
}

void TVintorMF::ApplyAssTol(int32_t position) {
    AssTol->setValue(position);
    AssTolChange();
}

void TVintorMF::ApplyZSetModeNew(bool checked) { ZSetModeNew->setChecked(checked); }
