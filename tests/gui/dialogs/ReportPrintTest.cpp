// SPDX-License-Identifier: GPL-3.0-or-later
// The report printed by Qt's printer in PDF mode: its pages as pdftotext reads them, and the same
// texts as trobix-cli's PDF of the same table.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "core/files/OutputFormats.h"
#include "core/files/PrintLayout.h"
#include "gui/dialogs/ReportPrinter.h"
#include "gui/widgets/Language.h"
#include "tests/support/FileSizeLimit.h"

namespace {

// Prints one fixed table of a thousand rows to PDF and reads the outcome back from a temporary
// folder, as words through the pdftotext program, as raw bytes or as the folder's entries.
// ThousandRows builds the table for each test: row i has the number 1000 + i and a first tooth
// count that runs from 20 to 69 and starts again every 50 rows, so row 3 is number 1003. The
// failure tests expect PrintReportToPdf to throw, and then compare the message and what is left in
// the folder.
TResultsTable ThousandRows() {
    TResultsTable table;
    table.Prepare(3);
    for (int i = 0; i < 1000; ++i) table.AppendRow({1000 + i, {20 + i % 50, 80, 30, 0, 0}, 4.25f, 125.0});
    return table;
}

// The text of the PDF, a form feed after every page.
QString PdfText(const QString &path, bool layout) {
    // The "-" sends pdftotext's output to standard output. With "-layout" the words keep their
    // places in the columns. If the program does not start or ends with an error, a marker text is
    // returned instead of page text.
    QProcess pdftotext;
    QStringList arguments;
    if (layout) arguments << "-layout";
    arguments << path << "-";
    pdftotext.start("pdftotext", arguments);
    if (!pdftotext.waitForFinished(-1) || pdftotext.exitCode() != 0) return "<pdftotext failed>";
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// An unreadable file gives a marker of twelve bytes, far below the size that the full-disk test
// asks of the earlier PDF.
QByteArray FileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden names are listed too, so a temporary file left behind under a dotted name is found as
// well.
QStringList Entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace

class ReportPrintTest : public QObject {
    Q_OBJECT

  private slots:
    void ThousandRowsMakeEighteenPagesWithTheTaskOnTop();
    void PrinterAndBatchCommandShowTheSameTexts();
    void UnwritablePdfKeepsNothingAndNamesThePath();
    void AFullDiskKeepsTheEarlierPdfAndNamesTheReason_data();
    void AFullDiskKeepsTheEarlierPdfAndNamesTheReason();
    void TheEnglishWindowNumbersThePagesInEnglish();
    void AFifoWithoutAReaderIsRefusedAtOnce();
};

void ReportPrintTest::ThousandRowsMakeEighteenPagesWithTheTaskOnTop() {
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TResultsTable table = ThousandRows();
    TProjectValues project;
    project.scheme = 2;
    project.ratioText = "4,25";
    const QString path = QDir(dir.path()).filePath("report.pdf");
    PrintReportToPdf(path, {project, table, 3, ',', {"Всего годных 1000", "Оптимальная по 'u': № 1003"}});

    const QString text = PdfText(path, true);
    // pdftotext ends each page with a form feed, so their count is the page count and the text
    // before the first one is page 1.
    QCOMPARE(text.count('\f'), 18);
    const QString first = text.left(text.indexOf('\f'));
    for (const char *expected : {"Sch№=2", "i=4,25", "Zmax=100", "Всего годных 1000", "№ 1003", "DI,%",
                                 "1000", "1055", "4,25", "1,25", "Страница 1 из 18"}) {
        // The missing text itself is the failure message, since one loop checks them all.
        QVERIFY2(first.contains(QString::fromUtf8(expected)), expected);
    }
    // Page 1 holds numbers 1000 to 1055, which is 56 rows. The other 944 rows share the remaining
    // 17 pages.
    QVERIFY2(!first.contains("1056"), "the 57th row is on page 2");
    QVERIFY(text.contains("Страница 18 из 18"));
}

// Both ways of printing draw the core's layout: page for page the same words in the same order.
void ReportPrintTest::PrinterAndBatchCommandShowTheSameTexts() {
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TResultsTable table = ThousandRows();
    const TProjectValues project;
    const TOutputSource source{project, table, 3, '.', {"Всего годных 1000", ""}};
    const QString printed = QDir(dir.path()).filePath("printed.pdf");
    const QString written = QDir(dir.path()).filePath("written.pdf");
    PrintReportToPdf(printed, source);
    WriteOutputFile(QFile::encodeName(written).toStdString(), *OutputFormatNamed("pdf"), source);
    // Whitespace here includes line ends and form feeds, so only the words and their order are
    // compared, not the spacing between them.
    const QStringList printedWords = PdfText(printed, false).split(QRegularExpression("\\s+"));
    const QStringList writtenWords = PdfText(written, false).split(QRegularExpression("\\s+"));
    // Comparing the counts first makes a missing or extra word show as two numbers.
    QCOMPARE(printedWords.size(), writtenWords.size());
    QCOMPARE(printedWords, writtenWords);
}

void ReportPrintTest::UnwritablePdfKeepsNothingAndNamesThePath() {
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TResultsTable table = ThousandRows();
    const TProjectValues project;
    const QString path = QDir(dir.path()).filePath("no-such-folder/report.pdf");
    try {
        PrintReportToPdf(path, {project, table, 3, '.'});
        // Reached only when nothing was thrown; without it a silent success would pass the test.
        QFAIL("no error");
    } catch (const std::exception &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(path), error.what());
    }
    // Neither the missing folder nor a partial file may have been created.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void ReportPrintTest::AFullDiskKeepsTheEarlierPdfAndNamesTheReason_data() {
    QTest::addColumn<int>("freeBytes");
    // The number is the file size limit in bytes. Zero stops the first byte written, while 12 *
    // 1024 = 12288 lets the printing begin and fail on the way.
    QTest::newRow("no room at all") << 0;
    QTest::newRow("room for a part of the pages") << 12 * 1024;
}

// The pages are printed straight into the replacement of the target: a write that fails on the way
// ends the printing with the file's name and the system's reason, and the earlier PDF stays whole.
void ReportPrintTest::AFullDiskKeepsTheEarlierPdfAndNamesTheReason() {
    QFETCH(int, freeBytes);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TResultsTable table = ThousandRows();
    const TProjectValues project;
    const QString path = QDir(dir.path()).filePath("report.pdf");
    PrintReportToPdf(path, {project, table, 3, '.'});
    const QByteArray earlier = FileBytes(path);
    // The finished PDF must be more than twice the larger limit, 24576 bytes, or the second
    // printing might fit and never fail.
    QVERIFY(earlier.size() > 2 * 12 * 1024);
    QString error = "no error";
    try {
        // The limit object lives only inside the try block, so it is gone before the files are
        // read and compared.
        const TFileSizeLimit limit(static_cast<rlim_t>(freeBytes));
        PrintReportToPdf(path, {project, table, 3, '.'});
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    }
    // "File too large" is the system's text for EFBIG. Had nothing been thrown, error would still
    // read "no error" and fail here.
    QCOMPARE(error, "Cannot create file \"" + path + "\". File too large");
    QCOMPARE(FileBytes(path), earlier);
    QCOMPARE(Entries(dir.path()), QStringList{"report.pdf"});
}

// The foot of every page is a text of the program's and follows the window's language.
void ReportPrintTest::TheEnglishWindowNumbersThePagesInEnglish() {
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TResultsTable table = ThousandRows();
    const TProjectValues project;
    const QString path = QDir(dir.path()).filePath("report.pdf");
    TLanguageTranslators translators;
    InstallLanguage(TLanguage::English, translators);
    PrintReportToPdf(path, {project, table, 3, '.'});
    // Russian is put back before the first check, because a failed check returns from the test at
    // once and would leave English to the tests after it.
    InstallLanguage(TLanguage::Russian, translators);
    const QString text = PdfText(path, false);
    QVERIFY2(text.contains("Page 1 of 18"), qPrintable(text.left(400)));
    QVERIFY(text.contains("Page 18 of 18"));
    QVERIFY(!text.contains(QString::fromUtf8("Страница")));
}

void ReportPrintTest::AFifoWithoutAReaderIsRefusedAtOnce() {
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir(dir.path()).filePath("printer.fifo");
    // Opening a FIFO for writing normally blocks until some process opens it for reading. Nothing
    // reads this one, so a printer that simply opened it would hang the test instead of failing
    // it.
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const TResultsTable table = ThousandRows();
    const TProjectValues project;
    QString error = "no error";
    try {
        PrintReportToPdf(path, {project, table, 3, '.'});
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    }
    QCOMPARE(error, "Cannot create file \"" + path + "\". Nothing reads from it");
}

QTEST_MAIN(ReportPrintTest)
#include "ReportPrintTest.moc"
