// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF module: a TrueType face found by fontconfig as the desktop's other programs find it,
// measured by FreeType, cut to the glyphs the pages used by HarfBuzz, and zlib's compression. Every
// function of the table catches whatever its C++ code raises (only std::bad_alloc can come) and
// reports it as a result, so that no exception leaves the module.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_ADVANCES_H
#include <hb-subset.h>
#include <hb.h>
#include <zlib.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/files/pdfmodule/PdfModuleTable.h"

// An opened font, which the program holds as an opaque handle. OpenBestFace fills it, Glyph and
// Metrics ask its FreeType face, and CutSubset reads the font again by file and index, so these
// fields must always name the same font as face. It owns both FreeType handles; a copy would
// release them twice.
struct TrobixPdfFace {
    std::string file;
    int index = 0;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string postScriptName;

    TrobixPdfFace() = default;
    TrobixPdfFace(const TrobixPdfFace &) = delete;
    TrobixPdfFace &operator=(const TrobixPdfFace &) = delete;
    // The face goes before the library it was made from, because FT_Done_FreeType also destroys
    // the faces still open. The null checks let an object be destroyed that was only partly
    // opened.
    ~TrobixPdfFace() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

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
    if (!pattern) throw std::bad_alloc();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFalse keeps fonts that add no new characters to those before them. OpenBestFace may refuse
    // the earlier ones, so it needs the full list to fall back on. A null set leaves the list
    // empty.
    TFontSet fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result), FcFontSetDestroy);
    std::vector<TFontFile> files;
    for (int k = 0; fonts && k < fonts->nfont; ++k) {
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[k], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(fonts->fonts[k], FC_INDEX, 0, &index);
        // The string belongs to the font set, which is freed on return, so the path is copied. The
        // index stays 0 where the pattern has none.
        files.push_back({reinterpret_cast<const char *>(file), index});
    }
    return files;
}

bool HasTrueTypeOutlines(FT_Face face) {
    FT_ULong length = 0;
    // With a null buffer and a length of 0, FreeType loads nothing and only reports the table's
    // size. A font with CFF outlines has no glyf table and is refused here.
    return FT_IS_SFNT(face) && FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &length) == 0 && length > 0;
}

TrobixPdfResult OpenBestFace(const char *family, bool bold, TrobixPdfFace &opened) {
    // The library is stored in opened at once, so its destructor frees it on every later failure,
    // including an exception from CandidateFiles.
    if (FT_Init_FreeType(&opened.library) != 0) return kTrobixPdfNoFontLibrary;
    for (const TFontFile &file : CandidateFiles(family, bold)) {
        FT_Face face = nullptr;
        if (FT_New_Face(opened.library, file.path.c_str(), file.index, &face) != 0) continue;
        if (HasTrueTypeOutlines(face)) {
            opened.file = file.path;
            opened.index = file.index;
            opened.face = face;
            break;
        }
        FT_Done_Face(face);
    }
    if (!opened.face) return kTrobixPdfNoFont;
    const char *name = FT_Get_Postscript_Name(opened.face);
    opened.postScriptName = name ? name : "Font";
    return kTrobixPdfDone;
}

TrobixPdfResult OpenFace(const char *family, int bold, TrobixPdfFace **face) {
    *face = nullptr;
    try {
        auto opened = std::make_unique<TrobixPdfFace>();
        const TrobixPdfResult result = OpenBestFace(family, bold != 0, *opened);
        // Ownership passes to the caller only on success; otherwise the unique_ptr closes whatever
        // was opened and *face stays null.
        if (result == kTrobixPdfDone) *face = opened.release();
        return result;
    } catch (...) {
        return kTrobixPdfNoMemory;
    }
}

void CloseFace(TrobixPdfFace *face) { delete face; }

TrobixPdfGlyph Glyph(const TrobixPdfFace *face, uint32_t character) {
    // A character the font lacks gives index 0, and the advance below is then that of the
    // missing-glyph sign.
    const FT_UInt index = FT_Get_Char_Index(face->face, character);
    FT_Fixed advance = 0;
    // FT_LOAD_NO_SCALE gives font units and needs no character size to be set first. If the call
    // fails, the advance stays 0.
    FT_Get_Advance(face->face, index, FT_LOAD_NO_SCALE, &advance);
    return {static_cast<uint16_t>(index), static_cast<double>(advance)};
}

void Metrics(const TrobixPdfFace *opened, TrobixPdfMetrics *metrics) {
    const FT_Face face = opened->face;
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto *post = static_cast<const TT_Postscript *>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    metrics->unitsPerEm = face->units_per_EM;
    metrics->xMin = static_cast<double>(face->bbox.xMin);
    metrics->yMin = static_cast<double>(face->bbox.yMin);
    metrics->xMax = static_cast<double>(face->bbox.xMax);
    metrics->yMax = static_cast<double>(face->bbox.yMax);
    metrics->ascender = face->ascender;
    metrics->descender = face->descender;
    // The OS/2 table has sCapHeight only from version 2 on; for older or absent tables the
    // ascender stands in.
    metrics->capHeight = os2 && os2->version >= 2 ? os2->sCapHeight : face->ascender;
    // The angle is a 16.16 fixed-point number: -786432 / 65536 gives -12 degrees.
    metrics->italicAngle = post ? static_cast<double>(post->italicAngle) / 65536.0 : 0.0;
    metrics->fixedPitch = FT_IS_FIXED_WIDTH(face) ? 1 : 0;
    metrics->postScriptName = opened->postScriptName.c_str();
    metrics->file = opened->file.c_str();
}

// Owns the memory that a TrobixPdfSubset points into. Subset puts it on the heap, so the pointers
// hold until FreeSubset deletes it.
struct TSubsetBytes {
    std::string file;
    std::string codeToGlyph;
};

using THbBlob = std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)>;
using THbFace = std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)>;
using THbInput = std::unique_ptr<hb_subset_input_t, decltype(&hb_subset_input_destroy)>;
using THbPlan = std::unique_ptr<hb_subset_plan_t, decltype(&hb_subset_plan_destroy)>;

// The font file cut down to the glyphs given (and those they are built of), and the map from each
// glyph's number in the whole font, which the pages use as its code, to its number in the cut one.
TrobixPdfResult CutSubset(const TrobixPdfFace &face, const uint16_t *glyphs, const uint32_t *characters,
                          size_t count, TSubsetBytes &bytes) {
    const THbBlob blob(hb_blob_create_from_file_or_fail(face.file.c_str()), hb_blob_destroy);
    if (!blob) return kTrobixPdfUnreadableFont;
    const THbFace whole(hb_face_create(blob.get(), static_cast<unsigned>(face.index)), hb_face_destroy);
    const THbInput input(hb_subset_input_create_or_fail(), hb_subset_input_destroy);
    if (!input) return kTrobixPdfNoMemory;
    for (size_t k = 0; k < count; ++k) {
        hb_set_add(hb_subset_input_glyph_set(input.get()), glyphs[k]);
        hb_set_add(hb_subset_input_unicode_set(input.get()), characters[k]);
    }
    // Planning and cutting are separate steps because the plan also holds the glyph renumbering
    // read below. A failed plan leaves subset null, so one check covers both.
    const THbPlan plan(hb_subset_plan_create_or_fail(whole.get(), input.get()), hb_subset_plan_destroy);
    const THbFace subset(plan ? hb_subset_plan_execute_or_fail(plan.get()) : nullptr, hb_face_destroy);
    if (!subset) return kTrobixPdfNotEmbeddable;
    const THbBlob file(hb_face_reference_blob(subset.get()), hb_blob_destroy);
    unsigned length = 0;
    const char *data = hb_blob_get_data(file.get(), &length);
    // The data belongs to the blob, which is released on return, hence the copy.
    bytes.file.assign(data, length);

    const hb_map_t *newNumbers = hb_subset_plan_old_to_new_glyph_mapping(plan.get());
    // The last glyph is the largest only because the caller passes them in ascending order. With a
    // count of 0 the map still gets one entry, for code 0.
    const unsigned largest = count > 0 ? glyphs[count - 1] : 0;
    for (unsigned code = 0; code <= largest; ++code) {
        const hb_codepoint_t glyph = hb_map_get(newNumbers, code);
        // Codes without a glyph in the subset map to 0, but still take their two bytes, since an
        // entry is found by its position. If the largest glyph is 300, the map has 301 entries, or
        // 602 bytes; should 300 become 2, bytes 600 and 601 are 0 and 2.
        const unsigned number = glyph == HB_MAP_VALUE_INVALID ? 0 : glyph;
        bytes.codeToGlyph += static_cast<char>(number >> 8);
        bytes.codeToGlyph += static_cast<char>(number & 0xFF);
    }
    return kTrobixPdfDone;
}

TrobixPdfResult Subset(const TrobixPdfFace *face, const uint16_t *glyphs, const uint32_t *characters,
                       size_t count, TrobixPdfSubset *subset) {
    *subset = TrobixPdfSubset{};
    try {
        auto bytes = std::make_unique<TSubsetBytes>();
        const TrobixPdfResult result = CutSubset(*face, glyphs, characters, count, *bytes);
        if (result != kTrobixPdfDone) return result;
        *subset = {bytes->file.data(), bytes->file.size(), bytes->codeToGlyph.data(),
                   bytes->codeToGlyph.size(), bytes.get()};
        // The subset's owner field now holds the pointer, so the unique_ptr must let go of it.
        // Nothing between the two steps can throw.
        bytes.release();
        return kTrobixPdfDone;
    } catch (...) {
        return kTrobixPdfNoMemory;
    }
}

void FreeSubset(TrobixPdfSubset *subset) {
    // Deleting a null owner does nothing, so a subset left zeroed by a failure can be passed here,
    // as can one already freed.
    delete static_cast<TSubsetBytes *>(subset->owner);
    *subset = TrobixPdfSubset{};
}

size_t DeflateBound(size_t size) { return compressBound(static_cast<uLong>(size)); }

TrobixPdfResult Deflate(unsigned char *out, size_t *outSize, const unsigned char *data, size_t size,
                        int level) {
    // The room in out is worked out from size, not read from *outSize, so the caller must have
    // allocated at least DeflateBound(size) bytes.
    uLongf length = compressBound(static_cast<uLong>(size));
    const int result = compress2(out, &length, data, static_cast<uLong>(size), level);
    *outSize = length;
    // Any zlib error, an invalid level included, is reported as kTrobixPdfNoMemory.
    return result == Z_OK ? kTrobixPdfDone : kTrobixPdfNoMemory;
}

// The initialisers go by position and must follow the field order of TrobixPdfModule.
constexpr TrobixPdfModule kTable{
    TROBIX_PDF_MODULE_INTERFACE,
    TROBIX_PROGRAM_VERSION,
    OpenFace,
    CloseFace,
    Glyph,
    Metrics,
    Subset,
    FreeSubset,
    DeflateBound,
    Deflate,
};

}  // namespace

// C linkage keeps the symbol's name equal to TROBIX_PDF_MODULE_ENTRY, and default visibility
// exports it even in a build that hides symbols. The table is static, so the pointer stays valid
// while the module is loaded.
extern "C" __attribute__((visibility("default"))) const TrobixPdfModule *TrobixPdfModuleTable() {
    return &kTable;
}
