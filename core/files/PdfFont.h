// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A TrueType font as the printed report's PDF embeds it: found by fontconfig as the desktop's other
// programs find it, measured by FreeType, and embedded as the subset of its glyphs the pages used,
// which HarfBuzz cuts; all three through the PDF module (PdfModule.h). A page's codes are the glyphs' numbers
// in the whole font, so that pages can be written before the subset is known; the font carries the map from
// them to the subset's numbers, and one back to the characters, so that the PDF's text can be searched and
// copied.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "core/files/pdfmodule/PdfModuleTable.h"

struct TPdfGlyph {
    uint16_t index = 0;
    double advance = 0;  // in thousandths of the font size
};

// Number of the PDF objects a font takes: the font, its glyphs' font, the descriptor, the embedded
// font file, the map to the characters and the map of the codes to the subset's glyphs.
inline constexpr int kPdfFontObjects = 6;

class TPdfFont {
  public:
    // Throws TrobixError when the PDF module cannot be loaded or no TrueType font of the family (or one
    // fontconfig takes for it) can be found or read.
    TPdfFont(const char *family, bool bold);
    ~TPdfFont();
    TPdfFont(const TPdfFont &) = delete;
    TPdfFont &operator=(const TPdfFont &) = delete;

    // The glyph that shows a character (the font's missing-glyph sign when it has none). Safe to call
    // from several threads at once: the pages are laid out on several.
    TPdfGlyph Glyph(char32_t character) const;

    // The bodies of the font's objects, numbered from first (the font itself is first): the glyphs
    // asked for so far, embedded.
    std::array<std::string, kPdfFontObjects> Objects(int first) const;

  private:
    TPdfGlyph LookUp(char32_t character) const;
    // Font units to thousandths of the font size, as the PDF measures glyphs.
    double Thousandths(double units) const { return units * 1000.0 / metrics_.unitsPerEm; }

    const TrobixPdfModule &module_;
    TrobixPdfFace *face_ = nullptr;
    TrobixPdfMetrics metrics_{};
    std::array<TPdfGlyph, 128> ascii_{};
    mutable std::array<std::atomic<bool>, 128> asciiUsed_{};
    mutable std::mutex mutex_;
    mutable std::map<char32_t, TPdfGlyph> others_;
};

// A number as the PDF's text writes it: rounded to decimals (0 to 3) places, without trailing zeros.
void AppendPdfNumber(std::string &out, double value, int decimals);

// How hard a stream is compressed: the pages' texts, which are most of a long file's bytes, with less
// effort than zlib's usual (a few percent larger, in about half the time).
enum class PdfPacking { Usual, Fast };

// The body of a PDF stream object holding data compressed, with the dictionary's other entries
// (each with its leading blank) in extraEntries. Throws TrobixError as TPdfFont does.
std::string DeflatedStreamObject(std::string_view data, std::string_view extraEntries = {},
                                 PdfPacking packing = PdfPacking::Usual);
