// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF of the printed report without the window's printer: the pages of PrintLayout drawn with
// cairo's PDF surface, streamed to the sink as cairo writes them.
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files/PrintLayout.h"

namespace {

// The sink may throw (a full disk); cairo is C and must not see the exception, so it is kept here
// and thrown again once cairo has returned. Cairo hands over a few dozen bytes at a time: they are
// gathered into larger parts, so that the file does not take a system call for every line of a page.
class TPdfStream {
  public:
    explicit TPdfStream(const TOutputSink &sink) : sink_(sink) { buffer_.reserve(kPartBytes); }

    bool Failed() const { return failure_ != nullptr; }
    const std::exception_ptr &Failure() const { return failure_; }

    cairo_status_t Take(std::string_view bytes) {
        if (failure_) return CAIRO_STATUS_WRITE_ERROR;
        buffer_ += bytes;
        if (buffer_.size() >= kPartBytes) HandOn();
        return failure_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
    }

    // Hands on what is gathered; called once more after the last page.
    void HandOn() {
        if (failure_ || buffer_.empty()) return;
        try {
            sink_(buffer_);
        } catch (...) {
            failure_ = std::current_exception();
        }
        buffer_.clear();
    }

  private:
    static constexpr size_t kPartBytes = size_t{1} << 18;

    const TOutputSink &sink_;
    std::string buffer_;
    std::exception_ptr failure_;
};

cairo_status_t WriteToSink(void *closure, const unsigned char *data, unsigned int length) {
    return static_cast<TPdfStream *>(closure)->Take(
        std::string_view(reinterpret_cast<const char *>(data), length));
}

using TSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using TContext = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void CheckStatus(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("Cannot write the PDF: ") + cairo_status_to_string(status));
    }
}

using TScaledFont = std::unique_ptr<cairo_scaled_font_t, decltype(&cairo_scaled_font_destroy)>;

TScaledFont PrintFont(cairo_t *cairo, bool bold) {
    cairo_select_font_face(cairo, kPrintFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, kPrintFontSize);
    return {cairo_scaled_font_reference(cairo_get_scaled_font(cairo)), cairo_scaled_font_destroy};
}

// A font's glyph and advance of each ASCII character, looked up once: a page holds thousands of
// cells, and asking cairo to shape each of them costs most of the writing time.
class TGlyphTable {
  public:
    explicit TGlyphTable(cairo_scaled_font_t *font) : font_(font) {}

    cairo_scaled_font_t *Font() const { return font_; }

    // The glyph of an ASCII byte, with its advance in x.
    const std::pair<unsigned long, double> &Glyph(unsigned char byte) {
        auto &entry = glyphs_[byte];
        if (!entry) entry = LookUp(byte);
        return *entry;
    }

  private:
    std::pair<unsigned long, double> LookUp(unsigned char byte) const {
        const char text[2] = {static_cast<char>(byte), '\0'};
        cairo_glyph_t *glyphs = nullptr;
        int count = 0;
        cairo_scaled_font_text_to_glyphs(font_, 0, 0, text, 1, &glyphs, &count, nullptr, nullptr, nullptr);
        std::pair<unsigned long, double> glyph{0, 0};
        if (count == 1) {
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(font_, glyphs, 1, &extents);
            glyph = {glyphs[0].index, extents.x_advance};
        }
        cairo_glyph_free(glyphs);
        return glyph;
    }

    cairo_scaled_font_t *font_;
    std::array<std::optional<std::pair<unsigned long, double>>, 128> glyphs_{};
};

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

double StartX(const TPrintText &text, double width) {
    if (text.align == PrintAlign::Left) return text.x;
    return text.x - (text.align == PrintAlign::Right ? width : width / 2);
}

// A text with other than ASCII characters (the inputs' line, the status texts, the page number: a
// few a page), shaped and drawn by cairo by itself.
void DrawShapedText(cairo_t *cairo, cairo_scaled_font_t *font, const TPrintText &text) {
    cairo_set_scaled_font(cairo, font);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, text.text.c_str(), &extents);
    cairo_move_to(cairo, StartX(text, extents.x_advance), text.y);
    cairo_show_text(cairo, text.text.c_str());
}

// Draws a page's texts in their order. The ASCII texts (the table's cells and headers) are placed
// glyph by glyph from the fonts' glyph tables and drawn by one call for each stretch of one font;
// the PDF's text of such glyphs comes from the font itself, as for cairo's own drawing of them.
class TPageDrawer {
  public:
    explicit TPageDrawer(cairo_t *cairo)
        : cairo_(cairo),
          regular_(PrintFont(cairo, false)),
          bold_(PrintFont(cairo, true)),
          regularGlyphs_(regular_.get()),
          boldGlyphs_(bold_.get()) {}

    void Draw(const std::vector<TPrintText> &texts) {
        for (const TPrintText &text : texts) {
            if (text.text.empty()) continue;
            if (text.bold != boldRun_) {
                Flush();
                boldRun_ = text.bold;
            }
            if (IsAscii(text.text)) {
                Place(boldRun_ ? boldGlyphs_ : regularGlyphs_, text);
            } else {
                Flush();
                DrawShapedText(cairo_, RunFont(), text);
            }
        }
        Flush();
    }

  private:
    cairo_scaled_font_t *RunFont() const { return boldRun_ ? bold_.get() : regular_.get(); }

    void Place(TGlyphTable &table, const TPrintText &text) {
        double width = 0;
        for (char c : text.text) width += table.Glyph(static_cast<unsigned char>(c)).second;
        double x = StartX(text, width);
        for (char c : text.text) {
            const auto &[index, advance] = table.Glyph(static_cast<unsigned char>(c));
            run_.push_back({index, x, text.y});
            x += advance;
        }
    }

    void Flush() {
        if (run_.empty()) return;
        cairo_set_scaled_font(cairo_, RunFont());
        cairo_show_glyphs(cairo_, run_.data(), static_cast<int>(run_.size()));
        run_.clear();
    }

    cairo_t *cairo_;
    TScaledFont regular_;
    TScaledFont bold_;
    TGlyphTable regularGlyphs_;
    TGlyphTable boldGlyphs_;
    std::vector<cairo_glyph_t> run_;
    bool boldRun_ = false;
};

}  // namespace

void FormatPdfInParts(const TOutputSource &source, const TOutputSink &sink) {
    const TPageGeometry geometry;
    TPdfStream stream(sink);
    TSurface surface(
        cairo_pdf_surface_create_for_stream(WriteToSink, &stream, geometry.width, geometry.height),
        cairo_surface_destroy);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Trobix");
    TContext cairo(cairo_create(surface.get()), cairo_destroy);
    cairo_set_source_rgb(cairo.get(), 0, 0, 0);
    const int pages = PrintPageCount(source, geometry);
    {
        TPageDrawer drawer(cairo.get());
        for (int page = 0; page < pages && !stream.Failed(); ++page) {
            drawer.Draw(LayOutPrintPage(source, geometry, page));
            cairo_show_page(cairo.get());
            if (source.progress) source.progress(page + 1, pages);
        }
    }
    // A failed write shows in cairo's statuses as a bare "write error": the sink's own error, which
    // names the file and the system's reason, is the one to report.
    const cairo_status_t drawn = cairo_status(cairo.get());
    cairo.reset();
    cairo_surface_finish(surface.get());
    stream.HandOn();
    if (stream.Failed()) std::rethrow_exception(stream.Failure());
    CheckStatus(drawn);
    CheckStatus(cairo_surface_status(surface.get()));
}
