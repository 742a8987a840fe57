// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TPageControl: pages with their tabs drawn as flat buttons. The tab of the current page looks
// pressed, the tab under the mouse is hot-tracked (raised, its caption in the hot colour), a
// highlighted tab is filled with the highlight colour, and a disabled page's tab is greyed out and
// cannot be chosen. An etched line runs under the tabs across the whole width.
#include <QTabBar>
#include <QTabWidget>
#include <vector>

class TFlatTabBar : public QTabBar {
    Q_OBJECT
  public:
    static constexpr int kTabHeight = 24;

    explicit TFlatTabBar(QWidget *parent = nullptr);

    void SetTabHighlighted(int index, bool on);
    bool TabHighlighted(int index) const;
    int HotTab() const { return hotTab_; }

  protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

  private:
    void DrawTab(QPainter &painter, int index) const;
    void SetHotTab(int index);

    std::vector<bool> highlighted_;
    int hotTab_ = -1;
};

class TPageControl : public QTabWidget {
    Q_OBJECT
  public:
    explicit TPageControl(QWidget *parent = nullptr);

    TFlatTabBar &Tabs() const { return *tabs_; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    TFlatTabBar *tabs_;
};
