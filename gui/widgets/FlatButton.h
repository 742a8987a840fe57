// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFlatButton: the flat button of the tool bars, the menu bar and the scheme catalogue. It shows no
// edge at rest, a thin raised edge under the mouse and a thin sunken edge while pressed, down
// (checked) or while its menu is open; a down button also gets a light face. Its icon is drawn in the
// Active mode under the mouse (the "hot" images) and in the Normal mode otherwise.
#include <QToolButton>

class TFlatButton : public QToolButton {
    Q_OBJECT
  public:
    explicit TFlatButton(QWidget *parent = nullptr);

    // Under the mouse now: the raised edge and the hot image.
    bool Hot() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void DrawContent(QPainter &painter, bool sunken) const;
};
