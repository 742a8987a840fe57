// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every window test: the program's settings (the recent projects, ...) go to a folder
// of the test's own, made before main and removed at the end, never to the user's configuration.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

class TIsolatedSettings {
  public:
    TIsolatedSettings() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trobix-settings-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
        folder_ = pattern;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    ~TIsolatedSettings() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TIsolatedSettings(const TIsolatedSettings &) = delete;
    TIsolatedSettings &operator=(const TIsolatedSettings &) = delete;

  private:
    std::filesystem::path folder_;
};

const TIsolatedSettings isolatedSettings;

}  // namespace
