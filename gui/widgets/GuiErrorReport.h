// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The general error report of the windows. Every event handler runs through RunGuarded: whatever the
// handler raises ends that handler and is shown in a message box captioned with the application
// title, with a full stop added by the full stop rule; the program then goes on with the state the
// handler left. The program's own refusals ("Выберите схему!") are shown with ShowLogicError under
// the caption "Ошибка". Tests replace the message boxes by a recorder.
#include <QCoreApplication>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

class QWidget;

inline constexpr const char *kApplicationTitle = "Trobix";
inline constexpr const char *kErrorReportContext = "GuiErrorReport";
inline constexpr const char *kLogicErrorCaption = QT_TRANSLATE_NOOP("GuiErrorReport", "Ошибка");

// Message box captioned "Trobix" with the critical icon; the text gets the full stop rule. The
// texts of the core in it are shown in the windows' language.
void ReportError(const QString &text);

// Message box captioned "Ошибка" with the critical icon and an OK button; the text as given.
void ShowLogicError(QWidget *parent, const QString &text);

// Receives what would be shown instead of the message box; an empty recorder restores the boxes.
using TErrorRecorder = std::function<void(const QString &caption, const QString &text)>;
void SetErrorRecorder(TErrorRecorder recorder);

// The text shown for an exception that carries no text of ours.
QString UnknownErrorText();

template <class Handler>
void RunGuarded(Handler &&handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &error) {
        ReportError(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportError(UnknownErrorText());
    }
}
