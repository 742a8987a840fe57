// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of the windows. Russian is the source language of every text; an English translation
// (resources/translations/trobix_en.ts, compiled into the program) covers all of them. The language
// follows the desktop's preferred languages unless the user has chosen one in the settings menu;
// the choice is remembered with QSettings and takes effect when the program next starts. Qt's own
// dialogs take the same language. trobix-cli keeps its Russian texts.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <optional>
#include <string>

enum class TLanguage { Russian, English };

// The translators of one language; they must outlive the windows that show their texts.
struct TLanguageTranslators {
    QTranslator trobix;
    QTranslator qt;
    QByteArray trobixBytes;  // the translation that trobix reads in place
};

// The language for a desktop that prefers uiLanguages, best first (QLocale::uiLanguages): the first
// of them that Trobix has, Russian when it has none.
TLanguage LanguageOfUiLanguages(const QStringList &uiLanguages);

// The user's choice, nullopt meaning "follow the desktop".
std::optional<TLanguage> StoredLanguageChoice();
void StoreLanguageChoice(std::optional<TLanguage> choice);

// The language to start in: the stored choice, else the desktop's.
TLanguage StartLanguage();

// Installs the texts of language, replacing those of an earlier call: for Russian Qt's own Russian
// texts, for English Trobix's English translation (Qt's own texts are English already).
void InstallLanguage(TLanguage language, TLanguageTranslators &translators);

// Loads Trobix's English texts into translators.trobix: the file trobix_en.qm in installedFolder (a
// newer translation may have been put beside the program), else the one built into the program. A
// file that is missing, is no ordinary file, or is damaged anywhere a lookup could reach
// (IsSoundTranslation) is passed over as if it were missing. False only when neither can be used.
bool LoadEnglishTexts(TLanguageTranslators &translators, const QString &installedFolder);

// The bytes of the translation built into the program.
QByteArray BuiltInEnglishTranslation();

// The language installed last (Russian before any installation).
TLanguage InstalledLanguage();

// A text of the core that the windows show (a note of the scheme catalogue, a status line text, an
// error), in the windows' language. The core has no Qt and keeps its texts Russian; its phrases are
// translated in the context "Core" wherever they stand in the text, so that the texts it composes
// of them (the status line, the note with its heading) are translated too.
QString CoreText(const std::string &text);

// The phrases of the core that CoreText translates, the longest first (CoreTexts.cpp).
QStringList CorePhrases();
