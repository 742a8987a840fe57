// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the mirror of its task model. The widgets of the inputs hand every change to
// the model's setter; ShowTaskModel then brings every widget to the model's state, with the widgets'
// signals blocked so that showing a value is not taken for a change. A widget is set only where it
// differs from the model, so that a spin edit keeps the text being typed into it.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>
#include <cmath>

#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/RadioGroup.h"
#include "gui/widgets/SpinEditFlat.h"
#include "gui/widgets/TrackBar.h"

namespace {

// A spin box or a slider.
template <class Field>
void ShowValue(Field &field, int32_t value) {
    if (field.value() == value) return;
    const QSignalBlocker blocker(field);
    field.setValue(value);
}

// A decimal input's field shows the model's units of its last decimal place.
void ShowDecimal(QDoubleSpinBox &field, const TDecimalInput &input, int32_t units) {
    const double value = static_cast<double>(input.Value(units));
    if (field.value() == value) return;
    const QSignalBlocker blocker(field);
    field.setValue(value);
}

int32_t DecimalUnits(const TDecimalInput &input, double value) {
    return static_cast<int32_t>(std::lround(value * static_cast<double>(input.Scale())));
}

// A check box, a button or a menu's check mark.
template <class Checkable>
void ShowChecked(Checkable &checkable, bool checked) {
    if (checkable.isChecked() == checked) return;
    const QSignalBlocker blocker(checkable);
    checkable.setChecked(checked);
}

void ShowText(QLineEdit &edit, const std::string &text) {
    const QString shown = QString::fromStdString(text);
    if (edit.text() == shown) return;
    const QSignalBlocker blocker(edit);
    edit.setText(shown);
}

}  // namespace

// The inputs without a handler of their own; nw, Depth, AssTol, Assembly and SchN reach the model
// through their handlers.
void TVintorMF::ConnectTaskInputs() {
    const auto follow = [this](auto setter) {
        return [this, setter](auto value) {
            RunGuarded([this, setter, value] {
                (taskModel_.*setter)(value);
                ShowTaskModel();
            });
        };
    };
    connect(u, &QLineEdit::textChanged, this,
            [follow](const QString &text) { follow (&TTaskControls::SetRatioText)(text.toStdString()); });
    connect(di, &QSpinBox::valueChanged, this, follow(&TTaskControls::SetDi));
    connect(Zmax, &QSpinBox::valueChanged, this, follow(&TTaskControls::SetZmax));
    connect(Zaz, &QSpinBox::valueChanged, this, follow(&TTaskControls::SetZaz));
    connect(mdl, &QCheckBox::toggled, this, follow(&TTaskControls::SetMdl));
    connect(InZ, &QCheckBox::toggled, this, follow(&TTaskControls::SetInZ));
    connect(OutZ, &QCheckBox::toggled, this, follow(&TTaskControls::SetOutZ));
    connect(ComAx, &QCheckBox::toggled, this, follow(&TTaskControls::SetComAx));
    connect(Nbh, &QCheckBox::toggled, this, follow(&TTaskControls::SetNbh));
    const auto followDecimal = [follow](const TDecimalInput &input, void (TTaskControls::*setter)(int32_t)) {
        return [follow, &input, setter](double value) { follow(setter)(DecimalUnits(input, value)); };
    };
    connect(EtaExternal, &QDoubleSpinBox::valueChanged, this,
            followDecimal(kEtaExternalInput, &TTaskControls::SetEtaExternal));
    connect(EtaInternal, &QDoubleSpinBox::valueChanged, this,
            followDecimal(kEtaInternalInput, &TTaskControls::SetEtaInternal));
    connect(ModuleMm, &QDoubleSpinBox::valueChanged, this,
            followDecimal(kModuleInput, &TTaskControls::SetModule));
    connect(ZSetModeNew, &QAction::toggled, this, follow(&TTaskControls::SetZSetModeNew));
    connect(Exhaustive, &QCheckBox::toggled, this, follow(&TTaskControls::SetExhaustive));
    connect(StatShow, &QAction::toggled, this, follow(&TTaskControls::SetStatShow));
    connect(AutoShow, &QAction::toggled, this, follow(&TTaskControls::SetAutoShow));
    connect(Beeping, &QAction::toggled, this, follow(&TTaskControls::SetBeeping));
}

void TVintorMF::ShowTaskModel() {
    ShowSchemeChoice();
    ShowTaskValues();
    ShowTaskEnabledFlags();
}

// The checked item of SchN, the button that is down, NotCh, and the note and picture of that scheme.
void TVintorMF::ShowSchemeChoice() {
    {
        const QSignalBlocker blocker(SchN);
        SchN->SetItemIndex(taskModel_.Task().scheme);
    }
    const int down = taskModel_.DownButton();
    if (down != 0) ShowChecked(*SchemeButtons[down - 1], true);
    if (taskModel_.NotChRaised() && !NotChRaised()) NotCh->raise();
    if (down != 0 && down != shownScheme_) {
        ShowSchemeNote(down);
        ShowSchemeGlyph(down);
        shownScheme_ = down;
    }
}

void TVintorMF::ShowTaskValues() {
    const TTask &task = taskModel_.Task();
    ShowText(*u, task.ratioText);
    ShowValue(*di, task.di);
    ShowValue(*Depth, task.depth);
    ShowValue(*nw, task.nw);
    ShowValue(*Zmax, task.zmax);
    ShowValue(*Zaz, task.zaz);
    ShowValue(*AssTol, task.assTol);
    ShowDecimal(*EtaExternal, kEtaExternalInput, task.etaExternal);
    ShowDecimal(*EtaInternal, kEtaInternalInput, task.etaInternal);
    ShowDecimal(*ModuleMm, kModuleInput, task.moduleMm);
    ShowChecked(*mdl, task.mdl);
    ShowChecked(*InZ, task.inZ);
    ShowChecked(*OutZ, task.outZ);
    ShowChecked(*ComAx, task.comAx);
    ShowChecked(*Nbh, task.nbh);
    ShowChecked(*Assembly, task.assembly);
    ShowChecked(*ZSetModeNew, task.zSetModeNew);
    ShowChecked(*Exhaustive, task.exhaustive);
    ShowChecked(*StatShow, task.statShow);
    ShowChecked(*AutoShow, task.autoShow);
    ShowChecked(*Beeping, task.beeping);
    DepthLbl->setText(DepthLabelText(taskModel_.PointCount()));
    AssTolDisp->setText(QString::number(task.assTol) + tr(kAssTolUnitText));
    AssTol->SetSelEnd(task.assTol);
}

void TVintorMF::ShowTaskEnabledFlags() {
    nw->setEnabled(taskModel_.NwEnabled());
    const bool depthUsed = taskModel_.DepthEnabled();
    Depth->setEnabled(depthUsed);
    DepthLbl->setEnabled(depthUsed);
    Label7->setEnabled(depthUsed);
    mdl->setEnabled(taskModel_.MdlEnabled());
    const bool assTolEnabled = taskModel_.AssTolEnabled();
    Label11->setEnabled(assTolEnabled);
    AssTolDisp->setEnabled(assTolEnabled);
    AssTol->setEnabled(assTolEnabled);
}
