// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/WindowFrames.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef TROBIX_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace {

const char *const kButtonsProperty = "trobixFrameButtons";
const char *const kResizableProperty = "trobixFrameResizable";

#ifdef TROBIX_HAVE_XCB
// The Motif window manager hints that X11 window managers read: which functions and which parts of
// the frame a window has.
enum : uint32_t { kHintFunctions = 1, kHintDecorations = 2 };
enum : uint32_t { kFunctionResize = 2, kFunctionMove = 4, kFunctionClose = 32 };
enum : uint32_t { kDecorBorder = 2, kDecorResizeHandle = 4, kDecorTitle = 8, kDecorMenu = 16 };

xcb_connection_t *X11Connection() {
    auto *x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

void WriteMotifHints(const QWidget &window, TFrameButtons buttons, bool resizable) {
    xcb_connection_t *connection = X11Connection();
    if (connection == nullptr) return;
    static const char kAtomName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(kAtomName), kAtomName), nullptr);
    if (atom == nullptr) return;
    uint32_t functions = kFunctionMove;
    uint32_t decorations = kDecorBorder | kDecorTitle;
    if (buttons == TFrameButtons::CloseOnly) {
        functions |= kFunctionClose;
        decorations |= kDecorMenu;
    }
    if (resizable) {
        functions |= kFunctionResize;
        decorations |= kDecorResizeHandle;
    }
    const std::array<uint32_t, 5> hints{kHintFunctions | kHintDecorations, functions, decorations, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        atom->atom, atom->atom, 32, hints.size(), hints.data());
    xcb_flush(connection);
    std::free(atom);
}
#endif

// Qt writes its own hints when it creates the native window and when the flags change; these follow
// them, before the window is mapped.
class TFrameKeeper : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow() && window->property(kButtonsProperty).isValid()) Apply(*window);
        }
        return false;
    }

  public:
    static void Apply(QWidget &window) {
#ifdef TROBIX_HAVE_XCB
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        WriteMotifHints(window, static_cast<TFrameButtons>(window.property(kButtonsProperty).toInt()),
                        window.property(kResizableProperty).toBool());
#else
        (void)window;
#endif
    }
};

// Marks each message box as it is shown.
class TMessageBoxFrames : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                box->setProperty(kButtonsProperty, static_cast<int>(TFrameButtons::CloseOnly));
                box->setProperty(kResizableProperty, false);
                TFrameKeeper::Apply(*box);
            }
        }
        return false;
    }
};

}  // namespace

void KeepFrameButtons(QWidget &window, TFrameButtons buttons, bool resizable) {
    window.setProperty(kButtonsProperty, static_cast<int>(buttons));
    window.setProperty(kResizableProperty, resizable);
    window.installEventFilter(new TFrameKeeper(&window));
    if (window.isVisible()) TFrameKeeper::Apply(window);
}

void KeepMessageBoxesToACloseBox(QObject &application) {
    application.installEventFilter(new TMessageBoxFrames(&application));
}

namespace {

// A window manager may stack a dialog below the other transients of its parent when it maps it, and
// does not raise it on request: the other windows kept on top step back below it instead, still above
// every window not kept on top.
class TRaiseOnShow : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) {
            auto *dialog = static_cast<QWidget *>(watched);
            QTimer::singleShot(0, dialog, [dialog] {
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (window != dialog && window->isVisible() &&
                        window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                        window->lower();
            });
        }
        return false;
    }
};

}  // namespace

void KeepAboveSideWindows(QDialog &dialog) {
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.installEventFilter(new TRaiseOnShow(&dialog));
}
