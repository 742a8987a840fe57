// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window "Сравнение схем": the task run for every scheme with an evaluator at once, one row per
// scheme with the variants found, the best of them, its largest tooth number and the catalogue's
// efficiency note. The runs go on helper threads; the window stays usable. A double click on a row
// asks for that scheme to be chosen and run.
#include <QFutureWatcher>
#include <QWidget>
#include <vector>

#include "core/files/ProjectFile.h"
#include "core/search/SchemeComparison.h"

class QLabel;
class QTableWidget;

class TSchemeCompareW : public QWidget {
    Q_OBJECT
  public:
    explicit TSchemeCompareW(QWidget *parent = nullptr);

    // Starts the comparison of the project's task; the rows follow when every run has ended.
    void Compare(const TProjectValues &project, char decimalSeparator);
    bool Running() const { return watcher_.isRunning(); }
    // Waits for the runs (the tests and the window's close).
    void WaitForRuns() { watcher_.waitForFinished(); }
    void ShowRows(const std::vector<TSchemeComparisonRow> &rows);

    QLabel *State;
    QTableWidget *Rows;

  signals:
    void schemeChosen(int scheme);

  private:
    void RunsEnded();

    QFutureWatcher<std::vector<TSchemeComparisonRow>> watcher_;
    std::string error_;
};
