// SPDX-License-Identifier: GPL-3.0-or-later
// The to-scale sketch of every evaluated scheme: its texts stand clear of each other, of every
// circle and of the picture's edge, for variants of every shape and every satellite count; the
// gaps are written with the task's decimal separator and their unit.
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/models/Evaluators.h"
#include "core/search/SchemeComparison.h"
#include "core/search/VariantChecks.h"
#include "gui/sidewindows/SchemeSketch.h"

namespace {

constexpr int kVariantsPerScheme = 6;
constexpr int32_t kLastNumberTried = 20000;

// The first variants of the sequence that the scheme's conditions of geometry let through (the
// neighbourhood, the limits and the assembly off, so that crowded and lopsided trains come too),
// with their completed tooth numbers.
std::vector<TGearVariant> VariantsOfScheme(int scheme) {
    TTask task = TaskWithScheme(TProjectValues{}, scheme);
    task.ratioText = "4";
    task.nbh = false;
    task.inZ = false;
    task.outZ = false;
    task.assembly = false;
    std::vector<TGearVariant> variants;
    for (int32_t number = 1; number <= kLastNumberTried && variants.size() < kVariantsPerScheme; ++number) {
        TRunSettings settings;
        TGearVariant variant = CheckedVariantByNumber(std::to_string(number), task, settings, '.');
        if (EvaluateVariant(task.scheme, variant, settings, task.assTol) != 0.0f) variants.push_back(variant);
    }
    return variants;
}

// Some of the circle's line lies in the rectangle: part of the rectangle is inside the circle and
// part outside.
bool Crosses(const TSketchCircle &circle, const QRectF &rect) {
    const double nearX = std::clamp(circle.centre.x(), rect.left(), rect.right());
    const double nearY = std::clamp(circle.centre.y(), rect.top(), rect.bottom());
    const double nearest = std::hypot(nearX - circle.centre.x(), nearY - circle.centre.y());
    const double farX =
        std::max(std::abs(rect.left() - circle.centre.x()), std::abs(rect.right() - circle.centre.x()));
    const double farY =
        std::max(std::abs(rect.top() - circle.centre.y()), std::abs(rect.bottom() - circle.centre.y()));
    return nearest < circle.radius && std::hypot(farX, farY) > circle.radius;
}

QString Describe(const TSchemeSketch &sketch) {
    QString teeth;
    for (int k = 1; k <= 5; ++k) teeth += QString::number(sketch.variant.Z[k]) + ' ';
    return QStringLiteral("scheme %1, nw %2, Z %3").arg(sketch.scheme).arg(sketch.variant.nw).arg(teeth);
}

}  // namespace

class SchemeSketchTest : public QObject {
    Q_OBJECT
  private slots:
    void TextsStandClearOfEachOtherAndOfTheCircles();
    void GapsHaveTheDecimalSeparatorAndTheirUnit();
};

void SchemeSketchTest::TextsStandClearOfEachOtherAndOfTheCircles() {
    for (const int scheme : EvaluatedSchemes()) {
        const std::vector<TGearVariant> variants = VariantsOfScheme(scheme);
        QVERIFY2(!variants.empty(), qPrintable(QString::number(scheme)));
        for (const TGearVariant &variant : variants) {
            for (const uint8_t nw : {1, 2, 3, 4, 5}) {
                TSchemeSketch sketch;
                sketch.scheme = scheme;
                sketch.variant = variant;
                sketch.variant.nw = nw;
                sketch.caption = QStringLiteral("Схема %1, вариант № 1048576").arg(scheme);
                const TSketchPlan plan = PlanSchemeSketch(sketch);
                const QRectF picture(QPointF(0, 0), SketchSize(sketch));
                for (size_t a = 0; a < plan.texts.size(); ++a) {
                    const TSketchText &text = plan.texts[a];
                    const QString where = Describe(sketch) + ": " + text.text;
                    QVERIFY2(picture.contains(text.rect), qPrintable(where));
                    for (size_t b = a + 1; b < plan.texts.size(); ++b)
                        QVERIFY2(!text.rect.intersects(plan.texts[b].rect),
                                 qPrintable(where + " and " + plan.texts[b].text));
                    for (const TSketchCircle &circle : plan.circles)
                        QVERIFY2(!Crosses(circle, text.rect),
                                 qPrintable(
                                     where +
                                     QStringLiteral(" crossed by a circle of radius %1").arg(circle.radius)));
                }
            }
        }
    }
}

void SchemeSketchTest::GapsHaveTheDecimalSeparatorAndTheirUnit() {
    TSchemeSketch sketch;
    sketch.scheme = 1;
    sketch.variant.Z[1] = 20;
    sketch.variant.Z[2] = 80;
    sketch.variant.Z[3] = 30;
    sketch.variant.nw = 3;
    for (const char separator : {'.', ','}) {
        sketch.decimalSeparator = separator;
        const TSketchPlan plan = PlanSchemeSketch(sketch);
        const auto gap = std::find_if(plan.texts.begin(), plan.texts.end(), [](const TSketchText &text) {
            return text.text.startsWith(QStringLiteral("зазор "));
        });
        QVERIFY(gap != plan.texts.end());
        // 2·50·sin 60° − 2·(30 + 2) = 22.6 tooth numbers, each half a module.
        const QChar point = QLatin1Char(separator);
        QCOMPARE(gap->text, QStringLiteral("зазор Z3: 22") + point + QStringLiteral("6 × 0") + point +
                                QStringLiteral("5 m"));
    }
}

QTEST_MAIN(SchemeSketchTest)
#include "SchemeSketchTest.moc"
