// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's choice of the language of the windows: Settings -> "Язык / Language". The
// menu's title and the names of the languages are written in both languages or in their own, so
// that a user who cannot read the present language still finds them.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMessageBox>

#include "gui/mainwindow/MainWindow.h"

namespace {

const char *const kLanguageMenuTitle = "Язык / Language";
const char *const kNextStartText =
    "Язык окон сменится при следующем запуске программы.\n"
    "The windows change their language when the program is next started.";

QAction *LanguageAction(QActionGroup *group, const char *name, const QString &caption) {
    auto *action = new QAction(caption, group);
    action->setObjectName(QString::fromUtf8(name));
    action->setCheckable(true);
    return action;
}

}  // namespace

void TVintorMF::BuildLanguageMenu() {
    LanguageMenu = new QMenu(QString::fromUtf8(kLanguageMenuTitle), this);
    LanguageMenu->setObjectName(QStringLiteral("LanguageMenu"));
    auto *group = new QActionGroup(LanguageMenu);
    LanguageSystem = LanguageAction(group, "LanguageSystem", tr("Как в системе"));
    LanguageRussian = LanguageAction(group, "LanguageRussian", QString::fromUtf8("Русский"));
    LanguageEnglish = LanguageAction(group, "LanguageEnglish", QStringLiteral("English"));
    LanguageMenu->addActions(group->actions());

    const std::optional<TLanguage> stored = StoredLanguageChoice();
    QAction *checked = !stored                         ? LanguageSystem
                       : *stored == TLanguage::English ? LanguageEnglish
                                                       : LanguageRussian;
    checked->setChecked(true);

    const auto choose = [this](std::optional<TLanguage> choice) {
        return Guarded([this, choice] {
            if (LanguageClick(choice))
                QMessageBox::information(this, QString::fromUtf8(kLanguageMenuTitle),
                                         QString::fromUtf8(kNextStartText));
        });
    };
    connect(LanguageSystem, &QAction::triggered, this, choose(std::nullopt));
    connect(LanguageRussian, &QAction::triggered, this, choose(TLanguage::Russian));
    connect(LanguageEnglish, &QAction::triggered, this, choose(TLanguage::English));
}

bool TVintorMF::LanguageClick(std::optional<TLanguage> choice) {
    StoreLanguageChoice(choice);
    return StartLanguage() != InstalledLanguage();
}
