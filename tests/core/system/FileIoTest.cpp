// SPDX-License-Identifier: GPL-3.0-or-later
// Reading whole files and replacing them atomically, the failures included.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/system/FileIo.h"
#include "core/text/TrobixError.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryFolder.h"

// The kind by its name in the listing of the tests and in a failure; beside the enumeration's own
// namespace, where the test framework's printer looks for it.
static void PrintTo(TTemporaryKind kind, std::ostream *out) {
    *out << (kind == TTemporaryKind::Named ? "Named" : "UnnamedWherePossible");
}

namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own, since the framework constructs the fixture anew for every
// test. Most tests end by listing that folder with Names(), which shows whether the writer left a
// temporary file behind.
class FileIo : public testing::Test {
  protected:
    std::string PathOf(const std::string &name) const { return folder_.File(name); }
    // Hidden files are listed too, as directory_iterator skips just the entries "." and "..".
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(folder_.Path())) {
            names.push_back(entry.path().filename().string());
        }
        // The iterator's order is unspecified, so the names are sorted to be comparable with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Turns the outcome into a text that can be compared: the message of a TrobixError, or "no
    // error". Exceptions of another type pass through and fail the test.
    static std::string ErrorOf(const auto &action) {
        try {
            action();
        } catch (const TrobixError &error) {
            return error.what();
        }
        return "no error";
    }
    TTemporaryFolder folder_;
};

TEST_F(FileIo, WrittenBytesReadBackExactly) {
    // The length is given because the literal contains a zero byte, at which the constructor
    // without a length would stop: 8 + 7 + 1 + 1 + 4 = 21 bytes. Line ends and the byte 0xFF must
    // come back untouched, so neither side may treat the data as text.
    const std::string bytes = std::string("line 1\r\nline 2\n\0\xFF end", 21);
    WriteFileAtomically(PathOf("a.trbx"), bytes);
    EXPECT_EQ(ReadWholeFile(PathOf("a.trbx")), bytes);
    EXPECT_EQ(Names(), std::vector<std::string>{"a.trbx"});
}

TEST_F(FileIo, LargeAndEmptyFiles) {
    std::string large(3 << 20, 'x');
    // Puts a mark every 4097 bytes, one more than 4096, so the mark's place moves by one byte from
    // one 4 KiB block to the next and displaced blocks can be noticed.
    for (size_t k = 0; k < large.size(); k += 4097) {
        large[k] = static_cast<char>(k % 251);
    }
    WriteFileAtomically(PathOf("large.txt"), large);
    EXPECT_EQ(ReadWholeFile(PathOf("large.txt")), large);
    WriteFileAtomically(PathOf("empty.txt"), "");
    EXPECT_EQ(ReadWholeFile(PathOf("empty.txt")), "");
}

TEST_F(FileIo, ReplacingKeepsTheEarlierPermissions) {
    // The old text is longer than the new one, so bytes left over from it would show in the
    // comparison.
    WriteTestFile(PathOf("report.txt"), "earlier contents, longer than the new ones");
    // A mode other than the 0644 that a new file gets under the common umask 022, so it has to be
    // carried over from the replaced file.
    ASSERT_EQ(chmod(PathOf("report.txt").c_str(), 0640), 0);
    WriteFileAtomically(PathOf("report.txt"), "new");
    EXPECT_EQ(ReadWholeFile(PathOf("report.txt")), "new");
    struct stat status {};
    ASSERT_EQ(stat(PathOf("report.txt").c_str(), &status), 0);
    // The mask drops the file type that st_mode also holds and keeps the permission, set-id and
    // sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"report.txt"});
}

TEST_F(FileIo, NewFileGetsTheUsualPermissions) {
    // Under this umask a new file gets 0666 with the bits of 027 removed, which is 0640. The umask
    // belongs to the whole process, so it is put back right after the write.
    const mode_t mask = umask(027);
    WriteFileAtomically(PathOf("new.txt"), "x");
    umask(mask);
    struct stat status {};
    ASSERT_EQ(stat(PathOf("new.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// The writer has to resolve the link first and replace the file behind it; a rename onto the
// link's own name would turn the link into a plain file.
TEST_F(FileIo, WritingThroughASymbolicLinkKeepsTheLink) {
    WriteTestFile(PathOf("real.txt"), "old");
    fs::create_symlink(PathOf("real.txt"), PathOf("link.txt"));
    WriteFileAtomically(PathOf("link.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(PathOf("link.txt")));
    EXPECT_EQ(ReadWholeFile(PathOf("real.txt")), "new");
}

// A missing parent folder is an error and is not created, as the empty listing shows.
TEST_F(FileIo, WritingIntoAMissingFolderFails) {
    const std::string path = PathOf("missing/a.txt");
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, "x"); }),
              "Cannot create file \"" + path + "\". No such file or directory");
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST_F(FileIo, WritingBelowAFileFails) {
    WriteTestFile(PathOf("plain"), "plain");
    const std::string path = PathOf("plain/a.txt");
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, "x"); }),
              "Cannot create file \"" + path + "\". Not a directory");
    EXPECT_EQ(ReadWholeFile(PathOf("plain")), "plain");
}

// The folder is not empty, and its content must survive the failed attempt. The message is
// compared up to the system's reason, which this test leaves open.
TEST_F(FileIo, ReplacingAFolderFailsAndLeavesNoTemporaryFile) {
    fs::create_directory(PathOf("folder"));
    WriteTestFile(PathOf("folder/inside.txt"), "inside");
    const std::string error = ErrorOf([&] { WriteFileAtomically(PathOf("folder"), "x"); });
    EXPECT_TRUE(error.starts_with("Cannot create file \"" + PathOf("folder") + "\". ")) << error;
    EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
    EXPECT_EQ(ReadWholeFile(PathOf("folder/inside.txt")), "inside");
}

TEST_F(FileIo, AFailedWriteLeavesTheEarlierFileWhole) {
    const std::string earlier = "the earlier project file";
    WriteTestFile(PathOf("task.trbx"), earlier);
    std::string error;
    {
        // The limit object lives in this block alone, so the checks after it run without it. The
        // 1000 bytes exceed the 64 allowed, so the write fails partway and the temporary file has
        // to be removed.
        const TFileSizeLimit limit(64);
        error = ErrorOf([&] { WriteFileAtomically(PathOf("task.trbx"), std::string(1000, 'n')); });
    }
    EXPECT_EQ(error, "Cannot create file \"" + PathOf("task.trbx") + "\". File too large");
    EXPECT_EQ(ReadWholeFile(PathOf("task.trbx")), earlier);
    EXPECT_EQ(Names(), std::vector<std::string>{"task.trbx"});
}

TEST_F(FileIo, WritingIntoAReadOnlyFolderFails) {
    // Permission bits do not hold back the superuser, so the expected refusal would not come.
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into read-only folders";
    }
    WriteTestFile(PathOf("kept.txt"), "kept");
    // Without write permission on the folder no entry can be created or renamed in it, although
    // kept.txt itself is still writable.
    ASSERT_EQ(chmod(folder_.Path().c_str(), 0555), 0);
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
    WriteTestFile(path, "kept");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Everyone may create and rename entries here, so the folder gives no reason to refuse; the
    // error has to come from the file's own mode.
    ASSERT_EQ(chmod(folder_.Path().c_str(), 0777), 0);
    // Reports through its exit status: 0 for the expected error, 1 for another outcome, 2 if the
    // change of user failed. It ends with _Exit, so the child runs no destructors and the
    // fixture's folder stays in place for the parent.
    const auto writeAsUnprivilegedUser = [&] {
        constexpr uid_t kNobody = 65534;
        // The group has to change first: once the process has given up user 0, it may no longer
        // call setgid.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) std::_Exit(2);
        const std::string error = ErrorOf([&] { WriteFileAtomically(path, "x"); });
        std::_Exit(error == "Cannot create file \"" + path + "\". Permission denied" ? 0 : 1);
    };
    // EXPECT_EXIT runs the call in a child process, so the test process keeps its own user and
    // group.
    EXPECT_EXIT(writeAsUnprivilegedUser(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadWholeFile(path), "kept");
    EXPECT_EQ(Names(), std::vector<std::string>{"protected.txt"});
}

TEST_F(FileIo, ReadingAMissingFileFails) {
    const std::string path = PathOf("absent.trbx");
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(path); }),
              "Cannot open file \"" + path + "\". No such file or directory");
}

// Linux lets a folder be opened for reading, so a successful open does not yet mean there is a
// file to read; the failure must still be reported as one of opening.
TEST_F(FileIo, ReadingAFolderFails) {
    const std::string path = folder_.Path().string();
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(path); }), "Cannot open file \"" + path + "\". Is a directory");
}

TEST_F(FileIo, RelativePathsUseTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process. It is put back before the checks, so later
    // tests start where this one did.
    fs::current_path(folder_.Path());
    WriteFileAtomically("relative.txt", "here");
    const std::string contents = ReadWholeFile("relative.txt");
    fs::current_path(previous);
    EXPECT_EQ(contents, "here");
    EXPECT_EQ(Names(), std::vector<std::string>{"relative.txt"});
}

}  // namespace

// While the writer is open its parts go elsewhere and the target still reads as before; Commit
// puts the whole new content under the name in one step.
TEST_F(FileIo, AFileWrittenInPartsReplacesTheTargetOnlyOnCommit) {
    WriteTestFile(PathOf("report.txt"), "earlier");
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

// A long file is handed to the disk in steps while it is written: every part still lands in order.
TEST_F(FileIo, AFileWrittenInManyPartsReadsBackWhole) {
    std::string part(64 << 10, 'x');
    std::string expected;
    {
        // The writer sits in a block of its own, so it is destroyed before the folder is listed.
        TAtomicFileWriter writer(PathOf("long.csv"));
        for (int k = 0; k < 300; ++k) {
            // Changes one byte per step and keeps the earlier changes: part 2 begins with "abc".
            // The place of a part in the file can thus be recognised by its beginning.
            part[static_cast<size_t>(k) % part.size()] = static_cast<char>('a' + k % 26);
            writer.Write(part);
            expected += part;
        }
        writer.Commit();
    }
    EXPECT_EQ(ReadWholeFile(PathOf("long.csv")), expected);
    EXPECT_EQ(Names(), std::vector<std::string>{"long.csv"});
}

// A write that fails once the file is being handed to the disk in steps (a full disk) still reaches
// the caller, and the earlier file stays whole.
TEST_F(FileIo, AWriteFailingWhileEarlierPartsGoToTheDiskLeavesTheEarlierFileWhole) {
    WriteTestFile(PathOf("report.txt"), "earlier");
    std::string error;
    {
        // Of the 20 parts of 1 MiB, 17 fit under this limit, so the failure comes late, after many
        // parts were accepted.
        const TFileSizeLimit limit(17 << 20);
        error = ErrorOf([&] {
            // The writer is created inside the action, so the exception destroys it on its way out
            // and its temporary file is gone before the folder is listed.
            TAtomicFileWriter writer(PathOf("report.txt"));
            const std::string part(1 << 20, 'x');
            for (int k = 0; k < 20; ++k) writer.Write(part);
            writer.Commit();
        });
    }
    EXPECT_EQ(error, "Cannot create file \"" + PathOf("report.txt") + "\". File too large");
    EXPECT_EQ(ReadWholeFile(PathOf("report.txt")), "earlier");
    EXPECT_EQ(Names(), std::vector<std::string>{"report.txt"});
}

// Leaving the block without Commit stands for an exception between two parts: the destructor must
// discard what was written and not complete the replacement.
TEST_F(FileIo, AWriterLeftWithoutCommitLeavesTheTargetAndNoTemporaryFile) {
    WriteTestFile(PathOf("report.txt"), "earlier");
    {
        TAtomicFileWriter writer(PathOf("report.txt"));
        writer.Write("a part that an error interrupted");
    }
    EXPECT_EQ(ReadWholeFile(PathOf("report.txt")), "earlier");
    EXPECT_EQ(Names(), std::vector<std::string>{"report.txt"});
}

// Special files are written in place, as the shell's redirection writes them, and never replaced.
TEST_F(FileIo, AFifoIsWrittenInPlace) {
    const std::string path = PathOf("fifo");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // The reader is open before the write, so that opening the FIFO for writing does not wait.
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    WriteFileAtomically(path, "through the fifo");
    // Longer than the 16 bytes sent, so one read takes them all, and further bytes would show too.
    // The string is then cut to the count received.
    std::string received(64, '\0');
    const ssize_t count = read(reader, received.data(), received.size());
    close(reader);
    ASSERT_GE(count, 0);
    received.resize(static_cast<size_t>(count));
    EXPECT_EQ(received, "through the fifo");
    // A replacement by rename would have left a regular file under this name.
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
}

// A window never waits for a special file: a FIFO without a reader is refused at once and stays a
// FIFO; one with a reader gets every byte, however many more than the pipe holds at a time.
TEST_F(FileIo, AWriterThatNeverWaitsRefusesAFifoWithoutAReader) {
    const std::string path = PathOf("fifo");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Opening a FIFO for writing normally waits until someone opens it for reading. With
    // TSpecialFileWait::Never the missing reader becomes an error at once.
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, "lost", TSpecialFileWait::Never); }),
              "Cannot create file \"" + path + "\". Nothing reads from it");
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
}

TEST_F(FileIo, AWriterThatNeverWaitsFillsAFifoAsItsReaderTakes) {
    const std::string path = PathOf("fifo");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Without O_NONBLOCK this open would itself wait for a writer. The flag is cleared again
    // afterwards, so that the reads block until bytes arrive.
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(fcntl(reader, F_SETFL, 0), 0);  // the reader waits for the bytes
    // A writer of the test's own until the write is done, so that the reader sees no end before the
    // writer under test has opened the FIFO.
    const int keepOpen = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(keepOpen, 0);
    std::string received;
    // Runs beside the write, because a pipe holds far less than the whole text and the writer can
    // go on only as bytes are taken out. The loop ends when read returns 0, which happens once no
    // descriptor is open for writing.
    std::thread reading([&] {
        std::string part(1 << 16, '\0');
        for (ssize_t count; (count = read(reader, part.data(), part.size())) > 0;) {
            received.append(part, 0, static_cast<size_t>(count));
        }
    });
    const std::string bytes(1 << 20, 'p');
    const std::string error = ErrorOf([&] { WriteFileAtomically(path, bytes, TSpecialFileWait::Never); });
    // Must come before the join: as long as this writing end is open, the reader never sees the
    // end and the join would hang.
    close(keepOpen);
    // The thread appends to received, so the string may be looked at only after the join.
    reading.join();
    close(reader);
    EXPECT_EQ(error, "no error");
    EXPECT_EQ(received.size(), bytes.size());
    EXPECT_EQ(received, bytes);
}

TEST_F(FileIo, APipeNamedByItsDescriptorIsWrittenInPlace) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The path names a descriptor that is already open, so no file exists in a folder that could
    // be replaced.
    const std::string path = "/dev/fd/" + std::to_string(pipeEnds[1]);
    WriteFileAtomically(path, "into the pipe");
    // The bytes stay in the pipe after the writing end is closed. The text is short enough to fit
    // into the pipe without a reader.
    close(pipeEnds[1]);
    std::string received(64, '\0');
    const ssize_t count = read(pipeEnds[0], received.data(), received.size());
    close(pipeEnds[0]);
    ASSERT_GE(count, 0);
    received.resize(static_cast<size_t>(count));
    EXPECT_EQ(received, "into the pipe");
}

TEST_F(FileIo, ADeviceNodeIsWrittenInPlace) {
    const std::string path = PathOf("null");
    // Creates a character device with the numbers of the Linux null device, which takes any bytes
    // and keeps none. A node in the test's own folder spares the system's /dev/null if the writer
    // should replace it.
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "making a device node needs the superuser: " << std::strerror(errno);
    }
    // On a file system mounted without device support the node can be created but not opened, so
    // it is tried first.
    const int probe = open(path.c_str(), O_WRONLY);
    if (probe < 0) {
        GTEST_SKIP() << "the file system holds no usable device nodes: " << std::strerror(errno);
    }
    close(probe);
    WriteFileAtomically(path, "discarded");
    struct stat status {};
    // lstat looks at the entry itself, so a link put in the node's place would not pass for it.
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(status.st_rdev, makedev(1, 3));
    EXPECT_EQ(Names(), std::vector<std::string>{"null"});
}

TEST_F(FileIo, ADanglingLinkGetsTheFileItPointsTo) {
    // The target is a relative path, and it counts from the folder of the link. The file does not
    // exist yet, so the writer creates it there and leaves the link alone.
    fs::create_symlink("target.txt", PathOf("link.txt"));
    WriteFileAtomically(PathOf("link.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(PathOf("link.txt")));
    EXPECT_EQ(ReadWholeFile(PathOf("target.txt")), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"link.txt", "target.txt"}));
}

TEST_F(FileIo, AChainOfRelativeLinksIsFollowedToTheFile) {
    fs::create_directory(PathOf("sub"));
    WriteTestFile(PathOf("sub/real.txt"), "old");
    // An unusual mode, so finding it afterwards shows that the permissions were taken from the
    // file at the end of the chain.
    ASSERT_EQ(chmod(PathOf("sub/real.txt").c_str(), 0604), 0);
    fs::create_symlink("real.txt", PathOf("sub/inner"));
    fs::create_symlink("sub/inner", PathOf("outer"));
    WriteFileAtomically(PathOf("outer"), "new");
    EXPECT_TRUE(fs::is_symlink(PathOf("outer")));
    EXPECT_TRUE(fs::is_symlink(PathOf("sub/inner")));
    EXPECT_EQ(ReadWholeFile(PathOf("sub/real.txt")), "new");
    EXPECT_EQ(fs::status(PathOf("sub/real.txt")).permissions(), static_cast<fs::perms>(0604));
}

// The links a and b point to each other, so following them has to stop with an error and not run
// on forever.
TEST_F(FileIo, ALoopOfLinksFails) {
    fs::create_symlink("b", PathOf("a"));
    fs::create_symlink("a", PathOf("b"));
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(PathOf("a"), "x"); }),
              "Cannot create file \"" + PathOf("a") + "\". Too many levels of symbolic links");
    EXPECT_TRUE(fs::is_symlink(PathOf("a")));
}

// The slash decides, whether or not the folder exists: "absent/" gives the same error as
// "folder/", and no file named "absent" appears.
TEST_F(FileIo, AFolderNameWithATrailingSlashIsAFolder) {
    fs::create_directory(PathOf("folder"));
    for (const std::string name : {"folder/", "absent/"}) {
        EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(PathOf(name), "x"); }),
                  "Cannot create file \"" + PathOf(name) + "\". Is a directory");
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
}

// Another name of the replaced file keeps the earlier content: the name written to gets a new file.
TEST_F(FileIo, AHardLinkKeepsTheEarlierContent) {
    WriteTestFile(PathOf("report.txt"), "earlier");
    // Two names for the same file. Replacing gives report.txt a new file, while other.txt still
    // refers to the old one; a write in place would have changed both.
    fs::create_hard_link(PathOf("report.txt"), PathOf("other.txt"));
    WriteFileAtomically(PathOf("report.txt"), "new");
    EXPECT_EQ(ReadWholeFile(PathOf("report.txt")), "new");
    EXPECT_EQ(ReadWholeFile(PathOf("other.txt")), "earlier");
}

TEST_F(FileIo, TheLongestNameTheFileSystemTakesCanBeWritten) {
    // Common Linux file systems take names of up to 255 bytes. With 250 used, a temporary name
    // made by adding more than five characters to the target's name would be refused.
    const std::string name = std::string(246, 'n') + ".txt";
    ASSERT_EQ(name.size(), 250u);
    // Both kinds are tried, since even an unnamed temporary file needs some name when it is to
    // take the place of an existing file.
    for (const TTemporaryKind kind : {TTemporaryKind::UnnamedWherePossible, TTemporaryKind::Named}) {
        for (const std::string bytes : {"first", "second"}) {  // created, then replaced
            TAtomicFileWriter writer(PathOf(name), kind);
            writer.Write(bytes);
            writer.Commit();
            EXPECT_EQ(ReadWholeFile(PathOf(name)), bytes);
        }
    }
    EXPECT_EQ(Names(), std::vector<std::string>{name});
}

TEST_F(FileIo, ANamedTemporaryFileReplacesAsAnUnnamedOne) {
    WriteTestFile(PathOf("report.txt"), "earlier");
    ASSERT_EQ(chmod(PathOf("report.txt").c_str(), 0600), 0);
    {
        // Asks for the named kind even where an unnamed file would be possible, so that this way
        // is tested on every system.
        TAtomicFileWriter writer(PathOf("report.txt"), TTemporaryKind::Named);
        writer.Write("new");
        EXPECT_EQ(Names().size(), 2u);  // the hidden temporary file beside the target
        writer.Commit();
    }
    EXPECT_EQ(ReadWholeFile(PathOf("report.txt")), "new");
    EXPECT_EQ(fs::status(PathOf("report.txt")).permissions(), static_cast<fs::perms>(0600));
    EXPECT_EQ(Names(), std::vector<std::string>{"report.txt"});
}

// A child process that starts replacing report.txt and is ended by a signal mid-write.
class KilledWriter : public FileIo, public testing::WithParamInterface<std::pair<TTemporaryKind, int>> {
  protected:
    // Returns the signal that ended the child, or -1.
    int KillAWriterMidWrite(TTemporaryKind kind, int signalNumber) {
        // The child sends a byte through this pipe once its part is written, so the signal meets
        // an open writer with data in it. Without that the signal could arrive before the
        // temporary file exists, and the test would prove nothing.
        int ready[2];
        if (pipe(ready) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            TAtomicFileWriter writer(PathOf("report.txt"), kind);
            writer.Write(std::string(1 << 20, 'x'));
            const char byte = 'r';
            // Status 3 means the parent could not be told; the parent then finds no signal and
            // returns -1.
            if (write(ready[1], &byte, 1) != 1) std::_Exit(3);
            // The child never commits. The loop keeps it waiting even if a signal handler returns.
            for (;;) pause();
        }
        // The parent must close its copy of the writing end, or the read below would wait forever
        // if the child ended early.
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        // Without the byte the child did not reach its waiting loop, so no signal is sent and
        // waitpid collects its exit.
        if (started) kill(child, signalNumber);
        int status = 0;
        waitpid(child, &status, 0);
        // True only if the signal itself ended the child. A handler that removes the temporary
        // file must therefore let the signal take its effect afterwards; a plain exit would give
        // -1 here.
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
};

// The returned signal is checked first, so a child that ended in some other way cannot pass for a
// killed one.
TEST_P(KilledWriter, LeavesTheEarlierFileAndNothingElse) {
    const auto [kind, signalNumber] = GetParam();
    WriteTestFile(PathOf("report.txt"), "earlier");
    EXPECT_EQ(KillAWriterMidWrite(kind, signalNumber), signalNumber);
    EXPECT_EQ(ReadWholeFile(PathOf("report.txt")), "earlier");
    EXPECT_EQ(Names(), std::vector<std::string>{"report.txt"});
}

// An unnamed temporary file cannot outlive the process; a named one is removed on the signals that
// end a process politely.
std::string KilledWriterCaseName(const testing::TestParamInfo<std::pair<TTemporaryKind, int>> &info) {
    const std::string kind = info.param.first == TTemporaryKind::Named ? "Named" : "Unnamed";
    // Gives names such as NamedTERM and UnnamedKILL: sigabbrev_np returns the abbreviation without
    // "SIG", and the result has just the letters the framework allows.
    return kind + sigabbrev_np(info.param.second);
}

// SIGKILL is paired with the unnamed kind alone. No process can catch it, so nothing could remove
// a named temporary file.
INSTANTIATE_TEST_SUITE_P(Signals, KilledWriter,
                         testing::Values(std::pair(TTemporaryKind::UnnamedWherePossible, SIGKILL),
                                         std::pair(TTemporaryKind::UnnamedWherePossible, SIGTERM),
                                         std::pair(TTemporaryKind::Named, SIGTERM),
                                         std::pair(TTemporaryKind::Named, SIGINT),
                                         std::pair(TTemporaryKind::Named, SIGHUP)),
                         KilledWriterCaseName);

// Nobody writes to this FIFO, so an ordinary open for reading would wait without end. The refusal
// has to come from the kind of file and not from a read.
TEST_F(FileIo, ReadingAFifoFailsAtOnce) {
    const std::string path = PathOf("fifo");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(path); }), "Cannot open file \"" + path + "\". Not a regular file");
}

TEST_F(FileIo, ReadingADeviceFails) {
    // The device yields bytes without end. The limit keeps a reader that did not refuse it from
    // filling the memory.
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile("/dev/zero", 1 << 20); }),
              "Cannot open file \"/dev/zero\". Not a regular file");
}

TEST_F(FileIo, AFileAboveTheLimitIsRefusedUnread) {
    const std::string path = PathOf("sparse");
    {
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(descriptor, 0);
        // The shift is done in off_t, because 1 << 40 does not fit into an int. The size alone
        // must lead to the refusal.
        ASSERT_EQ(ftruncate(descriptor, off_t{1} << 40), 0);  // a terabyte of holes, nothing on disk
        close(descriptor);
    }
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(path, 1 << 20); }),
              "Cannot open file \"" + path + "\". File too large");
    WriteTestFile(PathOf("exact"), std::string(1 << 10, 'x'));
    // The limit is inclusive: 1024 bytes pass with a limit of 1024 and are refused with 1023.
    EXPECT_EQ(ReadWholeFile(PathOf("exact"), 1 << 10).size(), 1u << 10);
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(PathOf("exact"), (1 << 10) - 1); }),
              "Cannot open file \"" + PathOf("exact") + "\". File too large");
}

// A file whose size the system does not tell is still read only up to the limit.
TEST_F(FileIo, AFileOfUntoldSizeIsReadUpToTheLimit) {
    // Files under /proc report the size 0, so a comparison of the size beforehand lets this one
    // through. The bytes have to be counted while reading, and the map of a process is longer than
    // 16.
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile("/proc/self/maps", 16); }),
              "Cannot open file \"/proc/self/maps\". File too large");
}

// The check before a long piece of work gives the error that writing would give, and creates nothing.
TEST_F(FileIo, TheCheckBeforeWritingGivesTheWritersError) {
    fs::create_directory(PathOf("folder"));
    WriteTestFile(PathOf("plain"), "plain");
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    struct TCase {
        std::string name;
        std::string error;  // empty: the file can be written
    };
    // The first three can be written: a new name, an existing file and a FIFO, which the check
    // must accept without waiting for a reader.
    const TCase cases[] = {
        {"new.txt", ""},
        {"plain", ""},
        {"fifo", ""},
        {"missing/new.txt", "No such file or directory"},
        {"plain/new.txt", "Not a directory"},
        {"folder", "Is a directory"},
        {"folder/", "Is a directory"},
        {"absent/", "Is a directory"},
    };
    for (const TCase &check : cases) {
        const std::string path = PathOf(check.name);
        const std::string expected =
            check.error.empty() ? "no error" : "Cannot create file \"" + path + "\". " + check.error;
        EXPECT_EQ(ErrorOf([&] { CheckFileCanBeWritten(path); }), expected) << check.name;
        // Only the failing cases are written as well. Writing the others would create new.txt and
        // spoil the listing below, and the FIFO has no reader.
        if (!check.error.empty()) {
            EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, "x"); }), expected) << check.name;
        }
    }
    // new.txt is missing from the list although its check succeeded, so the check left no trace.
    EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "folder", "plain"}));
}

// /dev/stdout of a process whose standard output is a file names that very file: it is written
// through, as the shell writes it, not replaced behind the descriptor's back.
TEST_F(FileIo, TheStandardOutputIsWrittenThrough) {
    const std::string path = PathOf("out.txt");
    // The earlier text is longer, so the file must also be cut to the new length for the final
    // comparison to hold.
    WriteTestFile(path, "earlier, and longer than the new bytes");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // The standard output is redirected in a child, so the test's own output goes on as before.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened without O_TRUNC, so the earlier bytes are still there when the writer starts.
        const int output = open(path.c_str(), O_WRONLY);
        if (output < 0 || dup2(output, STDOUT_FILENO) < 0) std::_Exit(2);
        // _Exit does not flush the stream buffers copied by the fork, which would otherwise end up
        // in out.txt, now the child's standard output.
        std::_Exit(ErrorOf([] { WriteFileAtomically("/dev/stdout", "new"); }) == "no error" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadWholeFile(path), "new");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a new one in its place
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}
