// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/GuiErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "core/text/ErrorReport.h"
#include "gui/widgets/Language.h"

namespace {

// Sends every error text through ShowCritical, which opens a modal box or, while SetErrorRecorder
// has stored a function in this one static object, calls that function instead. ReportError and
// ShowLogicError differ in caption, parent and full stop, and both translate through CoreText
// first.
TErrorRecorder &Recorder() {
    static TErrorRecorder recorder;
    return recorder;
}

void ShowCritical(QWidget *parent, const QString &caption, const QString &text) {
    if (Recorder()) {
        Recorder()(caption, text);
        return;
    }
    QMessageBox::critical(parent, caption, text, QMessageBox::Ok);
}

}  // namespace

void ReportError(const QString &text) {
    const QString shown = CoreText(WithFullStop(text.toStdString()));
    // With no active window the parent is null and the box stands alone.
    ShowCritical(QApplication::activeWindow(), QString::fromUtf8(kApplicationTitle), shown);
}

void ShowLogicError(QWidget *parent, const QString &text) {
    ShowCritical(parent, QCoreApplication::translate(kErrorReportContext, kLogicErrorCaption),
                 CoreText(text.toStdString()));
}

void SetErrorRecorder(TErrorRecorder recorder) { Recorder() = std::move(recorder); }

QString UnknownErrorText() { return QCoreApplication::translate("GuiErrorReport", "Непредвиденная ошибка"); }
