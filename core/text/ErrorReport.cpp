// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/ErrorReport.h"

#include <string>

std::string WithFullStop(std::string_view text) {
    std::string report(text);
    // Bytes of a multi-byte UTF-8 character are all 0x80 or above, so a text ending in a Cyrillic
    // letter gets its full stop like one ending in a Latin letter. An empty text stays empty.
    if (!report.empty() && static_cast<unsigned char>(report.back()) > static_cast<unsigned char>('.')) {
        report += '.';
    }
    return report;
}
