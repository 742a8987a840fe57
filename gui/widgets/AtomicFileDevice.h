// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's writers (the PDF writer, the image writer, the SVG generator) on the program's atomic file
// writer (core/system/FileIo.h): what they write goes straight into the replacement of the target,
// so that a full disk or any other failed write is reported with the file's name and the system's
// reason and leaves the earlier file whole; a special file is written in place without waiting for
// it (TSpecialFileWait::Never). Qt's writers take no notice of a failed write; the device keeps the
// first failure, and WriteFileThroughDevice throws it once the writer is done.
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>
#include <exception>
#include <functional>

#include "core/system/FileIo.h"

class QSvgGenerator;

class TAtomicFileDevice : public QIODevice {
  public:
    // Opens the replacement for writing; throws TrobixError as TAtomicFileWriter does.
    explicit TAtomicFileDevice(const QString &path);

    // Throws the error of the first write that failed, if one did.
    void ThrowAnyFailedWrite() const;
    // Makes the written bytes the file's.
    void Commit();

    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

  private:
    TAtomicFileWriter writer_;
    std::exception_ptr failure_;
};

// Writes the file with write, which draws or encodes onto the open device and throws when the Qt
// writer reports a failure of its own (ThrowCannotCreateFile). A failed write is reported before
// that, as it is the cause; the earlier file is replaced only when everything was written.
void WriteFileThroughDevice(const QString &path, const std::function<void(QIODevice &)> &write);

// "Cannot create file "<path>". <reason>", as the core's file errors say it.
[[noreturn]] void ThrowCannotCreateFile(const QString &path, const QString &reason);

// The image in the format ("png") as WriteFileThroughDevice writes a file.
void WriteImageFile(const QString &path, const QImage &image, const char *format);

// An SVG file of the size with the title, drawn by paint, which begins a painter on the generator,
// draws and tells whether the painter ended well; written as WriteFileThroughDevice writes a file.
void WriteSvgFile(const QString &path, const QSize &size, const QString &title,
                  const std::function<bool(QSvgGenerator &)> &paint);
