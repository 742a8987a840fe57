// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sidewindows/AboutW.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QUrl>
#include <algorithm>

#include "core/system/VersionInfo.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/TextFit.h"
#include "gui/widgets/WindowFrames.h"

#ifndef TROBIX_SUPPORT_EMAIL
#error "TROBIX_SUPPORT_EMAIL must name the support address (a CMake cache variable)"
#endif

// The emblem is compiled into the program as a Qt resource of the static library, which has to be
// registered by hand; the macro cannot be used inside a namespace.
static void InitEmblemResource() { Q_INIT_RESOURCE(Emblem); }

namespace {

// The child rectangles below are fixed for this client area: the OK button, for instance, ends at
// x 381 and y 201, within 385 by 204.
constexpr int kClientWidth = 385;
constexpr int kClientHeight = 204;
constexpr int kBaseFontPixels = 11;
constexpr int kTitleFontPixels = 19;
const QRect kImage2(2, 4, 101, 130);
const char *const kEmblemPath = ":/emblem/Emblem.png";

// One text per line of the note, each translated as a line.
const char *const kOriginNote[] = {
    QT_TRANSLATE_NOOP("TAboutW", "Программа создана на кафедре"),
    QT_TRANSLATE_NOOP("TAboutW", "деталей машин университета"),
    QT_TRANSLATE_NOOP("TAboutW", "по результатам исследований"),
    QT_TRANSLATE_NOOP("TAboutW", "синтеза планетарных передач"),
    QT_TRANSLATE_NOOP("TAboutW", "методом ЛПτ-поиска (зондиро-"),
    QT_TRANSLATE_NOOP("TAboutW", "вания пространства параметров"),
    QT_TRANSLATE_NOOP("TAboutW", "по равномерным сеткам Соболя)."),
};

// The lines are translated on each call, in the same TAboutW context that the table's entries are
// marked with; under another context the lookup would miss them.
QString OriginNoteText() {
    QStringList lines;
    for (const char *line : kOriginNote) lines << TAboutW::tr(line);
    return lines.join(QLatin1Char('\n'));
}

// The parent owns the label and deletes it; the place is in the parent's client coordinates.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, const QRect &place) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

// The emblem scaled into the image, its white background made transparent.
QPixmap EmblemPixmap(const QSize &size) {
    QImage emblem(kEmblemPath);
    // Without the image the label just stays empty, and the rest of the window is built as usual.
    if (emblem.isNull()) {
        return {};
    }
    const QColor background = emblem.pixelColor(0, emblem.height() - 1);
    emblem = emblem.convertToFormat(QImage::Format_ARGB32);
    // Only pixels of exactly the bottom-left pixel's colour turn transparent. The mask is
    // therefore made before the smooth scaling, which would blend the background into the edges
    // and leave shades that no longer match.
    const QImage mask = emblem.createMaskFromColor(background.rgb(), Qt::MaskOutColor);
    emblem.setAlphaChannel(mask);
    // The aspect ratio is kept, so the result may be narrower or lower than the size asked for;
    // the label centres it.
    return QPixmap::fromImage(emblem.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

TAboutW::TAboutW(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("AboutW");
    setWindowTitle(tr("О Программе"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kClientWidth, kClientHeight);
    KeepFrameButtons(*this, TFrameButtons::CloseOnly, false);
    setFont(TahomaFont(kBaseFontPixels));

    // This must come before EmblemPixmap, which reads the image from the resource.
    InitEmblemResource();
    Image2 = MakeLabel(this, "Image2", "", kImage2);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(EmblemPixmap(kImage2.size()));
    StaticText1 = MakeLabel(this, "StaticText1", "Trobix", QRect(116, 4, 106, 27));
    StaticText1->setFont(TahomaFont(kTitleFontPixels));
    StaticText2 = MakeLabel(this, "StaticText2", "", QRect(116, 40, 147, 19));
    // The label is measured with its title font already set. StaticText2 has no text yet and is
    // grown in FormCreate.
    GrowToText(*StaticText1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(114, 68, 265, 105);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setFrameShape(QFrame::Panel);
    Memo1->setFrameShadow(QFrame::Sunken);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no scroll bars and no wrapping, a line wider than the memo would be cut off, so the
    // memo is grown to its widest line once the text is in.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette memoPalette = Memo1->palette();
    // The note takes the window's own background, so it looks like a part of the window and not
    // like an input field.
    memoPalette.setColor(QPalette::Base, palette().color(QPalette::Window));
    Memo1->setPalette(memoPalette);
    Memo1->setPlainText(OriginNoteText());
    GrowToWidestLine(*Memo1);

    StaticText3 = MakeLabel(this, "StaticText3", tr("Поддержка:"), QRect(36, 183, 62, 13));
    // A border on one side alone is not drawn unless the other sides are set too.
    StaticText3->setStyleSheet("QLabel { border: none; border-bottom: 1px solid palette(mid); }");
    // The label spans x 36 to 98 and the address begins at 98, so a longer translation has to grow
    // to the left to stay clear of it.
    GrowToTextKeepingRightEdge(*StaticText3);

    // A label sizes itself to its text: an address longer than the designed width stays whole.
    mailto = MakeLabel(this, "mailto", SupportAddress(), QRect(98, 183, 110, 13));
    mailto->resize(std::max(mailto->width(), mailto->sizeHint().width()), mailto->height());
    mailto->setCursor(Qt::PointingHandCursor);
    mailto->setStyleSheet("QLabel { color: blue; text-decoration: underline; }");
    // A QLabel has no clicked signal, so the window watches the label's events and eventFilter
    // turns a left-button release into mailtoClick.
    mailto->installEventFilter(this);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(306, 176, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TAboutW::BitBtn1Click);

    // This comes last because FormCreate writes into StaticText2, which must exist by then.
    FormCreate();
}

QString TAboutW::SupportAddress() { return QString::fromUtf8(TROBIX_SUPPORT_EMAIL); }

// The path of the running program is passed on in the file system's encoding, and the version read
// from that file becomes the text of StaticText2.
void TAboutW::FormCreate() {
    const QString programPath = QCoreApplication::applicationFilePath();
    const std::string fileVersion = ReadFileVersion(QFile::encodeName(programPath).toStdString());
    StaticText2->setText(VersionText(QString::fromStdString(fileVersion)));
    // The label was created empty, so its width can be fitted only now.
    GrowToText(*StaticText2);
}

// The address goes to the desktop's handler as a URL of its own; no shell ever sees it.
void TAboutW::mailtoClick() { QDesktopServices::openUrl(QUrl("mailto:" + SupportAddress())); }

void TAboutW::BitBtn1Click() { accept(); }

// Centring is repeated at each show, so a window that was dragged away and closed comes back in
// the middle.
void TAboutW::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    CentreOnScreen();
}

bool TAboutW::eventFilter(QObject *watched, QEvent *event) {
    // The type is tested before the cast, since only a mouse event may be read as a QMouseEvent.
    // The handled release returns true and goes no further; everything else goes to the base
    // class.
    if (watched == mailto && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        mailtoClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The frame is centred, not the client area, because move() places the frame's top-left corner. A
// frame of 400 by 240 on an available area of 1920 by 1040 at the origin has its centre put at
// (959, 519) and moves to (760, 400). With no screen at all the window stays where it is.
void TAboutW::CentreOnScreen() {
    const QScreen *screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

QString VersionText(const QString &fileVersion) { return TAboutW::tr("Версия 1.0 (") + fileVersion + ")"; }
