// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/PdfFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_ADVANCES_H
#include <hb-subset.h>
#include <hb.h>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

struct TFontFile {
    std::string path;
    int index = 0;
};

using TPattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using TFontSet = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

// The files fontconfig offers for the family, best first, as a desktop program asking for the
// family in its normal or bold weight gets them.
std::vector<TFontFile> CandidateFiles(const char *family, bool bold) {
    TPattern pattern(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    TFontSet fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result), FcFontSetDestroy);
    std::vector<TFontFile> files;
    for (int k = 0; fonts && k < fonts->nfont; ++k) {
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[k], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(fonts->fonts[k], FC_INDEX, 0, &index);
        files.push_back({reinterpret_cast<const char *>(file), index});
    }
    return files;
}

bool HasTrueTypeOutlines(FT_Face face) {
    FT_ULong length = 0;
    return FT_IS_SFNT(face) && FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &length) == 0 && length > 0;
}

std::string Number(double value, int decimals) {
    std::string text;
    AppendPdfNumber(text, value, decimals);
    return text;
}

std::string Hex4(unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(value >> 12) & 15], kDigits[(value >> 8) & 15], kDigits[(value >> 4) & 15],
            kDigits[value & 15]};
}

// A character in UTF-16 big-endian, as the map to the characters writes it.
std::string Utf16Hex(char32_t character) {
    if (character < 0x10000) return Hex4(static_cast<unsigned>(character));
    const auto offset = static_cast<unsigned>(character - 0x10000);
    return Hex4(0xD800 + (offset >> 10)) + Hex4(0xDC00 + (offset & 0x3FF));
}

// The six capital letters before a subset's name, which tell one subset of a font from another.
std::string SubsetTag(const std::map<uint16_t, char32_t> &glyphs) {
    uint64_t hash = 14695981039346656037ull;
    for (const auto &[index, character] : glyphs) {
        hash = (hash ^ index) * 1099511628211ull;
        hash = (hash ^ character) * 1099511628211ull;
    }
    std::string tag;
    for (int k = 0; k < 6; ++k, hash /= 26) tag += static_cast<char>('A' + hash % 26);
    return tag + "+";
}

// The character map that gives the PDF's text: each glyph's code to its character.
std::string ToUnicodeMap(const std::map<uint16_t, char32_t> &glyphs) {
    std::string map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<uint16_t, char32_t>> mapped;
    for (const auto &entry : glyphs) {
        if (entry.first != 0) mapped.push_back(entry);
    }
    // A block holds at most a hundred entries.
    for (size_t first = 0; first < mapped.size(); first += 100) {
        const size_t last = std::min(mapped.size(), first + 100);
        map += std::to_string(last - first) + " beginbfchar\n";
        for (size_t k = first; k < last; ++k) {
            map += "<" + Hex4(mapped[k].first) + "> <" + Utf16Hex(mapped[k].second) + ">\n";
        }
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

using THbBlob = std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)>;
using THbFace = std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)>;
using THbInput = std::unique_ptr<hb_subset_input_t, decltype(&hb_subset_input_destroy)>;
using THbPlan = std::unique_ptr<hb_subset_plan_t, decltype(&hb_subset_plan_destroy)>;

// The font file cut down to the glyphs given (and those they are built of), and the map from each
// glyph's number in the whole font, which the pages use as its code, to its number in the cut one:
// two bytes for every code up to the largest.
struct TFontSubset {
    std::string file;
    std::string codeToGlyph;
};

TFontSubset SubsetFontFile(const TFontFile &file, const std::map<uint16_t, char32_t> &glyphs) {
    const THbBlob blob(hb_blob_create_from_file_or_fail(file.path.c_str()), hb_blob_destroy);
    if (!blob) throw std::runtime_error("Cannot read the font \"" + file.path + "\".");
    const THbFace face(hb_face_create(blob.get(), static_cast<unsigned>(file.index)), hb_face_destroy);
    const THbInput input(hb_subset_input_create_or_fail(), hb_subset_input_destroy);
    if (!input) throw std::bad_alloc();
    for (const auto &[index, character] : glyphs) {
        hb_set_add(hb_subset_input_glyph_set(input.get()), index);
        hb_set_add(hb_subset_input_unicode_set(input.get()), character);
    }
    const THbPlan plan(hb_subset_plan_create_or_fail(face.get(), input.get()), hb_subset_plan_destroy);
    const THbFace subset(plan ? hb_subset_plan_execute_or_fail(plan.get()) : nullptr, hb_face_destroy);
    if (!subset) throw std::runtime_error("Cannot embed the font \"" + file.path + "\".");
    const THbBlob bytes(hb_face_reference_blob(subset.get()), hb_blob_destroy);
    unsigned length = 0;
    const char *data = hb_blob_get_data(bytes.get(), &length);

    TFontSubset result{{data, length}, {}};
    const hb_map_t *newNumbers = hb_subset_plan_old_to_new_glyph_mapping(plan.get());
    for (unsigned code = 0; code <= glyphs.rbegin()->first; ++code) {
        const hb_codepoint_t glyph = hb_map_get(newNumbers, code);
        const unsigned number = glyph == HB_MAP_VALUE_INVALID ? 0 : glyph;
        result.codeToGlyph += static_cast<char>(number >> 8);
        result.codeToGlyph += static_cast<char>(number & 0xFF);
    }
    return result;
}

}  // namespace

struct TPdfFont::TFace {
    TFontFile file;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string postScriptName;

    ~TFace() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // Font units to thousandths of the font size, as the PDF measures glyphs.
    double Thousandths(double units) const { return units * 1000.0 / face->units_per_EM; }
};

TPdfFont::TPdfFont(const char *family, bool bold) : face_(std::make_unique<TFace>()) {
    if (FT_Init_FreeType(&face_->library) != 0) throw std::runtime_error("Cannot start the font library.");
    for (const TFontFile &file : CandidateFiles(family, bold)) {
        FT_Face face = nullptr;
        if (FT_New_Face(face_->library, file.path.c_str(), file.index, &face) != 0) continue;
        if (HasTrueTypeOutlines(face)) {
            face_->file = file;
            face_->face = face;
            break;
        }
        FT_Done_Face(face);
    }
    if (!face_->face) {
        throw std::runtime_error(std::string("Cannot write the PDF: no TrueType font of the family \"") +
                                 family + "\" or one that can stand for it is installed.");
    }
    const char *name = FT_Get_Postscript_Name(face_->face);
    face_->postScriptName = name ? name : "Font";
    for (char32_t c = 0; c < ascii_.size(); ++c) ascii_[c] = LookUp(c);
}

TPdfFont::~TPdfFont() = default;

TPdfGlyph TPdfFont::LookUp(char32_t character) const {
    const FT_UInt index = FT_Get_Char_Index(face_->face, character);
    FT_Fixed advance = 0;
    FT_Get_Advance(face_->face, index, FT_LOAD_NO_SCALE, &advance);
    return {static_cast<uint16_t>(index), face_->Thousandths(static_cast<double>(advance))};
}

TPdfGlyph TPdfFont::Glyph(char32_t character) const {
    if (character < ascii_.size()) {
        // Read before it is written, so that the threads share the marks' memory once all are set.
        std::atomic<bool> &used = asciiUsed_[character];
        if (!used.load(std::memory_order_relaxed)) used.store(true, std::memory_order_relaxed);
        return ascii_[character];
    }
    const std::lock_guard lock(mutex_);
    auto found = others_.find(character);
    if (found == others_.end()) found = others_.emplace(character, LookUp(character)).first;
    return found->second;
}

std::array<std::string, kPdfFontObjects> TPdfFont::Objects(int first) const {
    std::map<uint16_t, char32_t> glyphs{{0, 0}};
    std::map<uint16_t, double> widths{{0, LookUp(0).advance}};
    {
        const std::lock_guard lock(mutex_);
        for (const auto &[character, glyph] : others_) {
            glyphs.emplace(glyph.index, character);
            widths.emplace(glyph.index, glyph.advance);
        }
    }
    for (char32_t c = 0; c < ascii_.size(); ++c) {
        if (!asciiUsed_[c].load(std::memory_order_relaxed)) continue;
        glyphs.insert_or_assign(ascii_[c].index, c);
        widths.emplace(ascii_[c].index, ascii_[c].advance);
    }
    glyphs[0] = 0;

    const FT_Face face = face_->face;
    const std::string name = "/" + SubsetTag(glyphs) + face_->postScriptName;
    const auto reference = [first](int k) { return std::to_string(first + k) + " 0 R"; };
    const auto units = [this](double value) { return Number(face_->Thousandths(value), 0); };

    std::string widthList;
    for (const auto &[index, width] : widths)
        widthList += std::to_string(index) + " [" + Number(width, 3) + "] ";

    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto *post = static_cast<const TT_Postscript *>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    const double capHeight = os2 && os2->version >= 2 ? os2->sCapHeight : face->ascender;
    const double italicAngle = post ? static_cast<double>(post->italicAngle) / 65536.0 : 0.0;
    const int flags = (FT_IS_FIXED_WIDTH(face) ? 1 : 0) | 4;  // fixed pitch; symbolic, as glyph numbers are

    const TFontSubset subset = SubsetFontFile(face_->file, glyphs);
    return {
        "<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H /DescendantFonts [" +
            reference(1) + "] /ToUnicode " + reference(4) + " >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
            reference(2) + " /W [" + widthList + "] /CIDToGIDMap " + reference(5) + " >>",
        "<< /Type /FontDescriptor /FontName " + name + " /Flags " + std::to_string(flags) + " /FontBBox [" +
            units(face->bbox.xMin) + " " + units(face->bbox.yMin) + " " + units(face->bbox.xMax) + " " +
            units(face->bbox.yMax) + "] /ItalicAngle " + Number(italicAngle, 2) + " /Ascent " +
            units(face->ascender) + " /Descent " + units(face->descender) + " /CapHeight " +
            units(capHeight) + " /StemV 80 /FontFile2 " + reference(3) + " >>",
        DeflatedStreamObject(subset.file, " /Length1 " + std::to_string(subset.file.size())),
        DeflatedStreamObject(ToUnicodeMap(glyphs)),
        DeflatedStreamObject(subset.codeToGlyph),
    };
}

void AppendPdfNumber(std::string &out, double value, int decimals) {
    static constexpr std::array<double, 4> kScales{1, 10, 100, 1000};
    const double scale = kScales[static_cast<size_t>(decimals)];
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0"
    char text[32];
    const char *end =
        std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, decimals).ptr;
    if (decimals > 0) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    out.append(text, static_cast<size_t>(end - text));
}

// zlib's level for PdfPacking::Fast, of 1 (fastest) to 9 (smallest); the usual is 6.
constexpr int kFastLevel = 4;

std::string DeflatedStreamObject(std::string_view data, std::string_view extraEntries, PdfPacking packing) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string packed(length, '\0');
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &length,
                  reinterpret_cast<const Bytef *>(data.data()), static_cast<uLong>(data.size()),
                  packing == PdfPacking::Fast ? kFastLevel : Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw std::bad_alloc();
    }
    packed.resize(length);
    std::string object = "<< /Length " + std::to_string(length) + " /Filter /FlateDecode";
    object += extraEntries;
    object += " >>\nstream\n";
    object += packed;
    object += "\nendstream";
    return object;
}
