// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sidewindows/DebW.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/search/VariantChecks.h"
#include "gui/widgets/ActiveControlWatch.h"
#include "gui/widgets/GuiErrorReport.h"

namespace {

// Checks one variant by its number and shows the outcome in the window's fields. The button's
// handler and CheckUnderTask both read the number from Edit1, have CheckedVariantByNumber build
// the variant and pass it to ShowCheckedVariant with Edit2, all inside RunGuarded. They differ in
// what they check against: the host's current task and shared settings, or the caller's task and
// fresh settings.
const TCheckWindow::TLayout kLayout{
    .caption = QT_TRANSLATE_NOOP("TCheckWindow", "По № варианта"),
    .left = 261,
    .top = 232,
    .clientWidth = 325,
    .smallOuterHeight = 110,
    .largeOuterHeight = 210,
    .helpButtonLeft = 292,
    .helpButtonTop = 57,
    .findLeft = 239,
    .findTop = 12,
    .memo = QRect(3, 87, 320, 97),
    .help = {QT_TRANSLATE_NOOP("TCheckWindow", "Введите номер варианта чисел зубьев выбраной схемы. "),
             QT_TRANSLATE_NOOP("TCheckWindow", "Нажмите кнопку \"Найти\"."), "",
             QT_TRANSLATE_NOOP("TCheckWindow", "Нулевое значение передаточного отношения означает не "),
             QT_TRANSLATE_NOOP("TCheckWindow", "возможность существования введённых значений в заданых "),
             QT_TRANSLATE_NOOP("TCheckWindow", "условиях.")},
};

}  // namespace

TDebW::TDebW(ICheckHost &host, QWidget *parent) : TCheckWindow(host, kLayout, parent) {
    setObjectName("DebW");
    StaticText1 = AddStaticText("StaticText1", tr("№ "), 18, 14);
    Edit1 = AddEdit("Edit1", "1", 36, 12);
    StaticText2 = AddStaticText("StaticText2", "i =", 19, 60);
    Edit2 = AddEdit("Edit2", "", 35, 58);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Edit2);
    connect(Button1, &QPushButton::clicked, this, &TDebW::Button1Click);
    auto *watch = new TActiveControlWatch(*this, *Edit1);
    connect(watch, &TActiveControlWatch::entered, this, &TDebW::Button1Click);
}

void TDebW::Button1Click() {
    RunGuarded([this] {
        // Emptied before the check, so that a note from CheckUnderTask does not stay beside a
        // result for the current task, even if the check throws.
        ShowCheckTaskNote({});
        const TTask task = host_.CurrentTask();
        const TGearVariant variant = CheckedVariantByNumber(Edit1->text().toStdString(), task,
                                                            host_.SharedSettings(), host_.DecimalSeparator());
        ShowCheckedVariant(variant, task, host_.SharedSettings(), *Edit2);
    });
}

// The shared snapshot belongs to the inputs shown (a run in progress reads it), so an earlier task
// is checked with a snapshot of its own.
void TDebW::CheckUnderTask(int32_t number, const TTask &task, const QString &taskNote) {
    // The number goes through the field, so the window shows which variant is checked and the text
    // takes the same route as a typed one.
    Edit1->setText(QString::number(number));
    RunGuarded([&] {
        TRunSettings settings;
        const TGearVariant variant =
            CheckedVariantByNumber(Edit1->text().toStdString(), task, settings, host_.DecimalSeparator());
        ShowCheckedVariant(variant, task, settings, *Edit2);
        // Comes last, so a check that throws never reaches it.
        ShowCheckTaskNote(taskNote);
    });
}
