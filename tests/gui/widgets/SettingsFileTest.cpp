// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file in the user's configuration folder (here the test's own, IsolatedSettings.cpp):
// one that is no ordinary file (a FIFO, a link to a device that never ends, a folder) must not hold
// the program at its start; the settings are then the defaults and are kept for the run only, and
// what is there stays as it is.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include "gui/dialogs/RecentProjects.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/Language.h"

namespace {

QString SettingsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Trobix");
}

QString SettingsFile() { return SettingsFolder() + QStringLiteral("/Trobix.conf"); }

}  // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();
    void AnOrdinaryFileKeepsTheChoices();
    void WhatIsNoOrdinaryFileGivesTheDefaultsAtOnce_data();
    void WhatIsNoOrdinaryFileGivesTheDefaultsAtOnce();
};

void SettingsFileTest::initTestCase() {
    QCoreApplication::setOrganizationName(QString::fromUtf8(kSettingsOrganization));
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    QVERIFY(QDir().mkpath(SettingsFolder()));
}

void SettingsFileTest::cleanup() {
    QFileInfo settings(SettingsFile());
    if (settings.isDir())
        QDir(SettingsFile()).removeRecursively();
    else
        unlink(QFile::encodeName(SettingsFile()).constData());
}

void SettingsFileTest::AnOrdinaryFileKeepsTheChoices() {
    StoreLanguageChoice(TLanguage::English);
    TRecentProjects().Remember(QStringLiteral("/tmp"));
    QVERIFY(QFileInfo(SettingsFile()).isFile());
    QCOMPARE(StoredLanguageChoice(), std::optional(TLanguage::English));
}

void SettingsFileTest::WhatIsNoOrdinaryFileGivesTheDefaultsAtOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO without a writer") << "fifo";
    QTest::newRow("a link to an endless device") << "device";
    QTest::newRow("a folder") << "folder";
}

void SettingsFileTest::WhatIsNoOrdinaryFileGivesTheDefaultsAtOnce() {
    QFETCH(QString, kind);
    const QByteArray path = QFile::encodeName(SettingsFile());
    if (kind == "fifo") QCOMPARE(mkfifo(path.constData(), 0600), 0);
    if (kind == "device") QCOMPARE(symlink("/dev/zero", path.constData()), 0);
    if (kind == "folder") QVERIFY(QDir().mkpath(SettingsFile()));
    struct stat before {};
    QCOMPARE(lstat(path.constData(), &before), 0);

    QCOMPARE(StoredLanguageChoice(), std::optional<TLanguage>());
    StoreLanguageChoice(TLanguage::English);
    TRecentProjects().Remember(QStringLiteral("/tmp"));
    QCOMPARE(TRecentProjects().Existing(), QStringList());

    struct stat after {};
    QCOMPARE(lstat(path.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
}

QTEST_MAIN(SettingsFileTest)
#include "SettingsFileTest.moc"
