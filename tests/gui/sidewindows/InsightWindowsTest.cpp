// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis windows over a run of the main window: the figures after an empty run (open by
// themselves, a click on a nearest variant checks it by number), the plot of the variants with its
// front and its exports, the comparison of schemes against separate runs, the to-scale sketch of a
// two-row scheme in the view window, and the reason beside a check's 0.
#include <qcustomplot.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "core/search/BatchSearch.h"
#include "core/search/CheckVerdict.h"
#include "core/search/SchemeComparison.h"
#include "core/search/VariantChecks.h"
#include "core/task/TaskFigures.h"
#include "core/text/NumberText.h"
#include "core/text/TrobixError.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ResultsGrid.h"
#include "gui/sidewindows/DebW.h"
#include "gui/sidewindows/PictureFile.h"
#include "gui/sidewindows/RunInsightW.h"
#include "gui/sidewindows/SchemeCompareW.h"
#include "gui/sidewindows/VariantPlotW.h"
#include "gui/sidewindows/Viewport.h"
#include "gui/sidewindows/ZInp.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/SpinEditFlat.h"
#include "gui/widgets/StatusBar.h"
#include "tests/support/FileSizeLimit.h"

class InsightWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void AnEmptyRunOpensItsFigures();
    void ANearestVariantOpensInTheCheckByNumber();
    void TheFiguresAreTheBatchSearchs();
    void TheFiguresOfEveryCombinationAreCountsOfIt();
    void ThePlotShowsTheFrontAndChoosesARow();
    void ThePlotsAxesChooseTheMeasuresOfTheFront();
    void ThePlotDrawsTheDensityOfManyVariants();
    void ThePlotAndTheSketchAreExported();
    void TheComparisonIsTheSeparateRuns();
    void ATwoRowSchemeIsSketchedToScale();
    void SchemeOneKeepsItsDrawingUntilToggled();
    void ACheckNamesTheReasonBesideTheZero();
    void ACheckByTeethSketchesWhereTheTrainFails();
    void RowsOfAnEarlierTaskAreShownUnderIt();
    void ThePlotMarksEveryOptimumAndFollowsTheStatusLine();
    void ThePlotFindsEachOptimumInItsSet();
    void ACheckShowsItsWholeReasonAndGrowsToIt();
    void ACheckWrapsItsReasonBetweenFigures();
    void TheAdviceWrapsBetweenFigures();
    void ThePlotKeepsItsLegendOffTheDataAndFitsItsAxes_data();
    void ThePlotKeepsItsLegendOffTheDataAndFitsItsAxes();
    void ThePlotsLegendIsDrawnWhole_data();
    void ThePlotsLegendIsDrawnWhole();
    void APictureNamedBareGetsItsTypesExtension();
    void AFailedExportKeepsTheEarlierPictureAndNamesTheReason();

  private:
    void SetTask(int scheme, const QString &ratio, int depth);

    std::unique_ptr<TVintorMF> window_;
    std::unique_ptr<TViewport> viewport_;
    std::unique_ptr<TDebW> debW_;
    std::unique_ptr<TZInp> zInp_;
    int errors_ = 0;
};

void InsightWindowsTest::init() {
    errors_ = 0;
    SetErrorRecorder([this](const QString &, const QString &) { ++errors_; });
    window_ = std::make_unique<TVintorMF>();
    viewport_ = std::make_unique<TViewport>();
    debW_ = std::make_unique<TDebW>(*window_);
    zInp_ = std::make_unique<TZInp>(*window_);
    window_->SetSideWindows({viewport_.get(), debW_.get(), zInp_.get(), nullptr});
    window_->Beeping->setChecked(false);
    window_->show();
}

void InsightWindowsTest::cleanup() {
    if (window_->SchemeCompareWindow() != nullptr) window_->SchemeCompareWindow()->WaitForRuns();
    zInp_.reset();
    debW_.reset();
    window_.reset();
    viewport_.reset();
}

void InsightWindowsTest::SetTask(int scheme, const QString &ratio, int depth) {
    window_->ProjectControls().ApplyScheme(scheme);
    window_->ProjectApplied();
    window_->u->setText(ratio);
    window_->Depth->setValue(depth);
}

void InsightWindowsTest::AnEmptyRunOpensItsFigures() {
    SetTask(1, "7.3", 12);
    window_->StartBtnClick();
    QCOMPARE(window_->SearchState().SuitableCount, 0);
    TRunInsightW *insight = window_->RunInsightWindow();
    QVERIFY(insight != nullptr);
    QVERIFY(insight->isVisible());
    QVERIFY(insight->Summary->text().contains(QStringLiteral("4096")));
    QVERIFY(insight->Advice->count() >= 2);
    QVERIFY(insight->Advice->item(0)->text().startsWith(QStringLiteral("Больше всего точек отсеяно")));
    QVERIFY(insight->Advice->item(1)->text().startsWith(QStringLiteral("Ослабить допуск до ")));
    QCOMPARE(errors_, 0);
}

void InsightWindowsTest::ANearestVariantOpensInTheCheckByNumber() {
    SetTask(1, "7.3", 12);
    window_->StartBtnClick();
    const int32_t nearest = window_->SearchState().Stats.Nearest(TMissCondition::Window).number;
    QVERIFY(nearest > 0);
    QListWidget *advice = window_->RunInsightWindow()->Advice;
    QListWidgetItem *line = advice->item(1);
    QTest::mouseClick(advice->viewport(), Qt::LeftButton, {}, advice->visualItemRect(line).center());
    QCOMPARE(debW_->Edit1->text(), QString::number(nearest));
    QVERIFY(debW_->isVisible());
    QVERIFY(debW_->Edit2->text() != QStringLiteral("0"));
    // Its reason is the one check --why gives: every condition met, the deviation beyond the tolerance.
    TRunSettings settings;
    const TTask task = window_->CurrentTask();
    const TGearVariant variant = CheckedVariantByNumber(std::to_string(nearest), task, settings, '.');
    const TCheckVerdict verdict =
        ExplainVariant(1, variant, settings, task.assTol, 7.3L, window_->DecimalSeparator());
    QVERIFY(!debW_->WhyLabel->isHidden());
    // Then the train's figures, as check --why prints them.
    TGearVariant evaluated = variant;
    EvaluateVariant(1, evaluated, settings, task.assTol);
    const std::string figures =
        FiguresLine(FiguresUnderTask(task, evaluated.Z), FigureColumnsOf(1), window_->DecimalSeparator());
    QVERIFY(!figures.empty());
    // The same words; the label binds a figure's words with no-break spaces and word joiners.
    QCOMPARE(
        debW_->WhyLabel->text().replace(QChar(0x00a0), QLatin1Char(' ')).remove(QChar(0x2060)),
        QString::fromStdString(verdict.text).trimmed() + QLatin1Char('\n') + QString::fromStdString(figures));
    QVERIFY(debW_->WhyLabel->text().contains(QStringLiteral("вне допуска")));
}

void InsightWindowsTest::TheFiguresAreTheBatchSearchs() {
    SetTask(1, "4", 12);
    // Before the first run there is nothing to sum up.
    QVERIFY(!window_->InsightItem->isEnabled());
    window_->StartBtnClick();
    QVERIFY(window_->InsightItem->isEnabled());
    const TBatchResult batch =
        RunBatchSearch(window_->CurrentTask(), window_->DecimalSeparator(), 2, {}, true);
    QCOMPARE(QString::fromStdString(StatsLines(window_->SearchState().Stats)),
             QString::fromStdString(StatsLines(batch.stats)));
    // A run that finds variants leaves the figures to the menu.
    QVERIFY(window_->RunInsightWindow() == nullptr);
    window_->InsightClick();
    QVERIFY(window_->RunInsightWindow()->isVisible());
}

// A search over every combination counts combinations and sets, not points that a step removed, and
// has no condition to switch off: its figures stand under "Число" without the third column, and the
// figures of an LPτ run afterwards bring the steps' columns back.
void InsightWindowsTest::TheFiguresOfEveryCombinationAreCountsOfIt() {
    TRunInsightW figures;
    const auto headers = [&figures] {
        QStringList texts;
        for (int col = 0; col < figures.Causes->columnCount(); ++col)
            texts << figures.Causes->horizontalHeaderItem(col)->text();
        return texts;
    };
    figures.ShowEveryCombination("combinations=6229504\nsuitable=3060\n");
    QCOMPARE(headers(), QStringList({QStringLiteral("Показатель"), QStringLiteral("Число")}));
    QCOMPARE(figures.Causes->item(0, 1)->text(), QStringLiteral("6229504"));
    figures.ShowStats(StartStats(4.0L, true), TTask{}, 0, '.');
    QCOMPARE(headers(), QStringList({QStringLiteral("Шаг поиска"), QStringLiteral("Отсеяно точек"),
                                     QStringLiteral("Даст отключение")}));
    QCOMPARE(figures.Causes->rowCount(), kCauseCount);
}

void InsightWindowsTest::ThePlotShowsTheFrontAndChoosesARow() {
    SetTask(1, "4", 14);
    window_->StartBtnClick();
    window_->PlotClick();
    TVariantPlotW *plot = window_->VariantPlotWindow();
    QVERIFY(plot != nullptr);
    QVERIFY(!plot->DensityShown());
    const std::vector<TToothSet> front =
        ParetoFront(DistinctToothSets(window_->ResultsTable(), window_->SearchState().Stats.u));
    QCOMPARE(plot->FrontCount(), static_cast<int>(front.size()));
    QCOMPARE(plot->FrontList->count(), static_cast<int>(front.size()));
    // Each set shown whole: wrapped within the list's width, as tall as its lines.
    const QListWidget &list = *plot->FrontList;
    const int textMargin = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    for (int k = 0; k < list.count(); ++k) {
        const QRect shown = list.visualItemRect(list.item(k));
        const QRect needed = list.fontMetrics().boundingRect(QRect(0, 0, shown.width() - textMargin, 10'000),
                                                             Qt::TextWordWrap, list.item(k)->text());
        QVERIFY2(shown.right() < list.viewport()->width(), qPrintable(list.item(k)->text()));
        QVERIFY2(needed.height() <= shown.height(), qPrintable(list.item(k)->text()));
    }
    QSignalSpy chosen(plot, &TVariantPlotW::rowChosen);
    QListWidgetItem *last = plot->FrontList->item(plot->FrontList->count() - 1);
    QTest::mouseClick(plot->FrontList->viewport(), Qt::LeftButton, {},
                      plot->FrontList->visualItemRect(last).center());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(window_->table->CurrentRow(), front.back().row);
}

// Each axis shows the measure chosen for it, and the front is taken over the two shown, as run
// --pareto-by takes it.
void InsightWindowsTest::ThePlotsAxesChooseTheMeasuresOfTheFront() {
    SetTask(9, "2.5", 12);
    window_->StartBtnClick();
    window_->PlotClick();
    TVariantPlotW *plot = window_->VariantPlotWindow();
    const std::vector<TToothSet> sets =
        DistinctToothSets(window_->ResultsTable(), window_->SearchState().Stats.u);
    const struct {
        TParetoMeasure vertical, horizontal;
    } choices[] = {{TParetoMeasure::Deviation, TParetoMeasure::Diameter},
                   {TParetoMeasure::Efficiency, TParetoMeasure::Diameter},
                   {TParetoMeasure::Deviation, TParetoMeasure::LargestTooth}};
    for (const auto &choice : choices) {
        plot->YAxisChoice->setCurrentIndex(static_cast<int>(choice.vertical));
        plot->XAxisChoice->setCurrentIndex(static_cast<int>(choice.horizontal));
        const TParetoMeasures measures{choice.vertical, choice.horizontal};
        QVERIFY(plot->Measures() == measures);
        const std::vector<TToothSet> front = ParetoFront(sets, measures);
        QCOMPARE(plot->FrontCount(), static_cast<int>(front.size()));
        for (size_t k = 0; k < front.size(); ++k) {
            QCOMPARE(plot->Front()[k].number, front[k].number);
            QCOMPARE(plot->SetPoint(front[k]).x(),
                     static_cast<double>(MeasureValue(front[k], choice.horizontal)));
        }
        QCOMPARE(plot->Plot->xAxis->label(), plot->XAxisChoice->currentText());
    }
}

void InsightWindowsTest::ThePlotDrawsTheDensityOfManyVariants() {
    TVariantPlotW plot;
    TResultsTable table;
    table.Prepare(3);
    for (int32_t k = 1; k <= static_cast<int32_t>(TVariantPlotW::kDensityThreshold) + 10; ++k) {
        table.AppendRow(TResultRow{k,
                                   {17 + k % 300, 20 + k / 300, 30, 0, 0},
                                   4.0f + 0.001f * static_cast<float>(k % 97),
                                   static_cast<double>(k % 97)});
    }
    plot.ShowTable(table, 4.0L, {1}, 1, '.');
    QVERIFY(plot.DensityShown());
    QVERIFY(plot.FrontCount() >= 1);
}

void InsightWindowsTest::ThePlotAndTheSketchAreExported() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    SetTask(9, "2.5", 12);
    window_->StartBtnClick();
    window_->PlotClick();
    TVariantPlotW *plot = window_->VariantPlotWindow();
    const QString png = folder.filePath(QStringLiteral("plot.png"));
    const QString svg = folder.filePath(QStringLiteral("plot.svg"));
    QVERIFY(plot->ExportPng(png));
    QVERIFY(plot->ExportSvg(svg));
    QVERIFY(QImage(png).width() > 100);
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    QVERIFY(svgFile.readAll().contains("<svg"));
    window_->View->click();
    window_->table->SetCurrentRow(1);
    const QString sketchSvg = folder.filePath(QStringLiteral("sketch.svg"));
    QVERIFY(viewport_->ExportSvg(sketchSvg));
    QVERIFY(viewport_->ExportPng(folder.filePath(QStringLiteral("sketch.png"))));
    QVERIFY(QFile(sketchSvg).size() > 1000);
    const QString missing = folder.filePath(QStringLiteral("no-such-folder/plot.png"));
    QString error = "no error";
    try {
        plot->ExportPng(missing);
    } catch (const TrobixError &failure) {
        error = QString::fromUtf8(failure.what());
    }
    QCOMPARE(error, "Cannot create file \"" + missing + "\". No such file or directory");
    QVERIFY(folder.remove());
}

void InsightWindowsTest::TheComparisonIsTheSeparateRuns() {
    SetTask(1, "4", 11);
    window_->CompareClick();
    TSchemeCompareW *compare = window_->SchemeCompareWindow();
    QVERIFY(compare != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!compare->Running() && compare->Rows->rowCount() > 0, 60000);
    const std::vector<int> schemes = EvaluatedSchemes();
    QCOMPARE(compare->Rows->rowCount(), static_cast<int>(schemes.size()));
    for (int row = 0; row < compare->Rows->rowCount(); ++row) {
        const TProjectValues project = window_->ProjectValuesFromControls();
        const TBatchResult run =
            RunBatchSearch(TaskWithScheme(project, schemes[static_cast<size_t>(row)]), '.', 1);
        QCOMPARE(compare->Rows->item(row, 0)->text(), QString::number(schemes[static_cast<size_t>(row)]));
        QCOMPARE(compare->Rows->item(row, 1)->text(), QString::number(run.suitableCount));
        if (run.suitableCount > 0)
            QCOMPARE(compare->Rows->item(row, 2)->text(), QString::number(run.opt.Num.front()));
        // The best efficiency of all the run's trains, in the window's number format.
        long double best = -1;
        for (int k = 1; k <= run.table.DataRowCount(); ++k)
            best = std::max(best, run.table.RowFigures(k)->balance.efficiency);
        QCOMPARE(compare->Rows->item(row, 7)->text(),
                 run.table.DataRowCount() > 0
                     ? QString::fromStdString(FixedDecimalsText(best, 4, window_->DecimalSeparator()))
                     : QString());
    }
    // A double click chooses the scheme and runs it.
    QSignalSpy chosen(compare, &TSchemeCompareW::schemeChosen);
    emit compare->Rows->cellDoubleClicked(3, 0);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(window_->SchemeNumber(), schemes[3]);
    QCOMPARE(window_->ResultsTable().WheelCount(), 4);
}

void InsightWindowsTest::ATwoRowSchemeIsSketchedToScale() {
    SetTask(9, "2.5", 12);
    window_->StartBtnClick();
    QVERIFY(window_->SearchState().SuitableCount > 0);
    window_->View->click();
    window_->table->SetCurrentRow(1);
    const QImage picture = viewport_->Picture();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), viewport_->size());
    // Larger than the scheme-1 drawing's canvas would be for its tooth numbers at one pixel each.
    QVERIFY(picture.width() > 200);
}

void InsightWindowsTest::SchemeOneKeepsItsDrawingUntilToggled() {
    SetTask(1, "4", 12);
    window_->StartBtnClick();
    window_->View->click();
    window_->table->SetCurrentRow(1);
    const QImage specified = viewport_->Picture();
    // The first drawing is a picture only: there is no sketch to write as SVG.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString svg = folder.filePath(QStringLiteral("sketch.svg"));
    QVERIFY(!viewport_->ExportSvg(svg));
    QVERIFY(!QFile::exists(svg));
    viewport_->SetNewDrawing(true);
    const QImage toScale = viewport_->Picture();
    QVERIFY(toScale != specified);
    viewport_->SetNewDrawing(false);
    QCOMPARE(viewport_->Picture(), specified);
}

void InsightWindowsTest::ACheckNamesTheReasonBesideTheZero() {
    SetTask(1, "4", 12);
    window_->nw->setValue(5);
    window_->Zmax->setValue(400);
    window_->InZ->setChecked(false);
    window_->Assembly->setChecked(false);
    zInp_->show();
    const char *teeth[] = {"25", "105", "40"};
    for (int k = 0; k < 3; ++k)
        zInp_->StringGrid1->setItem(1, k, new QTableWidgetItem(QString::fromUtf8(teeth[k])));
    zInp_->Button1Click();
    QCOMPARE(zInp_->Edit1->text(), QStringLiteral("0"));
    QVERIFY(zInp_->WhyLabel != nullptr);
    QVERIFY(zInp_->WhyLabel->text().contains(QStringLiteral("соседства")));
    QVERIFY(zInp_->WhyLabel->toolTip().contains(QStringLiteral("Zaz = 8")));
}

namespace {

int RedPixels(const QImage &picture) {
    int red = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            red += colour.red() > 150 && colour.green() < 90 && colour.blue() < 90;
        }
    }
    return red;
}

}  // namespace

// A train checked by its tooth numbers is sketched in the view window as it stands: a first row of
// scheme 12 that is not coaxial shows in red, with the ring gear it would need; a coaxial one not.
void InsightWindowsTest::ACheckByTeethSketchesWhereTheTrainFails() {
    SetTask(12, "20", 12);
    window_->Zmax->setValue(300);
    window_->InZ->setChecked(false);
    window_->Nbh->setChecked(false);
    window_->Assembly->setChecked(false);
    window_->View->click();
    zInp_->show();
    const auto check = [this](const QList<int> &teeth) {
        for (int k = 0; k < teeth.size(); ++k)
            zInp_->StringGrid1->setItem(1, k, new QTableWidgetItem(QString::number(teeth[k])));
        zInp_->Button1Click();
        return viewport_->Picture();
    };
    const QImage notCoaxial = check({70, 230, 269, 102, 68});
    QCOMPARE(zInp_->Edit1->text(), QStringLiteral("0"));
    TSchemeSketch expected;
    expected.scheme = 12;
    expected.variant.Z[1] = 70;
    expected.variant.Z[2] = 230;
    expected.variant.Z[3] = 269;
    expected.variant.Z[4] = 102;
    expected.variant.Z[5] = 68;
    expected.variant.nw = 3;
    expected.halfGap = 4.0f;
    expected.caption = QStringLiteral("Схема 12, проверка по числам зубьев");
    expected.decimalSeparator = window_->DecimalSeparator();
    expected.figures = FiguresUnderTask(window_->CurrentTask(), expected.variant.Z);
    QCOMPARE(notCoaxial, SchemeSketchImage(expected));
    QVERIFY(RedPixels(notCoaxial) > 100);
    const QImage coaxial = check({80, 248, 278, 99, 69});
    QVERIFY(zInp_->Edit1->text() != QStringLiteral("0"));
    QCOMPARE(RedPixels(coaxial), 0);
    QCOMPARE(errors_, 0);
}

// A scheme-1 table stays when a scheme-10 task replaces the inputs: every window that reads its rows
// reads them as scheme-1 rows, with the run's nw, and says that the inputs shown are another task.
void InsightWindowsTest::RowsOfAnEarlierTaskAreShownUnderIt() {
    SetTask(1, "4", 12);
    window_->StartBtnClick();
    const TResultsTable &table = window_->ResultsTable();
    QVERIFY(table.DataRowCount() > 0);
    window_->InsightClick();
    QVERIFY(window_->RunInsightWindow()->TaskNote->isHidden());
    SetTask(10, "4", 12);
    window_->nw->setValue(5);
    QCOMPARE(window_->WheelCount(), 4);

    const TResultRow &row = table.Row(1);
    TGearVariant variant;
    for (int k = 1; k <= 3; ++k) variant.Z[k] = row.z[static_cast<size_t>(k - 1)];
    variant.nw = 3;
    window_->View->click();
    window_->table->SetCurrentRow(1);
    QCOMPARE(viewport_->windowTitle(), QStringLiteral("View № %1 — прежний прогон").arg(row.number));
    QCOMPARE(viewport_->Picture(), SketchScheme1(variant));
    viewport_->SetNewDrawing(true);
    TSchemeSketch sketch;
    sketch.scheme = 1;
    sketch.variant = variant;
    sketch.halfGap = 4.0f;
    sketch.caption = QStringLiteral("Схема 1, вариант № %1").arg(row.number);
    sketch.decimalSeparator = window_->DecimalSeparator();
    // the figures of the earlier run's task
    sketch.figures = FiguresUnderTask(*window_->ResultsTable().ComputedTask(), variant.Z);
    QCOMPARE(viewport_->Picture(), SchemeSketchImage(sketch));

    const QString note = QStringLiteral("Результаты прежнего прогона: схема 1, u = 4.");
    window_->InsightClick();
    QVERIFY(!window_->RunInsightWindow()->TaskNote->isHidden());
    QVERIFY(window_->RunInsightWindow()->TaskNote->text().startsWith(note));
    window_->PlotClick();
    QVERIFY(!window_->VariantPlotWindow()->TaskNote->isHidden());
    QVERIFY(window_->VariantPlotWindow()->TaskNote->text().startsWith(note));

    // The check of a row's number gives the row's ratio, as its run found it; a check of the inputs
    // afterwards is one of scheme 10 again.
    window_->CheckVariantNumber(row.number);
    QCOMPARE(debW_->Edit2->text().toStdString(), table.CellText(4, 1, window_->DecimalSeparator()));
    QVERIFY(!debW_->TaskNote->isHidden());
    QVERIFY(debW_->TaskNote->text().startsWith(note));
    debW_->Button1Click();
    QVERIFY(debW_->TaskNote->isHidden());
    QCOMPARE(errors_, 0);
}

// No run resets the stepping through the optimum list, so a second run's status line names entry 1:
// the plot marks every optimum and highlights that one, and follows each double click.
void InsightWindowsTest::ThePlotMarksEveryOptimumAndFollowsTheStatusLine() {
    SetTask(1, "4", 14);
    window_->StartBtnClick();
    window_->StartBtnClick();
    const TOpt &opt = window_->SearchState().Opt;
    QVERIFY(opt.Count >= 2);
    QCOMPARE(window_->OptIndex(), 1);
    const TResultsTable &table = window_->ResultsTable();
    const auto pointOf = [&table](int32_t number) {
        const TResultRow &row = table.Row(table.RowOfVariant(number));
        return QPointF(LargestToothNumber(row, table.WheelCount()), row.deviationHundredths / 100.0);
    };
    window_->PlotClick();
    TVariantPlotW *plot = window_->VariantPlotWindow();
    std::vector<QPointF> expected;
    for (int k = 0; k < opt.Count; ++k) expected.push_back(pointOf(opt.Num[static_cast<size_t>(k)]));
    // The plot keeps its points ordered by size.
    const auto bySize = [](std::vector<QPointF> points) {
        std::sort(points.begin(), points.end(),
                  [](QPointF a, QPointF b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
        return points;
    };
    QCOMPARE(bySize(plot->OptimumPoints()), bySize(expected));
    for (int step = 0; step <= opt.Count; ++step) {
        QVERIFY(window_->StBar->PanelText(1).contains(
            QStringLiteral("№ %1(").arg(opt.Num[static_cast<size_t>(window_->OptIndex())])));
        QCOMPARE(plot->NamedOptimumPoint(),
                 std::optional(pointOf(opt.Num[static_cast<size_t>(window_->OptIndex())])));
        window_->StBarDblClick();
    }
    window_->InsightClick();
    QVERIFY(window_->RunInsightWindow()->Summary->text().contains(
        QStringLiteral("Оптимумов с равным наименьшим отклонением: %1.").arg(opt.Count)));
}

// Optima that are later variants of a set, in a table whose rows were moved, and numbers no row has:
// each mark stands where the plain look through every set puts it.
void InsightWindowsTest::ThePlotFindsEachOptimumInItsSet() {
    TResultsTable table;
    table.Prepare(3);
    for (int32_t number = 1; number <= 60; ++number) {
        const int32_t set = number % 7;  // seven sets of tooth numbers, each given by several points
        table.AppendRow({number, {20 + set, 80 - set, 30, 0, 0}, 4.0f + 0.01f * set, 100.0 * set});
    }
    table.MoveRow(60, 1);
    const std::vector<int32_t> optima{59, 3, 8, 61, 0, 14, 60};
    const auto plainPoint = [&table](int32_t number) -> std::optional<QPointF> {
        const int row = table.RowOfVariant(number);
        if (row < 1) return std::nullopt;
        for (const TToothSet &set : DistinctToothSets(table, 4.0L)) {
            if (std::equal(set.z.begin(), set.z.begin() + 3, table.Row(row).z.begin()))
                return QPointF(set.largest, table.Row(row).deviationHundredths / 100.0);
        }
        return std::nullopt;
    };
    std::vector<QPointF> expected;
    for (const int32_t number : optima)
        if (const std::optional<QPointF> point = plainPoint(number)) expected.push_back(*point);
    // The plot keeps its points ordered by size.
    const auto bySize = [](std::vector<QPointF> points) {
        std::sort(points.begin(), points.end(),
                  [](QPointF a, QPointF b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
        return points;
    };
    TVariantPlotW plot;
    plot.ShowTable(table, 4.0L, optima, 59, '.');
    QCOMPARE(bySize(plot.OptimumPoints()), bySize(expected));
    for (const int32_t named : {59, 60, 61}) {
        plot.SetNamedOptimum(named);
        QCOMPARE(plot.NamedOptimumPoint(), plainPoint(named));
    }
}

// A reason of three lines keeps its numbers: the window shows it whole below the result and grows
// by its height, with the help still below it.
void InsightWindowsTest::ACheckShowsItsWholeReasonAndGrowsToIt() {
    SetTask(1, "4", 12);
    window_->nw->setValue(5);
    window_->Zmax->setValue(400);
    window_->InZ->setChecked(false);
    window_->Assembly->setChecked(false);
    zInp_->show();
    const int smallHeight = zInp_->height();
    const char *teeth[] = {"42", "160", "59"};
    for (int k = 0; k < 3; ++k)
        zInp_->StringGrid1->setItem(1, k, new QTableWidgetItem(QString::fromUtf8(teeth[k])));
    zInp_->Button1Click();
    QCOMPARE(zInp_->Edit1->text(), QStringLiteral("0"));
    const QLabel &why = *zInp_->WhyLabel;
    // the reason's three lines, then the train's figures
    QCOMPARE(why.text().count(QLatin1Char('\n')), 3);
    QVERIFY(QString(why.text()).replace(QChar(0x00a0), QLatin1Char(' ')).contains(QStringLiteral("Zaz = 8")));
    QVERIFY(zInp_->rect().contains(why.geometry()));
    QVERIFY(why.height() >= why.heightForWidth(why.width()));
    QVERIFY(why.y() >= zInp_->Edit1->geometry().bottom());
    QVERIFY(zInp_->height() >= smallHeight + why.height());
    zInp_->Qu1Click();
    QVERIFY(zInp_->Memo1->y() > why.geometry().bottom());
    QVERIFY(zInp_->rect().contains(zInp_->Memo1->geometry()));
}

// The lines a word-wrapped text of that font breaks into at that width, each paragraph on its own.
QStringList WrappedLines(const QString &text, const QFont &font, int width) {
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

// Wherever the reason wraps, at whatever width a font or a scale gives it, a deviation keeps its per
// cent sign and each figure its name, value and unit: the figures break only after a "; ".
void InsightWindowsTest::ACheckWrapsItsReasonBetweenFigures() {
    SetTask(1, "4", 12);
    zInp_->show();
    const char *teeth[] = {"32", "100", "34"};
    for (int k = 0; k < 3; ++k)
        zInp_->StringGrid1->setItem(1, k, new QTableWidgetItem(QString::fromUtf8(teeth[k])));
    zInp_->Button1Click();
    const QString text = zInp_->WhyLabel->text();
    QVERIFY(text.contains(QLatin1Char('%')));
    const qsizetype figuresStart = text.lastIndexOf(QLatin1Char('\n')) + 1;
    QVERIFY(figuresStart > 0);
    // From the width that holds the widest figure on one line; a narrower one must break inside it.
    const QFontMetrics metrics(zInp_->WhyLabel->font());
    int widest = 0;
    for (const QString &figure : text.mid(figuresStart).split(QStringLiteral("; ")))
        widest = std::max(widest, metrics.horizontalAdvance(figure + QStringLiteral("; ")));
    for (int width = widest; width <= 2 * widest + 200; width += 5) {
        const QStringList reason = WrappedLines(text.left(figuresStart - 1), zInp_->WhyLabel->font(), width);
        for (const QString &line : reason) QVERIFY2(!line.startsWith(QLatin1Char('%')), qPrintable(line));
        // The heading before the list may wrap anywhere.
        const QStringList figures = WrappedLines(text.mid(figuresStart), zInp_->WhyLabel->font(), width);
        QString before;
        for (qsizetype k = 1; k < figures.size(); ++k) {
            before += figures[k - 1];
            const bool inHeading = !before.contains(QStringLiteral(": "));
            QVERIFY2(
                inHeading || before.endsWith(QStringLiteral("; ")) || before.endsWith(QStringLiteral(": ")),
                qPrintable(QStringLiteral("%1 | %2 at %3").arg(figures[k - 1], figures[k]).arg(width)));
        }
    }
}

// The advice wraps in its list at whatever width: a figure stays with its name ("Z = 18", "№ 3904")
// and a per cent sign with its number.
void InsightWindowsTest::TheAdviceWrapsBetweenFigures() {
    SetTask(1, "7.3", 12);
    window_->StartBtnClick();
    const QListWidget &advice = *window_->RunInsightWindow()->Advice;
    QVERIFY(advice.count() >= 2);
    for (int k = 0; k < advice.count(); ++k) {
        const QString text = advice.item(k)->text();
        for (int width = 150; width <= 600; width += 7) {
            QString before;
            for (const QString &line : WrappedLines(text, advice.font(), width)) {
                const bool figureSplit =
                    line.startsWith(QLatin1Char('%')) || line.startsWith(QLatin1Char('=')) ||
                    before.endsWith(QStringLiteral("№ ")) || before.endsWith(QStringLiteral("= "));
                QVERIFY2(!figureSplit,
                         qPrintable(QStringLiteral("%1 | %2 at %3").arg(before, line).arg(width)));
                before = line;
            }
        }
    }
}

void InsightWindowsTest::ThePlotKeepsItsLegendOffTheDataAndFitsItsAxes_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("points") << 60;
    QTest::newRow("density") << static_cast<int>(TVariantPlotW::kDensityThreshold) + 10;
}

// A ±10 % task: every variant deviates by 9 to 10 %, the sizes run from 30 up. No point lies under
// the legend, and the axes span the variants rather than starting from 0.
void InsightWindowsTest::ThePlotKeepsItsLegendOffTheDataAndFitsItsAxes() {
    QFETCH(int, rows);
    TVariantPlotW plot;
    plot.show();
    TResultsTable table;
    table.Prepare(3);
    for (int32_t k = 1; k <= rows; ++k)
        table.AppendRow(TResultRow{k, {17 + k % 300, 20 + k / 300, 30, 0, 0}, 4.4f, 900.0 + k % 101});
    plot.ShowTable(table, 4.0L, {1}, 1, '.');
    const QCPRange x = plot.Plot->xAxis->range();
    const QCPRange y = plot.Plot->yAxis->range();
    for (int row = 1; row <= table.DataRowCount(); ++row) {
        QVERIFY(x.contains(LargestToothNumber(table.Row(row), 3)));
        QVERIFY(y.contains(table.Row(row).deviationHundredths / 100.0));
    }
    QVERIFY2(x.lower > 15, qPrintable(QString::number(x.lower)));
    QVERIFY2(y.lower > 8, qPrintable(QString::number(y.lower)));
    QVERIFY(!plot.Plot->legend->outerRect().intersects(plot.Plot->axisRect()->rect()));
}

void InsightWindowsTest::ThePlotsLegendIsDrawnWhole_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("points") << 60;
    QTest::newRow("density") << static_cast<int>(TVariantPlotW::kDensityThreshold) + 10;
}

// The frame's right and bottom lines fall one pixel past the legend's rectangle and must still be on
// the widget; each entry's icon is clipped to the icon size, so it must hold the entry's whole mark,
// and it must show something (the density map makes its icon only when asked).
void InsightWindowsTest::ThePlotsLegendIsDrawnWhole() {
    QFETCH(int, rows);
    TVariantPlotW plot;
    plot.show();
    TResultsTable table;
    table.Prepare(3);
    for (int32_t k = 1; k <= rows; ++k)
        table.AppendRow(TResultRow{k, {17 + k % 300, 20 + k / 300, 30, 0, 0}, 4.4f, 900.0 + k % 101});
    plot.ShowTable(table, 4.0L, {1}, 1, '.');
    QCPLegend &legend = *plot.Plot->legend;
    QVERIFY(plot.Plot->rect().contains(legend.outerRect().adjusted(0, 0, 1, 1)));
    const QImage picture = plot.Plot->toPixmap(plot.Plot->width(), plot.Plot->height(), 1.0).toImage();
    for (int k = 0; k < legend.itemCount(); ++k) {
        auto *entry = qobject_cast<QCPPlottableLegendItem *>(legend.item(k));
        QVERIFY(entry != nullptr);
        if (auto *graph = qobject_cast<QCPGraph *>(entry->plottable())) {
            const QCPScatterStyle mark = graph->scatterStyle();
            QVERIFY2(mark.size() + mark.pen().widthF() <= legend.iconSize().height(),
                     qPrintable(graph->name()));
        }
        const QRect icon(entry->rect().topLeft(), legend.iconSize());
        int drawn = 0;
        for (int y = icon.top(); y <= icon.bottom(); ++y)
            for (int x = icon.left(); x <= icon.right(); ++x)
                drawn += picture.pixelColor(x, y) != legend.brush().color() ? 1 : 0;
        QVERIFY2(drawn > 0, qPrintable(entry->plottable()->name()));
    }
}

void InsightWindowsTest::APictureNamedBareGetsItsTypesExtension() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const struct {
        TPictureType type;
        const char *typed;
        const char *written;
    } cases[] = {{TPictureType::Png, "bare", "bare.png"},
                 {TPictureType::Svg, "bare", "bare.svg"},
                 {TPictureType::Svg, "named.svg", "named.svg"}};
    for (const auto &entry : cases) {
        const QString path =
            ChoosePictureFile(nullptr, QStringLiteral("View"), entry.type, [&](QFileDialog &dialog) {
                dialog.setDirectory(folder.path());
                QTimer::singleShot(0, &dialog, [&dialog, &entry] {
                    dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                        ->setText(QString::fromUtf8(entry.typed));
                    static_cast<QDialog &>(dialog).accept();
                });
                return dialog.exec() == QDialog::Accepted;
            });
        QCOMPARE(path, folder.filePath(QString::fromUtf8(entry.written)));
    }
}

// A disk that fills up while a picture is written: the export names the file and the system's reason
// and the earlier picture stays as it was.
void InsightWindowsTest::AFailedExportKeepsTheEarlierPictureAndNamesTheReason() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    SetTask(9, "2.5", 12);
    window_->StartBtnClick();
    window_->PlotClick();
    TVariantPlotW *plot = window_->VariantPlotWindow();
    window_->View->click();
    window_->table->SetCurrentRow(1);
    const std::pair<const char *, std::function<bool(const QString &)>> exports[] = {
        {"plot.png", [&](const QString &path) { return plot->ExportPng(path); }},
        {"plot.svg", [&](const QString &path) { return plot->ExportSvg(path); }},
        {"sketch.png", [&](const QString &path) { return viewport_->ExportPng(path); }},
        {"sketch.svg", [&](const QString &path) { return viewport_->ExportSvg(path); }},
    };
    const QByteArray earlier = "the earlier picture";
    for (const auto &[name, write] : exports) {
        const QString path = folder.filePath(QString::fromUtf8(name));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), earlier.size());
        file.close();
        QString error = "no error";
        try {
            const TFileSizeLimit limit(64);
            write(path);
        } catch (const TrobixError &failure) {
            error = QString::fromUtf8(failure.what());
        }
        QCOMPARE(error, "Cannot create file \"" + path + "\". File too large");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
        file.close();
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

QTEST_MAIN(InsightWindowsTest)
#include "InsightWindowsTest.moc"
