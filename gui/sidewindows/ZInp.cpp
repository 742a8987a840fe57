// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sidewindows/ZInp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/search/VariantChecks.h"
#include "gui/widgets/ActiveControlWatch.h"
#include "gui/widgets/GuiErrorReport.h"

namespace {

// Runs a check of typed tooth numbers: a two-row grid supplies the texts, the core turns them into
// a variant, and the result is shown beside the grid. Each check reads the grid afresh through
// ToothNumberCells, so a row filled in by CheckUnderTask goes the same way as typed input.
// Button1Click takes the task and settings from the host and also has the variant sketched, while
// CheckUnderTask uses the task it is given and settings of its own. The grid must have its items
// before either check or any signal handler runs, so the constructor fills it before connecting.
const TCheckWindow::TLayout kLayout{
    .caption = QT_TRANSLATE_NOOP("TCheckWindow", "По числам зубьев"),
    .left = 256,
    .top = 266,
    .clientWidth = 326,
    .smallOuterHeight = 160,
    .largeOuterHeight = 260,
    .helpButtonLeft = 292,
    .helpButtonTop = 102,
    .findLeft = 242,
    .findTop = 66,
    .memo = QRect(2, 137, 322, 98),
    .help = {QT_TRANSLATE_NOOP("TCheckWindow", "Введите числа зубьев в ячейки соответствующие выбраной "),
             QT_TRANSLATE_NOOP("TCheckWindow", "схеме, а остальные оставте пустыми. Нажмите кнопку "),
             QT_TRANSLATE_NOOP("TCheckWindow", "\"Найти\"."), "",
             QT_TRANSLATE_NOOP("TCheckWindow", "Нулевое значение передаточного отношения означает не "),
             QT_TRANSLATE_NOOP("TCheckWindow", "возможность существования введённых значений в заданых "),
             QT_TRANSLATE_NOOP("TCheckWindow", "условиях.")},
};

// Must not exceed the five elements of the arrays in ToothNumberCells and CheckUnderTask, which
// are indexed by column without a bounds check.
constexpr int kWheelColumns = 5;
constexpr int kHeaderRow = 0;
constexpr int kInputRow = 1;
constexpr int kCellWidth = 64;
constexpr int kCellHeight = 24;
// Two rows of 24 pixels take 48 of these 51; five columns of 64 take 320 of the layout's 326
// pixels of width. Both scroll bars are switched off, so a larger cell needs a larger grid.
constexpr int kGridHeight = 51;

QTableWidget *MakeGrid(QWidget *parent, int width) {
    auto *grid = new QTableWidget(2, kWheelColumns, parent);
    grid->setObjectName("StringGrid1");
    grid->setGeometry(0, 0, width, kGridHeight);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The editor follows the current cell by ShowEditor, not by the view's own trigger.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    for (int column = 0; column < kWheelColumns; ++column) {
        grid->setColumnWidth(column, kCellWidth);
    }
    grid->setRowHeight(kHeaderRow, kCellHeight);
    grid->setRowHeight(kInputRow, kCellHeight);
    return grid;
}

// A cell of the fixed header row: neither selectable nor editable, drawn in the button colour.
QTableWidgetItem *MakeHeaderItem(const QString &text, const QPalette &palette) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::NoItemFlags);
    item->setBackground(palette.color(QPalette::Button));
    item->setForeground(palette.color(QPalette::ButtonText));
    return item;
}

}  // namespace

TZInp::TZInp(ICheckHost &host, QWidget *parent) : TCheckWindow(host, kLayout, parent) {
    setObjectName("ZInp");
    StringGrid1 = MakeGrid(this, kLayout.clientWidth);
    StaticText2 = AddStaticText("StaticText2", "i =", 16, 105);
    Edit1 = AddEdit("Edit1", "", 32, 103);
    setTabOrder(StringGrid1, Button1);
    setTabOrder(Button1, Edit1);
    // Comes before the connections below, so selecting the first cell does not call ShowEditor
    // during construction.
    FormCreate();
    connect(Button1, &QPushButton::clicked, this, &TZInp::Button1Click);
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { ShowEditor(row, column); });
    // No delete is needed: the watch makes the grid its QObject parent and goes with it.
    auto *watch = new TActiveControlWatch(*this, *StringGrid1);
    connect(watch, &TActiveControlWatch::entered, this, [this] {
        // Arriving in the grid without changing the cell emits no currentCellChanged, so the
        // editor is opened from here as well.
        ShowEditor(StringGrid1->currentRow(), StringGrid1->currentColumn());
        Button1Click();
    });
    connect(watch, &TActiveControlWatch::left, this, &TZInp::Button1Click);
}

void TZInp::FormCreate() {
    for (int k = 1; k <= kWheelColumns; ++k) {
        // The table owns its items. CheckUnderTask relies on each input cell having one, as it
        // sets the text without a null check.
        StringGrid1->setItem(kInputRow, k - 1, new QTableWidgetItem(QString::number(0)));
        StringGrid1->setItem(kHeaderRow, k - 1, MakeHeaderItem("z" + QString::number(k), palette()));
    }
    StringGrid1->setCurrentCell(kInputRow, 0);
}

// The grid keeps its editor open on the current cell, and the fixed row never becomes current.
void TZInp::ShowEditor(int row, int column) {
    if (row == kHeaderRow) {
        // Moving the current cell emits currentCellChanged, which calls this method again with the
        // input row; that second call opens the editor, hence the return. A click leading to row
        // 0, column 2 thus ends in row 1, column 2.
        StringGrid1->setCurrentCell(kInputRow, column);
        return;
    }
    const QWidget *focus = QApplication::focusWidget();
    // An open cell editor is a child of the grid and holds the focus itself, so both cases count.
    // Without this test a change of cell made by code would open an editor while the user is in
    // another control.
    const bool gridFocused = focus == StringGrid1 || StringGrid1->isAncestorOf(focus);
    if (row == kInputRow && gridFocused) {
        StringGrid1->editItem(StringGrid1->item(row, column));
    }
}

std::array<std::string, 5> TZInp::ToothNumberCells() const {
    std::array<std::string, 5> cells;
    for (int column = 0; column < kWheelColumns; ++column) {
        const QTableWidgetItem *item = StringGrid1->item(kInputRow, column);
        // The text is passed on as typed; a cell without an item gives an empty string.
        cells[column] = item != nullptr ? item->text().toStdString() : std::string();
    }
    return cells;
}

void TZInp::CheckUnderTask(const std::array<int32_t, 5> &teeth, int wheelCount, const TTask &task,
                           const QString &taskNote) {
    for (int column = 0; column < kWheelColumns; ++column) {
        const QString text =
            column < wheelCount ? QString::number(teeth[static_cast<size_t>(column)]) : QString();
        StringGrid1->item(kInputRow, column)->setText(text);
    }
    RunGuarded([&] {
        // A local object keeps this check away from the host's shared settings, which belong to
        // the current task.
        TRunSettings settings;
        const TGearVariant variant =
            CheckedVariantByToothNumbers(ToothNumberCells(), task, settings, host_.DecimalSeparator());
        ShowCheckedVariant(variant, task, settings, *Edit1);
        ShowCheckTaskNote(taskNote);
    });
}

void TZInp::Button1Click() {
    RunGuarded([this] {
        // Fetched once, so that the check, the shown result and the sketch all work on the same
        // task. An exception from the check skips both the display and the sketch.
        const TTask task = host_.CurrentTask();
        const TGearVariant variant = CheckedVariantByToothNumbers(
            ToothNumberCells(), task, host_.SharedSettings(), host_.DecimalSeparator());
        ShowCheckedVariant(variant, task, host_.SharedSettings(), *Edit1);
        host_.SketchCheckedVariant(task, variant);
    });
}
