// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PDF module's table of functions: what the printed report's PDF needs of fontconfig, FreeType,
// HarfBuzz's subsetter and zlib, behind one plain C table. Those libraries take longer to map and
// relocate than most runs of trobix-cli take to compute, and only a PDF needs them, so the programs
// do not link them: the module that does is loaded the first time a PDF is written
// (core/files/PdfModule.cpp). The table is plain C so that nothing but numbers, pointers and
// character strings crosses between the module and the program: no function of the table throws,
// each reports a failure by its result.
//
// The first two fields stay where they are in every version of the table, so that the program can
// ask any module which program it belongs to before it touches anything else; the interface number
// goes up whenever the table changes.
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TROBIX_PDF_MODULE_INTERFACE 1u
// The one symbol the module exports, a function without arguments that returns its table.
#define TROBIX_PDF_MODULE_ENTRY "TrobixPdfModuleTable"

// The results of the table's functions.
typedef enum TrobixPdfResult {
    kTrobixPdfDone = 0,
    kTrobixPdfNoMemory,
    kTrobixPdfNoFontLibrary,  // FreeType could not be started
    kTrobixPdfNoFont,         // no TrueType font of the family, nor one that stands for it
    kTrobixPdfUnreadableFont,
    kTrobixPdfNotEmbeddable,  // HarfBuzz could not cut the subset
} TrobixPdfResult;

typedef struct TrobixPdfFace TrobixPdfFace;

typedef struct TrobixPdfGlyph {
    uint16_t index;  // the glyph's number in the whole font (0: the missing-glyph sign)
    double advance;  // in font units
} TrobixPdfGlyph;

// What the PDF's font descriptor says of a face, in font units where not said otherwise.
typedef struct TrobixPdfMetrics {
    double unitsPerEm;
    double xMin, yMin, xMax, yMax;  // the box of every glyph
    double ascender;
    double descender;
    double capHeight;
    double italicAngle;  // in degrees
    int fixedPitch;
    const char *postScriptName;  // the face's; valid while the face is open
    const char *file;            // the font file's path; valid while the face is open
} TrobixPdfMetrics;

// The subset of a face that embeds the glyphs asked for: the font file, and for every code from 0 to
// the largest glyph number asked for, the code's glyph number in the subset as two bytes, high byte
// first (0 for a code not asked for). Freed by freeSubset.
typedef struct TrobixPdfSubset {
    const char *file;
    size_t fileSize;
    const char *codeToGlyph;
    size_t codeToGlyphSize;
    void *owner;
} TrobixPdfSubset;

typedef struct TrobixPdfModule {
    uint32_t interface;          // TROBIX_PDF_MODULE_INTERFACE of the module's build
    const char *programVersion;  // the version of the program it was built with

    // The best TrueType face fontconfig offers for the family in its regular or bold weight.
    TrobixPdfResult (*openFace)(const char *family, int bold, TrobixPdfFace **face);
    void (*closeFace)(TrobixPdfFace *face);
    // The glyph that shows a character. A face may be asked from one thread at a time.
    TrobixPdfGlyph (*glyph)(const TrobixPdfFace *face, uint32_t character);
    void (*metrics)(const TrobixPdfFace *face, TrobixPdfMetrics *metrics);
    // glyphs and characters hold count pairs in ascending order of the glyph numbers.
    TrobixPdfResult (*subset)(const TrobixPdfFace *face, const uint16_t *glyphs, const uint32_t *characters,
                              size_t count, TrobixPdfSubset *subset);
    void (*freeSubset)(TrobixPdfSubset *subset);
    // zlib's compression of data into out, which holds at least deflateBound(size) bytes; *outSize
    // is set to the compressed length. level: 1 (fastest) to 9 (smallest), -1 zlib's usual. Safe to
    // call from several threads at once.
    size_t (*deflateBound)(size_t size);
    TrobixPdfResult (*deflate)(unsigned char *out, size_t *outSize, const unsigned char *data, size_t size,
                               int level);
} TrobixPdfModule;

typedef const TrobixPdfModule *(*TrobixPdfModuleEntry)(void);

#ifdef __cplusplus
}
#endif
