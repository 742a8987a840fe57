// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window "График вариантов": every suitable variant of the table as a point, its deviation ΔI in
// per cent against its size (the largest tooth number of the train), the Pareto front drawn as a line
// on top and listed beside, the optimum marked. With very many variants their density is drawn as a
// colour map instead of the points. Hovering names a variant; a click chooses its row in the table.
// The plot is drawn by QCustomPlot, which keeps a million rows fluid through the density map.
#include <QWidget>
#include <vector>

#include "core/results/ParetoFront.h"
#include "core/results/ResultsTable.h"

class QCustomPlot;
class QCPColorMap;
class QCPGraph;
class QLabel;
class QListWidget;
class QMouseEvent;
class QPushButton;

class TVariantPlotW : public QWidget {
    Q_OBJECT
  public:
    // Above this many distinct tooth sets the density is drawn instead of the points.
    static constexpr size_t kDensityThreshold = 20000;

    explicit TVariantPlotW(QWidget *parent = nullptr);

    // The table's variants; u as the run read it, optimum the number of the status line's variant.
    void ShowTable(const TResultsTable &table, long double u, int32_t optimum, char decimalSeparator);
    // The note over the plot that the table belongs to an earlier task; empty hides it.
    void SetTaskNote(const QString &note);
    // Draws the plot afresh (what a redraw costs is measured by the benchmark).
    void Replot();
    bool DensityShown() const;
    int FrontCount() const { return static_cast<int>(front_.size()); }

    // Writes the plot as it is shown; false when the file could not be written.
    bool ExportPng(const QString &path);
    bool ExportSvg(const QString &path);

    QLabel *TaskNote;
    QCustomPlot *Plot;
    QListWidget *FrontList;
    QLabel *HoverText;
    QPushButton *SavePng;
    QPushButton *SaveSvg;

  signals:
    // A click on a variant: its row in the table.
    void rowChosen(int row);

  private:
    void ShowPoints();
    void ShowDensity();
    void ShowFront();
    void ListFront();
    // The set nearest the pixel within a few pixels; -1 when none.
    int SetAt(const QPoint &pixel) const;
    void Hover(QMouseEvent *event);
    void Click(QMouseEvent *event);
    void Export(bool svg);
    QString SetText(const TToothSet &set) const;
    double Percent(const TToothSet &set) const;

    const TResultsTable *table_ = nullptr;
    long double u_ = 0;
    char decimalSeparator_ = ',';
    int32_t optimum_ = 0;
    std::vector<TToothSet> sets_;
    std::vector<TToothSet> front_;
    QCPGraph *points_ = nullptr;
    QCPGraph *frontLine_ = nullptr;
    QCPGraph *optimumMark_ = nullptr;
    QCPColorMap *density_ = nullptr;
};
