// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/AtomicFileDevice.h"

#include <QFile>
#include <QImageWriter>
#include <QRect>
#include <QSvgGenerator>
#include <string>
#include <string_view>

#include "core/text/QuotedText.h"
#include "core/text/TrobixError.h"

namespace {

// Lets Qt's image and SVG writers produce a file through the atomic writer. WriteFileThroughDevice
// opens the device, runs the callback that draws or encodes, and commits only if nothing failed. A
// write error is held in failure_ until control is back from Qt's code, then rethrown.
std::string LocalPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

TAtomicFileDevice::TAtomicFileDevice(const QString &path)
    : writer_(LocalPath(path), TSpecialFileWait::Never) {
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void TAtomicFileDevice::ThrowAnyFailedWrite() const {
    if (failure_) std::rethrow_exception(failure_);
}

void TAtomicFileDevice::Commit() {
    // Covers a callback that returned normally although one of its writes had failed.
    ThrowAnyFailedWrite();
    writer_.Commit();
}

qint64 TAtomicFileDevice::readData(char *, qint64) { return -1; }

qint64 TAtomicFileDevice::writeData(const char *data, qint64 size) {
    // Refusing all writes after a failure keeps later bytes from following a gap and failure_ from
    // being overwritten.
    if (failure_) return -1;
    try {
        writer_.Write(std::string_view(data, static_cast<size_t>(size)));
    } catch (const std::exception &error) {
        // Kept as an exception_ptr, so the rethrown error has its original type and text; Qt's
        // writer sees only -1.
        failure_ = std::current_exception();
        setErrorString(QString::fromUtf8(error.what()));
        return -1;
    }
    return size;
}

void WriteFileThroughDevice(const QString &path, const std::function<void(QIODevice &)> &write) {
    TAtomicFileDevice device(path);
    try {
        write(device);
    } catch (...) {
        device.ThrowAnyFailedWrite();
        throw;
    }
    device.Commit();
}

void ThrowCannotCreateFile(const QString &path, const QString &reason) {
    throw TrobixError("Cannot create file \"" + EscapedControlCharacters(LocalPath(path)) + "\". " +
                      reason.toStdString());
}

void WriteImageFile(const QString &path, const QImage &image, const char *format) {
    WriteFileThroughDevice(path, [&](QIODevice &device) {
        QImageWriter writer(&device, format);
        if (!writer.write(image)) ThrowCannotCreateFile(path, writer.errorString());
    });
}

void WriteSvgFile(const QString &path, const QSize &size, const QString &title,
                  const std::function<bool(QSvgGenerator &)> &paint) {
    WriteFileThroughDevice(path, [&](QIODevice &device) {
        // Local to the callback, so the generator is destroyed before the device is committed.
        QSvgGenerator generator;
        generator.setOutputDevice(&device);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(title);
        if (!paint(generator))
            ThrowCannotCreateFile(path, QStringLiteral("The drawing could not be finished"));
    });
}
