// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF of the printed report without the window's printer: the pages of PrintLayout written as
// PDF text by this file, with the fonts of PdfFont. A page's text is a few operators for each line
// and the glyph numbers of its texts, so the pages are laid out and compressed on several threads at
// once and handed to the sink in their order; the bytes do not depend on the number of threads.
#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/PdfFont.h"
#include "core/files/PrintLayout.h"
#include "core/system/WorkerThread.h"
#include "core/text/Utf8.h"

namespace {

// Numbers of the objects that come before the pages; each page takes two, its dictionary and its
// text, from kFirstPageObject on.
constexpr int kCatalogObject = 1;
constexpr int kPagesObject = 2;
constexpr int kInfoObject = 3;
constexpr int kRegularFontObject = 4;
constexpr int kBoldFontObject = kRegularFontObject + kPdfFontObjects;
constexpr int kFirstPageObject = kBoldFontObject + kPdfFontObjects;

// Pages laid out by one thread in one go, and the bytes gathered before they go to the sink (the file
// takes one system call for each).
constexpr int kPagesPerTask = 8;
constexpr size_t kPartBytes = size_t{1} << 18;

int PageObject(int page) { return kFirstPageObject + 2 * page; }
int PageTextObject(int page) { return PageObject(page) + 1; }

// The next character of UTF-8 text; a byte that starts no well-formed character stands for U+FFFD
// (the replacement character), and the text goes on after it.
char32_t NextCharacter(std::string_view text, size_t &at) {
    const std::optional<TUtf8Character> decoded = DecodeUtf8At(text, at);
    if (!decoded) {
        ++at;
        return 0xFFFD;
    }
    at += decoded->length;
    return decoded->character;
}

// Writes one page's texts as PDF text: each line starts at its first text, and the texts after it
// on the line are moved to their places inside one glyph list. A text's width is the sum of its
// glyphs' advances, from which its alignment places it.
class TPageText {
  public:
    TPageText(const TPdfFont &regular, const TPdfFont &bold, double pageHeight,
              const std::function<std::string(const std::string &)> &programText)
        : regular_(regular), bold_(bold), pageHeight_(pageHeight), programText_(programText) {}

    std::string Write(const std::vector<TPrintText> &texts) {
        out_ = "BT\n";
        font_ = nullptr;
        lineOpen_ = false;
        for (const TPrintText &text : texts) {
            if (text.text.empty()) continue;
            if (text.programText && programText_) {
                TPrintText translated = text;
                translated.text = programText_(text.text);
                Add(translated);
            } else {
                Add(text);
            }
        }
        CloseLine();
        out_ += "ET\n";
        return std::move(out_);
    }

  private:
    void Add(const TPrintText &text) {
        const TPdfFont &font = text.bold ? bold_ : regular_;
        glyphs_.clear();
        double width = 0;
        for (size_t at = 0; at < text.text.size();) {
            const TPdfGlyph glyph = font.Glyph(NextCharacter(text.text, at));
            glyphs_.push_back(glyph.index);
            width += glyph.advance;
        }
        width *= kPrintFontSize / 1000.0;
        const double x = text.align == PrintAlign::Left    ? text.x
                         : text.align == PrintAlign::Right ? text.x - width
                                                           : text.x - width / 2;
        const double y = pageHeight_ - text.y;
        if (&font != font_) {
            CloseLine();
            out_ += &font == &regular_ ? "/F1 " : "/F2 ";
            AppendPdfNumber(out_, kPrintFontSize, 0);
            out_ += " Tf\n";
            font_ = &font;
        }
        if (lineOpen_ && y == lineY_) {
            AppendPdfNumber(out_, (penX_ - x) * 1000.0 / kPrintFontSize, 2);
        } else {
            CloseLine();
            out_ += "1 0 0 1 ";
            AppendPdfNumber(out_, x, 3);
            out_ += ' ';
            AppendPdfNumber(out_, y, 3);
            out_ += " Tm [";
            lineOpen_ = true;
            lineY_ = y;
        }
        AppendGlyphs();
        penX_ = x + width;
    }

    // A glyph's code is its number in two bytes, written as they are: a string of text compresses
    // to less than its hexadecimal digits, and faster. Only the string's own delimiters, the escape
    // and a carriage return (which a reader would take for an end of line) are escaped.
    void AppendGlyphs() {
        out_ += '(';
        for (const uint16_t index : glyphs_) {
            AppendCodeByte(static_cast<char>(index >> 8));
            AppendCodeByte(static_cast<char>(index & 0xFF));
        }
        out_ += ')';
    }

    void AppendCodeByte(char byte) {
        if (byte == '(' || byte == ')' || byte == '\\') {
            out_ += '\\';
        } else if (byte == '\r') {
            out_ += "\\r";
            return;
        }
        out_ += byte;
    }

    void CloseLine() {
        if (lineOpen_) out_ += "] TJ\n";
        lineOpen_ = false;
    }

    const TPdfFont &regular_;
    const TPdfFont &bold_;
    double pageHeight_;
    const std::function<std::string(const std::string &)> &programText_;
    std::string out_;
    std::vector<uint16_t> glyphs_;
    const TPdfFont *font_ = nullptr;
    bool lineOpen_ = false;
    double lineY_ = 0;
    double penX_ = 0;
};

// The file's bytes as they go to the sink, with the place of every object for the cross-reference
// table at the end.
class TPdfOutput {
  public:
    TPdfOutput(const TOutputSink &sink, int objectCount)
        : sink_(sink), offsets_(static_cast<size_t>(objectCount) + 1, 0) {
        buffer_.reserve(kPartBytes + kPartBytes / 4);
        // The second line's bytes above 127 tell programs that the file is binary.
        Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    }

    void Object(int number, std::string_view body) {
        offsets_[static_cast<size_t>(number)] = written_ + buffer_.size();
        Write(std::to_string(number));
        Write(" 0 obj\n");
        Write(body);
        Write("\nendobj\n");
    }

    // The cross-reference table and the trailer; then everything goes to the sink.
    void Finish() {
        const uint64_t table = written_ + buffer_.size();
        Write("xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n");
        for (size_t k = 1; k < offsets_.size(); ++k) {
            // Every entry is twenty bytes: ten digits of the place, the generation, the mark, two ends.
            const std::string offset = std::to_string(offsets_[k]);
            Write(std::string(10 - offset.size(), '0') + offset + " 00000 n \n");
        }
        Write("trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " +
              std::to_string(kCatalogObject) + " 0 R /Info " + std::to_string(kInfoObject) +
              " 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
        HandOn();
    }

  private:
    void Write(std::string_view bytes) {
        buffer_ += bytes;
        if (buffer_.size() >= kPartBytes) HandOn();
    }

    void HandOn() {
        if (buffer_.empty()) return;
        sink_(buffer_);
        written_ += buffer_.size();
        buffer_.clear();
    }

    const TOutputSink &sink_;
    std::vector<uint64_t> offsets_;
    std::string buffer_;
    uint64_t written_ = 0;
};

unsigned PageThreads(unsigned requested, int pages) {
    const unsigned threads = BatchThreadCount(requested);
    return std::min<unsigned>(threads, static_cast<unsigned>((pages + kPagesPerTask - 1) / kPagesPerTask));
}

// The compressed text objects of pages first.. (as many as pages holds), each on the thread given
// by its place in the round.
void LayOutPages(const TOutputSource &source, const TPageGeometry &geometry, const TPdfFont &regular,
                 const TPdfFont &bold, int first, std::vector<std::string> &pages) {
    const int count = static_cast<int>(pages.size());
    const int tasks = (count + kPagesPerTask - 1) / kPagesPerTask;
    std::vector<std::exception_ptr> errors(static_cast<size_t>(tasks));
    const auto layOut = [&](int task) {
        try {
            TPageText text(regular, bold, geometry.height, source.programText);
            const int end = std::min(count, (task + 1) * kPagesPerTask);
            for (int k = task * kPagesPerTask; k < end; ++k) {
                pages[static_cast<size_t>(k)] = DeflatedStreamObject(
                    text.Write(LayOutPrintPage(source, geometry, first + k)), {}, PdfPacking::Fast);
            }
        } catch (...) {
            errors[static_cast<size_t>(task)] = std::current_exception();
        }
    };
    RunOnHelpers(static_cast<size_t>(tasks - 1), [&](size_t task) { layOut(static_cast<int>(task)); });
    for (const std::exception_ptr &error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

std::string PagesObject(int pages, const TPageGeometry &geometry) {
    std::string object = "<< /Type /Pages /Count " + std::to_string(pages) + " /MediaBox [0 0 ";
    AppendPdfNumber(object, geometry.width, 3);
    object += ' ';
    AppendPdfNumber(object, geometry.height, 3);
    object += "] /Resources << /Font << /F1 " + std::to_string(kRegularFontObject) + " 0 R /F2 " +
              std::to_string(kBoldFontObject) + " 0 R >> >> /Kids [";
    for (int page = 0; page < pages; ++page) object += std::to_string(PageObject(page)) + " 0 R ";
    return object + "] >>";
}

void WriteFont(TPdfOutput &output, const TPdfFont &font, int first) {
    const auto objects = font.Objects(first);
    for (int k = 0; k < kPdfFontObjects; ++k) output.Object(first + k, objects[static_cast<size_t>(k)]);
}

}  // namespace

void FormatPdfInParts(const TOutputSource &source, const TOutputSink &sink) {
    FormatPdfPages(source, TPageGeometry{}, sink);
}

void FormatPdfPages(const TOutputSource &source, const TPageGeometry &geometry, const TOutputSink &sink) {
    const TPdfFont regular(kPrintFontFamily, false);
    const TPdfFont bold(kPrintFontFamily, true);
    const int pages = PrintPageCount(source, geometry);
    TPdfOutput output(sink, PageTextObject(pages - 1));
    output.Object(kCatalogObject, "<< /Type /Catalog /Pages " + std::to_string(kPagesObject) + " 0 R >>");
    output.Object(kInfoObject, "<< /Creator (Trobix) /Producer (Trobix) >>");

    const int perRound = static_cast<int>(PageThreads(source.threads, pages)) * kPagesPerTask;
    std::vector<std::string> round;
    for (int first = 0; first < pages; first += perRound) {
        round.resize(static_cast<size_t>(std::min(perRound, pages - first)));
        LayOutPages(source, geometry, regular, bold, first, round);
        for (size_t k = 0; k < round.size(); ++k) {
            const int page = first + static_cast<int>(k);
            output.Object(PageObject(page), "<< /Type /Page /Parent " + std::to_string(kPagesObject) +
                                                " 0 R /Contents " + std::to_string(PageTextObject(page)) +
                                                " 0 R >>");
            output.Object(PageTextObject(page), round[k]);
            if (source.progress && !source.progress(page + 1, pages)) throw TOutputStopped();
        }
    }
    // The fonts come last: only then is it known which of their glyphs the pages used.
    WriteFont(output, regular, kRegularFontObject);
    WriteFont(output, bold, kBoldFontObject);
    output.Object(kPagesObject, PagesObject(pages, geometry));
    output.Finish();
}
