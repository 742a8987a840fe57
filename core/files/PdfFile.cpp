// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF of the printed report without the window's printer: the pages of PrintLayout drawn with
// cairo's PDF surface, streamed to the sink as cairo writes them.
#include <cairo-pdf.h>
#include <cairo.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/files/PrintLayout.h"

namespace {

// The sink may throw (a full disk); cairo is C and must not see the exception, so it is kept here
// and thrown again once cairo has returned.
struct TPdfStream {
    const TOutputSink &sink;
    std::exception_ptr failure;
};

cairo_status_t WriteToSink(void *closure, const unsigned char *data, unsigned int length) {
    auto &stream = *static_cast<TPdfStream *>(closure);
    if (stream.failure) return CAIRO_STATUS_WRITE_ERROR;
    try {
        stream.sink(std::string_view(reinterpret_cast<const char *>(data), length));
    } catch (...) {
        stream.failure = std::current_exception();
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

using TSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using TContext = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void CheckStatus(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("Cannot write the PDF: ") + cairo_status_to_string(status));
    }
}

void DrawText(cairo_t *cairo, const TPrintText &text) {
    if (text.text.empty()) return;
    cairo_select_font_face(cairo, kPrintFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, kPrintFontSize);
    double x = text.x;
    if (text.align != PrintAlign::Left) {
        cairo_text_extents_t extents;
        cairo_text_extents(cairo, text.text.c_str(), &extents);
        x -= text.align == PrintAlign::Right ? extents.x_advance : extents.x_advance / 2;
    }
    cairo_move_to(cairo, x, text.y);
    cairo_show_text(cairo, text.text.c_str());
}

}  // namespace

void FormatPdfInParts(const TOutputSource &source, const TOutputSink &sink) {
    const TPageGeometry geometry;
    TPdfStream stream{sink, nullptr};
    TSurface surface(
        cairo_pdf_surface_create_for_stream(WriteToSink, &stream, geometry.width, geometry.height),
        cairo_surface_destroy);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Trobix");
    TContext cairo(cairo_create(surface.get()), cairo_destroy);
    cairo_set_source_rgb(cairo.get(), 0, 0, 0);
    const int pages = PrintPageCount(source, geometry);
    for (int page = 0; page < pages && !stream.failure; ++page) {
        for (const TPrintText &text : LayOutPrintPage(source, geometry, page)) DrawText(cairo.get(), text);
        cairo_show_page(cairo.get());
    }
    // A failed write shows in cairo's statuses as a bare "write error": the sink's own error, which
    // names the file and the system's reason, is the one to report.
    const cairo_status_t drawn = cairo_status(cairo.get());
    cairo.reset();
    cairo_surface_finish(surface.get());
    if (stream.failure) std::rethrow_exception(stream.failure);
    CheckStatus(drawn);
    CheckStatus(cairo_surface_status(surface.get()));
}
