// SPDX-License-Identifier: GPL-3.0-or-later
// A damaged or strange translation file beside the program: the check refuses it before Qt reads a
// text from it (Qt's lookup would run past the file's end), and the English texts come from the
// translation built into the program, as when the file is missing. A sound file there is taken.
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <functional>

#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/Language.h"
#include "gui/widgets/TranslationFile.h"

namespace {

// Makes damaged copies of the built-in English translation and checks that they are refused and
// that loading falls back to the built-in texts. The helpers walk the layout of a .qm file: 16
// bytes of magic, then blocks made of a tag byte, a big-endian 32-bit length and the data. The
// file tests put their bytes, or something that is no ordinary file, at trobix_en.qm in a
// temporary folder, load from there and look up one known text to see which translation serves.
constexpr qsizetype kMagicSize = 16;
constexpr char kMessagesBlock = 0x69;
constexpr char kHashesBlock = 0x42;
constexpr char kTranslationField = 3;

// Reads the highest byte first. The bytes go through unsigned char because a plain char may be
// signed, and 0x80 or more would then spread its sign over the higher bits. There is no bounds
// check: four bytes must follow from the given position.
uint32_t Read32(const QByteArray &bytes, qsizetype at) {
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData()) + at;
    return uint32_t{data[0]} << 24 | uint32_t{data[1]} << 16 | uint32_t{data[2]} << 8 | uint32_t{data[3]};
}

void Write32(QByteArray &bytes, qsizetype at, uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(value >> (24 - 8 * k));
}

// Where a block's data starts in the file, and its length.
std::pair<qsizetype, qsizetype> BlockOf(const QByteArray &bytes, char tag) {
    // A step is the 5-byte header plus the data, so a block with 8 bytes of data moves on by 13.
    // The condition makes sure that a whole header is left before the tag and the length are read.
    for (qsizetype at = kMagicSize; at + 5 <= bytes.size(); at += 5 + Read32(bytes, at + 1)) {
        if (bytes[at] == tag) return {at + 5, Read32(bytes, at + 1)};
    }
    // No block has the tag. The helpers below use the position without testing for this, so they
    // must be given bytes that hold both blocks.
    return {-1, 0};
}

// Every message's first translation made to claim two gigabytes.
QByteArray HugeTranslationLengths(QByteArray bytes) {
    const auto [hashes, hashesLength] = BlockOf(bytes, kHashesBlock);
    const auto [messages, messagesLength] = BlockOf(bytes, kMessagesBlock);
    // An entry is 8 bytes long: a hash, then the message's offset, counted from the start of the
    // messages' data and not from the start of the file.
    for (qsizetype entry = hashes; entry < hashes + hashesLength; entry += 8) {
        const qsizetype message = messages + Read32(bytes, entry + 4);
        // Only messages that begin with a translation are changed; the four bytes after the tag
        // are its length. The new length is even, as UTF-16 text needs, so its size is the only
        // thing wrong with it.
        if (bytes[message] == kTranslationField) Write32(bytes, message + 1, 0x7ffffffe);
    }
    return bytes;
}

QByteArray MessageOffsetBeyondTheBlock(QByteArray bytes) {
    const auto [hashes, hashesLength] = BlockOf(bytes, kHashesBlock);
    // Changes the first entry only. With 1000 bytes of messages its offset becomes 1100, which is
    // 100 past the block's end.
    Write32(bytes, hashes + 4, static_cast<uint32_t>(BlockOf(bytes, kMessagesBlock).second + 100));
    return bytes;
}

// 200 bytes of the last messages overwritten with the context field's tag: the field that a lookup
// meets there claims 117 MB (0x07070707 bytes), and Qt reads its last byte.
QByteArray OverwrittenLastMessages(QByteArray bytes) {
    const auto [messages, messagesLength] = BlockOf(bytes, kMessagesBlock);
    // Starts 388 bytes before the block's end and replaces 200 bytes by 200, so the last 188
    // bytes, the file's size and the block lengths stay as they were.
    bytes.replace(messages + messagesLength - 388, 200, QByteArray(200, 0x07));
    return bytes;
}

QByteArray WithADependency(QByteArray bytes) {
    QByteArray block(1, static_cast<char>(0x96));
    block.append(4, '\0');
    // Fills the four bytes just appended with the length of the data that follows.
    Write32(block, 1, 8);
    block.append(8, 'x');
    // The new block of 13 bytes goes directly after the magic. Message offsets count from their
    // own block, so the blocks moved along behind it stay valid, and the added block is the only
    // difference from the sound file.
    return bytes.insert(kMagicSize, block);
}

// QTranslator gives a null string for a text it does not have, so a translator with nothing loaded
// fails the comparison with "Error".
QString EnglishOf(const TLanguageTranslators &translators) {
    return translators.trobix.translate(kErrorReportContext, kLogicErrorCaption);
}

}  // namespace

class TranslationFileTest : public QObject {
    Q_OBJECT

  private slots:
    void TheBuiltInTranslationIsSound();
    void ADamagedFileIsRefusedAndTheBuiltInTextsServe_data();
    void ADamagedFileIsRefusedAndTheBuiltInTextsServe();
    void WhatIsNoOrdinaryFileIsPassedOverAtOnce_data();
    void WhatIsNoOrdinaryFileIsPassedOverAtOnce();
    void ASoundInstalledFileIsTaken();
};

void TranslationFileTest::TheBuiltInTranslationIsSound() {
    const QByteArray builtIn = BuiltInEnglishTranslation();
    QVERIFY(builtIn.size() > 1000);
    QVERIFY(IsSoundTranslation(builtIn));
    TLanguageTranslators translators;
    // There is nothing to read in this folder, so success must come from the built-in translation.
    QVERIFY(LoadEnglishTexts(translators, QStringLiteral("/nonexistent")));
    QCOMPARE(EnglishOf(translators), QString("Error"));
}

void TranslationFileTest::ADamagedFileIsRefusedAndTheBuiltInTextsServe_data() {
    QTest::addColumn<QByteArray>("damaged");
    const QByteArray sound = BuiltInEnglishTranslation();
    QByteArray magic = sound;
    // Writing to the copy detaches it; the sound bytes that the other rows start from are not
    // touched.
    magic[3] = 'x';
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("the magic alone") << sound.left(kMagicSize);
    QTest::newRow("another magic") << magic;
    QTest::newRow("cut short") << sound.left(sound.size() / 2);
    QTest::newRow("translations longer than the file") << HugeTranslationLengths(sound);
    QTest::newRow("a message beyond the messages") << MessageOffsetBeyondTheBlock(sound);
    QTest::newRow("200 bytes overwritten") << OverwrittenLastMessages(sound);
    QTest::newRow("a dependency on another file") << WithADependency(sound);
}

void TranslationFileTest::ADamagedFileIsRefusedAndTheBuiltInTextsServe() {
    QFETCH(QByteArray, damaged);
    QVERIFY(!IsSoundTranslation(damaged));
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(QDir(dir.path()).filePath("trobix_en.qm"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(damaged), damaged.size());
    // Closing flushes the buffered bytes, so that the loader sees the whole file.
    file.close();
    TLanguageTranslators translators;
    QVERIFY(LoadEnglishTexts(translators, dir.path()));
    QCOMPARE(EnglishOf(translators), QString("Error"));
    // The text alone would not settle it, since a damaged file can still hold a readable "Error".
    // The bytes kept with the translators show which translation was loaded.
    QCOMPARE(translators.trobixBytes, BuiltInEnglishTranslation());
}

void TranslationFileTest::WhatIsNoOrdinaryFileIsPassedOverAtOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO without a writer") << "fifo";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("far larger than a translation") << "large";
}

void TranslationFileTest::WhatIsNoOrdinaryFileIsPassedOverAtOnce() {
    QFETCH(QString, kind);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir(dir.path()).filePath("trobix_en.qm");
    // Opening a FIFO for reading normally blocks until a writer comes, so a loader that simply
    // opened it would hang here.
    if (kind == "fifo") QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == "folder") QVERIFY(QDir(dir.path()).mkdir("trobix_en.qm"));
    if (kind == "large") {
        QFile large(path);
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.write(BuiltInEnglishTranslation()) > 0);
        // Extends the file to 4 GiB (2 to the power of 32 bytes) without writing that much. Its
        // beginning is still the sound translation.
        QVERIFY(large.resize(qint64{1} << 32));
    }
    TLanguageTranslators translators;
    QVERIFY(LoadEnglishTexts(translators, dir.path()));
    QCOMPARE(EnglishOf(translators), QString("Error"));
}

// A newer translation put beside the program (here one whose texts differ) is the one used.
void TranslationFileTest::ASoundInstalledFileIsTaken() {
    QByteArray newer = BuiltInEnglishTranslation();
    const QByteArray error = QByteArray::fromHex("004500720072006f0072");  // "Error" in UTF-16 BE
    QVERIFY(newer.contains(error));
    // Both patterns are 10 bytes long, so the lengths and offsets in the file remain right and it
    // still passes as sound. Only the fourth letter changes, from 006f to 0078.
    newer.replace(error, QByteArray::fromHex("00450072007200780072"));  // "Errxr"
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(QDir(dir.path()).filePath("trobix_en.qm"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(newer), newer.size());
    file.close();
    TLanguageTranslators translators;
    QVERIFY(LoadEnglishTexts(translators, dir.path()));
    // This spelling exists only in the installed file; the built-in translation would have given
    // "Error".
    QCOMPARE(EnglishOf(translators), QString("Errxr"));
}

QTEST_MAIN(TranslationFileTest)
#include "TranslationFileTest.moc"
