// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window "График вариантов": every suitable variant of the table as a point, by default its
// deviation ΔI in per cent against its size (the largest tooth number of the train); each axis can
// show instead ΔI, the overall diameter D, the efficiency η or the largest tooth number, and the
// front is then taken over the two shown. The Pareto front is drawn as a line
// on top and listed beside, every optimum of equal deviation marked and the one the status line names
// highlighted. With very many variants their density is drawn as a
// colour map instead of the points. Hovering names a variant; a click chooses its row in the table.
// The plot is drawn by QCustomPlot, which keeps a million rows fluid through the density map.
#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/results/ParetoFront.h"
#include "core/results/ResultsTable.h"

class QCustomPlot;
class QCPColorMap;
class QCPGraph;
class QComboBox;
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

    // The table's variants; u as the run read it, the optima of the run's optimum list and among
    // them the one the status line names (0: none).
    void ShowTable(const TResultsTable &table, long double u, const std::vector<int32_t> &optima,
                   int32_t namedOptimum, char decimalSeparator);
    // The status line has stepped to another optimum.
    void SetNamedOptimum(int32_t number);
    // Where the marks stand, in plot coordinates: of every optimum, and of the named one.
    std::vector<QPointF> OptimumPoints() const;
    std::optional<QPointF> NamedOptimumPoint() const;
    // The note over the plot that the table belongs to an earlier task; empty hides it.
    void SetTaskNote(const QString &note);
    // Draws the plot afresh (what a redraw costs is measured by the benchmark).
    void Replot();
    bool DensityShown() const;
    int FrontCount() const { return static_cast<int>(front_.size()); }

    // Writes the plot as it is shown, the earlier file replaced only when every byte was written;
    // throws TrobixError with the file's name and the reason when it cannot be written.
    bool ExportPng(const QString &path);
    bool ExportSvg(const QString &path);

    QLabel *TaskNote;
    QCustomPlot *Plot;
    QListWidget *FrontList;
    QLabel *HoverText;
    QPushButton *SavePng;
    QPushButton *SaveSvg;
    QComboBox *XAxisChoice;  // the measure along each axis
    QComboBox *YAxisChoice;

    // The measures shown: the front is taken over the vertical one first, then the horizontal one.
    TParetoMeasures Measures() const;
    // The point of a set in plot coordinates under the chosen axes.
    QPointF SetPoint(const TToothSet &set) const;
    const std::vector<TToothSet> &Front() const { return front_; }

  signals:
    // A click on a variant: its row in the table.
    void rowChosen(int row);

  private:
    void PlaceLegend();
    void ShowPoints();
    void ShowDensity();
    void ShowFront();
    void ShowOptima();
    void FitAxes();
    // The point of a variant of the table; none when no row has that number.
    std::optional<QPointF> VariantPoint(int32_t number) const;
    // The sets in the order of their tooth numbers, for VariantPoint's look-up.
    void IndexSetsByTeeth();
    void ListFront();
    // The set nearest the pixel within a few pixels; -1 when none.
    int SetAt(const QPoint &pixel) const;
    void Hover(QMouseEvent *event);
    void Click(QMouseEvent *event);
    void Export(bool svg);
    QString SetText(const TToothSet &set) const;
    double Percent(const TToothSet &set) const;
    double AxisValue(const TToothSet &set, TParetoMeasure measure) const;
    // Takes the front afresh and redraws after an axis was chosen.
    void AxesChosen();
    void ShowSets();

    const TResultsTable *table_ = nullptr;
    long double u_ = 0;
    char decimalSeparator_ = ',';
    std::vector<int32_t> optima_;
    int32_t namedOptimum_ = 0;
    std::vector<TToothSet> sets_;
    std::vector<uint32_t> setsByTeeth_;  // the indices of sets_ in the order of their tooth numbers
    std::vector<TToothSet> front_;
    QCPGraph *points_ = nullptr;
    QCPGraph *frontLine_ = nullptr;
    QCPGraph *optimumMarks_ = nullptr;
    QCPGraph *namedOptimumMark_ = nullptr;
    QCPColorMap *density_ = nullptr;
};
