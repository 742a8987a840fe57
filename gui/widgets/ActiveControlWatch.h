// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Entering and leaving a control the way a form sees it: the control becomes or stops being the
// form's active control, that is the focus moves between it (or a widget inside it, such as a grid's
// cell editor) and another control of the same window. The focus leaving the window altogether (a
// message box, another window) and coming back to the same control is neither, so a check that
// reports an error on entering a field does not run again when its message box closes.
#include <QObject>
#include <QPointer>
#include <QWidget>

class TActiveControlWatch : public QObject {
    Q_OBJECT
  public:
    TActiveControlWatch(QWidget &window, QWidget &control);

  signals:
    void entered();
    void left();

  private:
    void FocusChanged(QWidget *old, QWidget *now);
    bool InControl(const QWidget *widget) const;

    QWidget &window_;
    QWidget &control_;
    QPointer<QWidget> activeControl_;
};
