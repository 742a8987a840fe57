// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis menu: the run's figures and nearest misses, the plot of the variants, all schemes
// compared, and the to-scale sketch of any scheme's variant in the view window.
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "core/models/Evaluators.h"
#include "core/results/StatusLine.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/SearchStats.h"
#include "core/task/TaskFigures.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ResultsGrid.h"
#include "gui/sidewindows/DebW.h"
#include "gui/sidewindows/RunInsightW.h"
#include "gui/sidewindows/SchemeCompareW.h"
#include "gui/sidewindows/VariantPlotW.h"
#include "gui/sidewindows/Viewport.h"
#include "gui/sidewindows/ZInp.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/SidePlacement.h"

namespace {

// Calling show() on a window that is already open changes nothing on the screen, so raise() and
// activateWindow() are needed to bring it in front of the others and give it the focus.
void ShowWindow(QWidget &window) {
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

// Creates the three actions that ConnectAnalysisHandlers connects, so it has to run first.
void TVintorMF::BuildAnalysisMenu() {
    Analysis = new QMenu(tr("&Анализ"), this);
    Analysis->setObjectName(QStringLiteral("Analysis"));
    InsightItem = Analysis->addAction(tr("&Итоги прогона..."));
    InsightItem->setObjectName(QStringLiteral("InsightItem"));
    // There are no figures before the first run.
    InsightItem->setEnabled(false);
    PlotItem = Analysis->addAction(tr("&График вариантов..."));
    PlotItem->setObjectName(QStringLiteral("PlotItem"));
    CompareItem = Analysis->addAction(tr("&Сравнить схемы..."));
    CompareItem->setObjectName(QStringLiteral("CompareItem"));
}

// The handlers go through Guarded, as the other menu and page handlers do; a new entry should be
// connected the same way.
void TVintorMF::ConnectAnalysisHandlers() {
    connect(InsightItem, &QAction::triggered, this, Guarded([this] { InsightClick(); }));
    connect(PlotItem, &QAction::triggered, this, Guarded([this] { PlotClick(); }));
    connect(CompareItem, &QAction::triggered, this, Guarded([this] { CompareClick(); }));
}

// The window is created at the first request and kept, with the main window as its parent, which
// deletes it. The signal is connected inside the same branch, so one choice of a variant runs one
// check. Callers that must not create the window test runInsightW_ themselves, as RunEnded does.
TRunInsightW &TVintorMF::RunInsight() {
    if (runInsightW_ == nullptr) {
        runInsightW_ = new TRunInsightW(this);
        connect(runInsightW_, &TRunInsightW::variantChosen, this,
                [this](int32_t number) { RunGuarded([this, number] { CheckVariantNumber(number); }); });
    }
    return *runInsightW_;
}

// Reads searchState_ and, through ShowRunInsight, resultsTable_, so both must already hold the run
// that has just ended.
void TVintorMF::RunEnded() {
    InsightItem->setEnabled(true);
    const bool nothingFound = searchState_.SuitableCount == 0;
    // An insight window that exists is refilled even while hidden, so it holds no figures of an
    // earlier run. After a run with no suitable variant it is also created if need be and brought
    // to the front, since the table then has nothing to show.
    if (nothingFound || runInsightW_ != nullptr) {
        ShowRunInsight();
        if (nothingFound) ShowOwnWindow(RunInsight());
    }
    // PlotClick both refills and shows the plot, so it is called here just for a plot that is
    // open. A plot the user has closed stays closed, and its next opening fills it anew.
    if (variantPlotW_ != nullptr && variantPlotW_->isVisible()) PlotClick();
}

// The run's figures belong to the table's task, and the advice says what to change in it.
void TVintorMF::ShowRunInsight() {
    // A search over every combination brings its own figure lines, so those are shown instead of
    // searchState_.Stats, which that run sets merely to its starting state.
    if (resultsTable_.FromExhaustiveSearch()) {
        RunInsight().ShowEveryCombination(everyCombinationFigures_, TableTaskNote());
        return;
    }
    const auto optimumCount = static_cast<int32_t>(OptimumNumbers(searchState_.Opt).size());
    RunInsight().ShowStats(searchState_.Stats, TableTask(), optimumCount, decimalSeparator_, TableTaskNote());
}

void TVintorMF::InsightClick() {
    ShowRunInsight();
    ShowOwnWindow(RunInsight());
}

// Serves the menu and RunEnded alike: the window is built once, but its contents are handed over
// at every call. A row picked in the plot is selected in the results table, whose page is opened
// first so that the selection can be seen.
void TVintorMF::PlotClick() {
    if (variantPlotW_ == nullptr) {
        variantPlotW_ = new TVariantPlotW(this);
        connect(variantPlotW_, &TVariantPlotW::rowChosen, this, [this](int row) {
            ShowResultsPage();
            table->SetCurrentRow(row);
        });
    }
    variantPlotW_->ShowTable(resultsTable_, searchState_.Stats.u, OptimumNumbers(searchState_.Opt),
                             NamedOptimum(searchState_.Opt, optIndex_), decimalSeparator_);
    variantPlotW_->SetTaskNote(TableTaskNote());
    ShowOwnWindow(*variantPlotW_);
}

// The list may hold null pointers for windows not yet created, and also the very window being
// placed. Placement comes before showing, so the window does not appear in one spot and then jump
// to another.
void TVintorMF::ShowOwnWindow(QWidget &window) {
    const std::vector<const QWidget *> others{sideWindows_.viewport, sideWindows_.debW, sideWindows_.zInp,
                                              runInsightW_,          variantPlotW_,     schemeCompareW_};
    PlaceOwnWindowOnFirstShow(window, *this, others);
    ShowWindow(window);
}

// Compares the schemes for the values now in the controls, not for the task of the table, so the
// other windows' note about an earlier run does not apply here.
void TVintorMF::CompareClick() {
    if (schemeCompareW_ == nullptr) {
        schemeCompareW_ = new TSchemeCompareW(this);
        connect(schemeCompareW_, &TSchemeCompareW::schemeChosen, this, [this](int scheme) {
            RunGuarded([this, scheme] {
                // The order matters: the scheme goes into the task model, the model is shown in
                // the controls, and then the run is started as if by the button.
                taskModel_.ClickSchemeButton(scheme);
                ShowTaskModel();
                StartBtnClick();
            });
        });
    }
    schemeCompareW_->Compare(ProjectValuesFromControls(), decimalSeparator_);
    ShowOwnWindow(*schemeCompareW_);
}

// The variant of a run is checked under the task of that run, which the inputs may no longer be.
void TVintorMF::CheckVariantNumber(int32_t number) {
    if (sideWindows_.debW == nullptr) return;
    PlaceSideWindow(sideWindows_.debW);
    ShowWindow(*sideWindows_.debW);
    sideWindows_.debW->CheckUnderTask(number, TableTask(), TableTaskNote());
}

// Before any computed task exists the current inputs stand in for it. The argument of value_or is
// evaluated in either case, so CurrentTask() runs even when the table has a task of its own.
TTask TVintorMF::TableTask() const { return resultsTable_.ComputedTask().value_or(CurrentTask()); }

// An empty note means that the table still matches the inputs. The ratio is quoted as the text of
// the task, so a run of scheme 3 with "5,2" reads "схема 3, u = 5,2".
QString TVintorMF::TableTaskNote() const {
    if (!resultsTable_.ComputedForOtherInputs(CurrentTask())) return {};
    const TTask task = TableTask();
    return tr("Результаты прежнего прогона: схема %1, u = %2. Исходные данные с тех пор изменены.")
        .arg(task.scheme)
        .arg(QString::fromStdString(task.ratioText));
}

QString TVintorMF::TableTaskCaptionNote() const {
    return resultsTable_.ComputedForOtherInputs(CurrentTask()) ? tr("прежний прогон") : QString();
}

void TVintorMF::ShowSchemeSketch(const TTask &task, const TGearVariant &variant, const QString &number) {
    ShowSketch(task, variant, tr("Схема %1, вариант № %2").arg(task.scheme).arg(number));
}

// The viewport must exist before this call: SketchCheckedVariant tests for it, while
// ShowSchemeSketch leaves that to its caller. The gap and the figures are taken from the given
// task rather than from the inputs, so a variant of an earlier run is drawn under its own
// conditions.
void TVintorMF::ShowSketch(const TTask &task, const TGearVariant &variant, const QString &caption) {
    TSchemeSketch sketch;
    sketch.scheme = task.scheme;
    sketch.variant = variant;
    sketch.halfGap = TakeRunSettings(task, decimalSeparator_).HalfGap;
    sketch.decimalSeparator = decimalSeparator_;
    sketch.caption = caption;
    sketch.figures = FiguresUnderTask(task, variant.Z);
    sideWindows_.viewport->ShowSchemeSketch(sketch);
}

// The checked variant with its completed tooth number, to scale: a row that cannot mesh shows in red.
void TVintorMF::SketchCheckedVariant(const TTask &task, const TGearVariant &variant) {
    if (!View->isChecked() || sideWindows_.viewport == nullptr || EvaluatorOfScheme(task.scheme) == nullptr)
        return;
    // The evaluation writes into the variant it is given, so it works on a copy and the caller's
    // tooth numbers stay as they were.
    TGearVariant checked = variant;
    EvaluateVariant(task.scheme, checked, SharedSettings(), task.assTol);
    ShowSketch(task, checked, tr("Схема %1, проверка по числам зубьев").arg(task.scheme));
}
