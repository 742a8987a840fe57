// SPDX-License-Identifier: GPL-3.0-or-later
// liblpgen.so exports Qi under its plain name and nothing else: the dynamic symbol table of the
// library file that this test has loaded is read directly.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lpgen/lpgen.h"

namespace {

// dladdr looks up which loaded object contains the address of Qi, so the path follows what the
// loader bound and not a build setting. A failed lookup gives an empty path, which the name check
// in the first test rejects.
std::string LoadedLibraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&Qi), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return info.dli_fname;
}

std::vector<char> FileBytes(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

template <typename T>
bool ReadAt(const std::vector<char> &bytes, uint64_t offset, T &value) {
    // Comparing offset with the size first keeps the subtraction from wrapping below zero, and
    // subtracting instead of adding sizeof(T) keeps a huge offset from overflowing. A 64-byte
    // header at offset 0 of a 10-byte file fails, since 10 < 64.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) {
        return false;
    }
    // Copied rather than cast, because an offset taken from the file need not be aligned for T.
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return true;
}

// Names of the symbols that the library defines and exports (what nm -D --defined-only lists).
std::vector<std::string> DefinedDynamicSymbols(const std::vector<char> &bytes) {
    Elf64_Ehdr header{};
    if (!ReadAt(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64) {
        ADD_FAILURE() << "not a 64-bit ELF file";
        return {};
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (size_t k = 0; k < sections.size(); ++k) {
        // The step between headers is the size the file states, e_shentsize, not
        // sizeof(Elf64_Shdr).
        if (!ReadAt(bytes, header.e_shoff + k * header.e_shentsize, sections[k])) {
            ADD_FAILURE() << "section header " << k << " outside the file";
            return {};
        }
    }
    std::vector<std::string> names;
    for (const Elf64_Shdr &section : sections) {
        // For a dynamic symbol section sh_link is the index of its string table, so it must lie
        // inside the section list before it is used below.
        if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size()) {
            continue;
        }
        const Elf64_Shdr &strings = sections[section.sh_link];
        for (uint64_t offset = 0; offset + sizeof(Elf64_Sym) <= section.sh_size;
             offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol{};
            // Undefined symbols are imports from other libraries and local ones cannot be linked
            // against, so neither counts as an export.
            if (!ReadAt(bytes, section.sh_offset + offset, symbol) || symbol.st_shndx == SHN_UNDEF ||
                ELF64_ST_BIND(symbol.st_info) == STB_LOCAL || symbol.st_name >= strings.sh_size) {
                continue;
            }
            const uint64_t nameOffset = strings.sh_offset + symbol.st_name;
            const uint64_t nameLimit = strings.sh_offset + strings.sh_size;
            if (nameLimit > bytes.size()) {
                continue;
            }
            // The length is capped at the end of the string table, so a name without a terminator
            // cannot run past it.
            names.emplace_back(bytes.data() + nameOffset,
                               strnlen(bytes.data() + nameOffset, nameLimit - nameOffset));
        }
    }
    return names;
}

TEST(LpgenExports, OnlyQiUndecorated) {
    const std::string path = LoadedLibraryPath();
    ASSERT_NE(path.find("liblpgen.so"), std::string::npos) << "Qi comes from " << path;
    const std::vector<std::string> names = DefinedDynamicSymbols(FileBytes(path));
    // Whole lists are compared: a second export fails, and so does a C++ mangled name such as
    // _Z2QiihPf.
    EXPECT_EQ(names, std::vector<std::string>{"Qi"});
}

TEST(LpgenExports, QiIsFoundByItsPlainName) {
    // RTLD_NOLOAD only returns a handle to a library already in the process, so the address found
    // below can be compared with the linked Qi. The handle still counts as a reference, hence the
    // dlclose.
    void *library = dlopen(LoadedLibraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    using QiFunction = void (*)(int32_t, uint8_t, float *);
    const auto found = reinterpret_cast<QiFunction>(dlsym(library, "Qi"));
    EXPECT_EQ(found, &Qi);
    EXPECT_EQ(dlsym(library, "LpNumerators"), nullptr);
    EXPECT_EQ(dlsym(library, "PowerOfTwo"), nullptr);
    float coordinate = 0;
    // Point 1 takes only the first numerator of dimension 1, which is 1, over 2: exactly 0.5.
    found(1, 1, &coordinate);
    EXPECT_EQ(coordinate, 0.5f);
    dlclose(library);
}

}  // namespace
