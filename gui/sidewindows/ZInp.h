// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window "По числам зубьев": the ratio that the current scheme's evaluator gives for up to five
// typed tooth numbers (column k - 1 of the grid is Zk; an empty cell counts as 0). The check runs on
// a click of "Найти" and whenever the grid, its cell editor included, becomes or stops being the
// active control.
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "gui/sidewindows/CheckWindow.h"

class QLabel;
class QLineEdit;
class QTableWidget;

class TZInp : public TCheckWindow {
    Q_OBJECT
  public:
    explicit TZInp(ICheckHost &host, QWidget *parent = nullptr);

    void Button1Click();
    // A row of the results table of an earlier task into the grid, checked at once under that task
    // with a snapshot of its own (the rows of the search over every combination have no point number).
    void CheckUnderTask(const std::array<int32_t, 5> &teeth, int wheelCount, const TTask &task,
                        const QString &taskNote);

    QTableWidget *StringGrid1;
    QLabel *StaticText2;
    QLineEdit *Edit1;

  private:
    void FormCreate();
    void ShowEditor(int row, int column);
    std::array<std::string, 5> ToothNumberCells() const;
};
