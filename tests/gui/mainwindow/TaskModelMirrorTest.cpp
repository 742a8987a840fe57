// SPDX-License-Identifier: GPL-3.0-or-later
// The main window mirrors its task model. Each row is a sequence of user actions on the window
// (scheme buttons, radio items, satellite edits, the module check box, Open project); the same
// actions go to a task model of its own, as trobix-cli would apply them, and after every step every
// widget must show that model's state. The final satellite counts pin the order of the handlers'
// effects: the forced single satellite of scheme 7 passes through nwOChange before the count before
// it is remembered. Runs in resources/, where the scheme sheet is.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "core/files/ProjectFile.h"
#include "core/task/TaskControls.h"
#include "core/text/TrobixError.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/RadioGroup.h"
#include "gui/widgets/SpinEditFlat.h"
#include "gui/widgets/TrackBar.h"

namespace {

// One user action. What value means depends on kind: a scheme number counted from 1 for Button, an
// item index for Item, 0 or 1 for Mdl and Assembly, the number itself for Nw and Depth, and the
// scheme written to the file for the two project kinds.
struct TStep {
    enum Kind { Button, Item, Nw, Mdl, Depth, Assembly, OpenProject, OpenBrokenProject } kind;
    int value;
};
using TSteps = std::vector<TStep>;

TStep Button(int scheme) { return {TStep::Button, scheme}; }
TStep Item(int index) { return {TStep::Item, index}; }
TStep Nw(int count) { return {TStep::Nw, count}; }
// The flag travels as 1 or 0 in the shared value field, and Take turns it back with != 0.
TStep Mdl(bool checked) { return {TStep::Mdl, checked ? 1 : 0}; }
TStep Depth(int depth) { return {TStep::Depth, depth}; }
TStep Assembly(bool checked) { return {TStep::Assembly, checked ? 1 : 0}; }
// A project of the given scheme with the module mode on, five satellites and other values changed.
TStep Open(int scheme) { return {TStep::OpenProject, scheme}; }
// A project of the given scheme that stops at its missing Depth key, the keys before it applied.
TStep OpenBroken(int scheme) { return {TStep::OpenBrokenProject, scheme}; }

std::string ProjectBytes(const TStep &step) {
    if (step.kind == TStep::OpenBrokenProject) {
        // Written by hand because FormatProject takes a whole set of values. The escape \xB9 ends
        // at the equals sign, which is no hex digit; a letter from a to f in that place would be
        // read as part of the escape.
        return "Sch\xB9=" + std::to_string(step.value) + "\r\nMdl=1\r\ni=2,5\r\ndi=7\r\n";
    }
    TProjectValues values;
    // The scheme is passed on unchecked, so rows such as Open(99) and Open(-1) put numbers outside
    // the scheme list into the file.
    values.scheme = step.value;
    values.mdl = true;
    values.ratioText = "3,5";
    values.di = 9;
    values.depth = 14;
    // Differs from the count of 3 that a new window starts with, so a count taken from the file
    // can be told from one left alone.
    values.nw = 5;
    values.zmax = 250;
    values.zaz = 11;
    values.assembly = false;
    values.assTol = 9;
    values.zSetModeNew = true;
    return FormatProject(values);
}

QString Utf8(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

// Lets QTest::addColumn and QFETCH carry a TSteps through QVariant. The macro specialises a Qt
// template, so it stands at global scope, after the type and before its first use.
Q_DECLARE_METATYPE(TSteps)

class TaskModelMirrorTest : public QObject {
    Q_OBJECT

  private:
    // Filled once in initTestCase and kept as long as the test object, since each row builds its
    // window later.
    TLanguageTranslators translators_;
    QTemporaryDir folder_;
    std::vector<QString> errors_;

    // Steps share one file name, and Truncate clears what an earlier step wrote. Failures end in
    // qFatal because QVERIFY returns without a value and so cannot be used in a function that
    // returns a path.
    QString WriteProject(const TStep &step) {
        const QString path = folder_.filePath(QStringLiteral("step.trbx"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot create %s", qPrintable(path));
        // The bytes go out unchanged: the file is opened without QIODevice::Text, so the \r\n
        // pairs are not translated.
        const std::string bytes = ProjectBytes(step);
        if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size())) {
            qFatal("cannot write %s", qPrintable(path));
        }
        // Closing flushes the buffered bytes, which must be on disk before OpenInBoth reads the
        // file twice.
        file.close();
        return path;
    }

    // The step as the user takes it in the window, and as the batch command's model takes it.
    void Take(const TStep &step, TVintorMF &window, TTaskControls &model) {
        // Each case acts on the window first and on the model second, with the same value, so that
        // CompareWithModel can then expect equal states.
        switch (step.kind) {
            case TStep::Button:
                // Buttons are stored from index 0 and schemes count from 1. click() has no effect
                // on a disabled button, so the model has to turn down the same scheme by itself.
                window.SchemeButtons[step.value - 1]->click();
                model.ClickSchemeButton(step.value);
                break;
            case TStep::Item:
                window.SchN->Item(step.value).click();
                model.SetSchemeItem(step.value);
                break;
            case TStep::Nw:
                window.nw->setValue(step.value);
                model.SetNw(step.value);
                break;
            case TStep::Mdl:
                window.mdl->setChecked(step.value != 0);
                model.SetMdl(step.value != 0);
                break;
            case TStep::Depth:
                window.Depth->setValue(step.value);
                model.SetDepth(step.value);
                break;
            case TStep::Assembly:
                window.Assembly->setChecked(step.value != 0);
                model.SetAssembly(step.value != 0);
                break;
            case TStep::OpenProject:
            case TStep::OpenBrokenProject:
                // A failed QCOMPARE in OpenInBoth leaves only that function; the test function
                // finds out through currentTestFailed() after Take returns.
                OpenInBoth(WriteProject(step), window, model);
                break;
        }
    }

    // Each side has its own try block, so an exception from the window does not keep the model
    // from loading the file. Only the fact of failure is compared, not the message, and the states
    // reached up to that point are compared by the caller.
    void OpenInBoth(const QString &path, TVintorMF &window, TTaskControls &model) {
        bool windowFailed = false;
        bool modelFailed = false;
        try {
            window.FileCommands().OpenProjectAtStart(path);
        } catch (const TrobixError &) {
            windowFailed = true;
        }
        try {
            // encodeName turns the path into the bytes the file system uses, as LoadProject takes
            // a std::string.
            LoadProject(QFile::encodeName(path).toStdString(), model);
        } catch (const TrobixError &) {
            modelFailed = true;
        }
        QCOMPARE(windowFailed, modelFailed);
    }

    static void CompareSchemeChoice(const TVintorMF &window, const TTaskControls &model) {
        // The item index and the scheme number are the same scale: item 12 is scheme 12.
        QCOMPARE(window.SchN->ItemIndex(), model.Task().scheme);
        QCOMPARE(window.WheelCount(), static_cast<int>(model.Task().wheelCount));
        for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
            // Checks the raised buttons as well as the one that is down: with DownButton() at 3,
            // button 3 must be checked and the others not; at 0, none may be.
            QCOMPARE(window.SchemeButtons[scheme - 1]->isChecked(), scheme == model.DownButton());
        }
        QCOMPARE(window.NotChRaised(), model.NotChRaised());
        const int down = model.DownButton();
        // With no button down the note must be empty, and SchemeNoteText is not asked about scheme
        // 0.
        QCOMPARE(window.SchInd->text(), down == 0 ? QString() : Utf8(SchemeNoteText(down)));
    }

    // Holds the entry fields and boxes against the task, then the texts derived from them: the
    // depth label follows the point count, and the tolerance display is the number with its unit
    // appended.
    static void CompareValues(const TVintorMF &window, const TTaskControls &model) {
        const TTask &task = model.Task();
        QCOMPARE(window.u->text(), Utf8(task.ratioText));
        QCOMPARE(window.di->value(), task.di);
        QCOMPARE(window.Depth->value(), task.depth);
        QCOMPARE(window.nw->value(), task.nw);
        QCOMPARE(window.Zmax->value(), task.zmax);
        QCOMPARE(window.Zaz->value(), task.zaz);
        QCOMPARE(window.AssTol->value(), task.assTol);
        QCOMPARE(window.mdl->isChecked(), task.mdl);
        QCOMPARE(window.InZ->isChecked(), task.inZ);
        QCOMPARE(window.OutZ->isChecked(), task.outZ);
        QCOMPARE(window.ComAx->isChecked(), task.comAx);
        QCOMPARE(window.Nbh->isChecked(), task.nbh);
        QCOMPARE(window.Assembly->isChecked(), task.assembly);
        QCOMPARE(window.ZSetModeNew->isChecked(), task.zSetModeNew);
        QCOMPARE(window.StatShow->isChecked(), task.statShow);
        QCOMPARE(window.AutoShow->isChecked(), task.autoShow);
        QCOMPARE(window.Beeping->isChecked(), task.beeping);
        QCOMPARE(window.PointCount(), model.PointCount());
        QCOMPARE(window.DepthLbl->text(), DepthLabelText(model.PointCount()));
        QCOMPARE(window.AssTolDisp->text(),
                 QString::number(task.assTol) + QString::fromUtf8(kAssTolUnitText));
        QCOMPARE(window.SavedNw(), model.SavedNw());
    }

    static void CompareEnabledFlags(const TVintorMF &window, const TTaskControls &model) {
        QCOMPARE(window.nw->isEnabled(), model.NwEnabled());
        QCOMPARE(window.mdl->isEnabled(), model.MdlEnabled());
        // The tolerance field, its display and its caption share one flag and must go grey
        // together.
        QCOMPARE(window.AssTol->isEnabled(), model.AssTolEnabled());
        QCOMPARE(window.AssTolDisp->isEnabled(), model.AssTolEnabled());
        QCOMPARE(window.Label11->isEnabled(), model.AssTolEnabled());
        for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
            // The expected state comes from the scheme table and not from the model, so no step in
            // a row may enable or disable a scheme button.
            QCOMPARE(window.SchemeButtons[scheme - 1]->isEnabled(), SchemeInfo(scheme).ButtonEnabled());
        }
    }

    // The window's own model and every widget against the model of the batch command.
    static void CompareWithModel(const TVintorMF &window, const TTaskControls &model) {
        // A failed comparison returns only from its own helper, so the other two still run and one
        // bad step can report several differences.
        CompareSchemeChoice(window, model);
        CompareValues(window, model);
        CompareEnabledFlags(window, model);
        // The widgets could look right while the window's own model had drifted, which would show
        // only in a later step; so that model is compared too.
        const TTask &own = window.TaskModel().Task();
        QCOMPARE(own.scheme, model.Task().scheme);
        QCOMPARE(window.TaskModel().DownButton(), model.DownButton());
        QCOMPARE(window.TaskModel().SavedNw(), model.SavedNw());
    }

  private slots:
    void initTestCase() {
        SetUpApplication(*qApp, translators_);
        QVERIFY(folder_.isValid());
        SetErrorRecorder([this](const QString &, const QString &text) { errors_.push_back(text); });
    }
    void cleanupTestCase() { SetErrorRecorder({}); }

    // The two number columns are the satellite count and the remembered count expected after the
    // last step. States in between are covered by the comparison after each step.
    void everyStepLeavesTheWidgetsShowingTheModel_data() {
        QTest::addColumn<TSteps>("steps");
        QTest::addColumn<int>("nw");
        QTest::addColumn<int>("savedNw");
        QTest::newRow("start") << TSteps{} << 3 << 3;
        QTest::newRow("button 1, then item 12") << TSteps{Button(1), Item(12)} << 3 << 3;
        QTest::newRow("disabled button 8 does nothing") << TSteps{Button(8)} << 3 << 3;
        QTest::newRow("item 8 reaches the disabled button") << TSteps{Item(8), Item(11)} << 3 << 3;
        // 4 is entered, scheme 7 forces 1 while 4 stays remembered, and scheme 2 brings 4 back, so
        // both columns end at 4.
        QTest::newRow("nw 4, scheme 7 locks one, scheme 2 restores 4")
            << TSteps{Nw(4), Button(7), Button(2)} << 4 << 4;
        // Choosing 7 again must not remember the forced 1 in place of the 4.
        QTest::newRow("scheme 7 chosen twice keeps the remembered count")
            << TSteps{Nw(4), Item(7), Button(7), Item(7), Item(3)} << 4 << 4;
        // A count entered while scheme 7 holds replaces the remembered 4, so leaving the scheme
        // gives 2.
        QTest::newRow("nw set under scheme 7 is what leaving it restores")
            << TSteps{Nw(4), Button(7), Nw(2), Item(3)} << 2 << 2;
        QTest::newRow("nw 5 stays between other schemes") << TSteps{Button(1), Nw(5), Button(3)} << 5 << 5;
        QTest::newRow("module mode: scheme 4 enables, scheme 1 clears")
            << TSteps{Button(4), Mdl(true), Button(1)} << 3 << 3;
        QTest::newRow("module box checked before any scheme")
            << TSteps{Mdl(true), Item(5), Item(9)} << 3 << 3;
        QTest::newRow("item 0 before the first choice") << TSteps{Item(0), Item(6), Item(0)} << 3 << 3;
        QTest::newRow("depth and assembly") << TSteps{Depth(17), Assembly(false), Assembly(true)} << 3 << 3;
        // The file's count of 5 wins over both the forced 1 and the remembered 2.
        QTest::newRow("open scheme 4 over scheme 7") << TSteps{Nw(2), Button(7), Open(4)} << 5 << 5;
        QTest::newRow("open scheme 7, then the file's nw 5 while nw is locked")
            << TSteps{Button(1), Open(7)} << 5 << 5;
        QTest::newRow("open scheme 0 keeps the scheme whose button is down")
            << TSteps{Button(3), Open(0), Item(6)} << 5 << 5;
        QTest::newRow("open scheme 99 is scheme 13") << TSteps{Open(99), Button(12)} << 5 << 5;
        QTest::newRow("open scheme -1 without a button down") << TSteps{Open(-1), Item(2)} << 5 << 5;
        // The one row whose columns differ: the broken file has no satellite key, so 4 survives
        // it, then button 7 forces 1 and remembers the 4.
        QTest::newRow("open stops at a missing key, the keys before it shown")
            << TSteps{Nw(4), Button(2), OpenBroken(6), Button(7)} << 1 << 4;
        QTest::newRow("broken project of scheme 7") << TSteps{Nw(5), OpenBroken(7), Item(1)} << 5 << 5;
    }
    void everyStepLeavesTheWidgetsShowingTheModel() {
        QFETCH(TSteps, steps);
        QFETCH(int, nw);
        QFETCH(int, savedNw);
        // A new window and a new model for each row, so no remembered count passes from one row to
        // the next.
        TVintorMF window;
        TTaskControls model;
        // Both sides must agree before the first step; for the row without steps this is the whole
        // comparison.
        CompareWithModel(window, model);
        for (size_t index = 0; index < steps.size(); ++index) {
            Take(steps[index], window, model);
            // QCOMPARE in a helper returns from the helper alone, so the test has to ask whether
            // it failed. Going on would pile up differences that merely follow from the first.
            if (QTest::currentTestFailed()) return;
            CompareWithModel(window, model);
            if (QTest::currentTestFailed()) {
                qWarning("after step %zu", index + 1);
                return;
            }
        }
        // Agreement alone would also hold if both sides were wrong in the same way, so the end
        // state is held against fixed numbers. The window already equals the model here, which
        // makes checking the model enough.
        QCOMPARE(model.Task().nw, nw);
        QCOMPARE(model.SavedNw(), savedNw);
    }
};

QTEST_MAIN(TaskModelMirrorTest)
#include "TaskModelMirrorTest.moc"
