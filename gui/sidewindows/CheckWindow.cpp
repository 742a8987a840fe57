// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sidewindows/CheckWindow.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <algorithm>

#include "core/engineering/FigureColumns.h"
#include "core/models/Evaluators.h"
#include "core/search/CheckVerdict.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/task/TaskFigures.h"
#include "core/text/NumberText.h"
#include "gui/sidewindows/TaskNote.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/Language.h"
#include "gui/widgets/TextFit.h"
#include "gui/widgets/WindowFrames.h"

namespace {

constexpr int kHelpButtonSize = 23;
// The controls were laid out for a small dialog font with 11-pixel characters.
constexpr int kFontPixels = 11;
constexpr int kFindWidth = 75;
constexpr int kFindHeight = 25;
constexpr int kEditWidth = 121;
constexpr int kNoteGap = 4;
constexpr int kNoteMargin = 6;

constexpr int kEditHeight = 19;
constexpr QChar kNoBreakSpace(0x00a0);
constexpr QChar kWordJoiner(0x2060);

// The figures wrap only between two of them: a name, its value and its unit stay on one line (the
// line breaker would also break after the slash of "ωс/ωвх").
QString WrappedFigures(const QString &figures) {
    const qsizetype heading = figures.indexOf(QStringLiteral(": "));
    const qsizetype listStart = heading < 0 ? 0 : heading + 2;
    QStringList items = figures.mid(listStart).split(QStringLiteral("; "));
    for (QString &item : items) {
        item.replace(QLatin1Char(' '), kNoBreakSpace);
        item.replace(QLatin1Char('/'), QStringLiteral("/") + kWordJoiner);
    }
    return figures.left(listStart) + items.join(QStringLiteral("; "));
}

QToolButton *MakeHelpButton(QWidget *parent, const char *name, int left, int top) {
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText("?");
    button->setGeometry(left, top, kHelpButtonSize, kHelpButtonSize);
    return button;
}

QPlainTextEdit *MakeHelpMemo(QWidget *parent, const QRect &place, const QStringList &lines) {
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName("Memo1");
    memo->setGeometry(place);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, parent->palette().color(QPalette::Window));
    memo->setPalette(palette);
    memo->setPlainText(lines.join('\n'));
    return memo;
}

}  // namespace

// The help's lines, each translated as a line, so that a translation keeps the help's layout.
static QStringList TranslatedLines(const QStringList &lines) {
    QStringList translated;
    for (const QString &line : lines) translated << TCheckWindow::tr(line.toUtf8().constData());
    return translated;
}

TCheckWindow::TCheckWindow(ICheckHost &host, const TLayout &layout, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), host_(host), layout_(layout) {
    setWindowTitle(tr(layout_.caption.toUtf8().constData()));
    KeepFrameButtons(*this, TFrameButtons::CloseOnly, false);
    setFont(TahomaFont(kFontPixels));
    Button1 = new QPushButton(tr("Найти"), this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(layout_.findLeft, layout_.findTop, kFindWidth, kFindHeight);
    // Qu2 stays down: the only member of an exclusive group cannot be released by a click.
    Qu2 = MakeHelpButton(this, "Qu2", layout_.helpButtonLeft, layout_.helpButtonTop);
    Qu2->setCheckable(true);
    Qu2->setChecked(true);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(Qu2);
    Qu1 = MakeHelpButton(this, "Qu1", layout_.helpButtonLeft, layout_.helpButtonTop);
    Qu1->raise();
    Memo1 = MakeHelpMemo(this, layout_.memo, TranslatedLines(layout_.help));
    // The window widens with its help text where the font in use needs it, keeping its right margin.
    const int memoRightMargin = layout_.clientWidth - layout_.memo.right() - 1;
    clientWidth_ = std::max(layout_.clientWidth, GrowToWidestLine(*Memo1) + memoRightMargin);
    connect(Qu1, &QToolButton::clicked, this, &TCheckWindow::Qu1Click);
    connect(Qu2, &QToolButton::clicked, this, &TCheckWindow::Qu2Click);
    WhyLabel = new QLabel(this);
    WhyLabel->setObjectName("WhyLabel");
    WhyLabel->setWordWrap(true);
    WhyLabel->hide();
    TaskNote = MakeTaskNote(this);
    move(layout_.left, layout_.top);
    ApplyHeight();
}

void TCheckWindow::Qu1Click() {
    Qu2->raise();
    helpShown_ = true;
    ApplyHeight();
}

void TCheckWindow::Qu2Click() {
    Qu1->raise();
    helpShown_ = false;
    ApplyHeight();
}

void TCheckWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    ApplyHeight();
}

void TCheckWindow::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    if (FrameHeight() != appliedFrameHeight_) {
        ApplyHeight();
    }
}

void TCheckWindow::ShowCheckTaskNote(const QString &note) {
    ShowTaskNote(*TaskNote, note);
    LayOutNotes();
}

// The notes start where the help would: below the inputs and the result, across the window, each
// as tall as its wrapped text.
void TCheckWindow::LayOutNotes() {
    const int firstTop = layout_.memo.top() - kNoteGap;
    const int width = clientWidth_ - 2 * kNoteMargin;
    int top = firstTop;
    for (QLabel *note : {WhyLabel, TaskNote}) {
        if (note->isHidden()) continue;
        note->setGeometry(kNoteMargin, top, width, note->heightForWidth(width));
        top += note->height() + kNoteGap;
    }
    notesHeight_ = top - firstTop;
    Memo1->move(layout_.memo.left(), layout_.memo.top() + notesHeight_);
    ApplyHeight();
}

QLabel *TCheckWindow::AddStaticText(const char *name, const QString &text, int left, int top) {
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit *TCheckWindow::AddEdit(const char *name, const QString &text, int left, int top) {
    auto *edit = new QLineEdit(text, this);
    edit->setObjectName(name);
    edit->setGeometry(left, top, kEditWidth, kEditHeight);
    return edit;
}

void TCheckWindow::ShowCheckedVariant(const TGearVariant &variant, const TTask &task, TRunSettings &settings,
                                      QLineEdit &result) {
    TGearVariant evaluated = variant;
    const float ratio = EvaluateVariant(task.scheme, evaluated, settings, task.assTol);
    result.setText(RatioText(ratio));
    // The snapshot was taken from the same text, so u reads.
    const long double u = ParseRatio(task.ratioText, host_.DecimalSeparator());
    const TCheckVerdict verdict =
        ExplainVariant(task.scheme, variant, settings, task.assTol, u, host_.DecimalSeparator());
    // The train's figures follow the reason, as trobix-cli check --why prints them.
    const std::string figures = FiguresLine(FiguresUnderTask(task, evaluated.Z), FigureColumnsOf(task.scheme),
                                            host_.DecimalSeparator());
    // The label wraps, so it keeps each figure whole; the tooltips have the words as they are.
    const QString reason = CoreText(verdict.text).trimmed();
    QString shown = KeptFiguresTogether(reason);
    QString text = reason;
    if (!figures.empty()) {
        shown += QLatin1Char('\n') + WrappedFigures(CoreText(figures));
        text += QLatin1Char('\n') + CoreText(figures);
    }
    WhyLabel->setText(shown);
    WhyLabel->setStyleSheet(ratio == 0.0f ? QStringLiteral("color: #a00000") : QString());
    WhyLabel->setToolTip(text);
    result.setToolTip(text);
    WhyLabel->show();
    LayOutNotes();
}

QString TCheckWindow::RatioText(float ratio) const {
    return QString::fromStdString(FloatToText(ratio, host_.DecimalSeparator()));
}

// The heights were designed for a caption of kFallbackFrameHeight pixels; a lower caption (a larger
// scale, another window manager) would let the top of the help into the collapsed window, so that
// ends above the help whatever the caption.
void TCheckWindow::ApplyHeight() {
    const int outerHeight = (helpShown_ ? layout_.largeOuterHeight : layout_.smallOuterHeight) + notesHeight_;
    appliedFrameHeight_ = FrameHeight();
    int clientHeight = outerHeight - appliedFrameHeight_;
    if (!helpShown_) clientHeight = std::min(clientHeight, Memo1->y());
    setFixedSize(clientWidth_, clientHeight);
}

int TCheckWindow::FrameHeight() const {
    const int known = frameGeometry().height() - height();
    return known > 0 ? known : kFallbackFrameHeight;
}
