// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <algorithm>

// Keeps one radio button per item, with the item's index as its button id, and lays them out in
// columns on each resize. A choice by mouse or by SetItemIndex arrives in ItemToggled, which
// stores the index and emits Click; -1 means no choice.
TRadioGroup::TRadioGroup(const QString &title, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)), columns_(columns) {
    for (int i = 0; i < items.size(); ++i) {
        auto *item = new QRadioButton(items[i], this);
        items_.push_back(item);
        group_->addButton(item, i);
    }
    connect(group_, &QButtonGroup::idToggled, this, &TRadioGroup::ItemToggled);
}

void TRadioGroup::SetItemIndex(int index) {
    // With 3 items, 9 becomes 2 and -5 becomes -1; an empty group always yields -1.
    index = std::clamp(index, -1, Count() - 1);
    if (index == itemIndex_) return;
    if (index >= 0) {
        items_[index]->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for a
    // moment. ItemToggled ignores unchecking, so clearing emits no Click.
    group_->setExclusive(false);
    items_[itemIndex_]->setChecked(false);
    group_->setExclusive(true);
    itemIndex_ = -1;
}

void TRadioGroup::ItemToggled(int index, bool checked) {
    if (!checked || index == itemIndex_) return;
    itemIndex_ = index;
    emit Click();
}

void TRadioGroup::resizeEvent(QResizeEvent *event) {
    QGroupBox::resizeEvent(event);
    PlaceItems();
}

// Items go down the first column, then the second, as many to a column as fill all columns.
QRect TRadioGroup::ItemRect(int index) const {
    constexpr int left = 8;
    // Rounds up: 5 items in 2 columns need 3 rows, which puts item 4 in the second column, second
    // row. The minimum of 1 avoids dividing by zero when there are no items.
    const int rows = std::max(1, (Count() + columns_ - 1) / columns_);
    const int columnWidth = (width() - 2 * left) / columns_;
    const int rowHeight = std::max(kItemHeight, (height() - kTitleHeight - 4) / rows);
    return QRect(left + (index / rows) * columnWidth, kTitleHeight + (index % rows) * rowHeight, columnWidth,
                 kItemHeight);
}

void TRadioGroup::PlaceItems() {
    for (int i = 0; i < Count(); ++i) items_[i]->setGeometry(ItemRect(i));
}
