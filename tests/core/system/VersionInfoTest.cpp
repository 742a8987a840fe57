// SPDX-License-Identifier: GPL-3.0-or-later
// The version block read back from ELF files: small files built here in both classes and both byte
// orders, the test executable itself (which has no block), and broken files, all of which give "".
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/system/VersionInfo.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using namespace std::string_literals;

// The text holds NUL-terminated strings in a row: signature, block name, table name, key, value.
// The final three NULs end the value, the table's list and the block. The s suffix keeps the
// embedded NULs, where a plain C string would stop at the first. Octal escapes take up to three
// digits, so \0001 is a NUL followed by "1", and the literal is split before 040904E4 because
// \0040 would be read as the byte 4 and then "0".
const std::string kBlock =
    "VS_VERSION_INFO\0StringFileInfo\0"
    "040904E4\0FileVersion\0001.0.1.85\0\0\0"s;

// Section types as the ELF format numbers them; a kNoBits section has a size but occupies no bytes
// in the file.
constexpr uint32_t kProgBits = 1;
constexpr uint32_t kStringTable = 3;
constexpr uint32_t kNoBits = 8;

// For a kNoBits section, bytes only supplies the size recorded in its header; the content is not
// written to the image.
struct TSection {
    std::string name;
    std::string bytes;
    uint32_t type = kProgBits;
};

// A minimal relocatable ELF file: header, the sections' bytes, the names table, the section table.
class TElfBuilder {
  public:
    TElfBuilder(bool is64, bool bigEndian) : is64_(is64), bigEndian_(bigEndian) {}

    // Gives the whole image as a string. With extendedCount the header's section count is 0 and
    // the real count goes into the size field of section zero, the ELF convention for counts too
    // large for the 16-bit header field.
    std::string Build(const std::vector<TSection> &sections, bool extendedCount = false) const {
        // The names table starts with a NUL so that offset 0 is the empty name, which section zero
        // uses. For .text and .data the offsets are then 1 and 7, and .shstrtab lands at 13.
        std::string names(1, '\0');
        std::vector<uint32_t> nameOffsets;
        for (const TSection &section : sections) {
            nameOffsets.push_back(static_cast<uint32_t>(names.size()));
            names += section.name + '\0';
        }
        const uint32_t namesName = static_cast<uint32_t>(names.size());
        names += ".shstrtab"s + '\0';

        // Only room is reserved here: the header needs the section table's offset, which is known
        // after everything before the table has been appended.
        std::string image(HeaderSize(), '\0');
        std::vector<std::pair<uint64_t, uint64_t>> placed;
        for (const TSection &section : sections) {
            // The offset is taken before the bytes are appended. A kNoBits section therefore
            // shares its offset with whatever follows it.
            placed.emplace_back(image.size(), section.bytes.size());
            if (section.type != kNoBits) {
                image += section.bytes;
            }
        }
        const uint64_t namesAt = image.size();
        image += names;
        const uint64_t tableAt = image.size();
        // Two more than the caller's sections: the empty section zero and the names table. Three
        // sections give a count of 5, with the names table at index 4.
        const uint64_t count = sections.size() + 2;

        image += SectionHeader(0, 0, 0, extendedCount ? count : 0, 0);
        for (size_t i = 0; i < sections.size(); ++i) {
            image += SectionHeader(nameOffsets[i], sections[i].type, placed[i].first, placed[i].second, 0);
        }
        // This entry has to be the last one, since WriteHeader is given count - 1 as the index of
        // the names table.
        image += SectionHeader(namesName, kStringTable, namesAt, names.size(), 0);
        WriteHeader(image, tableAt, extendedCount ? 0 : count, count - 1);
        return image;
    }

  private:
    size_t HeaderSize() const { return is64_ ? 0x40 : 0x34; }
    size_t EntrySize() const { return is64_ ? 0x40 : 0x28; }

    // Overwrites width bytes in place and never grows the string, so the range must already exist;
    // higher bytes of a value that does not fit are dropped. With width 2, the value 0x0102 is
    // stored as 02 01 in little-endian order and as 01 02 in big-endian order.
    void Put(std::string &bytes, size_t at, uint64_t value, size_t width) const {
        for (size_t i = 0; i < width; ++i) {
            const size_t index = bigEndian_ ? at + width - 1 - i : at + i;
            bytes[index] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }

    // Fields that are not set, such as flags and address, stay zero. The offsets differ between
    // the classes because flags, address, offset and size are 8 bytes wide in the 64-bit form and
    // 4 in the 32-bit one.
    std::string SectionHeader(uint32_t name, uint32_t type, uint64_t offset, uint64_t size,
                              uint32_t link) const {
        std::string entry(EntrySize(), '\0');
        Put(entry, 0, name, 4);
        Put(entry, 4, type, 4);
        if (is64_) {
            Put(entry, 0x18, offset, 8);
            Put(entry, 0x20, size, 8);
            Put(entry, 0x28, link, 4);
        } else {
            Put(entry, 0x10, offset, 4);
            Put(entry, 0x14, size, 4);
            Put(entry, 0x18, link, 4);
        }
        return entry;
    }

    void WriteHeader(std::string &image, uint64_t tableAt, uint64_t count, uint64_t namesIndex) const {
        // The literal is split because a hex escape takes every hex digit that follows, and the E
        // of ELF is one. Four bytes replace four, so the offsets already computed stay valid.
        image.replace(0, 4,
                      "\x7f"
                      "ELF");
        image[4] = is64_ ? 2 : 1;
        image[5] = bigEndian_ ? 2 : 1;
        image[6] = 1;
        // Position of the section entry size. The section count and the names index follow it at
        // +2 and +4, and the header's own size lies 6 bytes before it, in both classes.
        const size_t countsAt = is64_ ? 0x3A : 0x2E;
        Put(image, 0x10, 1, 2);  // a relocatable file
        Put(image, is64_ ? 0x28 : 0x20, tableAt, is64_ ? 8 : 4);
        Put(image, countsAt - 6, HeaderSize(), 2);
        Put(image, countsAt, EntrySize(), 2);
        Put(image, countsAt + 2, count, 2);
        Put(image, countsAt + 4, namesIndex, 2);
    }

    bool is64_;
    bool bigEndian_;
};

// Writes the bytes as a file of the folder and gives its path.
std::string WrittenFile(const TTemporaryFolder &folder, const std::string &name, const std::string &bytes) {
    const std::string path = folder.File(name);
    WriteTestFile(path, bytes);
    return path;
}

// A 64-bit little-endian image with the block between two other sections. The broken-image test
// patches bytes at fixed offsets of this layout, so a change of class or byte order here must be
// carried over there.
std::string StandardElf(const std::string &versionBlock) {
    return TElfBuilder(true, false)
        .Build({{".text", "\x90\x90\xC3"}, {kVersionSectionName, versionBlock}, {".data", "abc"}});
}

struct TElfKind {
    const char *name;
    bool is64;
    bool bigEndian;
};

// The case's name stands for it in the test's name and in a failure.
void PrintTo(const TElfKind &kind, std::ostream *out) { *out << kind.name; }

class ElfSectionTest : public testing::TestWithParam<TElfKind> {};

// The builder adds no .bss here, so the last check covers a name that is absent from the table.
TEST_P(ElfSectionTest, FindsTheNamedSectionAmongOthers) {
    const TElfBuilder builder(GetParam().is64, GetParam().bigEndian);
    const std::string image = builder.Build(
        {{".text", "code"}, {".rodata", "constants"}, {kVersionSectionName, kBlock}, {".data", "xy"}});
    EXPECT_EQ(ElfSection(image, kVersionSectionName), kBlock);
    EXPECT_EQ(ElfSection(image, ".rodata"), "constants");
    EXPECT_EQ(ElfSection(image, ".bss"), std::nullopt);
}

TEST_P(ElfSectionTest, ReadsTheCountFromSectionZeroWhenTheHeaderHasNone) {
    const TElfBuilder builder(GetParam().is64, GetParam().bigEndian);
    const std::string image = builder.Build({{".text", "code"}, {kVersionSectionName, kBlock}}, true);
    EXPECT_EQ(ElfSection(image, kVersionSectionName), kBlock);
}

// The kind's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(AllClassesAndByteOrders, ElfSectionTest,
                         testing::Values(TElfKind{"Elf64Little", true, false},
                                         TElfKind{"Elf64Big", true, true},
                                         TElfKind{"Elf32Little", false, false},
                                         TElfKind{"Elf32Big", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The header still records the block's size, and its offset points at the names table. That range
// lies inside the file, so a bounds check alone would not reject it; the section type has to be
// looked at.
TEST(ElfSection, GivesNothingForASectionWithoutFileBytes) {
    const std::string image = TElfBuilder(true, false).Build({{kVersionSectionName, kBlock, kNoBits}});
    EXPECT_EQ(ElfSection(image, kVersionSectionName), std::nullopt);
}

TEST(ElfSection, GivesNothingForBrokenImages) {
    const std::string good = StandardElf(kBlock);
    std::string badMagic = good;
    badMagic[1] = 'X';
    std::string badClass = good;
    badClass[4] = 7;
    std::string tableBeyondEnd = good;
    // Sets the sixth byte of the little-endian 8-byte table offset, which moves the table to about
    // 0x7F << 40, far past the end of the image.
    tableBeyondEnd[0x28 + 5] = 0x7F;
    // In order: no bytes, the magic alone, a wrong magic, an unknown class, a table offset out of
    // range, a last section header cut short by 10 bytes, and a header whose table is gone.
    const std::vector<std::string> broken = {"",
                                             "\x7f"
                                             "ELF",
                                             badMagic,
                                             badClass,
                                             tableBeyondEnd,
                                             good.substr(0, good.size() - 10),
                                             good.substr(0, 0x40)};
    for (const std::string &image : broken) {
        EXPECT_EQ(ElfSection(image, kVersionSectionName), std::nullopt)
            << "image of " << image.size() << " bytes";
    }
}

// In fileVersion, nullopt means that no value could be read, while "" means that the key is there
// with an empty value.
struct TBlockCase {
    const char *name;
    std::string block;
    std::optional<std::string> fileVersion;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TBlockCase.
void PrintTo(const TBlockCase &blockCase, std::ostream *out) { *out << blockCase.name; }

class VersionBlockValueTest : public testing::TestWithParam<TBlockCase> {};

TEST_P(VersionBlockValueTest, ReadsFileVersionOfTheUsEnglishTable) {
    EXPECT_EQ(VersionBlockValue(GetParam().block, kVersionStringTable, "FileVersion"),
              GetParam().fileVersion);
}

// The near pairs mark the limits. A value needs its own NUL, so Unterminated gives nothing, but
// the closing empty strings may be absent, as in WithoutTrailingEnd. EmptyValue has a NUL for the
// value after the key's NUL and gives ""; KeyWithoutValue ends right after the key and gives
// nothing. InSecondTable holds 9 in the first table and 5 in the second, so taking the first
// FileVersion found would fail.
INSTANTIATE_TEST_SUITE_P(Blocks, VersionBlockValueTest,
                         testing::Values(TBlockCase{"Standard", kBlock, "1.0.1.85"},
                                         TBlockCase{"WithoutTrailingEnd",
                                                    "VS_VERSION_INFO\0StringFileInfo\0"
                                                    "040904E4\0FileVersion\0002.3\0"s,
                                                    "2.3"},
                                         TBlockCase{"AfterOtherKeys",
                                                    "VS_VERSION_INFO\0StringFileInfo\0"
                                                    "040904E4\0CompanyName\0X\0FileVersion\0001.0.2.0\0\0\0"s,
                                                    "1.0.2.0"},
                                         TBlockCase{"InSecondTable",
                                                    "VS_VERSION_INFO\0StringFileInfo\0"
                                                    "041904E3\0FileVersion\0009\0\0"
                                                    "040904E4\0FileVersion\0005\0\0\0"s,
                                                    "5"},
                                         TBlockCase{"OnlyAnotherTable",
                                                    "VS_VERSION_INFO\0StringFileInfo\0"
                                                    "041904E3\0FileVersion\0009\0\0\0"s,
                                                    std::nullopt},
                                         TBlockCase{"KeyMissing",
                                                    "VS_VERSION_INFO\0StringFileInfo\0"
                                                    "040904E4\0ProductVersion\0001.0\0\0\0"s,
                                                    std::nullopt},
                                         TBlockCase{"EmptyValue",
                                                    "VS_VERSION_INFO\0StringFileInfo\0"
                                                    "040904E4\0FileVersion\0\0\0\0"s,
                                                    ""},
                                         TBlockCase{"KeyWithoutValue",
                                                    "VS_VERSION_INFO\0StringFileInfo\0"
                                                    "040904E4\0FileVersion\0"s,
                                                    std::nullopt},
                                         TBlockCase{"Unterminated",
                                                    "VS_VERSION_INFO\0StringFileInfo\0"
                                                    "040904E4\0FileVersion\0001.0"s,
                                                    std::nullopt},
                                         TBlockCase{"WrongSignature",
                                                    "VERSION\0StringFileInfo\0"
                                                    "040904E4\0FileVersion\0001.0\0\0\0"s,
                                                    std::nullopt},
                                         TBlockCase{"Empty", "", std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

// Two files with different versions show that the result follows the file's content.
TEST(ReadFileVersion, ReadsTheBlockOfAProgramFile) {
    const TTemporaryFolder folder;
    EXPECT_EQ(ReadFileVersion(WrittenFile(folder, "standard", StandardElf(kBlock))), "1.0.1.85");
    const std::string other =
        "VS_VERSION_INFO\0StringFileInfo\0"
        "040904E4\0FileVersion\0001.0.2.0\0\0\0"s;
    EXPECT_EQ(ReadFileVersion(WrittenFile(folder, "other", StandardElf(other))), "1.0.2.0");
}

// Unlike VersionBlockValue, ReadFileVersion does not tell a missing value from an empty one: each
// failure gives "".
TEST(ReadFileVersion, GivesEmptyTextWhenAnythingIsMissing) {
    const TTemporaryFolder folder;
    const std::string noValue =
        "VS_VERSION_INFO\0StringFileInfo\0"
        "040904E4\0ProductVersion\0001\0\0\0"s;
    const std::string noTable = "VS_VERSION_INFO\0StringFileInfo\0\0"s;
    const std::string withoutSection = TElfBuilder(true, false).Build({{".text", "code"}});
    const std::string standard = StandardElf(kBlock);
    // The not-elf script contains a version number as plain text, so a mere search for such text
    // would fail here. The truncated file keeps its ELF header but loses the end of its section
    // table.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"no-section", withoutSection},
        {"no-table", StandardElf(noTable)},
        {"no-value", StandardElf(noValue)},
        {"not-elf", "#!/bin/sh\necho 1.0.1.85\n"},
        {"empty", ""},
        {"truncated", standard.substr(0, standard.size() / 2)},
    };
    for (const auto &[name, bytes] : files) {
        EXPECT_EQ(ReadFileVersion(WrittenFile(folder, name, bytes)), "") << name;
    }
    EXPECT_EQ(ReadFileVersion(folder.File("does-not-exist")), "");
    // The path of a directory, which exists but is no regular file, must also give "" and not
    // throw.
    EXPECT_EQ(ReadFileVersion(folder.Path().string()), "");
}

// A large, real linker-made ELF file in place of a built one. The test relies on /proc, hence on
// Linux, and on the test executable being linked without a version block. The file is read both as
// a copy and at its own path while it runs.
TEST(ReadFileVersion, GivesEmptyTextForAProgramWithoutBlock) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const TTemporaryFolder folder;
    const std::string copy = folder.File("self");
    std::filesystem::copy_file(self, copy, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(ElfSection(std::string("x"), ".text"), std::nullopt);
    EXPECT_EQ(ReadFileVersion(copy), "");
    EXPECT_EQ(ReadFileVersion(self.string()), "");
}

}  // namespace
