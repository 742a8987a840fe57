// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the windows: which language a desktop gets, the remembered choice of the settings
// menu, and, in English, that no text of the main window, the side windows and the dialogs is left
// in Russian, while in Russian the source texts stay. Runs in resources/, where the scheme sheet is.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "core/models/SchemeCatalogue.h"
#include "core/results/OptimumList.h"
#include "core/results/StatusLine.h"
#include "core/search/BatchSearch.h"
#include "core/search/CheckVerdict.h"
#include "core/search/RunAdvice.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/VariantChecks.h"
#include "core/text/NumberText.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/sidewindows/AboutW.h"
#include "gui/sidewindows/DebW.h"
#include "gui/sidewindows/SchemeCompareW.h"
#include "gui/sidewindows/Viewport.h"
#include "gui/sidewindows/ZInp.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/Language.h"
#include "gui/widgets/SpinEditFlat.h"
#include "gui/widgets/StatusBar.h"
#include "gui/widgets/TrackBar.h"

namespace {

// One letter of the Unicode Cyrillic block is enough, so a mixed text such as a Russian word
// beside a number counts. Empty text gives false. Signs outside the block do not count: "№"
// (U+2116) on its own is not Russian here.
bool HasCyrillic(const QString &text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
    }
    return false;
}

// The language menu names itself and the languages in a way every user can read: bilingually and
// by the languages' own names.
bool IsLanguageChoice(const QObject *object) {
    // The match is by object name, so renaming either object in the main window would make the
    // English walk report its Russian words. The other language entries are not exempt and are
    // checked like any text.
    const QString name = object->objectName();
    return name == QLatin1String("LanguageMenu") || name == QLatin1String("LanguageRussian");
}

// Collects every text that a user can see on a widget, its menus and its actions, named by where
// it stands, when it is Russian.
class TRussianTexts {
  public:
    // findChildren goes down the whole tree but leaves out top itself, hence the separate call. A
    // menu can be reached twice, as a child widget and through its action; Check drops the
    // repeats.
    void Walk(QWidget *top) {
        WalkWidget(top);
        for (QWidget *widget : top->findChildren<QWidget *>()) WalkWidget(widget);
    }
    void Check(const QString &where, const QString &text) {
        // The place is part of the entry: the same text on two labels with different names gives
        // two entries, while walking one label again adds nothing. Repeated walks over the same
        // windows therefore do not inflate the list.
        const QString entry = where + QStringLiteral(": ") + text;
        if (HasCyrillic(text) && !found_.contains(entry)) found_ << entry;
    }
    const QStringList &Found() const { return found_; }

  private:
    // The casts below are independent tests, not alternatives, as one widget may carry several
    // kinds of text. Leaving early at the language menu also skips its actions.
    void WalkWidget(QWidget *widget) {
        if (IsLanguageChoice(widget)) return;
        const QString where = widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName();
        Check(where + QStringLiteral(" title"), widget->windowTitle());
        Check(where + QStringLiteral(" hint"), widget->toolTip());
        if (auto *label = qobject_cast<QLabel *>(widget)) Check(where, label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) Check(where, button->text());
        if (auto *group = qobject_cast<QGroupBox *>(widget)) Check(where, group->title());
        // The placeholder is asked for apart from the text, since a filled field does not display
        // it.
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            Check(where, edit->text());
            Check(where + QStringLiteral(" placeholder"), edit->placeholderText());
        }
        if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) Check(where, memo->toPlainText());
        if (auto *menu = qobject_cast<QMenu *>(widget)) Check(where, menu->title());
        // Tabs are not widgets of their own, so findChildren cannot reach them and they are read
        // by index.
        if (auto *bar = qobject_cast<QTabBar *>(widget)) {
            for (int tab = 0; tab < bar->count(); ++tab) {
                Check(where + QStringLiteral(" tab"), bar->tabText(tab));
                Check(where + QStringLiteral(" tab hint"), bar->tabToolTip(tab));
            }
        }
        if (auto *status = qobject_cast<TStatusBar *>(widget)) {
            for (int panel = 0; panel < 2; ++panel) Check(where, status->PanelText(panel));
        }
        // A view may have no model yet; it is then skipped rather than dereferenced.
        if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model())
            WalkModel(where, *view->model());
        // Entries of menus are actions, not child widgets, so this is the way to their texts.
        for (QAction *action : widget->actions()) WalkAction(action);
    }
    void WalkAction(QAction *action) {
        // A submenu is opened by an action that has its own object name, so the menu behind the
        // action is tested as well as the action itself.
        if (IsLanguageChoice(action) || (action->menu() && IsLanguageChoice(action->menu()))) return;
        const QString where = QStringLiteral("QAction ") + action->objectName();
        Check(where, action->text());
        Check(where + QStringLiteral(" hint"), action->toolTip());
        // WalkWidget and WalkAction call each other, which carries the walk through submenus of
        // any depth.
        if (QMenu *menu = action->menu()) WalkWidget(menu);
    }
    void WalkModel(const QString &where, const QAbstractItemModel &model) {
        for (int column = 0; column < model.columnCount(); ++column)
            Check(where + QStringLiteral(" header"), model.headerData(column, Qt::Horizontal).toString());
        // At most the first 20 top-level rows are read: a model of 500 rows gives 20, one of 3
        // gives 3. A cell whose value has no text form yields an empty string and is not reported.
        for (int row = 0; row < std::min(model.rowCount(), 20); ++row) {
            for (int column = 0; column < model.columnCount(); ++column)
                Check(where + QStringLiteral(" cell"), model.index(row, column).data().toString());
        }
    }

    // Filled in the order of finding and never cleared, so one collector adds up the results of
    // several walks.
    QStringList found_;
};

// The windows as the program creates them.
struct TWindows {
    // debW and zInp take the main window by reference. The pointers to the side windows are handed
    // over in the body, when all members exist.
    TWindows() : debW(window), zInp(window) {
        window.SetSideWindows({&viewport, &debW, &zInp, &aboutW});
        window.Beeping->setChecked(false);
    }
    QList<QWidget *> All() {
        // The list is built anew on each call because the progress window may not exist yet; it
        // joins the list once ProgressDlg() is no longer null.
        QList<QWidget *> all{&window, &viewport, &debW, &zInp, &aboutW};
        if (window.ProgressDlg()) all << window.ProgressDlg();
        all << &window.FileCommands().ODlg() << &window.FileCommands().SDlg();
        return all;
    }

    // Must stay declared before debW and zInp: members are built in this order and destroyed in
    // reverse, so the main window exists before the windows that refer to it and outlives them.
    TVintorMF window;
    TViewport viewport;
    TDebW debW;
    TZInp zInp;
    TAboutW aboutW;
};

// Runs action on the modal dialog that the next call opens, then closes that dialog.
void OnNextModal(std::function<void(QWidget &)> action) {
    // Call this before the statement that opens the dialog: that statement blocks in the dialog's
    // own event loop, and the zero timer fires there. The action is moved into the timer's
    // function because OnNextModal has returned by then; whatever it captures by reference must
    // still be alive.
    QTimer::singleShot(0, qApp, [action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal != nullptr);
        action(*modal);
        // The dialog has to be closed here, or the call that opened it would not return. A message
        // box is answered with No where it has that button and rejected otherwise; other dialogs
        // are rejected.
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->reject();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
}

}  // namespace

// Qt Test runs the private slots: initTestCase once first, cleanupTestCase once last, and init and
// cleanup around each test and each row of its data. The tests share the installed language, the
// stored choice and the recorded errors, which init and cleanup put back so that no test depends
// on the one before it.
class LanguageTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void DesktopLanguages_data();
    void DesktopLanguages();
    void TheChoiceIsRememberedAndOverridesTheDesktop();
    void TheMenuItemTellsWhenTheLanguageChanges();
    void EnglishWindowsShowNoRussianText();
    void EnglishCoversTheCoresTexts();
    void EnglishCoversTheReasonsOfARejection_data();
    void EnglishCoversTheReasonsOfARejection();
    void RussianKeepsTheSourceTexts();

  private:
    // Kept out of the slots so that Qt Test does not take it for a test; the English and the
    // Russian walk both call it.
    void Exercise(TWindows &windows, TRussianTexts &texts);

    QTemporaryDir settingsDir_;
    // The same object goes to SetUpApplication and to each InstallLanguage call.
    TLanguageTranslators translators_;
    // Two entries per report, the caption and then the text.
    std::vector<QString> errors_;
};

void LanguageTest::initTestCase() {
    QVERIFY(settingsDir_.isValid());
    // The settings of this test go to its own folder, never to the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    // Comes after setPath, which affects only QSettings objects created later.
    SetUpApplication(*qApp, translators_, TLanguage::Russian);
}

// The recorder holds a pointer to this test object, so it is taken out before the object goes.
void LanguageTest::cleanupTestCase() {
    InstallLanguage(TLanguage::Russian, translators_);
    SetErrorRecorder({});
    QVERIFY(settingsDir_.remove());
}

void LanguageTest::init() {
    // The menu test ends with English stored; without this reset that choice would carry over into
    // the next test.
    StoreLanguageChoice(std::nullopt);
    errors_.clear();
    SetErrorRecorder([this](const QString &caption, const QString &text) {
        errors_.push_back(caption);
        errors_.push_back(text);
    });
}

// Done here and not at the end of each test, because a failed QVERIFY or QCOMPARE leaves the test
// function at once and would skip the reset.
void LanguageTest::cleanup() { InstallLanguage(TLanguage::Russian, translators_); }

// The lists are in the user's order of preference, and the first language that the program has
// decides. In {"de-DE", "en-GB"} German is passed over and English taken; in {"fr", "ru", "en"}
// Russian comes before English and wins. Both "en-US" and "en_GB" spellings must be understood.
void LanguageTest::DesktopLanguages_data() {
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<bool>("english");
    QTest::newRow("English desktop") << QStringList{"en-US", "en"} << true;
    QTest::newRow("British English with an underscore") << QStringList{"en_GB"} << true;
    QTest::newRow("Russian desktop") << QStringList{"ru-RU", "ru"} << false;
    QTest::newRow("German only: no translation, Russian") << QStringList{"de-DE", "de"} << false;
    QTest::newRow("German, then English: the first one Trobix has") << QStringList{"de-DE", "en-GB"} << true;
    QTest::newRow("French, then Russian, then English") << QStringList{"fr", "ru", "en"} << false;
    QTest::newRow("nothing known") << QStringList{} << false;
}

void LanguageTest::DesktopLanguages() {
    QFETCH(QStringList, uiLanguages);
    QFETCH(bool, english);
    QCOMPARE(LanguageOfUiLanguages(uiLanguages) == TLanguage::English, english);
}

void LanguageTest::TheChoiceIsRememberedAndOverridesTheDesktop() {
    QCOMPARE(StoredLanguageChoice(), std::nullopt);
    QCOMPARE(StartLanguage(), LanguageOfUiLanguages(QLocale::system().uiLanguages()));
    // Both languages are tried, so at least one of them differs from what the desktop would give;
    // that one proves the override.
    for (const TLanguage language : {TLanguage::English, TLanguage::Russian}) {
        StoreLanguageChoice(language);
        QCOMPARE(StoredLanguageChoice(), language);
        QCOMPARE(StartLanguage(), language);
    }
    // Storing nullopt removes the choice, which is a state of its own and not the same as choosing
    // Russian.
    StoreLanguageChoice(std::nullopt);
    QCOMPARE(StoredLanguageChoice(), std::nullopt);
}

void LanguageTest::TheMenuItemTellsWhenTheLanguageChanges() {
    TWindows windows;
    TVintorMF &window = windows.window;
    QVERIFY(window.Setings->actions().contains(window.LanguageMenu->menuAction()));
    QCOMPARE(window.LanguageMenu->title(), QString::fromUtf8("Язык / Language"));
    QVERIFY(window.LanguageSystem->isChecked());
    // Running in Russian: English changes the language, Russian does not.
    QVERIFY(window.LanguageClick(TLanguage::English));
    QCOMPARE(StoredLanguageChoice(), TLanguage::English);
    // The click before only stored English and did not install it, so Russian is still the running
    // language and choosing it changes nothing. The choice is stored all the same.
    QVERIFY(!window.LanguageClick(TLanguage::Russian));
    QCOMPARE(StoredLanguageChoice(), TLanguage::Russian);
    window.LanguageClick(std::nullopt);
    QCOMPARE(StoredLanguageChoice(), std::nullopt);
    // A window created after a choice shows it checked.
    StoreLanguageChoice(TLanguage::English);
    TWindows later;
    QVERIFY(later.window.LanguageEnglish->isChecked());
}

// Brings every text that a user meets into view: each scheme's note, the labels that follow the
// inputs, a run's status line, both checks, the About window, the refusals and the question of
// the progress window, and Qt's own dialogs.
void LanguageTest::Exercise(TWindows &windows, TRussianTexts &texts) {
    TVintorMF &window = windows.window;
    window.show();
    window.StartBtnClick();  // no scheme yet: the refusal
    // Each scheme is walked before the next button is clicked, as the next scheme replaces the
    // note and labels. SchemeButtons counts from 0: scheme 1 is button 0, scheme 13 button 12.
    for (int scheme = 1; scheme <= 13; ++scheme) {
        window.SchemeButtons[scheme - 1]->click();
        for (QWidget *top : windows.All()) texts.Walk(top);
    }
    window.SchemeButtons[0]->click();
    window.Depth->setValue(13);
    window.AssTol->setValue(7);
    window.StartBtnClick();
    windows.debW.Button1->click();
    windows.zInp.Button1->click();
    windows.debW.Qu1->click();
    windows.zInp.Qu1->click();
    window.ViewClick();
    window.tableClick();
    window.InsightClick();
    window.PlotClick();
    window.CompareClick();
    // The comparison goes on after the click returns, so its texts are complete only once it has
    // stopped running. The wait is at most 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!window.SchemeCompareWindow()->Running(), 60000);
    // Set up before the trigger, which does not return until the box is closed. The box is read
    // while open, then answered with No.
    OnNextModal([&texts](QWidget &box) { texts.Walk(&box); });
    window.StatShow->trigger();  // the question before the progress window is turned off
    // The second round picks up what the run, the checks and the opened windows have written since
    // the walks over the schemes.
    for (QWidget *top : windows.All()) texts.Walk(top);
    // Qt's dialogs are only created, not shown: their texts are set on construction, in the
    // language installed at that moment.
    QFontDialog fontDialog;
    QColorDialog colorDialog;
    texts.Walk(&fontDialog);
    texts.Walk(&colorDialog);
    for (const QString &error : errors_) texts.Check(QStringLiteral("error report"), error);
}

void LanguageTest::EnglishWindowsShowNoRussianText() {
    // Installed before the windows are created, so that they are built with English texts.
    InstallLanguage(TLanguage::English, translators_);
    QCOMPARE(InstalledLanguage(), TLanguage::English);
    TWindows windows;
    QCOMPARE(windows.window.File1->title(), QStringLiteral("&File"));
    TRussianTexts texts;
    Exercise(windows, texts);
    // Without a recorded refusal the loop over errors_ in Exercise would have nothing to read, and
    // the error texts would pass unchecked.
    QVERIFY2(!errors_.empty(), "the refusal of Start without a scheme was reported");
    QVERIFY2(texts.Found().isEmpty(), qPrintable(texts.Found().join(QLatin1Char('\n'))));
}

void LanguageTest::EnglishCoversTheCoresTexts() {
    InstallLanguage(TLanguage::English, translators_);
    const QStringList phrases = CorePhrases();
    QStringList untranslated;
    for (const QString &phrase : phrases) {
        // Misses are collected and verified at the end, so one failure names every phrase that
        // lacks a translation instead of the first alone.
        if (HasCyrillic(CoreText(phrase.toStdString()))) untranslated << phrase;
    }
    // The core's named texts are among the phrases, exactly.
    QStringList missing;
    // Compares whole strings: a text that differs from its phrase by one space is reported as
    // missing. Empty texts, such as a scheme without a note, are left out.
    const auto named = [&](const std::string &text) {
        if (!text.empty() && !phrases.contains(QString::fromStdString(text)))
            missing << QString::fromStdString(text);
    };
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) named(SchemeInfo(scheme).note);
    for (const char *text : {kNoteHeading, kNoSuitableText, kSuitableCountText, kOptimumText, kRowOpening,
                             kOptSuffixMany, kChooseSchemeText, kVariantNumberRangeText})
        named(text);
    // The cast relies on the causes being numbered without gaps from 0 to kCauseCount - 1.
    for (int cause = 0; cause < kCauseCount; ++cause) named(CauseText(static_cast<TCause>(cause)));
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

// The reasons of the check windows are composed of phrases and numbers: each kind comes out whole in
// English.
void LanguageTest::EnglishCoversTheReasonsOfARejection_data() {
    // The teeth are listed from the first wheel on, in lists of three to five. Ratios are written
    // with a decimal comma, as in "2,5", to suit the separator that the test passes on.
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QList<int>>("teeth");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<int>("nw");
    QTest::newRow("completed ring gear above Zmax") << 1 << QList<int>{58, 0, 58} << "4" << 3;
    QTest::newRow("internal-gearing limits") << 1 << QList<int>{30, 0, 20} << "4" << 3;
    QTest::newRow("tips of neighbouring satellites") << 1 << QList<int>{17, 0, 40} << "4" << 5;
    QTest::newRow("assembly") << 1 << QList<int>{31, 0, 31} << "4" << 3;
    QTest::newRow("suitable") << 1 << QList<int>{32, 0, 34} << "4" << 3;
    QTest::newRow("outside the tolerance") << 1 << QList<int>{20, 0, 40} << "4" << 3;
    QTest::newRow("completed satellite not positive") << 4 << QList<int>{40, 60, 0, 30} << "10" << 3;
    QTest::newRow("pairs that cannot mesh") << 9 << QList<int>{17, 100, 17, 20} << "6" << 3;
    QTest::newRow("pairs that cannot mesh, one satellite") << 10 << QList<int>{100, 100, 60, 50} << "2" << 1;
    QTest::newRow("first row not coaxial") << 12 << QList<int>{20, 0, 81, 30, 25} << "45" << 3;
    QTest::newRow("ring gear with no room") << 6 << QList<int>{72, 0, 254, 249} << "20" << 3;
    QTest::newRow("no satellites") << 9 << QList<int>{20, 30, 20, 20} << "2,5" << 0;
    QTest::newRow("scheme without a formula") << 8 << QList<int>{20, 30, 20, 20} << "4" << 3;
}

void LanguageTest::EnglishCoversTheReasonsOfARejection() {
    QFETCH(int, scheme);
    QFETCH(QList<int>, teeth);
    QFETCH(QString, ratio);
    QFETCH(int, nw);
    InstallLanguage(TLanguage::English, translators_);
    TTask task;
    task.scheme = scheme;
    task.ratioText = ratio.toStdString();
    TGearVariant variant;
    // Z is used from index 1: {58, 0, 58} gives Z[1] = 58, Z[2] = 0 and Z[3] = 58. Elements beyond
    // the list keep the values of a new TGearVariant.
    for (int k = 0; k < teeth.size(); ++k) variant.Z[k + 1] = teeth[k];
    variant.nw = static_cast<uint8_t>(nw);
    const TRunSettings settings = TakeRunSettings(task, ',');
    // Only the scheme and the ratio are set on the task, so the tolerance handed over is the
    // default of TTask.
    const TCheckVerdict verdict =
        ExplainVariant(scheme, variant, settings, task.assTol, TextToFloat(task.ratioText, ','), ',');
    // The verdict is composed first, numbers included, and translated as a whole afterwards. The
    // row name tells the kind of reason; the check itself is that no Cyrillic letter is left, and
    // a failure prints the text before and after.
    const QString shown = CoreText(verdict.text);
    QVERIFY2(!HasCyrillic(shown),
             qPrintable(QString::fromStdString(verdict.text) + QStringLiteral(" -> ") + shown));
}

void LanguageTest::RussianKeepsTheSourceTexts() {
    InstallLanguage(TLanguage::Russian, translators_);
    TWindows windows;
    QCOMPARE(windows.window.File1->title(), QString::fromUtf8("&Файл"));
    QCOMPARE(windows.debW.windowTitle(), QString::fromUtf8("По № варианта"));
    QCOMPARE(windows.aboutW.windowTitle(), QString::fromUtf8("О Программе"));
    QCOMPARE(CoreText(kNoSuitableText), QString::fromUtf8("Годных нет"));
    // The walk of the English test sees the windows' texts: here they are all Russian.
    TRussianTexts windowTexts;
    Exercise(windows, windowTexts);
    // This is the counterpart of the English test: over 100 different entries show that the same
    // walk does reach the texts, so an empty list in English means translated and not unseen.
    QVERIFY2(windowTexts.Found().size() > 100, qPrintable(QString::number(windowTexts.Found().size())));
    // Qt's own dialogs follow: Russian here.
    QColorDialog colorDialog;
    // A fresh collector, because windowTexts is already full and would satisfy the check whatever
    // the colour dialog shows.
    TRussianTexts texts;
    texts.Walk(&colorDialog);
    QVERIFY(!texts.Found().isEmpty());
}

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
