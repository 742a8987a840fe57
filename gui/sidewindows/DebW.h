// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window "По № варианта": the ratio that the current scheme's evaluator gives for the variant
// of a number in the LPτ sequence, built exactly as the search run builds that point. The check
// runs on a click of "Найти" and whenever the number field becomes the active control.
#include <QWidget>

#include "gui/sidewindows/CheckWindow.h"

class QLabel;
class QLineEdit;

class TDebW : public TCheckWindow {
    Q_OBJECT
  public:
    explicit TDebW(ICheckHost &host, QWidget *parent = nullptr);

    void Button1Click();

    QLabel *StaticText1;
    QLineEdit *Edit1;
    QLabel *StaticText2;
    QLineEdit *Edit2;
};
