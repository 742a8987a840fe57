// SPDX-License-Identifier: GPL-3.0-or-later
// A PDF module of another build of the program, as an older installation leaves one behind: the
// program must refuse it before it calls any of its functions, which are all missing here.
#include "core/files/pdfmodule/PdfModuleTable.h"

namespace {

constexpr TrobixPdfModule kStaleTable{TROBIX_PDF_MODULE_INTERFACE + 1, "0.9.0.1", nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TrobixPdfModule *TrobixPdfModuleTable() {
    return &kStaleTable;
}
