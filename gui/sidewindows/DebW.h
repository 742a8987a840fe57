// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window "По № варианта": the ratio that the current scheme's evaluator gives for the variant
// of a number in the LPτ sequence, built exactly as the search run builds that point. The check
// runs on a click of "Найти" and whenever the number field becomes the active control.
#include <QWidget>
#include <cstdint>

#include "gui/sidewindows/CheckWindow.h"

class QLabel;
class QLineEdit;

class TDebW : public TCheckWindow {
    Q_OBJECT
  public:
    explicit TDebW(ICheckHost &host, QWidget *parent = nullptr);

    void Button1Click();
    // A variant of the results table, checked under the task its table was computed for (which may
    // not be the inputs shown: the note says so then). The next check is one of the inputs again.
    void CheckUnderTask(int32_t number, const TTask &task, const QString &taskNote);

    QLabel *StaticText1;
    QLineEdit *Edit1;
    QLabel *StaticText2;
    QLineEdit *Edit2;
};
