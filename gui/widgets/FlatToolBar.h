// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFlatToolBar: a flat tool bar of fixed-size flat buttons and separators, left-aligned, with an
// etched line along its bottom edge. It is as wide as its buttons, or its minimum width when that is
// larger. The main window uses one as its menu bar and one as its command bar.
#include <QWidget>

class QHBoxLayout;
class TFlatButton;

class TFlatToolBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kLineHeight = 2;
    static constexpr int kSeparatorWidth = 8;

    TFlatToolBar(QSize buttonSize, QWidget *parent = nullptr);

    TFlatButton *AddButton(const QString &objectName);
    void AddSeparator(const QString &objectName);

    QSize ButtonSize() const { return buttonSize_; }
    QSize sizeHint() const override;
    // The width it takes: its buttons' width, at least the minimum width.
    int FittedWidth() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QSize buttonSize_;
    QHBoxLayout *row_;
};
