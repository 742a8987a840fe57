// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TStatusBar: the status bar of the main window, two sunken panels: the first of a fixed width, the
// second taking the rest of the bar up to the size grip. A double click anywhere on it is reported.
#include <QString>
#include <QWidget>
#include <array>

class QSizeGrip;

class TStatusBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 19;
    static constexpr int kFirstPanelWidth = 150;

    explicit TStatusBar(QWidget *parent = nullptr);

    QString PanelText(int panel) const { return texts_.at(panel); }
    void SetPanelText(int panel, const QString &text);
    QRect PanelRect(int panel) const;

  signals:
    void DblClick();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

  private:
    std::array<QString, 2> texts_;
    QSizeGrip *grip_;
};
