// SPDX-License-Identifier: GPL-3.0-or-later
// The system's reason in a file error is given in the language of the user's locale, as the system's
// own programs give it, and always in UTF-8; the program's words around it stay as they are.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/system/FileIo.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Sets LC_ALL for the scope and puts the earlier value back.
class TLocaleEnvironment {
  public:
    explicit TLocaleEnvironment(const char *name) {
        if (const char *value = std::getenv("LC_ALL")) saved_ = value;
        setenv("LC_ALL", name, 1);
    }
    TLocaleEnvironment(const TLocaleEnvironment &) = delete;
    TLocaleEnvironment &operator=(const TLocaleEnvironment &) = delete;
    ~TLocaleEnvironment() {
        if (saved_)
            setenv("LC_ALL", saved_->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

  private:
    std::optional<std::string> saved_;
};

bool IsInstalled(const char *localeName) {
    const locale_t locale =
        newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, localeName, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return false;
    freelocale(locale);
    return true;
}

struct TLocaleCase {
    const char *locale;
    const char *reason;  // of ENOENT, in UTF-8
};

class SystemErrorText : public testing::TestWithParam<TLocaleCase> {};

TEST_P(SystemErrorText, IsInTheLocalesLanguageAndTheProgramsWordsStay) {
    const TLocaleCase &locale = GetParam();
    if (!IsInstalled(locale.locale)) {
        GTEST_SKIP() << "the locale " << locale.locale
                     << " is not installed (tools/InstallDependencies.sh generates ru_RU.UTF-8)";
    }
    const TTemporaryFolder folder;
    const std::string path = folder.File("missing.trbx");
    const TLocaleEnvironment environment(locale.locale);
    EXPECT_EQ(ErrorText([&] { ReadWholeFile(path); }), "Cannot open file \"" + path + "\". " + locale.reason);
}

INSTANTIATE_TEST_SUITE_P(Locales, SystemErrorText,
                         testing::Values(TLocaleCase{"C", "No such file or directory"},
                                         TLocaleCase{"C.UTF-8", "No such file or directory"},
                                         TLocaleCase{"ru_RU.UTF-8", "Нет такого файла или каталога"},
                                         TLocaleCase{"ru_RU.CP1251", "Нет такого файла или каталога"}),
                         [](const testing::TestParamInfo<TLocaleCase> &info) {
                             std::string name = info.param.locale;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
