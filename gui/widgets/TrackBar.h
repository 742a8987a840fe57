// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TTrackBar: a horizontal slider drawn as a track bar with a selection range: a white sunken channel,
// the selected band from SelStart to SelEnd filled with the highlight colour, tick marks above the
// channel (small triangles at the ends of the selection) and the thumb.
#include <QSlider>

class TTrackBar : public QSlider {
    Q_OBJECT
  public:
    explicit TTrackBar(QWidget *parent = nullptr);

    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }
    void SetSelStart(int value);
    void SetSelEnd(int value);

    // Pixel x of the centre of the thumb at a value.
    int PixelOf(int value) const;
    QRect ChannelRect() const;
    // The highlighted band; empty when the selection is.
    QRect SelectionBandRect() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QRect HandleRect() const;
    void DrawTicks(QPainter &painter, int bottom) const;

    int selStart_ = 0;
    int selEnd_ = 0;
};
