// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <string>

#include "gui/widgets/Application.h"

// The resource of the compiled translations, built into the static library of the windows (outside
// any namespace, where Q_INIT_RESOURCE declares the resource's initialiser).
static void InitTranslationsResource() { Q_INIT_RESOURCE(Translations); }

namespace {

const char *const kLanguageKey = "language";
const char *const kEnglishTranslation = "trobix_en";
const char *const kBuiltInTranslations = ":/i18n";
const char *const kCoreContext = "Core";

TLanguage installedLanguage = TLanguage::Russian;

QString Code(TLanguage language) {
    return language == TLanguage::English ? QStringLiteral("en") : QStringLiteral("ru");
}

std::optional<TLanguage> LanguageOfCode(const QString &code) {
    if (code == QLatin1String("en")) return TLanguage::English;
    if (code == QLatin1String("ru")) return TLanguage::Russian;
    return std::nullopt;
}

// "en-GB", "en_US", "ru" -> "en", "en", "ru".
QString PrimaryLanguage(const QString &uiLanguage) {
    return uiLanguage.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
}

// The installed translation beside the program (a newer one may have been put there), else the one
// built into it.
bool LoadEnglish(QTranslator &translator) {
    InitTranslationsResource();
    const QString installed = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                              QStringLiteral(TROBIX_TRANSLATIONS_FROM_BIN);
    return translator.load(QString::fromUtf8(kEnglishTranslation), installed) ||
           translator.load(QString::fromUtf8(kEnglishTranslation), QString::fromUtf8(kBuiltInTranslations));
}

}  // namespace

TLanguage LanguageOfUiLanguages(const QStringList &uiLanguages) {
    for (const QString &uiLanguage : uiLanguages) {
        if (const std::optional<TLanguage> language = LanguageOfCode(PrimaryLanguage(uiLanguage)))
            return *language;
    }
    return TLanguage::Russian;
}

std::optional<TLanguage> StoredLanguageChoice() {
    QSettings settings = ProgramSettings();
    return LanguageOfCode(settings.value(QString::fromUtf8(kLanguageKey)).toString());
}

void StoreLanguageChoice(std::optional<TLanguage> choice) {
    QSettings settings = ProgramSettings();
    if (choice)
        settings.setValue(QString::fromUtf8(kLanguageKey), Code(*choice));
    else
        settings.remove(QString::fromUtf8(kLanguageKey));
}

TLanguage StartLanguage() {
    if (const std::optional<TLanguage> choice = StoredLanguageChoice()) return *choice;
    return LanguageOfUiLanguages(QLocale::system().uiLanguages());
}

void InstallLanguage(TLanguage language, TLanguageTranslators &translators) {
    QCoreApplication::removeTranslator(&translators.trobix);
    QCoreApplication::removeTranslator(&translators.qt);
    if (language == TLanguage::English) {
        if (LoadEnglish(translators.trobix)) QCoreApplication::installTranslator(&translators.trobix);
    } else if (translators.qt.load(QStringLiteral("qtbase_ru"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translators.qt);
    }
    installedLanguage = language;
}

TLanguage InstalledLanguage() { return installedLanguage; }

QString CoreText(const std::string &text) {
    static const QStringList phrases = CorePhrases();
    QString shown = QString::fromStdString(text);
    for (const QString &phrase : phrases) {
        if (shown.contains(phrase))
            shown.replace(phrase, QCoreApplication::translate(kCoreContext, phrase.toUtf8().constData()));
    }
    return shown;
}
