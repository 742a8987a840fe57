// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/SpinEditFlat.h"

#include <qdrawutil.h>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSpinBox>
#include <algorithm>

#include "core/text/NumberText.h"
#include "core/text/TrobixError.h"

namespace {

// Draws the control and tells the mouse handling where its parts are.
class TFlatSpinLook : public QProxyStyle {
  public:
    // The proxy takes ownership of the Fusion style passed to it. The control is still being
    // constructed at this point, so only the reference is stored; its settings are read later, on
    // each call.
    explicit TFlatSpinLook(const TSpinEditFlat &owner)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), owner_(owner) {}

    // Painting and Qt's hit testing both take the parts from here, so a change moves the painted
    // button and the clickable one together. Other controls and other widgets get Fusion's own
    // rectangles.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override {
        if (control != CC_SpinBox || widget != &owner_)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect field = FieldOf(option->rect);
        const int width = owner_.ButtonWidth();
        // With the flat bevel, a control 60 wide and 21 high has its field at x 1 to 58 and y 1 to
        // 19. A 17-pixel button then takes x 42 to 58, the strip 40 and 41, and the edit field 3
        // to 39.
        const QRect buttons(field.right() - width + 1, field.top(), width, field.height());
        switch (part) {
            case SC_SpinBoxUp:
                // The halves meet without gap or overlap, and an odd row goes to the lower one: of
                // 19 rows, up gets 9 and down 10.
                return buttons.adjusted(0, 0, 0, -(buttons.height() - buttons.height() / 2));
            case SC_SpinBoxDown:
                return buttons.adjusted(0, buttons.height() / 2, 0, 0);
            case SC_SpinBoxEditField:
                return QRect(field.left() + 2, field.top(),
                             buttons.left() - TSpinEditFlat::kSeparatorWidth - field.left() - 2,
                             field.height());
            case SC_SpinBoxFrame:
                return option->rect;
            default:
                return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override {
        const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
        if (control != CC_SpinBox || widget != &owner_ || spin == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->save();
        const QPalette &palette = option->palette;
        painter->fillRect(option->rect, palette.brush(QPalette::Base));
        DrawBorder(*painter, option->rect, palette);
        DrawButton(*painter, *spin, SC_SpinBoxUp, QAbstractSpinBox::StepUpEnabled, widget);
        DrawButton(*painter, *spin, SC_SpinBoxDown, QAbstractSpinBox::StepDownEnabled, widget);
        painter->restore();
    }

    // The border wins over the bevel when both are set. The insets of 2 and 1 pixels must match
    // the widths DrawBorder paints, or the buttons would cover the edge or stand away from it.
    QRect FieldOf(const QRect &outer) const {
        if (owner_.BorderStyle() == TSpinEditFlat::TBorderStyle::Single) return outer.adjusted(2, 2, -2, -2);
        if (owner_.BevelKind() == TSpinEditFlat::TBevelKind::Flat) return outer.adjusted(1, 1, -1, -1);
        return outer;
    }

  private:
    void DrawBorder(QPainter &painter, const QRect &outer, const QPalette &palette) const {
        if (owner_.BorderStyle() == TSpinEditFlat::TBorderStyle::Single) {
            qDrawShadePanel(&painter, outer, palette, true, 2);
        } else if (owner_.BevelKind() == TSpinEditFlat::TBevelKind::Flat) {
            // Four strips a pixel wide rather than a line: at a fractional scale a line of one pixel
            // lands on one side of the edge's device pixels and leaves the others to the background.
            const QColor dark = palette.color(QPalette::Dark);
            painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), 1), dark);
            painter.fillRect(QRect(outer.left(), outer.bottom(), outer.width(), 1), dark);
            painter.fillRect(QRect(outer.left(), outer.top(), 1, outer.height()), dark);
            painter.fillRect(QRect(outer.right(), outer.top(), 1, outer.height()), dark);
        }
    }

    void DrawButton(QPainter &painter, const QStyleOptionSpinBox &option, SubControl part,
                    QAbstractSpinBox::StepEnabledFlag step, const QWidget *widget) const {
        const QRect rect = subControlRect(CC_SpinBox, &option, part, widget);
        // The state flags describe the whole control; activeSubControls narrows them to one half,
        // so pressing up does not darken down.
        const bool pressed = (option.activeSubControls & part) && (option.state & State_Sunken);
        const bool hot = (option.activeSubControls & part) && (option.state & State_MouseOver);
        const QPalette &palette = option.palette;
        QColor face = palette.color(QPalette::Button);
        if (pressed)
            face = face.darker(112);
        else if (hot)
            face = face.lighter(106);
        painter.fillRect(rect, face);
        if (pressed) {
            painter.setPen(palette.color(QPalette::Mid));
            painter.drawLine(rect.topLeft(), rect.topRight());
        }
        if (!owner_.BtnFlat() && !pressed) qDrawShadePanel(&painter, rect, palette, false, 1);
        // Without wrapping, the up flag is missing at the maximum and the down flag at the
        // minimum, so just that arrow turns grey. Disabling the control greys both.
        const bool enabled = (option.stepEnabled & step) && (option.state & State_Enabled);
        DrawArrow(painter, rect, part == SC_SpinBoxUp, pressed,
                  palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    }

    static void DrawArrow(QPainter &painter, const QRect &rect, bool up, bool pressed, const QColor &colour) {
        // QRect::center() rounds down, so an even width needs one pixel more: x 42 to 58 and x 42
        // to 57 both put the tip at 50. A pressed arrow shifts one pixel right and down.
        const int x = rect.center().x() + (pressed ? 1 : 0) + 1 - (rect.width() % 2);
        const int y = rect.center().y() + (pressed ? 1 : 0);
        const QPolygon arrow = up ? QPolygon({QPoint(x - 3, y + 1), QPoint(x + 3, y + 1), QPoint(x, y - 2)})
                                  : QPolygon({QPoint(x - 3, y - 1), QPoint(x + 3, y - 1), QPoint(x, y + 2)});
        painter.setPen(colour);
        painter.setBrush(colour);
        painter.drawPolygon(arrow);
    }

    const TSpinEditFlat &owner_;
};

}  // namespace

TSpinEditFlat::TSpinEditFlat(QWidget *parent)
    : QSpinBox(parent), separator_(new QWidget(this)), look_(std::make_unique<TFlatSpinLook>(*this)) {
    // A plain QWidget does not fill its own background, so the white needs both the auto fill and
    // the Window colour.
    separator_->setAutoFillBackground(true);
    QPalette white = separator_->palette();
    white.setColor(QPalette::Window, Qt::white);
    separator_->setPalette(white);
    // Without an explicit hide the strip would appear together with its parent; SetBtnFlat decides
    // when it shows.
    separator_->hide();
    // setStyle does not take ownership: look_ keeps the style alive.
    setStyle(look_.get());
    setFixedHeight(kDefaultHeight);
}

// The style belongs to this control; the widget must stop using it before it goes.
TSpinEditFlat::~TSpinEditFlat() { setStyle(nullptr); }

// Turning it off keeps the button width last set, but DrawButton then gives the button its raised
// edge again.
void TSpinEditFlat::SetBtnFlat(bool on) {
    btnFlat_ = on;
    if (on) buttonWidth_ = kFlatButtonWidth;
    separator_->setVisible(on);
    Restyle();
}

void TSpinEditFlat::SetFlatStyle(bool on) {
    flatStyle_ = on;
    if (!on) return;
    // Border and bevel are set directly, not through their setters, so that the control is laid
    // out just once, by SetBtnFlat.
    borderStyle_ = TBorderStyle::None;
    bevelKind_ = TBevelKind::Flat;
    SetBtnFlat(true);
}

void TSpinEditFlat::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    Restyle();
}

void TSpinEditFlat::SetBevelKind(TBevelKind kind) {
    bevelKind_ = kind;
    Restyle();
}

// Any text that fits the length is kept; only a whole number within the range is a value yet.
QValidator::State TSpinEditFlat::validate(QString &input, int &pos) const {
    if (input.size() > lineEdit()->maxLength()) return QValidator::Invalid;
    const QValidator::State own = QSpinBox::validate(input, pos);
    // QSpinBox would refuse letters or a number out of range and block the keystroke. Reported as
    // Intermediate, the text stays in the field, while value() keeps the last accepted number.
    return own == QValidator::Acceptable ? own : QValidator::Intermediate;
}

// A step starts from the typed value, as the platform's spin edit steps: 150 in a field of 0 to 100
// steps up to 100, an empty field of 1 to 5 to 2.
void TSpinEditFlat::stepBy(int steps) {
    // The sum is taken in 64 bits and clamped before the cast: 2147483647 plus a step of 1 would
    // overflow an int.
    const int64_t stepped =
        static_cast<int64_t>(ValueAsWritten()) + static_cast<int64_t>(steps) * singleStep();
    setValue(static_cast<int>(std::clamp<int64_t>(stepped, minimum(), maximum())));
    selectAll();
}

int32_t TSpinEditFlat::ValueInRange() const { return std::clamp(ValueAsWritten(), minimum(), maximum()); }

void TSpinEditFlat::BringIntoRange() { setValue(ValueInRange()); }

void TSpinEditFlat::focusOutEvent(QFocusEvent *event) {
    // This must come before the base handler, which would replace unacceptable text with the
    // previous value: 150 typed over 40 in a field of 0 to 100 has to become 100, not 40.
    if (!TypingDisabled()) BringIntoRange();
    QSpinBox::focusOutEvent(event);
}

void TSpinEditFlat::keyPressEvent(QKeyEvent *event) {
    // Enter follows the same order, so the base handler finds a value within the range when it
    // reports the end of editing.
    if (!TypingDisabled() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        BringIntoRange();
    QSpinBox::keyPressEvent(event);
}

void TSpinEditFlat::SetMaxTextLength(int length) { lineEdit()->setMaxLength(length); }

void TSpinEditFlat::SetTypingDisabled(bool disabled) { lineEdit()->setReadOnly(disabled); }

bool TSpinEditFlat::TypingDisabled() const { return lineEdit()->isReadOnly(); }

// Reads the text, not value(), which lags behind while the text is not acceptable. Text that
// TextToInt rejects with a TrobixError counts as the minimum.
int32_t TSpinEditFlat::ValueAsWritten() const {
    try {
        return TextToInt(lineEdit()->text().toStdString());
    } catch (const TrobixError &) {
        return minimum();
    }
}

QRect TSpinEditFlat::SpinButtonRect() const {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this) |
           style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, this);
}

// The cast holds because the constructor alone sets look_, and to a TFlatSpinLook. The header
// knows it just as a QStyle.
QRect TSpinEditFlat::FieldRect() const { return static_cast<const TFlatSpinLook &>(*look_).FieldOf(rect()); }

void TSpinEditFlat::resizeEvent(QResizeEvent *event) {
    QSpinBox::resizeEvent(event);
    // The base class lays out the edit field but knows nothing of the strip, which has to follow
    // the button here.
    PlaceSeparator();
}

void TSpinEditFlat::PlaceSeparator() {
    const QRect buttons = SpinButtonRect();
    separator_->setGeometry(buttons.left() - kSeparatorWidth, buttons.top(), kSeparatorWidth,
                            buttons.height());
}

// Lays the edit field out again for the new border and button, and repaints.
void TSpinEditFlat::Restyle() {
    // QSpinBox does not notice the settings kept in this class. Handling a style change makes it
    // ask the style for the edit field's rectangle again.
    QEvent styleChange(QEvent::StyleChange);
    QSpinBox::changeEvent(&styleChange);
    PlaceSeparator();
    update();
}

void MakeFlatField(TSpinEditFlat &field, int minimum, int maximum, int value, int maxTextLength) {
    field.SetBtnFlat(true);
    field.SetFlatStyle(true);
    // The range goes before the value, since setValue clamps to the range in force: with the
    // default of 0 to 99, a value of 500 would end as 99.
    field.setRange(minimum, maximum);
    field.setValue(value);
    field.SetMaxTextLength(maxTextLength);
}
