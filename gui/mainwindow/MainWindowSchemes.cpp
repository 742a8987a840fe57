// SPDX-License-Identifier: GPL-3.0-or-later
// The scheme catalogue of the main window: the thirteen picture buttons of the schemes page, the note
// SchInd, the scheme radio group SchN of the task page with its cover NotCh, the picture SchDisp, and
// the rules that choosing a scheme applies to nw and mdl.
#include <QButtonGroup>
#include <QCheckBox>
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

namespace {

constexpr int kSchemeButtonSize = 106;
constexpr int kSchemesPerRow = 5;
constexpr int kSchIndFontPixels = 13;
constexpr int kFlashMs = 50;
constexpr int kLockedNw = 1;
constexpr int kSingleSatelliteScheme = 7;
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
        button->setEnabled(SchemeInfo(scheme).buttonEnabled);
        SchemeGroup->addButton(button, scheme);
    }
    SchInd = new QLabel(TabSheet4);
    SchInd->setObjectName(QStringLiteral("SchInd"));
    SchInd->setGeometry(325, 219, 200, 94);
    SchInd->setFont(ArialFont(kSchIndFontPixels));
    SchInd->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SchInd->setMargin(3);
    SchInd->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SchInd->setAutoFillBackground(true);
    SchInd->setToolTip(QStringLiteral("Номер выбранной схемы и ориентировочные значения"));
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
        button.setToolTip(QString::fromUtf8(SchemeInfo(scheme).note));
    }
}

int TVintorMF::SchemeNumber() const { return SchN->ItemIndex(); }

bool TVintorMF::NotChRaised() const {
    const QObjectList &stack = TabSheet1->children();
    return stack.indexOf(NotCh) > stack.indexOf(SchN);
}

void TVintorMF::SpeedButton1Click() {
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        if (SchemeButtons[scheme - 1] == nullptr || !SchemeButtons[scheme - 1]->isChecked()) continue;
        FlashSchInd();
        ShowScheme(scheme);
        SetFace(*SchInd, palette().color(QPalette::Button));
        SchN->SetItemIndex(scheme);
    }
}

// The chosen scheme's wheel count, note and picture.
void TVintorMF::ShowScheme(int scheme) {
    wheelCount_ = static_cast<uint8_t>(SchemeInfo(scheme).wheelCount);
    SchInd->setText(QString::fromStdString(SchemeNoteText(scheme)));
    ShowSchemeGlyph(scheme);
}

// The note turns white and is painted so before the new text comes, for a visible blink.
void TVintorMF::FlashSchInd() {
    SetFace(*SchInd, Qt::white);
    SchInd->repaint();
    QCoreApplication::processEvents();
    QThread::msleep(kFlashMs);
}

void TVintorMF::SchNClick() {
    const int scheme = SchN->ItemIndex();
    if (scheme < 1 || scheme > kSchemeCount) return;
    ApplySatelliteRule(scheme);
    ApplyModuleModeRule(scheme);
    SchemeButtons[scheme - 1]->setChecked(true);
    NotCh->raise();
    ShowScheme(scheme);
}

// Scheme 7 has a single satellite: nw is locked at 1 and the count before it is kept for later.
void TVintorMF::ApplySatelliteRule(int scheme) {
    if (scheme == kSingleSatelliteScheme) {
        const int before = nw->value();
        nw->setValue(kLockedNw);
        savedNw_ = static_cast<uint8_t>(before);
        nw->setEnabled(false);
    } else {
        nw->setValue(savedNw_);
        nw->setEnabled(true);
    }
}

void TVintorMF::ApplyModuleModeRule(int scheme) {
    switch (SchemeInfo(scheme).moduleMode) {
        case ModuleModeRule::Enable:
            mdl->setEnabled(true);
            break;
        case ModuleModeRule::DisableAndUncheck:
            mdl->setEnabled(false);
            mdl->setChecked(false);
            break;
        case ModuleModeRule::Keep:
            break;
    }
}

void TVintorMF::nwOChange() { savedNw_ = static_cast<uint8_t>(nw->value()); }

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
