// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two check windows share: a small tool window kept on top, hidden on close, whose height
// toggles between inputs-and-result only and the same with the help text below, by two "?" buttons
// lying on one spot (the raised Qu1 shows the help, the pressed-looking Qu2 hides it again).
//
// The heights are outer heights, caption included. The caption's height is the window manager's:
// it is known once the window has been framed, and until then a tool-window caption of
// kFallbackFrameHeight pixels is assumed (the height for which the windows were laid out). A window
// manager frames the window only after it is shown; the window moves then, and the height is taken
// again with the frame's real caption.
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/models/GearVariant.h"
#include "gui/sidewindows/CheckHost.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QMoveEvent;
class QShowEvent;
class QToolButton;

inline constexpr int kFallbackFrameHeight = 27;

class TCheckWindow : public QWidget {
    Q_OBJECT
  public:
    // The caption and the help's lines are source texts, which the window translates.
    struct TLayout {
        QString caption;
        int left, top, clientWidth;
        int smallOuterHeight, largeOuterHeight;
        int helpButtonLeft, helpButtonTop;
        int findLeft, findTop;
        QRect memo;
        QStringList help;
    };

    TCheckWindow(ICheckHost &host, const TLayout &layout, QWidget *parent);

    QPushButton *Button1;
    QToolButton *Qu2;
    QToolButton *Qu1;
    QPlainTextEdit *Memo1;
    // Below the result, whole: why the variant has its ratio (the condition that rejected it and by
    // how much, or its deviation from u), then the train's figures, as trobix-cli check --why writes
    // them.
    QLabel *WhyLabel = nullptr;
    // Below that: the check was made under the task of an earlier run, not the inputs shown.
    QLabel *TaskNote = nullptr;

    void Qu1Click();
    void Qu2Click();
    bool HelpShown() const { return helpShown_; }
    // The client height with the help shown.
    int TallestClientHeight() const { return layout_.largeOuterHeight + notesHeight_ - FrameHeight(); }

  protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    // A static text sized to its text, and a result or input field of the windows' one size.
    QLabel *AddStaticText(const char *name, const QString &text, int left, int top);
    QLineEdit *AddEdit(const char *name, const QString &text, int left, int top);
    // Shows the ratio in the general number format with the host's decimal separator.
    QString RatioText(float ratio) const;
    // The ratio of the variant as the check computes it under the task and its snapshot (already
    // taken), shown in the result field, and below it why the variant has that ratio.
    void ShowCheckedVariant(const TGearVariant &variant, const TTask &task, TRunSettings &settings,
                            QLineEdit &result);
    // The line below the result that says the check was made for an earlier task; empty hides it.
    void ShowCheckTaskNote(const QString &note);

    ICheckHost &host_;

  private:
    // The notes below the result push the help down and make both heights taller by their own.
    void LayOutNotes();
    void ApplyHeight();
    int FrameHeight() const;

    TLayout layout_;
    int clientWidth_ = 0;
    bool helpShown_ = false;
    int notesHeight_ = 0;
    int appliedFrameHeight_ = 0;
};
