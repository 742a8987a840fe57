// SPDX-License-Identifier: GPL-3.0-or-later
// Reading whole files and replacing them atomically, the failures included.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/system/FileIo.h"
#include "core/text/TrobixError.h"

namespace {

namespace fs = std::filesystem;

class FileIo : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "trobix-fileio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }
    std::string PathOf(const std::string &name) const { return (folder_ / name).string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static void Put(const std::string &path, const std::string &bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ErrorOf(const auto &action) {
        try {
            action();
        } catch (const TrobixError &error) {
            return error.what();
        }
        return "no error";
    }
    fs::path folder_;
};

TEST_F(FileIo, WrittenBytesReadBackExactly) {
    const std::string bytes = std::string("line 1\r\nline 2\n\0\xFF end", 21);
    WriteFileAtomically(PathOf("a.trbx"), bytes);
    EXPECT_EQ(ReadWholeFile(PathOf("a.trbx")), bytes);
    EXPECT_EQ(Names(), std::vector<std::string>{"a.trbx"});
}

TEST_F(FileIo, LargeAndEmptyFiles) {
    std::string large(3 << 20, 'x');
    for (size_t k = 0; k < large.size(); k += 4097) {
        large[k] = static_cast<char>(k % 251);
    }
    WriteFileAtomically(PathOf("large.txt"), large);
    EXPECT_EQ(ReadWholeFile(PathOf("large.txt")), large);
    WriteFileAtomically(PathOf("empty.txt"), "");
    EXPECT_EQ(ReadWholeFile(PathOf("empty.txt")), "");
}

TEST_F(FileIo, ReplacingKeepsTheEarlierPermissions) {
    Put(PathOf("report.txt"), "earlier contents, longer than the new ones");
    ASSERT_EQ(chmod(PathOf("report.txt").c_str(), 0640), 0);
    WriteFileAtomically(PathOf("report.txt"), "new");
    EXPECT_EQ(ReadWholeFile(PathOf("report.txt")), "new");
    struct stat status {};
    ASSERT_EQ(stat(PathOf("report.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"report.txt"});
}

TEST_F(FileIo, NewFileGetsTheUsualPermissions) {
    const mode_t mask = umask(027);
    WriteFileAtomically(PathOf("new.txt"), "x");
    umask(mask);
    struct stat status {};
    ASSERT_EQ(stat(PathOf("new.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(FileIo, WritingThroughASymbolicLinkKeepsTheLink) {
    Put(PathOf("real.txt"), "old");
    fs::create_symlink(PathOf("real.txt"), PathOf("link.txt"));
    WriteFileAtomically(PathOf("link.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(PathOf("link.txt")));
    EXPECT_EQ(ReadWholeFile(PathOf("real.txt")), "new");
}

TEST_F(FileIo, WritingIntoAMissingFolderFails) {
    const std::string path = PathOf("missing/a.txt");
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, "x"); }),
              "Cannot create file \"" + path + "\". No such file or directory");
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST_F(FileIo, WritingBelowAFileFails) {
    Put(PathOf("plain"), "plain");
    const std::string path = PathOf("plain/a.txt");
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, "x"); }),
              "Cannot create file \"" + path + "\". Not a directory");
    EXPECT_EQ(ReadWholeFile(PathOf("plain")), "plain");
}

TEST_F(FileIo, ReplacingAFolderFailsAndLeavesNoTemporaryFile) {
    fs::create_directory(PathOf("folder"));
    Put(PathOf("folder/inside.txt"), "inside");
    const std::string error = ErrorOf([&] { WriteFileAtomically(PathOf("folder"), "x"); });
    EXPECT_TRUE(error.starts_with("Cannot create file \"" + PathOf("folder") + "\". ")) << error;
    EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
    EXPECT_EQ(ReadWholeFile(PathOf("folder/inside.txt")), "inside");
}

// Restores the file size limit and the signal it raises when a test has lowered it.
class TFileSizeLimit {
  public:
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    sighandler_t previousHandler_;
};

TEST_F(FileIo, AFailedWriteLeavesTheEarlierFileWhole) {
    const std::string earlier = "the earlier project file";
    Put(PathOf("task.trbx"), earlier);
    std::string error;
    {
        const TFileSizeLimit limit(64);
        error = ErrorOf([&] { WriteFileAtomically(PathOf("task.trbx"), std::string(1000, 'n')); });
    }
    EXPECT_EQ(error, "Cannot create file \"" + PathOf("task.trbx") + "\". File too large");
    EXPECT_EQ(ReadWholeFile(PathOf("task.trbx")), earlier);
    EXPECT_EQ(Names(), std::vector<std::string>{"task.trbx"});
}

TEST_F(FileIo, WritingIntoAReadOnlyFolderFails) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into read-only folders";
    }
    Put(PathOf("kept.txt"), "kept");
    ASSERT_EQ(chmod(folder_.c_str(), 0555), 0);
    const std::string path = PathOf("kept.txt");
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, "x"); }),
              "Cannot create file \"" + path + "\". Permission denied");
    EXPECT_EQ(ReadWholeFile(path), "kept");
}

// A file the user may not write to is refused, even where renaming over it would be allowed: the
// rename would silently replace a file its owner protected. The superuser, who may write to any
// file, tries it as the unprivileged user "nobody" in a child process.
TEST_F(FileIo, WritingOverAReadOnlyFileFails) {
    const std::string path = PathOf("protected.txt");
    Put(path, "kept");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
    const auto writeAsUnprivilegedUser = [&] {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) std::_Exit(2);
        const std::string error = ErrorOf([&] { WriteFileAtomically(path, "x"); });
        std::_Exit(error == "Cannot create file \"" + path + "\". Permission denied" ? 0 : 1);
    };
    EXPECT_EXIT(writeAsUnprivilegedUser(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadWholeFile(path), "kept");
    EXPECT_EQ(Names(), std::vector<std::string>{"protected.txt"});
}

TEST_F(FileIo, ReadingAMissingFileFails) {
    const std::string path = PathOf("absent.trbx");
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(path); }),
              "Cannot open file \"" + path + "\". No such file or directory");
}

TEST_F(FileIo, ReadingAFolderFails) {
    const std::string path = folder_.string();
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(path); }), "Cannot open file \"" + path + "\". Is a directory");
}

TEST_F(FileIo, RelativePathsUseTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    WriteFileAtomically("relative.txt", "here");
    const std::string contents = ReadWholeFile("relative.txt");
    fs::current_path(previous);
    EXPECT_EQ(contents, "here");
    EXPECT_EQ(Names(), std::vector<std::string>{"relative.txt"});
}

}  // namespace

TEST_F(FileIo, AFileWrittenInPartsReplacesTheTargetOnlyOnCommit) {
    Put(PathOf("report.txt"), "earlier");
    {
        TAtomicFileWriter writer(PathOf("report.txt"));
        writer.Write("first part\r\n");
        writer.Write("second part\r\n");
        EXPECT_EQ(ReadWholeFile(PathOf("report.txt")), "earlier");
        writer.Commit();
    }
    EXPECT_EQ(ReadWholeFile(PathOf("report.txt")), "first part\r\nsecond part\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"report.txt"});
}

TEST_F(FileIo, AWriterLeftWithoutCommitLeavesTheTargetAndNoTemporaryFile) {
    Put(PathOf("report.txt"), "earlier");
    {
        TAtomicFileWriter writer(PathOf("report.txt"));
        writer.Write("a part that an error interrupted");
    }
    EXPECT_EQ(ReadWholeFile(PathOf("report.txt")), "earlier");
    EXPECT_EQ(Names(), std::vector<std::string>{"report.txt"});
}
