// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TSpinEditFlat: the numeric input of the task and constraints pages (di, Depth, nw, Zmax, Zaz). It is
// the spin box with a flat look: no border, a flat one-pixel bevel, a flat spin button 17 pixels wide
// at the right end and a 2-pixel white strip that separates the button from the text. Value handling,
// range and the steps are those of the spin box, except that typing follows the platform's spin edit:
// the field limits only the length of the text and keeps what is typed while the focus stays in it,
// its value is that text read as an integer (the minimum when it is not one), and the value is
// brought into its range when the focus leaves the field, on Enter and on a step.
//
// The look is drawn by a style of the control's own, so that the mouse hits the same button rectangles
// that are painted. BtnFlat and FlatStyle keep the value last set; setting FlatStyle to false, like
// setting BtnFlat to false, leaves the look as it is, except that BtnFlat false hides the strip.
#include <QSpinBox>
#include <cstdint>
#include <memory>

class QStyle;

class TSpinEditFlat : public QSpinBox {
    Q_OBJECT
  public:
    enum class TBorderStyle { Single, None };
    enum class TBevelKind { None, Flat };

    static constexpr int kBaseButtonWidth = 15;
    static constexpr int kFlatButtonWidth = 17;
    static constexpr int kSeparatorWidth = 2;
    static constexpr int kDefaultHeight = 21;

    explicit TSpinEditFlat(QWidget *parent = nullptr);
    ~TSpinEditFlat() override;

    bool BtnFlat() const { return btnFlat_; }
    void SetBtnFlat(bool on);
    bool FlatStyle() const { return flatStyle_; }
    void SetFlatStyle(bool on);

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TBevelKind BevelKind() const { return bevelKind_; }
    void SetBevelKind(TBevelKind kind);

    // At most this many characters can be typed.
    void SetMaxTextLength(int length);
    // Typing disabled: only the spin button and the arrow keys change the value.
    void SetTypingDisabled(bool disabled);
    bool TypingDisabled() const;

    // The value as typed: the text read as an integer, the minimum when it is not one. A project file
    // stores it and a run reads it; it may lie outside the range until the focus leaves the field.
    int32_t ValueAsWritten() const;
    // The typed value within the range: what a run and a check take from the field.
    int32_t ValueInRange() const;
    // The typed value brought into the range and shown, as the field does when it loses the focus.
    void BringIntoRange();

    QValidator::State validate(QString &input, int &pos) const override;
    void stepBy(int steps) override;

    // Geometry of the look, in the control's coordinates.
    int ButtonWidth() const { return buttonWidth_; }
    QRect SpinButtonRect() const;  // both halves
    QRect FieldRect() const;       // inside the border or bevel
    const QWidget &SeparatorStrip() const { return *separator_; }

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void PlaceSeparator();
    void Restyle();

    bool btnFlat_ = false;
    bool flatStyle_ = false;
    TBorderStyle borderStyle_ = TBorderStyle::Single;
    TBevelKind bevelKind_ = TBevelKind::None;
    int buttonWidth_ = kBaseButtonWidth;
    QWidget *separator_;  // child of the control, shown while BtnFlat is on
    std::unique_ptr<QStyle> look_;
};

// The five fields of the main window: FlatStyle on, which turns BtnFlat on.
void MakeFlatField(TSpinEditFlat &field, int minimum, int maximum, int value, int maxTextLength);
