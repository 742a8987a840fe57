// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/FlatToolBar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>

#include "gui/widgets/FlatButton.h"

namespace {

// A gap between button groups with an etched vertical line in its middle.
class TToolSeparator : public QWidget {
  public:
    TToolSeparator(int height, QWidget *parent) : QWidget(parent) {
        setFixedSize(TFlatToolBar::kSeparatorWidth, height);
    }

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        // The two lines fill the middle columns: a width of 8 gives x = 3, so dark is at 3 and
        // light at 4.
        const int x = width() / 2 - 1;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(x, 2, x, height() - 3);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(x + 1, 2, x + 1, height() - 3);
    }
};

}  // namespace

TFlatToolBar::TFlatToolBar(QSize buttonSize, QWidget *parent)
    : QWidget(parent), buttonSize_(buttonSize), row_(new QHBoxLayout(this)) {
    // The bottom margin keeps the children off the strip where paintEvent draws the etched line.
    row_->setContentsMargins(0, 0, 0, kLineHeight);
    row_->setSpacing(0);
    // The stretch stays the last item and takes the spare width, which keeps the buttons to the
    // left; AddButton and AddSeparator insert at count() - 1, just before it.
    row_->addStretch(1);
    setFixedHeight(buttonSize.height() + kLineHeight);
}

TFlatButton *TFlatToolBar::AddButton(const QString &objectName) {
    auto *button = new TFlatButton(this);
    button->setObjectName(objectName);
    button->setFixedSize(buttonSize_);
    button->setIconSize(QSize(16, 16));
    row_->insertWidget(row_->count() - 1, button);
    return button;
}

void TFlatToolBar::AddSeparator(const QString &objectName) {
    auto *separator = new TToolSeparator(buttonSize_.height(), this);
    separator->setObjectName(objectName);
    row_->insertWidget(row_->count() - 1, separator);
}

// Adds up the actual widths, which are set when each child is created and so are known before any
// layout pass. The stretch has no widget and is skipped, as are children hidden explicitly;
// isHidden(), unlike a test for visibility, still counts the buttons while the bar itself is not
// yet shown. Three buttons of 24 and one separator give 80.
QSize TFlatToolBar::sizeHint() const {
    int width = 0;
    for (int i = 0; i < row_->count(); ++i) {
        const QWidget *item = row_->itemAt(i)->widget();
        if (item != nullptr && !item->isHidden()) width += item->width();
    }
    return QSize(width, buttonSize_.height() + kLineHeight);
}

int TFlatToolBar::FittedWidth() const { return std::max(sizeHint().width(), minimumWidth()); }

void TFlatToolBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const int y = height() - kLineHeight;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, y, width() - 1, y);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, y + 1, width() - 1, y + 1);
}
