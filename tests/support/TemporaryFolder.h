// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder of one test's own under the system's temporary folder: a unique name (mkdtemp, mode 0700),
// so that parallel runs and other users of the machine never meet the same files, and removed with
// all it holds when the test ends. The file helpers check every write: a test must never go on with
// a file it did not write, or read a file that someone else left behind.
#include <stdlib.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

class TTemporaryFolder {
  public:
    TTemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trobix-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "Cannot create a folder from " + pattern);
        }
        path_ = pattern;
    }
    TTemporaryFolder(const TTemporaryFolder &) = delete;
    TTemporaryFolder &operator=(const TTemporaryFolder &) = delete;
    // A test may have taken the owner's rights away to provoke an error; they are given back first.
    ~TTemporaryFolder() {
        std::error_code ignored;
        for (auto entry = std::filesystem::recursive_directory_iterator(path_, ignored);
             entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
            std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path &Path() const { return path_; }
    std::string File(const std::string &name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Writes the bytes as the whole file; throws when the file cannot be written in full.
inline void WriteTestFile(const std::string &path, const std::string &bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        throw std::runtime_error("Cannot write the test file " + path);
    }
}

// The whole file; throws when it cannot be read, so that a missing file never passes for an empty one.
inline std::string ReadTestFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("Cannot read the test file " + path);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
