// SPDX-License-Identifier: GPL-3.0-or-later
// The scheme catalogue of the main window: the picture buttons of the schemes page, the note SchInd,
// the scheme radio group SchN of the task page with its cover NotCh and the picture SchDisp. The rules
// that choosing a scheme applies to nw and mdl belong to the task model; the handlers here hand the
// choice to it and show what it left.
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QThread>

#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/RadioGroup.h"
#include "gui/widgets/SpinEditFlat.h"
#include "gui/widgets/TextFit.h"

namespace {

constexpr int kSchemeButtonSize = 106;
constexpr int kSchemesPerRow = 5;
constexpr int kSchIndFontPixels = 13;
constexpr QSize kSchIndSize(200, 94);
constexpr int kFlashMs = 50;
constexpr QSize kNotChSize(49, 22);

void SetFace(QLabel &label, const QColor &colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, colour);
    label.setPalette(palette);
}

}  // namespace

void TVintorMF::BuildSchemesPage() {
    SchemeGroup = new QButtonGroup(this);
    SchemeGroup->setExclusive(true);
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        const int row = (scheme - 1) / kSchemesPerRow;
        const int column = (scheme - 1) % kSchemesPerRow;
        auto *button = new TFlatButton(TabSheet4);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(scheme));
        button->setGeometry(1 + kSchemeButtonSize * column, 1 + kSchemeButtonSize * row, kSchemeButtonSize,
                            kSchemeButtonSize);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(kGlyphSize, kGlyphSize));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setEnabled(SchemeInfo(scheme).ButtonEnabled());
        SchemeGroup->addButton(button, scheme);
    }
    SchInd = new QLabel(TabSheet4);
    SchInd->setObjectName(QStringLiteral("SchInd"));
    SchInd->setGeometry(QRect(QPoint(325, 219), kSchIndSize));
    SchInd->setFont(ArialFont(kSchIndFontPixels));
    SchInd->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SchInd->setMargin(3);
    SchInd->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SchInd->setAutoFillBackground(true);
    SchInd->setToolTip(tr("Номер выбранной схемы и ориентировочные значения"));
    SetFace(*SchInd, palette().color(QPalette::Button));
}

void TVintorMF::ConnectSchemeHandlers() {
    for (QAbstractButton *button : SchemeGroup->buttons())
        connect(button, &QAbstractButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SchN, &TRadioGroup::Click, this, Guarded([this] { SchNClick(); }));
    connect(nw, &QSpinBox::valueChanged, this, Guarded([this] { nwOChange(); }));
}

void TVintorMF::LoadSchemeCatalogue() {
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme)
        SchemeButtons[scheme - 1] = static_cast<TFlatButton *>(SchemeGroup->button(scheme));
    const QImage sheet = LoadSchemeSheet();
    glyphs_ = CutSchemeGlyphs(sheet);
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        TFlatButton &button = *SchemeButtons[scheme - 1];
        button.setIcon(TransparentGlyphIcon(glyphs_[scheme - 1]));
        button.setToolTip(CoreText(SchemeInfo(scheme).note));
    }
}

bool TVintorMF::NotChRaised() const {
    const QObjectList &stack = TabSheet1->children();
    return stack.indexOf(NotCh) > stack.indexOf(SchN);
}

// The note of the button that is down flashes before the model makes its scheme current.
void TVintorMF::SpeedButton1Click() {
    const int scheme = SchemeGroup->checkedId();
    if (!IsSchemeNumber(scheme)) return;
    FlashSchemeNote(scheme);
    taskModel_.ClickSchemeButton(scheme);
    ShowTaskModel();
}

// White, painted, then the new text on the face colour again.
void TVintorMF::FlashSchemeNote(int scheme) {
    FlashSchInd();
    ShowSchemeNote(scheme);
    SetFace(*SchInd, palette().color(QPalette::Button));
}

void TVintorMF::ShowSchemeNote(int scheme) {
    SchInd->setText(CoreText(SchemeNoteText(scheme)));
    SchInd->resize(kSchIndSize);
    GrowToText(*SchInd);
}

// The note turns white and is painted so before the new text comes, for a visible blink; other
// handlers may run meanwhile.
void TVintorMF::FlashSchInd() {
    SetFace(*SchInd, Qt::white);
    SchInd->repaint();
    QCoreApplication::processEvents();
    QThread::msleep(kFlashMs);
}

void TVintorMF::SchNClick() {
    taskModel_.SetSchemeItem(SchN->ItemIndex());
    ShowTaskModel();
}

void TVintorMF::nwOChange() {
    taskModel_.SetNw(nw->value());
    ShowTaskModel();
}

void TVintorMF::ShowSchemeGlyph(int scheme) {
    const QImage &glyph = glyphs_[scheme - 1];
    if (glyph.isNull()) {
        SchDisp->clear();
        return;
    }
    SchDisp->setPixmap(QPixmap::fromImage(glyph));
    SchDisp->resize(glyph.size());
    Panel2->resize(glyph.width() + 2, glyph.height() + 2);
}

// NotCh lies exactly over item 0 of SchN, so that its empty circle replaces the item's.
void TVintorMF::PlaceNotCh() {
    const QRect first = SchN->ItemRect(0);
    const QPoint centreOffset(0, (first.height() - kNotChSize.height()) / 2);
    NotCh->setGeometry(QRect(SchN->pos() + first.topLeft() + centreOffset, kNotChSize));
}
