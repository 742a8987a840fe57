// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/Language.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <string>
#include <utility>

#include "core/system/FileIo.h"
#include "core/text/TrobixError.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/TranslationFile.h"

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

QString EnglishFileIn(const QString &folder) {
    return folder + QLatin1Char('/') + QString::fromUtf8(kEnglishTranslation) + QStringLiteral(".qm");
}

// The file's bytes, or none when it is missing, is no ordinary file or is too large for a translation
// (read without waiting for a FIFO and without reading a huge file whole).
QByteArray TranslationBytes(const QString &path) {
    try {
        const std::string bytes = ReadWholeFile(QFile::encodeName(path).toStdString(),
                                                static_cast<size_t>(kLargestTranslationFile));
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } catch (const TrobixError &) {
        return {};
    }
}

// The translation in bytes, once the whole file is known to be sound, Qt takes it, and a text every
// version has is translated by it (tried on a probe first, so that a refusal leaves the texts that
// were there). The translator reads the bytes where they are: they are kept with it, in the same
// place, since a moved QByteArray keeps its buffer.
bool LoadChecked(TLanguageTranslators &translators, QByteArray bytes) {
    if (!IsSoundTranslation(bytes)) return false;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const int size = static_cast<int>(bytes.size());
    QTranslator probe;
    if (!probe.load(data, size) || probe.translate(kErrorReportContext, kLogicErrorCaption).isEmpty())
        return false;
    if (!translators.trobix.load(data, size)) return false;
    translators.trobixBytes = std::move(bytes);
    return true;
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
        const QString installed = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                  QStringLiteral(TROBIX_TRANSLATIONS_FROM_BIN);
        if (LoadEnglishTexts(translators, installed))
            QCoreApplication::installTranslator(&translators.trobix);
    } else if (translators.qt.load(QStringLiteral("qtbase_ru"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translators.qt);
    }
    installedLanguage = language;
}

QByteArray BuiltInEnglishTranslation() {
    InitTranslationsResource();
    QFile builtIn(EnglishFileIn(QString::fromUtf8(kBuiltInTranslations)));
    return builtIn.open(QIODevice::ReadOnly) ? builtIn.readAll() : QByteArray();
}

bool LoadEnglishTexts(TLanguageTranslators &translators, const QString &installedFolder) {
    return LoadChecked(translators, TranslationBytes(EnglishFileIn(installedFolder))) ||
           LoadChecked(translators, BuiltInEnglishTranslation());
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
