// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sidewindows/RunInsightW.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/search/RunAdvice.h"
#include "core/text/NumberText.h"
#include "gui/sidewindows/TaskNote.h"
#include "gui/widgets/Language.h"
#include "gui/widgets/TextFit.h"

namespace {

// Fills one tool window with the figures of a finished run, in either of two forms. ShowStats and
// ShowEveryCombination share the same note, summary, table and list, so each sets the table's
// columns afresh and clears the list before filling it. Advice lines carry their variant's number
// in the item's data; a click reads it back and emits variantChosen. The window itself computes no
// figures: it words and lays out what it is given.
constexpr int kWidth = 560;
constexpr int kHeight = 470;
constexpr int kRowHeight = 20;
constexpr int kNumberRole = Qt::UserRole;

// Enabled is the only flag set, so a cell can be neither edited nor selected. The table owns the
// item once setItem has taken it.
QTableWidgetItem *Cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QString Count(int32_t value) { return QString::fromStdString(IntToText(value)); }

QStringList StepColumns() {
    return {TRunInsightW::tr("Шаг поиска"), TRunInsightW::tr("Отсеяно точек"),
            TRunInsightW::tr("Даст отключение")};
}

// The table's columns afresh, emptied: the window shows the figures of both kinds of run in turn.
void SetColumns(QTableWidget &table, const QStringList &headers) {
    // Dropping the rows first deletes the old items, so nothing of the other kind of run survives
    // the change between three columns and two.
    table.setRowCount(0);
    table.setColumnCount(static_cast<int>(headers.size()));
    table.setHorizontalHeaderLabels(headers);
    // The resize mode belongs to an existing section, so this must follow setColumnCount.
    table.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

}  // namespace

TRunInsightW::TRunInsightW(QWidget *parent) : QWidget(parent, Qt::Tool) {
    setObjectName("RunInsightW");
    setWindowTitle(tr("Итоги прогона"));
    resize(kWidth, kHeight);
    auto *layout = new QVBoxLayout(this);
    TaskNote = MakeTaskNote(this);
    layout->addWidget(TaskNote);
    Summary = new QLabel(this);
    Summary->setObjectName("Summary");
    Summary->setWordWrap(true);
    Causes = new QTableWidget(this);
    Causes->setObjectName("Causes");
    SetColumns(*Causes, StepColumns());
    Causes->verticalHeader()->hide();
    Causes->verticalHeader()->setDefaultSectionSize(kRowHeight);
    Advice = new QListWidget(this);
    Advice->setObjectName("Advice");
    Advice->setWordWrap(true);
    layout->addWidget(Summary);
    layout->addWidget(Causes, 3);
    layout->addWidget(new QLabel(tr("Ближайшие варианты (щелчок открывает проверку по номеру):"), this));
    layout->addWidget(Advice, 2);
    connect(Advice, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int32_t number = item->data(kNumberRole).toInt();
        // An item without stored data reads as 0, so a click on a placeholder line, or on advice
        // without a variant, does nothing.
        if (number > 0) emit variantChosen(number);
    });
}

// The figures' names in the window's words.
QString EveryCombinationFigureName(const QString &name) {
    if (name == "combinations") return TRunInsightW::tr("Сочетаний свободных чисел зубьев");
    if (name == "evaluated") return TRunInsightW::tr("Проверено всеми условиями");
    if (name == "probed") return TRunInsightW::tr("Расчётов для поиска диапазонов");
    if (name == "suitable") return TRunInsightW::tr("Годных наборов");
    if (name == "rows") return TRunInsightW::tr("Строк в таблице");
    if (name == "stopped") return TRunInsightW::tr("Прервано");
    // An unknown name is shown as it came, so a figure added to the search still gets its row.
    return name;
}

void TRunInsightW::ShowEveryCombination(const std::string &figureLines, const QString &taskNote) {
    ShowTaskNote(*TaskNote, taskNote);
    Summary->setText(
        tr("Полный перебор: каждый набор чисел зубьев от 17 до Zmax проверен, кроме тех, "
           "что заведомо не могут быть годными."));
    // Counts of combinations and sets, not of points a step removed; no condition to switch off.
    SetColumns(*Causes, {tr("Показатель"), tr("Число")});
    for (const QString &line : QString::fromStdString(figureLines).split('\n', Qt::SkipEmptyParts)) {
        // The first '=' splits the line: "rows=12" gives 4, so the name is the 4 characters before
        // it and the value is what follows from position 5. A line without '=' gives -1, and both
        // cells then show the whole line.
        const qsizetype equals = line.indexOf('=');
        const int row = Causes->rowCount();
        Causes->insertRow(row);
        Causes->setItem(row, 0, Cell(EveryCombinationFigureName(line.left(equals))));
        Causes->setItem(row, 1, Cell(line.mid(equals + 1), Qt::AlignRight | Qt::AlignVCenter));
    }
    // The contents set the width of the number columns; the first column then stretches over the
    // room that is left.
    Causes->resizeColumnsToContents();
    Causes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Advice->clear();
    // Passing the list as the parent appends the item and hands it over. It has no variant number,
    // so clicking it emits nothing.
    new QListWidgetItem(tr("Полный перебор не пропускает годных наборов: советов нет."), Advice);
}

void TRunInsightW::ShowStats(const TSearchStats &stats, const TTask &task, int32_t optimumCount,
                             char decimalSeparator, const QString &taskNote) {
    ShowTaskNote(*TaskNote, taskNote);
    const int32_t suitable = stats.Removed(TCause::Suitable);
    QString summary = tr("Точек просмотрено: %1, годных: %2.").arg(Count(stats.points), Count(suitable));
    if (optimumCount > 0)
        summary += ' ' + tr("Оптимумов с равным наименьшим отклонением: %1.").arg(Count(optimumCount));
    Summary->setText(summary);
    SetColumns(*Causes, StepColumns());
    // The cast relies on the causes being numbered from 0 without gaps up to kCauseCount. Each
    // cause gets a row even when its count is zero, and so do the suitable points.
    for (int k = 0; k < kCauseCount; ++k) {
        const auto cause = static_cast<TCause>(k);
        const int row = Causes->rowCount();
        Causes->insertRow(row);
        Causes->setItem(row, 0, Cell(CoreText(CauseText(cause))));
        Causes->setItem(row, 1, Cell(Count(stats.Removed(cause)), Qt::AlignRight | Qt::AlignVCenter));
        // Assembly is also the fallback for causes that have no condition to switch off; the value
        // is used only when switchable holds, so for those it has no effect.
        const TMissCondition condition = cause == TCause::Limits          ? TMissCondition::Limits
                                         : cause == TCause::Neighbourhood ? TMissCondition::Neighbourhood
                                                                          : TMissCondition::Assembly;
        const bool switchable =
            cause == TCause::Limits || cause == TCause::Neighbourhood || cause == TCause::Assembly;
        // If switching off the limits alone would add 7 variants, the cell reads "+7". For a cause
        // that cannot be switched off it stays blank, which is different from "+0".
        Causes->setItem(row, 2,
                        Cell(switchable ? "+" + Count(stats.Alone(condition)) : QString(),
                             Qt::AlignRight | Qt::AlignVCenter));
    }
    Causes->resizeColumnsToContents();
    Causes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Advice->clear();
    for (const TAdviceLine &line : RunAdvice(stats, task, decimalSeparator)) {
        auto *item = new QListWidgetItem(KeptFiguresTogether(CoreText(line.text)), Advice);
        item->setData(kNumberRole, line.variantNumber);
    }
    // Tested after the loop, so this line appears only when RunAdvice returned nothing.
    if (Advice->count() == 0) new QListWidgetItem(tr("Все найденные варианты годны."), Advice);
}
