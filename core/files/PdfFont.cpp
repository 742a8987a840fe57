// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/PdfFont.h"

#include <charconv>
#include <cmath>
#include <new>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/files/PdfModule.h"
#include "core/text/TrobixError.h"

namespace {

std::string Number(double value, int decimals) {
    std::string text;
    AppendPdfNumber(text, value, decimals);
    return text;
}

// Only the low sixteen bits are written, in capitals and always as four digits: 0x41 gives "0041".
// A larger value would lose its upper bits without notice, so Utf16Hex splits such characters
// first.
std::string Hex4(unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(value >> 12) & 15], kDigits[(value >> 8) & 15], kDigits[(value >> 4) & 15],
            kDigits[value & 15]};
}

// A character in UTF-16 big-endian, as the map to the characters writes it.
std::string Utf16Hex(char32_t character) {
    if (character < 0x10000) return Hex4(static_cast<unsigned>(character));
    // Characters above U+FFFF become a surrogate pair. U+1F600 leaves an offset of 0xF600; its
    // upper ten bits, 0x3D, give D83D and its lower ten, 0x200, give DE00, so the result is
    // "D83DDE00".
    const auto offset = static_cast<unsigned>(character - 0x10000);
    return Hex4(0xD800 + (offset >> 10)) + Hex4(0xDC00 + (offset & 0x3FF));
}

// The six capital letters before a subset's name, which tell one subset of a font from another.
std::string SubsetTag(const std::map<uint16_t, char32_t> &glyphs) {
    // The map is walked in glyph order, so the same glyphs with the same characters give the same
    // tag on every run, whatever order the pages asked for them in. The multiplication is meant to
    // wrap around.
    uint64_t hash = 14695981039346656037ull;
    for (const auto &[index, character] : glyphs) {
        hash = (hash ^ index) * 1099511628211ull;
        hash = (hash ^ character) * 1099511628211ull;
    }
    std::string tag;
    // The hash is written in base 26, lowest digit first: a value of 28 would give 'C' (28 % 26 =
    // 2), then 'B', then four times 'A'.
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
    // Glyph 0 is left out because it stands in for whatever the font lacks, so no single character
    // would be right for it.
    for (const auto &entry : glyphs) {
        if (entry.first != 0) mapped.push_back(entry);
    }
    // A block holds at most a hundred entries.
    for (size_t first = 0; first < mapped.size(); first += 100) {
        // The count before beginbfchar has to match the lines that follow: 250 entries make blocks
        // of 100, 100 and 50. With nothing mapped, no block is written at all.
        const size_t last = std::min(mapped.size(), first + 100);
        map += std::to_string(last - first) + " beginbfchar\n";
        for (size_t k = first; k < last; ++k) {
            map += "<" + Hex4(mapped[k].first) + "> <" + Utf16Hex(mapped[k].second) + ">\n";
        }
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The reason a function of the PDF module failed, after "Cannot write the PDF: ".
std::string FailureText(TrobixPdfResult result, const char *family, const char *file) {
    // Running out of memory is not turned into a text: it leaves here as std::bad_alloc, so
    // CheckDone then never gets to build its TrobixError.
    switch (result) {
        case kTrobixPdfNoFontLibrary:
            return "the font library cannot be started";
        case kTrobixPdfNoFont:
            return std::string("no TrueType font of the family \"") + family +
                   "\" or one that can stand for it is installed";
        case kTrobixPdfUnreadableFont:
            return std::string("the font \"") + file + "\" cannot be read";
        case kTrobixPdfNotEmbeddable:
            return std::string("the font \"") + file + "\" cannot be embedded";
        case kTrobixPdfNoMemory:
            throw std::bad_alloc();
        default:
            return "the PDF module failed with code " + std::to_string(static_cast<int>(result));
    }
}

void CheckDone(TrobixPdfResult result, const char *family, const char *file = "") {
    if (result != kTrobixPdfDone)
        throw TrobixError("Cannot write the PDF: " + FailureText(result, family, file));
}

// The font file cut down to the glyphs given (and those they are built of), and the map from each
// glyph's number in the whole font, which the pages use as its code, to its number in the cut one:
// two bytes for every code up to the largest.
struct TFontSubset {
    std::string file;
    std::string codeToGlyph;
};

// The two arrays run in parallel, one element per glyph in ascending glyph order. Here file only
// names the font in an error's text.
TFontSubset SubsetFontFile(const TrobixPdfModule &module, const TrobixPdfFace *face, const char *file,
                           const std::map<uint16_t, char32_t> &glyphs) {
    std::vector<uint16_t> indices;
    std::vector<uint32_t> characters;
    for (const auto &[index, character] : glyphs) {
        indices.push_back(index);
        characters.push_back(character);
    }
    // Freed however the copy ends.
    struct THeldSubset {
        // Declared before the module is called, so the destructor also runs when CheckDone throws;
        // freeSubset may then be handed a subset that is still all zeros.
        const TrobixPdfModule &module;
        TrobixPdfSubset subset{};
        ~THeldSubset() { module.freeSubset(&subset); }
    } held{module};
    CheckDone(module.subset(face, indices.data(), characters.data(), indices.size(), &held.subset), "", file);
    // Both parts are copied by their sizes, since they are binary and may hold zero bytes. The
    // copies are complete before held gives the module's memory back.
    TFontSubset result{{held.subset.file, held.subset.fileSize},
                       {held.subset.codeToGlyph, held.subset.codeToGlyphSize}};
    return result;
}

}  // namespace

// The order matters: LookUp needs the open face, and its Thousandths divides by the unitsPerEm
// that metrics fills in. The ASCII glyphs are all looked up here so that Glyph can later read them
// without a lock.
TPdfFont::TPdfFont(const char *family, bool bold) : module_(PdfModule()) {
    CheckDone(module_.openFace(family, bold ? 1 : 0, &face_), family);
    module_.metrics(face_, &metrics_);
    for (char32_t c = 0; c < ascii_.size(); ++c) ascii_[c] = LookUp(c);
}

TPdfFont::~TPdfFont() { module_.closeFace(face_); }

// Returns the advance already scaled: 1229 units in a font of 2048 units per em become about
// 600.098. Glyph calls this under the mutex, which keeps the page threads from using the face at
// the same time.
TPdfGlyph TPdfFont::LookUp(char32_t character) const {
    const TrobixPdfGlyph glyph = module_.glyph(face_, static_cast<uint32_t>(character));
    return {glyph.index, Thousandths(glyph.advance)};
}

TPdfGlyph TPdfFont::Glyph(char32_t character) const {
    if (character < ascii_.size()) {
        // Read before it is written, so that the threads share the marks' memory once all are set.
        std::atomic<bool> &used = asciiUsed_[character];
        if (!used.load(std::memory_order_relaxed)) used.store(true, std::memory_order_relaxed);
        return ascii_[character];
    }
    // others_ is both the cache and the record of which characters beyond ASCII were used, so an
    // entry must not be dropped before Objects has read it. The glyph is returned by value and
    // needs no lock afterwards.
    const std::lock_guard lock(mutex_);
    auto found = others_.find(character);
    if (found == others_.end()) found = others_.emplace(character, LookUp(character)).first;
    return found->second;
}

// Meant to be called once the pages are laid out: a glyph first asked for later would be in
// neither the subset nor the widths.
std::array<std::string, kPdfFontObjects> TPdfFont::Objects(int first) const {
    // Keyed by glyph, since several characters may share one. Among the others_ the lowest
    // character is kept, because emplace does not replace; an ASCII character then overrides it,
    // so a glyph shared by U+002D and U+2010 is copied from the PDF as the plain hyphen.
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
    // An ASCII character the font lacks may have overwritten this entry above; resetting it keeps
    // the tag from depending on which one it was.
    glyphs[0] = 0;

    const TrobixPdfMetrics &face = metrics_;
    const std::string name = "/" + SubsetTag(glyphs) + face.postScriptName;
    const auto reference = [first](int k) { return std::to_string(first + k) + " 0 R"; };
    const auto units = [this](double value) { return Number(Thousandths(value), 0); };

    std::string widthList;
    // Each glyph gets its own one-element array, under its number in the whole font as the pages
    // use it: glyph 36 with an advance of 600.0977 is written "36 [600.098] ".
    for (const auto &[index, width] : widths)
        widthList += std::to_string(index) + " [" + Number(width, 3) + "] ";

    const int flags = (face.fixedPitch ? 1 : 0) | 4;  // fixed pitch; symbolic, as glyph numbers are

    const TFontSubset subset = SubsetFontFile(module_, face_, face.file, glyphs);
    // Element k becomes object first + k, so the order here must agree with the reference()
    // numbers and with kPdfFontObjects. /Length1 is the font file's size before compression.
    return {
        "<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H /DescendantFonts [" +
            reference(1) + "] /ToUnicode " + reference(4) + " >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
            reference(2) + " /W [" + widthList + "] /CIDToGIDMap " + reference(5) + " >>",
        "<< /Type /FontDescriptor /FontName " + name + " /Flags " + std::to_string(flags) + " /FontBBox [" +
            units(face.xMin) + " " + units(face.yMin) + " " + units(face.xMax) + " " + units(face.yMax) +
            "] /ItalicAngle " + Number(face.italicAngle, 2) + " /Ascent " + units(face.ascender) +
            " /Descent " + units(face.descender) + " /CapHeight " + units(face.capHeight) +
            " /StemV 80 /FontFile2 " + reference(3) + " >>",
        DeflatedStreamObject(subset.file, " /Length1 " + std::to_string(subset.file.size())),
        DeflatedStreamObject(ToUnicodeMap(glyphs)),
        DeflatedStreamObject(subset.codeToGlyph),
    };
}

// decimals indexes kScales directly and so must be 0 to 3. With three places 12.0 is first
// "12.000" and ends as "12"; 1.5 ends as "1.5".
void AppendPdfNumber(std::string &out, double value, int decimals) {
    static constexpr std::array<double, 4> kScales{1, 10, 100, 1000};
    const double scale = kScales[static_cast<size_t>(decimals)];
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0"
    char text[32];
    const char *end =
        std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, decimals).ptr;
    // Without decimals the zeros at the end are part of the number: stripping them would turn 100
    // into 1.
    if (decimals > 0) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    out.append(text, static_cast<size_t>(end - text));
}

// zlib's levels for PdfPacking::Fast, of 1 (fastest) to 9 (smallest), and its usual one (6).
constexpr int kFastLevel = 4;
constexpr int kUsualLevel = -1;

std::string DeflatedStreamObject(std::string_view data, std::string_view extraEntries, PdfPacking packing) {
    const TrobixPdfModule &module = PdfModule();
    // Goes in as the room available and comes back as the bytes deflate really wrote, to which
    // packed is then cut.
    size_t length = module.deflateBound(data.size());
    std::string packed(length, '\0');
    if (module.deflate(reinterpret_cast<unsigned char *>(packed.data()), &length,
                       reinterpret_cast<const unsigned char *>(data.data()), data.size(),
                       packing == PdfPacking::Fast ? kFastLevel : kUsualLevel) != kTrobixPdfDone) {
        throw std::bad_alloc();
    }
    packed.resize(length);
    // /Length counts the compressed bytes alone, not the line ends after "stream" and before
    // "endstream".
    std::string object = "<< /Length " + std::to_string(length) + " /Filter /FlateDecode";
    object += extraEntries;
    object += " >>\nstream\n";
    object += packed;
    object += "\nendstream";
    return object;
}
