// SPDX-License-Identifier: GPL-3.0-or-later
// The flat spin edit: its two switches and what they leave on the screen (a borderless field with a
// flat bevel, a 17-pixel flat button at the right end and a 2-pixel white strip left of it), the
// spin box's own value handling, the disabled typing, the text length limit and the value a
// project file stores.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "gui/widgets/SpinEditFlat.h"

namespace {

// Drives the flat spin edit through its own calls, synthetic keys and clicks, then checks its
// state, its geometry and the pixels of a grab. Grabs are converted to RGB32, whose opaque pixels
// compare directly with QColor::rgb(). The typing cases come from a table: a row picks one of the
// field kinds by index, gives the keys to type and the closing key, and the test puts that field
// in a window with a second one that can take the focus. Tests that send input or read pixels show
// the widget and wait for its window first; the others work on a field that is never shown.
QImage Painted(TSpinEditFlat &field) { return field.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// A field of the main window and what follows it in the tab order, so that Tab takes the focus away.
struct TFieldKind {
    int minimum;
    int maximum;
    int value;
    // Counts characters, not digits: a comma or a minus sign uses up room too, so "1,5" just fits
    // a limit of 3.
    int maxTextLength;
};
// di, Zmax, Zaz and nw.
constexpr std::array<TFieldKind, 4> kFieldKinds{
    {{0, 100, 4, 3}, {1, 400, 100, 3}, {3, 20, 8, 2}, {1, 5, 3, 1}}};

// What is done after the field's text was selected: keys typed, then one key that ends the sequence.
struct TKeySequence {
    QString typed;
    Qt::Key last = Qt::Key_unknown;  // Key_unknown: nothing after the typing, the focus stays
};

}  // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data fills the table for the
// slot of the same name. No field is shared between tests, so their order does not matter.
class SpinEditFlatTest : public QObject {
    Q_OBJECT

  private slots:
    // The strip exists from the start as a hidden child. isHidden() reads the widget's own hide
    // flag; isVisible() would be false here in any case, because the field is never shown.
    void startsAsThePlainSpinBox() {
        TSpinEditFlat field;
        QVERIFY(!field.BtnFlat());
        QVERIFY(!field.FlatStyle());
        QCOMPARE(field.BorderStyle(), TSpinEditFlat::TBorderStyle::Single);
        QCOMPARE(field.BevelKind(), TSpinEditFlat::TBevelKind::None);
        QCOMPARE(field.ButtonWidth(), 15);
        QVERIFY(field.SeparatorStrip().isHidden());
        QCOMPARE(field.SeparatorStrip().parentWidget(), &field);
    }

    void btnFlatWidensTheButtonAndShowsTheStrip() {
        TSpinEditFlat field;
        field.resize(60, 21);
        field.SetBtnFlat(true);
        QVERIFY(field.BtnFlat());
        const QRect button = field.SpinButtonRect();
        QCOMPARE(button.width(), 17);
        QCOMPARE(button.right(), field.FieldRect().right());
        const QWidget &strip = field.SeparatorStrip();
        QVERIFY(!strip.isHidden());
        QCOMPARE(strip.width(), 2);
        // QRect::right() is the last column inside the rectangle (left + width - 1), so one is
        // added to get the first column after the strip. That column must be the button's first,
        // with neither a gap nor an overlap.
        QCOMPARE(strip.geometry().right() + 1, button.left());
        QCOMPARE(strip.height(), button.height());
        QCOMPARE(strip.palette().color(QPalette::Window), QColor(Qt::white));
    }

    // A second call with the same value must not widen the button again or move the strip further
    // left.
    void btnFlatSetTwiceLeavesTheSameLook() {
        TSpinEditFlat field;
        field.resize(60, 21);
        field.SetBtnFlat(true);
        const QRect button = field.SpinButtonRect();
        const QRect strip = field.SeparatorStrip().geometry();
        field.SetBtnFlat(true);
        QCOMPARE(field.SpinButtonRect(), button);
        QCOMPARE(field.SeparatorStrip().geometry(), strip);
    }

    // Switching off is not a full undo: the flag and the strip go, but the button keeps its 17
    // pixels instead of returning to the initial 15.
    void btnFlatOffHidesTheStripAndKeepsTheWideButton() {
        TSpinEditFlat field;
        field.resize(60, 21);
        field.SetBtnFlat(true);
        field.SetBtnFlat(false);
        QVERIFY(!field.BtnFlat());
        QVERIFY(field.SeparatorStrip().isHidden());
        QCOMPARE(field.SpinButtonRect().width(), 17);
    }

    // The dependence runs one way. Turning the flat style on also turns the flat button on and
    // replaces the border by the bevel; turning it off clears only its own flag and leaves those
    // three as they are.
    void flatStyleRemovesTheBorderAndTurnsBtnFlatOn() {
        TSpinEditFlat field;
        field.SetFlatStyle(true);
        QVERIFY(field.FlatStyle());
        QVERIFY(field.BtnFlat());
        QCOMPARE(field.BorderStyle(), TSpinEditFlat::TBorderStyle::None);
        QCOMPARE(field.BevelKind(), TSpinEditFlat::TBevelKind::Flat);
        field.SetFlatStyle(false);
        QVERIFY(!field.FlatStyle());
        QVERIFY(field.BtnFlat());
        QCOMPARE(field.BorderStyle(), TSpinEditFlat::TBorderStyle::None);
        QCOMPARE(field.BevelKind(), TSpinEditFlat::TBevelKind::Flat);
    }

    void flatLookOnTheScreen() {
        TSpinEditFlat field;
        MakeFlatField(field, 0, 100, 4, 3);
        field.resize(60, 21);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const QImage image = Painted(field);
        const QColor bevel = field.palette().color(QPalette::Dark);
        // The fixed positions hold only while one image pixel is one widget pixel: a field of 60
        // by 21 then has its last pixel at (59, 20). The three points are two opposite corners and
        // one inside the top edge.
        QCOMPARE(image.pixel(0, 0), bevel.rgb());
        QCOMPARE(image.pixel(59, 20), bevel.rgb());
        QCOMPARE(image.pixel(30, 0), bevel.rgb());
        const QRect button = field.SpinButtonRect();
        // Field width less the 1-pixel bevel less the button: 60 - 1 - 17 = 42. The button fills
        // columns 42 to 58, the bevel has column 59, and the strip checked below has columns 40
        // and 41.
        QCOMPARE(button.left(), 60 - 1 - 17);
        const int middle = button.center().y();
        QCOMPARE(image.pixel(button.left() - 1, middle), QColor(Qt::white).rgb());
        QCOMPARE(image.pixel(button.left() - 2, middle), QColor(Qt::white).rgb());
        // One pixel in from the button's corner, where its plain face colour is expected.
        QCOMPARE(image.pixel(button.left() + 1, button.top() + 1),
                 field.palette().color(QPalette::Button).rgb());
    }

    // The flat bevel runs round the whole field at any scale (SpinEditFlatTestScaled runs this at 1.5),
    // not covered by the text field inside it.
    void flatFrameIsWholeAtAnyScale() {
        TSpinEditFlat field;
        MakeFlatField(field, 0, 100, 4, 3);
        field.resize(60, 21);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const QImage image = Painted(field);
        const QColor bevel = field.palette().color(QPalette::Dark);
        // Compares by the sum of the three channel differences, so a slightly blended edge pixel
        // still counts as bevel. A pixel 19 off in each channel gives 57 and passes; 20 off in
        // each gives 60 and fails.
        const auto isBevel = [&](int x, int y) {
            const QColor pixel = image.pixelColor(x, y);
            return std::abs(pixel.red() - bevel.red()) + std::abs(pixel.green() - bevel.green()) +
                       std::abs(pixel.blue() - bevel.blue()) <
                   60;
        };
        // The edges come from the image, not from the widget's size: at a scale of 1.5 the 60
        // columns of the widget become 90 in the grab, and column 59 would lie inside the field.
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        for (int x = 0; x <= right; ++x) {
            QVERIFY2(isBevel(x, 0), qPrintable(QStringLiteral("top at %1").arg(x)));
            QVERIFY2(isBevel(x, bottom), qPrintable(QStringLiteral("bottom at %1").arg(x)));
        }
        for (int y = 0; y <= bottom; ++y) {
            QVERIFY2(isBevel(0, y), qPrintable(QStringLiteral("left at %1").arg(y)));
            QVERIFY2(isBevel(right, y), qPrintable(QStringLiteral("right at %1").arg(y)));
        }
    }

    // Values set by the program are clamped at once, unlike typed text, which may stay out of
    // range while the field has the focus.
    void valueStaysInItsRange() {
        TSpinEditFlat field;
        MakeFlatField(field, 1, 400, 100, 3);
        field.setValue(1000);
        QCOMPARE(field.value(), 400);
        field.setValue(-5);
        QCOMPARE(field.value(), 1);
    }

    void theButtonAndTheArrowKeysStep() {
        TSpinEditFlat field;
        MakeFlatField(field, 1, 20, 12, 2);
        // Disabling the typing must leave stepping alone, so the button and the arrow keys are
        // tried in this state.
        field.SetTypingDisabled(true);
        field.resize(60, 21);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const QRect button = field.SpinButtonRect();
        // The click goes to the field itself, in its coordinates. Two pixels below the button's
        // top edge is in the half that steps up; two above its bottom edge, further down, is in
        // the half that steps down.
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(button.center().x(), button.top() + 2));
        QCOMPARE(field.value(), 13);
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(button.center().x(), button.bottom() - 2));
        QCOMPARE(field.value(), 12);
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_Down);
        QCOMPARE(field.value(), 11);
    }

    void typingCanBeDisabled() {
        TSpinEditFlat field;
        MakeFlatField(field, 1, 20, 12, 2);
        field.SetTypingDisabled(true);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, QStringLiteral("7"));
        // The text is checked as well as the value, since a key that got through could alter the
        // text before the value follows.
        QCOMPARE(field.value(), 12);
        QCOMPARE(field.text(), QStringLiteral("12"));
    }

    void typedTextIsLimitedInLength() {
        TSpinEditFlat field;
        MakeFlatField(field, 0, 100, 4, 3);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.setFocus();
        // The spin box's lineEdit() is protected, so the inner field is reached as a child. It is
        // emptied first because the initial "4" would use up one of the three characters; after
        // that the last 0 of "1000" finds no room.
        field.findChild<QLineEdit *>()->clear();
        QTest::keyClicks(&field, QStringLiteral("1000"));
        QCOMPARE(field.text(), QStringLiteral("100"));
        QCOMPARE(field.value(), 100);
    }

    // The platform's spin edit: any text of the allowed length is kept while the focus stays, the value
    // is that text (the minimum when it is not an integer), and leaving the field, Enter or a step
    // brings it into the range.
    void typedTextAndValue_data() {
        // The kind is an index into kFieldKinds and the closing key travels as an int; the test
        // casts both back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        const auto row = [](const char *name, int kind, const char *typed, Qt::Key last, const char *text,
                            int value) {
            QTest::newRow(name) << kind << QString::fromUtf8(typed) << int(last) << QString::fromUtf8(text)
                                << value;
        };
        // The order must match kFieldKinds, because these enumerators are used as indices into it.
        enum { di, zmax, zaz, nw };
        row("di 150 kept while focused", di, "150", Qt::Key_unknown, "150", 150);
        row("di 150 then Tab", di, "150", Qt::Key_Tab, "100", 100);
        row("di 150 then Enter", di, "150", Qt::Key_Return, "100", 100);
        row("di 1000 stops at three characters", di, "1000", Qt::Key_unknown, "100", 100);
        row("di 50 then Tab", di, "50", Qt::Key_Tab, "50", 50);
        row("di 50 then Up", di, "50", Qt::Key_Up, "51", 51);
        // The result fits a step taken from the text and clamped afterwards: 150 - 1 = 149, then
        // 100. Clamping first and stepping next would give 99.
        row("di 150 then Down", di, "150", Qt::Key_Down, "100", 100);
        row("Zmax 500 kept while focused", zmax, "500", Qt::Key_unknown, "500", 500);
        row("Zmax 500 then Tab", zmax, "500", Qt::Key_Tab, "400", 400);
        row("Zmax 500 then Up", zmax, "500", Qt::Key_Up, "400", 400);
        row("Zmax 0 then Tab", zmax, "0", Qt::Key_Tab, "1", 1);
        row("Zaz empty kept while focused", zaz, "", Qt::Key_unknown, "", 3);
        row("Zaz empty then Tab", zaz, "", Qt::Key_Tab, "3", 3);
        // An empty text counts as the minimum, so the step starts from 3, not from the field's
        // earlier value of 8.
        row("Zaz empty then Up", zaz, "", Qt::Key_Up, "4", 4);
        row("Zaz 99 then Tab", zaz, "99", Qt::Key_Tab, "20", 20);
        row("nw letter kept while focused", nw, "x", Qt::Key_unknown, "x", 1);
        row("nw letter then Tab", nw, "x", Qt::Key_Tab, "1", 1);
        row("nw 9 then Tab", nw, "9", Qt::Key_Tab, "5", 5);
        // The text is not read up to the comma: it is no integer as a whole, so it becomes the
        // minimum 0 and not 1.
        row("di non-integer then Tab", di, "1,5", Qt::Key_Tab, "0", 0);
        row("di minus sign kept while focused", di, "-", Qt::Key_unknown, "-", 0);
    }

    void typedTextAndValue() {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(int, last);
        QFETCH(QString, text);
        QFETCH(int, value);
        const TFieldKind &field = kFieldKinds.at(static_cast<size_t>(kind));
        QWidget window;
        // Adding the fields to this layout makes them children of the window, which deletes them
        // when it goes out of scope.
        auto *layout = new QVBoxLayout(&window);
        auto *spin = new TSpinEditFlat;
        auto *next = new QLineEdit;
        layout->addWidget(spin);
        layout->addWidget(next);
        MakeFlatField(*spin, field.minimum, field.maximum, field.value, field.maxTextLength);
        window.show();
        // A widget has the keyboard focus only in the active window, so being exposed is not
        // enough here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        spin->setFocus();
        QVERIFY(spin->hasFocus());
        spin->selectAll();
        // Deletes the selected initial value even when the row types nothing; otherwise the rows
        // with an empty text would still hold it.
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClicks(spin, typed);
        // Sent to the widget that has the focus, as a real key press would be.
        if (last != Qt::Key_unknown) QTest::keyClick(QApplication::focusWidget(), Qt::Key(last));
        QCOMPARE(spin->text(), text);
        QCOMPARE(spin->hasFocus(), last != Qt::Key_Tab);
        // The unclamped reading: 150 in a field of 0 to 100 is still 150 while the focus stays,
        // whereas the ranged reading on the next line gives 100.
        QCOMPARE(spin->ValueAsWritten(), value);
        QCOMPARE(spin->ValueInRange(), std::clamp(value, field.minimum, field.maximum));
        // Without a closing key the text may lie outside the range, where the spin box's own value
        // need not equal it, so the two are compared only after one.
        if (last != Qt::Key_unknown) QCOMPARE(spin->value(), value);
    }

    void valueAsWrittenReadsTheText() {
        TSpinEditFlat field;
        MakeFlatField(field, 3, 20, 8, 2);
        QCOMPARE(field.ValueAsWritten(), 8);
        // Sets the text without any key or change of focus. Empty must then read as the minimum 3,
        // not as the last valid value 8.
        field.findChild<QLineEdit *>()->setText(QString());
        QCOMPARE(field.ValueAsWritten(), 3);
        field.findChild<QLineEdit *>()->setText(QStringLiteral("15"));
        QCOMPARE(field.ValueAsWritten(), 15);
    }
};

QTEST_MAIN(SpinEditFlatTest)
#include "SpinEditFlatTest.moc"
