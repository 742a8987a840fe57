// SPDX-License-Identifier: GPL-3.0-or-later
// "Недавние проекты": the last eight projects opened or saved, newest first, kept across runs (in
// the test's own settings folder), a file that is gone left out; an entry opens as Open project.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "core/files/ProjectFile.h"
#include "gui/dialogs/RecentProjects.h"
#include "gui/mainwindow/MainWindow.h"

namespace {

const std::string kProjectOfScheme3 =
    "Sch\xB9=3\r\nMdl=0\r\ni=5\r\ndi=4\r\nDepth=10\r\nnw=3\r\nInZ=1\r\nOutZ=1\r\nZmax="
    "100\r\n"
    "ComAx=1\r\nNbh=1\r\nZaz=8\r\nAssembly=1\r\nAssTol=4\r\nZSetModeNew=0\r\n";

}  // namespace

class RecentProjectsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void ListKeepsTheLastEightNewestFirst();
    void RememberingAgainMovesToTheTop();
    void MissingFilesAreDropped();
    void OpeningAndSavingAreRemembered();
    void MenuEntryOpensTheProject();
    void MenuEntriesShowTheNamesAsTheyAre();

  private:
    QString Project(const QString &name, const std::string &bytes = kProjectOfScheme3) const;

    std::unique_ptr<QTemporaryDir> dir_;
};

void RecentProjectsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Every case starts with an empty list.
    TRecentProjects recent;
    for (const QString &path : recent.Existing()) QFile::remove(path);
    QVERIFY(recent.Existing().isEmpty());
}

QString RecentProjectsTest::Project(const QString &name, const std::string &bytes) const {
    const QString path = QDir(dir_->path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

void RecentProjectsTest::ListKeepsTheLastEightNewestFirst() {
    TRecentProjects recent;
    QStringList newestFirst;
    for (int i = 0; i < 10; ++i) {
        const QString path = Project(QString("p%1.trbx").arg(i));
        recent.Remember(path);
        newestFirst.prepend(path);
    }
    QCOMPARE(recent.Existing(), newestFirst.mid(0, kRecentProjectCount));
    // Another object, as in the next run of the program, reads the same list.
    QCOMPARE(TRecentProjects().Existing(), newestFirst.mid(0, kRecentProjectCount));
}

void RecentProjectsTest::RememberingAgainMovesToTheTop() {
    TRecentProjects recent;
    const QString a = Project("a.trbx"), b = Project("b.trbx"), c = Project("c.trbx");
    for (const QString &path : {a, b, c, a}) recent.Remember(path);
    QCOMPARE(recent.Existing(), (QStringList{a, c, b}));
}

void RecentProjectsTest::MissingFilesAreDropped() {
    TRecentProjects recent;
    const QString kept = Project("kept.trbx"), gone = Project("gone.trbx");
    recent.Remember(kept);
    recent.Remember(gone);
    recent.Remember(dir_->path());  // a folder is no project
    QVERIFY(QFile::remove(gone));
    QCOMPARE(recent.Existing(), QStringList{kept});
}

void RecentProjectsTest::OpeningAndSavingAreRemembered() {
    TVintorMF window;
    const QString opened = Project("opened.trbx");
    window.FileCommands().OpenRecentProject(opened);
    const QString saved = QDir(dir_->path()).filePath("saved.trbx");
    window.FileCommands().SetDialogRunner([&](QFileDialog &dialog) {
        dialog.selectNameFilter(ProjectFormat().filter);
        dialog.selectFile(saved);
        return true;
    });
    window.FileCommands().SaveAsPClick();
    QVERIFY(QFile::exists(saved));
    QCOMPARE(TRecentProjects().Existing(), (QStringList{saved, opened}));

    // A file that cannot be read is not remembered.
    try {
        window.FileCommands().OpenRecentProject(QDir(dir_->path()).filePath("missing.trbx"));
    } catch (const std::exception &) {
    }
    QCOMPARE(TRecentProjects().Existing(), (QStringList{saved, opened}));
}

void RecentProjectsTest::MenuEntryOpensTheProject() {
    const QString project = Project("scheme3.trbx");
    TRecentProjects().Remember(project);
    TVintorMF window;
    QMenu *menu = window.RecentP;
    QCOMPARE(menu->title(), QString::fromUtf8(kRecentProjectsText));
    QVERIFY(window.File1->actions().contains(menu->menuAction()));
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), project);
    menu->actions().first()->trigger();
    QCOMPARE(window.FileCommands().ProjectFileName(), project);
    QCOMPARE(window.u->text(), QString("5"));
    QCOMPARE(window.CurrentTask().scheme, 3);

    // An empty list shows one entry that does nothing.
    QVERIFY(QFile::remove(project));
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 1);
    QVERIFY(!menu->actions().first()->isEnabled());
}

// An "&" would mark a shortcut and vanish, a tab would push the name right and a line feed would be
// lost: each shows as itself, on one line, and the entry still opens its own file.
void RecentProjectsTest::MenuEntriesShowTheNamesAsTheyAre() {
    const struct {
        QString name;
        QString shown;
    } cases[] = {
        {QStringLiteral("a&b&&c.trbx"), QStringLiteral("a&&b&&&&c.trbx")},
        {QStringLiteral("tab\there.trbx"), QStringLiteral("tab\u2409here.trbx")},
        {QStringLiteral("two\nlines.trbx"), QStringLiteral("two\u240Alines.trbx")},
        {QStringLiteral("bell\a\x7f.trbx"), QStringLiteral("bell\u2407\u2421.trbx")},
        {QStringLiteral("plain.trbx"), QStringLiteral("plain.trbx")},
    };
    for (const auto &entry : cases) {
        const QString project = Project(entry.name);
        QCOMPARE(RecentProjectMenuText(project), QDir(dir_->path()).filePath(entry.shown));
        TRecentProjects().Remember(project);
        TVintorMF window;
        emit window.RecentP->aboutToShow();
        QAction *action = window.RecentP->actions().first();
        QCOMPARE(action->text(), QDir(dir_->path()).filePath(entry.shown));
        action->trigger();
        QCOMPARE(window.FileCommands().ProjectFileName(), project);
    }
}

QTEST_MAIN(RecentProjectsTest)
#include "RecentProjectsTest.moc"
