// SPDX-License-Identifier: GPL-3.0-or-later
// The results page of the main window: the table prepared for a run, its sort, font and colours, the
// status line stepping through the optimum list, the blinking results tab, the view toggle with the
// sketch of the chosen row, and the three check-mark commands of the settings menu.
#include <QAction>
#include <QColorDialog>
#include <QFontInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/models/Evaluators.h"
#include "core/results/StatusLine.h"
#include "core/text/NumberText.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ResultsGrid.h"
#include "gui/sidewindows/VariantPlotW.h"
#include "gui/sidewindows/Viewport.h"
#include "gui/sidewindows/ZInp.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/MenuCheckMark.h"
#include "gui/widgets/PageControl.h"
#include "gui/widgets/SpinEditFlat.h"
#include "gui/widgets/StatusBar.h"

namespace {

constexpr int kResultsPageIndex = 2;
constexpr int kPointsPerInch = 72;

// Size in points of a font that may have been given in pixels.
int PointSizeOf(const QFont &font, const QWidget &widget) {
    if (font.pointSize() > 0) return font.pointSize();
    const int dpi = widget.logicalDpiY();
    return static_cast<int>(
        std::lround(static_cast<double>(QFontInfo(font).pixelSize()) * kPointsPerInch / dpi));
}

bool RunColorDialog(QWidget *parent, QColor &color) {
    const QColor chosen = QColorDialog::getColor(color, parent);
    if (!chosen.isValid()) return false;
    color = chosen;
    return true;
}

}  // namespace

void TVintorMF::BuildResultsPage() {
    table = new TResultsGrid(resultsTable_, decimalSeparator_, TabSheet2);
    auto *layout = new QVBoxLayout(TabSheet2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    table->hide();
}

void TVintorMF::ConnectResultsHandlers() {
    connect(table, &TResultsGrid::HeaderCellPressed, this,
            [this](int col) { RunGuarded([this, col] { tableMouseDown(col); }); });
    connect(table, &TResultsGrid::CellChosen, this, Guarded([this] { tableClick(); }));
    connect(StBar, &TStatusBar::DblClick, this, Guarded([this] { StBarDblClick(); }));
    connect(Timer1, &QTimer::timeout, this, Guarded([this] { Timer1Timer(); }));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!changingPage_) RunGuarded([this] { PageControl1Change(); });
    });
    connect(View, &QToolButton::clicked, this, Guarded([this] { ViewClick(); }));
    connect(TableFont, &QAction::triggered, this, Guarded([this] { TableFontClick(); }));
    table->Model().SetFiguresShown(EngineeringFigures->isChecked());
    connect(EngineeringFigures, &QAction::toggled, this, Guarded([this] { EngineeringFiguresClick(); }));
    connect(TableCol, &QAction::triggered, this, Guarded([this] { TableColClick(); }));
    connect(TableFixCol, &QAction::triggered, this, Guarded([this] { TableFixColClick(); }));
    const auto connectCheckMark = [this](QAction *action, void (TVintorMF::*handler)()) {
        connect(action, &QAction::triggered, this, [this, action, handler](bool checked) {
            UndoAutoToggle(action, checked);
            RunGuarded([this, handler] { (this->*handler)(); });
        });
    };
    connectCheckMark(AutoShow, &TVintorMF::AutoShowClick);
    connectCheckMark(Beeping, &TVintorMF::BeepingClick);
    connectCheckMark(ZSetModeNew, &TVintorMF::ZSetModeNewClick);
}

void TVintorMF::SetSideWindows(const TSideWindows &windows) {
    sideWindows_ = windows;
    if (sideWindows_.viewport == nullptr) return;
    // The view window's own close raises the View button.
    connect(sideWindows_.viewport, &TViewport::drawingChanged, this, Guarded([this] { tableClick(); }));
    connect(sideWindows_.viewport, &TViewport::closed, this, [this] {
        viewShown_ = false;
        View->setChecked(false);
    });
}

void TVintorMF::SetDialogs(TFontChooser fontChooser, TColorChooser colorChooser) {
    fontChooser_ = std::move(fontChooser);
    colorChooser_ = std::move(colorChooser);
}

void TVintorMF::PrepareTable() {
    PageControl1->setTabEnabled(kResultsPageIndex, true);
    table->PrepareTable(WheelCount());
}

// The variant of the current row into the view window: its caption always, a sketch for scheme 1;
// a tooth-number cell that is not an integer (the empty row 1) stops after the caption. The row is
// read under the task it was computed for: its scheme, its wheel count and its satellites.
void TVintorMF::tableClick() {
    CheckRowOfEveryCombination();
    if (!View->isChecked() || sideWindows_.viewport == nullptr) return;
    const int row = std::max(table->CurrentRow(), 1);
    const QString number = QString::fromStdString(resultsTable_.CellText(0, row, decimalSeparator_));
    sideWindows_.viewport->ShowRow(number, std::nullopt, TableTaskCaptionNote());
    const TTask task = TableTask();
    TGearVariant variant;
    for (int k = 1; k <= resultsTable_.WheelCount(); ++k) {
        variant.Z[k] = TextToInt(resultsTable_.CellText(k, row, decimalSeparator_));
    }
    variant.nw = static_cast<uint8_t>(task.nw);
    if (task.scheme == 1 && !sideWindows_.viewport->NewDrawing()) {
        DrawSketchScheme1(variant, *sideWindows_.viewport);
    } else if (EvaluatorOfScheme(task.scheme) != nullptr) {
        ShowSchemeSketch(task, variant, number);
    }
    KeepSideWindowPlaced(sideWindows_.viewport);
}

// The columns follow the check mark at once, and the choice is kept for the next start.
void TVintorMF::EngineeringFiguresClick() {
    ProgramSettings().setValue(QString::fromUtf8(kEngineeringFiguresKey), EngineeringFigures->isChecked());
    table->Model().SetFiguresShown(EngineeringFigures->isChecked());
}

// The rows of the search over every combination are numbered in order, not by point, so the check by
// tooth numbers takes them: a row chosen while that window is open goes into it and is checked.
void TVintorMF::CheckRowOfEveryCombination() {
    if (!resultsTable_.FromExhaustiveSearch() || sideWindows_.zInp == nullptr ||
        !sideWindows_.zInp->isVisible())
        return;
    const int row = table->CurrentRow();
    if (row < 1 || row > resultsTable_.DataRowCount()) return;
    sideWindows_.zInp->CheckUnderTask(resultsTable_.Row(row).z, resultsTable_.WheelCount(), TableTask(),
                                      TableTaskNote());
}

void TVintorMF::TableFontClick() {
    QFont font = table->font();
    const bool confirmed = fontChooser_ ? fontChooser_(font) : ChooseTableFont(this, font);
    if (!confirmed) return;
    table->SetTableFont(font);
    const int size = PointSizeOf(font, *table);
    table->SetRowHeight(2 * size);
    resultsTable_.SetWidthsForFontSize(size);
    table->ApplyColumnWidths();
}

void TVintorMF::TableColClick() {
    QColor color = table->BackgroundColor();
    const bool confirmed = colorChooser_ ? colorChooser_(color) : RunColorDialog(this, color);
    if (confirmed) table->SetBackgroundColor(color);
}

void TVintorMF::TableFixColClick() {
    QColor color = table->FixedColor();
    const bool confirmed = colorChooser_ ? colorChooser_(color) : RunColorDialog(this, color);
    if (confirmed) table->SetFixedColor(color);
    table->PaintMarkerInFixedColor();
}

void TVintorMF::StBarDblClick() {
    const TStatusStep step = StepStatusLine(resultsTable_, searchState_.SuitableCount, searchState_.Opt,
                                            searchState_.OptSuffix, optIndex_, everyCombinationSets_);
    StBar->SetPanelText(0, CoreText(step.panel0));
    if (step.panel1) StBar->SetPanelText(1, CoreText(*step.panel1));
    if (step.currentRow >= 1) table->SetCurrentRow(step.currentRow);
    if (variantPlotW_ != nullptr) variantPlotW_->SetNamedOptimum(NamedOptimum(searchState_.Opt, optIndex_));
}

bool TVintorMF::ResultsTabHighlighted() const {
    return PageControl1->Tabs().TabHighlighted(kResultsPageIndex);
}

void TVintorMF::Timer1Timer() {
    PageControl1->Tabs().SetTabHighlighted(kResultsPageIndex, !ResultsTabHighlighted());
}

void TVintorMF::PageControl1Change() {
    Timer1->stop();
    PageControl1->Tabs().SetTabHighlighted(kResultsPageIndex, false);
}

void TVintorMF::ViewClick() {
    viewShown_ = !viewShown_;
    View->setChecked(viewShown_);
    if (sideWindows_.viewport == nullptr) return;
    if (View->isChecked()) {
        PlaceSideWindow(sideWindows_.viewport);
        sideWindows_.viewport->show();
    } else {
        sideWindows_.viewport->hide();
    }
}

void TVintorMF::AutoShowClick() { AutoShow->setChecked(!AutoShow->isChecked()); }

void TVintorMF::BeepingClick() { Beeping->setChecked(!Beeping->isChecked()); }

void TVintorMF::ZSetModeNewClick() { ZSetModeNew->setChecked(!ZSetModeNew->isChecked()); }
