// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TRadioGroup: a group box of radio items laid out in columns and filled column by column. Its item
// index is the checked item, -1 when none is checked (only code can bring that about). Click is
// emitted whenever the checked item changes to an item, by the user or by code; clicking the item
// that is already checked, or unchecking all, emits nothing.
#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    static constexpr int kItemHeight = 20;
    // The frame's top edge lies below the title; the first row starts clear of it.
    static constexpr int kTitleHeight = 20;

    TRadioGroup(const QString &title, const QStringList &items, int columns, QWidget *parent = nullptr);

    int ItemIndex() const { return itemIndex_; }
    // Brings index into -1..count-1 first.
    void SetItemIndex(int index);
    int Count() const { return static_cast<int>(items_.size()); }
    QRadioButton &Item(int index) const { return *items_.at(index); }
    // Where an item lies in the group, for the group's present size.
    QRect ItemRect(int index) const;

  signals:
    void Click();

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void PlaceItems();
    void ItemToggled(int index, bool checked);

    std::vector<QRadioButton *> items_;
    QButtonGroup *group_;
    int columns_;
    int itemIndex_ = -1;
};
