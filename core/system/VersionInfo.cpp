// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/VersionInfo.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Reads size bytes at offset of the file, or nothing when they are not all there.
using TByteReader = std::function<std::optional<std::string>(uint64_t offset, uint64_t size)>;

// Section sizes come from the file itself and a reader may allocate the whole size before it
// reads, so these limits are checked first: 64 MiB for the names table, 1 MiB for the section
// asked for.
constexpr uint64_t kMaxStringTableSize = 64u << 20;
constexpr uint64_t kMaxVersionBlockSize = 1u << 20;
// A section of this type occupies no bytes in the file, so its offset and size must not be used
// for reading.
constexpr uint32_t kNoBitsSectionType = 8;
constexpr uint16_t kExtendedIndex = 0xFFFF;

// Where the section headers lie and how to decode them. Once ReadElfLayout has filled it,
// sectionEntrySize is at least a full header, which ReadSectionHeader needs for its division and
// its fixed field offsets.
struct TElfLayout {
    bool is64 = false;
    bool bigEndian = false;
    uint64_t sectionTableOffset = 0;
    uint64_t sectionEntrySize = 0;
    uint64_t sectionCount = 0;
    uint64_t namesSectionIndex = 0;
};

// The fields used here, widened so that 32-bit and 64-bit files share one form. The name is an
// offset into the names section, not text.
struct TSectionHeader {
    uint32_t name = 0;
    uint32_t type = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t link = 0;
};

// Takes the most significant byte first, whichever end that is. With the bytes 34 12, width 2 and
// little-endian order it reads 12, then 34, giving 0x1234. The caller ensures that at + width lies
// within bytes and that width is at most 8.
uint64_t ReadNumber(std::string_view bytes, size_t at, size_t width, bool bigEndian) {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        const auto byte = static_cast<uint8_t>(bytes[bigEndian ? at + i : at + width - 1 - i]);
        value = (value << 8) | byte;
    }
    return value;
}

std::optional<TSectionHeader> ReadSectionHeader(const TByteReader &read, const TElfLayout &layout,
                                                uint64_t index) {
    // The second test keeps offset + index * entry size from wrapping round to a wrong place in
    // the file.
    if (index >= layout.sectionCount ||
        index >
            (std::numeric_limits<uint64_t>::max() - layout.sectionTableOffset) / layout.sectionEntrySize) {
        return std::nullopt;
    }
    const auto entry =
        read(layout.sectionTableOffset + index * layout.sectionEntrySize, layout.sectionEntrySize);
    if (!entry) {
        return std::nullopt;
    }
    const bool big = layout.bigEndian;
    TSectionHeader header;
    header.name = static_cast<uint32_t>(ReadNumber(*entry, 0, 4, big));
    header.type = static_cast<uint32_t>(ReadNumber(*entry, 4, 4, big));
    if (layout.is64) {
        header.offset = ReadNumber(*entry, 0x18, 8, big);
        header.size = ReadNumber(*entry, 0x20, 8, big);
        header.link = static_cast<uint32_t>(ReadNumber(*entry, 0x28, 4, big));
    } else {
        header.offset = ReadNumber(*entry, 0x10, 4, big);
        header.size = ReadNumber(*entry, 0x14, 4, big);
        header.link = static_cast<uint32_t>(ReadNumber(*entry, 0x18, 4, big));
    }
    return header;
}

std::optional<TElfLayout> ReadElfLayout(const TByteReader &read) {
    const auto ident = read(0, 16);
    // The literal is in two pieces because a hex escape takes every hex digit after it, and the E
    // would become part of it.
    if (!ident || ident->compare(0, 4,
                                 "\x7f"
                                 "ELF") != 0) {
        return std::nullopt;
    }
    TElfLayout layout;
    const auto elfClass = static_cast<uint8_t>((*ident)[4]);
    const auto byteOrder = static_cast<uint8_t>((*ident)[5]);
    if ((elfClass != 1 && elfClass != 2) || (byteOrder != 1 && byteOrder != 2)) {
        return std::nullopt;
    }
    layout.is64 = elfClass == 2;
    layout.bigEndian = byteOrder == 2;
    const auto header = read(0, layout.is64 ? 0x40 : 0x34);
    if (!header) {
        return std::nullopt;
    }
    const bool big = layout.bigEndian;
    const size_t tableAt = layout.is64 ? 0x28 : 0x20;
    // Three 16-bit numbers follow one another from here: entry size, section count and names
    // index.
    const size_t countsAt = layout.is64 ? 0x3A : 0x2E;
    layout.sectionTableOffset = ReadNumber(*header, tableAt, layout.is64 ? 8 : 4, big);
    layout.sectionEntrySize = ReadNumber(*header, countsAt, 2, big);
    layout.sectionCount = ReadNumber(*header, countsAt + 2, 2, big);
    layout.namesSectionIndex = ReadNumber(*header, countsAt + 4, 2, big);
    // A zero offset means there is no section table. Entries longer than the known header are
    // accepted, since the entry size serves as the stride.
    if (layout.sectionTableOffset == 0 || layout.sectionEntrySize < (layout.is64 ? 0x40u : 0x28u)) {
        return std::nullopt;
    }
    // Files with very many sections keep the real count and names index in section 0.
    if (layout.sectionCount == 0 || layout.namesSectionIndex == kExtendedIndex) {
        const uint64_t shortCount = layout.sectionCount;
        // ReadSectionHeader refuses an index beyond the count, so a count of 1 lets it read
        // section 0 before the real count is known.
        layout.sectionCount = 1;
        const auto first = ReadSectionHeader(read, layout, 0);
        if (!first) {
            return std::nullopt;
        }
        layout.sectionCount = shortCount == 0 ? first->size : shortCount;
        if (layout.namesSectionIndex == kExtendedIndex) {
            layout.namesSectionIndex = first->link;
        }
    }
    return layout;
}

std::optional<std::string> SectionBytes(const TByteReader &read, const TSectionHeader &header,
                                        uint64_t limit) {
    if (header.type == kNoBitsSectionType || header.size > limit) {
        return std::nullopt;
    }
    return read(header.offset, header.size);
}

std::optional<std::string> FindSection(const TByteReader &read, std::string_view sectionName) {
    const auto layout = ReadElfLayout(read);
    if (!layout) {
        return std::nullopt;
    }
    const auto namesHeader = ReadSectionHeader(read, *layout, layout->namesSectionIndex);
    const auto names = namesHeader ? SectionBytes(read, *namesHeader, kMaxStringTableSize) : std::nullopt;
    if (!names) {
        return std::nullopt;
    }
    // Entry 0 is reserved and names no section. An unreadable header ends the search, while a name
    // offset outside the names table only skips that section.
    for (uint64_t index = 1; index < layout->sectionCount; ++index) {
        const auto header = ReadSectionHeader(read, *layout, index);
        if (!header) {
            return std::nullopt;
        }
        if (header->name >= names->size()) {
            continue;
        }
        // c_str() guarantees a closing NUL, so a name that runs to the end of the table still
        // stops there.
        const std::string_view name(names->c_str() + header->name);
        if (name == sectionName) {
            // The first section of that name decides: if its bytes are refused, no later one is
            // tried.
            return SectionBytes(read, *header, kMaxVersionBlockSize);
        }
    }
    return std::nullopt;
}

// Splits the block into its NUL-terminated strings; nothing when the last one is not terminated.
std::optional<std::vector<std::string_view>> BlockStrings(std::string_view block) {
    // The views point into the block, which must outlive them. Empty strings are kept, since they
    // act as separators: a, NUL, NUL, b, NUL gives "a", "" and "b".
    std::vector<std::string_view> strings;
    size_t start = 0;
    while (start < block.size()) {
        const size_t end = block.find('\0', start);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        strings.push_back(block.substr(start, end - start));
        start = end + 1;
    }
    return strings;
}

}  // namespace

std::optional<std::string> ElfSection(std::string_view image, std::string_view sectionName) {
    const TByteReader read = [image](uint64_t offset, uint64_t size) -> std::optional<std::string> {
        // Subtracting avoids the overflow that offset + size could have. In an image of 100 bytes,
        // offset 90 with size 20 is refused because 20 exceeds the 10 left.
        if (offset > image.size() || size > image.size() - offset) {
            return std::nullopt;
        }
        return std::string(image.substr(offset, size));
    };
    return FindSection(read, sectionName);
}

// Expects two fixed strings, then tables, each a name, key/value pairs and an empty key; an empty
// table name ends the list. With the strings 2 to 6 being T, K, V, "", "", asking for K in T
// returns V at 4; for another table, the empty key at 5 closes T and the one at 6 ends the search.
std::optional<std::string> VersionBlockValue(std::string_view block, std::string_view table,
                                             std::string_view key) {
    const auto strings = BlockStrings(block);
    if (!strings || strings->size() < 2 || (*strings)[0] != "VS_VERSION_INFO" ||
        (*strings)[1] != "StringFileInfo") {
        return std::nullopt;
    }
    size_t at = 2;
    while (at < strings->size() && !(*strings)[at].empty()) {
        const bool wanted = (*strings)[at] == table;
        ++at;
        // Key/value pairs up to the empty key that closes the table.
        while (at < strings->size() && !(*strings)[at].empty()) {
            // A key without a value makes the whole lookup fail.
            if (at + 1 >= strings->size()) {
                return std::nullopt;
            }
            if (wanted && (*strings)[at] == key) {
                return std::string((*strings)[at + 1]);
            }
            // Moving by pairs means only keys are tested for emptiness, so an empty value does not
            // close the table.
            at += 2;
        }
        ++at;
    }
    return std::nullopt;
}

// Every failure gives an empty text, which the caller cannot tell from an empty version. Only the
// headers, the names table and the wanted section are read, not the whole program.
std::string ReadFileVersion(const std::string &programPath) {
    std::ifstream file(programPath, std::ios::binary);
    if (!file) {
        return "";
    }
    const TByteReader read = [&file](uint64_t offset, uint64_t size) -> std::optional<std::string> {
        if (offset > static_cast<uint64_t>(std::numeric_limits<std::streamoff>::max())) {
            return std::nullopt;
        }
        // An earlier read past the end leaves the stream failed, and seekg would then do nothing.
        file.clear();
        file.seekg(static_cast<std::streamoff>(offset));
        std::string bytes(size, '\0');
        // A short read also fails here, so a partly filled buffer is never returned.
        if (!file.read(bytes.data(), static_cast<std::streamsize>(size))) {
            return std::nullopt;
        }
        return bytes;
    };
    const auto block = FindSection(read, kVersionSectionName);
    if (!block) {
        return "";
    }
    return VersionBlockValue(*block, kVersionStringTable, "FileVersion").value_or("");
}
