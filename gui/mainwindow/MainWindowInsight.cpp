// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis menu: the run's figures and nearest misses, the plot of the variants, all schemes
// compared, and the to-scale sketch of any scheme's variant in the view window.
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "core/search/SearchStats.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ResultsGrid.h"
#include "gui/sidewindows/DebW.h"
#include "gui/sidewindows/RunInsightW.h"
#include "gui/sidewindows/SchemeCompareW.h"
#include "gui/sidewindows/VariantPlotW.h"
#include "gui/sidewindows/Viewport.h"

namespace {

void ShowWindow(QWidget &window) {
    window.show();
    window.raise();
    window.activateWindow();
}

// The number of the variant the status line names first; 0 when there is none.
int32_t OptimumNumber(const TSearchState &state) {
    if (state.SuitableCount < 1 || state.Opt.Num.empty()) return 0;
    return state.Opt.Num.front();
}

}  // namespace

void TVintorMF::BuildAnalysisMenu() {
    Analysis = new QMenu(tr("&Анализ"), this);
    Analysis->setObjectName(QStringLiteral("Analysis"));
    InsightItem = Analysis->addAction(tr("&Итоги прогона..."));
    InsightItem->setObjectName(QStringLiteral("InsightItem"));
    PlotItem = Analysis->addAction(tr("&График вариантов..."));
    PlotItem->setObjectName(QStringLiteral("PlotItem"));
    CompareItem = Analysis->addAction(tr("&Сравнить схемы..."));
    CompareItem->setObjectName(QStringLiteral("CompareItem"));
}

void TVintorMF::ConnectAnalysisHandlers() {
    connect(InsightItem, &QAction::triggered, this, Guarded([this] { InsightClick(); }));
    connect(PlotItem, &QAction::triggered, this, Guarded([this] { PlotClick(); }));
    connect(CompareItem, &QAction::triggered, this, Guarded([this] { CompareClick(); }));
}

TRunInsightW &TVintorMF::RunInsight() {
    if (runInsightW_ == nullptr) {
        runInsightW_ = new TRunInsightW(this);
        connect(runInsightW_, &TRunInsightW::variantChosen, this,
                [this](int32_t number) { RunGuarded([this, number] { CheckVariantNumber(number); }); });
    }
    return *runInsightW_;
}

void TVintorMF::RunEnded() {
    const bool nothingFound = searchState_.SuitableCount == 0;
    if (nothingFound || runInsightW_ != nullptr) {
        RunInsight().ShowStats(searchState_.Stats, CurrentTask(), decimalSeparator_);
        if (nothingFound) ShowWindow(RunInsight());
    }
    if (variantPlotW_ != nullptr && variantPlotW_->isVisible()) PlotClick();
}

void TVintorMF::InsightClick() {
    RunInsight().ShowStats(searchState_.Stats, CurrentTask(), decimalSeparator_);
    ShowWindow(RunInsight());
}

void TVintorMF::PlotClick() {
    if (variantPlotW_ == nullptr) {
        variantPlotW_ = new TVariantPlotW(this);
        connect(variantPlotW_, &TVariantPlotW::rowChosen, this, [this](int row) {
            ShowResultsPage();
            table->SetCurrentRow(row);
        });
    }
    variantPlotW_->ShowTable(resultsTable_, searchState_.Stats.u, OptimumNumber(searchState_),
                             decimalSeparator_);
    ShowWindow(*variantPlotW_);
}

void TVintorMF::CompareClick() {
    if (schemeCompareW_ == nullptr) {
        schemeCompareW_ = new TSchemeCompareW(this);
        connect(schemeCompareW_, &TSchemeCompareW::schemeChosen, this, [this](int scheme) {
            RunGuarded([this, scheme] {
                taskModel_.ClickSchemeButton(scheme);
                ShowTaskModel();
                StartBtnClick();
            });
        });
    }
    schemeCompareW_->Compare(ProjectValuesFromControls(), decimalSeparator_);
    ShowWindow(*schemeCompareW_);
}

void TVintorMF::CheckVariantNumber(int32_t number) {
    if (sideWindows_.debW == nullptr) return;
    sideWindows_.debW->Edit1->setText(QString::number(number));
    ShowWindow(*sideWindows_.debW);
    sideWindows_.debW->Button1Click();
}

void TVintorMF::ShowSchemeSketch(int scheme, const TGearVariant &variant, const QString &number) {
    TSchemeSketch sketch;
    sketch.scheme = scheme;
    sketch.variant = variant;
    sketch.halfGap = searchState_.Settings.HalfGap;
    sketch.caption = tr("Схема %1, вариант № %2").arg(scheme).arg(number);
    sideWindows_.viewport->ShowSchemeSketch(sketch);
}
