// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window "Итоги прогона": after every run, how many points each step removed, how many variants
// switching off each condition would add, and the nearest misses with what to change to get them. A
// click on a line with a variant asks for that variant in the check window.
#include <QWidget>
#include <cstdint>
#include <string>

#include "core/search/SearchStats.h"
#include "core/task/Task.h"

class QLabel;
class QListWidget;
class QTableWidget;

class TRunInsightW : public QWidget {
    Q_OBJECT
  public:
    explicit TRunInsightW(QWidget *parent = nullptr);

    // The figures of a run of the task with the number of its optima of equal deviation; the note,
    // when not empty, says that the inputs shown are no longer that task.
    void ShowStats(const TSearchStats &stats, const TTask &task, int32_t optimumCount, char decimalSeparator,
                   const QString &taskNote = {});

    QLabel *TaskNote;
    QLabel *Summary;
    QTableWidget *Causes;
    QListWidget *Advice;

    // The figures of a search over every combination, one "name=value" line each.
    void ShowEveryCombination(const std::string &figureLines, const QString &taskNote = {});

  signals:
    // The variant of a clicked line, by its number.
    void variantChosen(int32_t number);
};
