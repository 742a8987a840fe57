// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sidewindows/SchemeCompareW.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrent>
#include <exception>

#include "core/models/SchemeCatalogue.h"
#include "core/text/TrobixError.h"
#include "gui/widgets/Language.h"

namespace {

// Runs one task under several schemes in the background and lists the outcomes in a table. Compare
// starts a single worker through QtConcurrent; when it ends, the watcher's finished signal brings
// control back to the window's thread in RunsEnded, which shows either the error text or the rows.
// The worker passes a failure on through error_, which the window clears before the start and
// reads only after the end, so the two threads do not touch it at once.
constexpr int kWidth = 900;
constexpr int kHeight = 340;
constexpr int kRowHeight = 20;
constexpr int kSchemeRole = Qt::UserRole;

// Every cell carries its scheme number, so a row's scheme is known without parsing the displayed
// text; the double click handler reads it from column 0.
QTableWidgetItem *Cell(const QString &text, int scheme) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(kSchemeRole, scheme);
    return item;
}

// The efficiency line of the scheme's note ("к.п.д.: 0,990...0,970"), the second of its two lines,
// in the windows' language; or the whole note.
QString EfficiencyNote(int scheme) {
    const QStringList lines = CoreText(SchemeInfo(scheme).note).split(QLatin1Char('\n'));
    // A note of any other number of lines is joined into one, so that it fits a single table row.
    return lines.size() == 2 ? lines[1].trimmed() : lines.join(QLatin1Char(' ')).simplified();
}

}  // namespace

TSchemeCompareW::TSchemeCompareW(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName("SchemeCompareW");
    setWindowTitle(tr("Сравнение схем"));
    resize(kWidth, kHeight);
    State = new QLabel(this);
    State->setObjectName("State");
    // The ten columns must keep the number and order of the header labels below and of the cells
    // built in ShowRows.
    Rows = new QTableWidget(0, 10, this);
    Rows->setObjectName("Rows");
    // The best efficiency and the smallest diameter of all the scheme's trains, beside the catalogue's
    // efficiency range, which assumes other mesh losses.
    Rows->setHorizontalHeaderLabels({tr("Схема"), tr("Найдено"), tr("№ лучшего"), tr("Числа зубьев"),
                                     QStringLiteral("I"), QStringLiteral("ΔI, %"), tr("Наиб. Z"),
                                     tr("Лучший к.п.д."), tr("Наим. D, мод."), tr("К.п.д. по каталогу")});
    Rows->verticalHeader()->hide();
    Rows->verticalHeader()->setDefaultSectionSize(kRowHeight);
    Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rows->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(State);
    layout->addWidget(Rows, 1);
    layout->addWidget(new QLabel(tr("Двойной щелчок по строке выбирает схему и запускает расчёт."), this));
    connect(Rows, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { emit schemeChosen(Rows->item(row, 0)->data(kSchemeRole).toInt()); });
    connect(&watcher_, &QFutureWatcher<std::vector<TSchemeComparisonRow>>::finished, this,
            &TSchemeCompareW::RunsEnded);
}

void TSchemeCompareW::Compare(const TProjectValues &project, char decimalSeparator) {
    // A call during a run is dropped. Starting a second worker here would let two of them write
    // error_.
    if (watcher_.isRunning()) return;
    State->setText(tr("Расчёт всех схем..."));
    Rows->setRowCount(0);
    error_.clear();
    // The project is copied into the lambda, so the caller may change or destroy its own while the
    // worker runs. The window is captured by pointer and must outlive the run.
    watcher_.setFuture(QtConcurrent::run([this, project, decimalSeparator] {
        try {
            return CompareSchemes(project, decimalSeparator, 0);
        } catch (const std::exception &error) {
            // The exception ends here as text. The empty vector only completes the future with the
            // same return type; RunsEnded looks at error_ first and never shows it.
            error_ = error.what();
            return std::vector<TSchemeComparisonRow>{};
        }
    }));
}

void TSchemeCompareW::RunsEnded() {
    if (!error_.empty()) {
        State->setText(QString::fromStdString(error_));
        return;
    }
    ShowRows(watcher_.result());
}

void TSchemeCompareW::ShowRows(const std::vector<TSchemeComparisonRow> &rows) {
    State->setText(tr("Каждая строка — расчёт задачи с одной лишь сменой номера схемы."));
    Rows->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TSchemeComparisonRow &row = rows[static_cast<size_t>(r)];
        QString teeth;
        // Without a best variant the tooth numbers stay empty, as do the other cells taken from
        // it, while the scheme still keeps its row.
        if (row.best) {
            for (int k = 0; k < row.wheelCount; ++k) {
                // Only the first wheelCount entries of z belong to the scheme: three wheels of 18,
                // 36 and 90 teeth give "18, 36, 90".
                teeth += (k == 0 ? "" : ", ") + QString::number(row.best->z[static_cast<size_t>(k)]);
            }
        }
        const QStringList cells = {
            QString::number(row.scheme),
            QString::number(row.suitableCount),
            row.best ? QString::number(row.best->number) : QString(),
            teeth,
            QString::fromStdString(row.ratioText),
            QString::fromStdString(row.deviationText),
            row.best ? QString::number(row.largestToothNumber) : QString(),
            QString::fromStdString(row.bestEfficiencyText),
            QString::fromStdString(row.smallestDiameterText),
            EfficiencyNote(row.scheme),
        };
        for (int c = 0; c < cells.size(); ++c) Rows->setItem(r, c, Cell(cells[c], row.scheme));
    }
    Rows->resizeColumnsToContents();
}
