// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/TextFit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <algorithm>

void GrowToText(QLabel &label) {
    const QSize needed = label.sizeHint();
    label.resize(std::max(label.width(), needed.width()), std::max(label.height(), needed.height()));
}

void GrowToTextKeepingRightEdge(QLabel &label) {
    const int right = label.x() + label.width();
    GrowToText(label);
    label.move(right - label.width(), label.y());
}

int GrowToWidestLine(QPlainTextEdit &memo) {
    const QFontMetrics metrics(memo.font());
    int widest = 0;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
        widest = std::max(widest, metrics.horizontalAdvance(block.text().trimmed()));
    const int chrome = 2 * memo.frameWidth();
    const int margins = 2 * static_cast<int>(memo.document()->documentMargin());
    memo.resize(std::max(memo.width(), widest + margins + chrome + 1), memo.height());
    return memo.x() + memo.width();
}

QString KeptFiguresTogether(QString text) {
    constexpr QChar kNoBreakSpace(0x00a0);
    static const QRegularExpression numberThenPercent(QStringLiteral("(\\d) %"));
    text.replace(numberThenPercent, QStringLiteral("\\1") + kNoBreakSpace + QLatin1Char('%'));
    text.replace(QStringLiteral("№ "), QStringLiteral("№") + kNoBreakSpace);
    return text.replace(QStringLiteral(" = "), kNoBreakSpace + QStringLiteral("=") + kNoBreakSpace);
}
