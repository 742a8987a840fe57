// SPDX-License-Identifier: GPL-3.0-or-later
// The flat spin edit: its two switches and what they leave on the screen (a borderless field with a
// flat bevel, a 17-pixel flat button at the right end and a 2-pixel white strip left of it), the
// spin box's own value handling, the disabled typing, the text length limit and the value a
// project file stores.
#include <QLineEdit>
#include <QTest>

#include "gui/widgets/SpinEditFlat.h"

namespace {

QImage Painted(TSpinEditFlat &field) { return field.grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

class SpinEditFlatTest : public QObject {
    Q_OBJECT

  private slots:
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
        QCOMPARE(strip.geometry().right() + 1, button.left());
        QCOMPARE(strip.height(), button.height());
        QCOMPARE(strip.palette().color(QPalette::Window), QColor(Qt::white));
    }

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

    void btnFlatOffHidesTheStripAndKeepsTheWideButton() {
        TSpinEditFlat field;
        field.resize(60, 21);
        field.SetBtnFlat(true);
        field.SetBtnFlat(false);
        QVERIFY(!field.BtnFlat());
        QVERIFY(field.SeparatorStrip().isHidden());
        QCOMPARE(field.SpinButtonRect().width(), 17);
    }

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
        QCOMPARE(image.pixel(0, 0), bevel.rgb());
        QCOMPARE(image.pixel(59, 20), bevel.rgb());
        QCOMPARE(image.pixel(30, 0), bevel.rgb());
        const QRect button = field.SpinButtonRect();
        QCOMPARE(button.left(), 60 - 1 - 17);
        const int middle = button.center().y();
        QCOMPARE(image.pixel(button.left() - 1, middle), QColor(Qt::white).rgb());
        QCOMPARE(image.pixel(button.left() - 2, middle), QColor(Qt::white).rgb());
        QCOMPARE(image.pixel(button.left() + 1, button.top() + 1),
                 field.palette().color(QPalette::Button).rgb());
    }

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
        field.SetTypingDisabled(true);
        field.resize(60, 21);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const QRect button = field.SpinButtonRect();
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
        QCOMPARE(field.value(), 12);
        QCOMPARE(field.text(), QStringLiteral("12"));
    }

    void typedTextIsLimitedInLength() {
        TSpinEditFlat field;
        MakeFlatField(field, 0, 100, 4, 3);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.setFocus();
        field.findChild<QLineEdit *>()->clear();
        QTest::keyClicks(&field, QStringLiteral("1000"));
        QCOMPARE(field.text(), QStringLiteral("100"));
        QCOMPARE(field.value(), 100);
    }

    void valueAsWrittenReadsTheText() {
        TSpinEditFlat field;
        MakeFlatField(field, 3, 20, 8, 2);
        QCOMPARE(field.ValueAsWritten(), 8);
        field.findChild<QLineEdit *>()->setText(QString());
        QCOMPARE(field.ValueAsWritten(), 3);
        field.findChild<QLineEdit *>()->setText(QStringLiteral("15"));
        QCOMPARE(field.ValueAsWritten(), 15);
    }
};

QTEST_MAIN(SpinEditFlatTest)
#include "SpinEditFlatTest.moc"
