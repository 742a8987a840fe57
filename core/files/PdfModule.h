// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PDF module (core/files/pdfmodule/), loaded the first time a PDF is written and kept for the
// life of the process. It lies beside liblpgen, in the folder the programs found liblpgen in through
// their RUNPATH: the build tree's library folder, or the private library folder of an installed tree
// wherever it was installed to. Never looked up in the current folder.
#include "core/files/pdfmodule/PdfModuleTable.h"

// Throws TrobixError ("Cannot write the PDF: " and the reason) when the module cannot be loaded or
// belongs to another build of the program; the next PDF tries again.
const TrobixPdfModule &PdfModule();
