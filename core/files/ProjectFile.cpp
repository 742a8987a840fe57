// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/ProjectFile.h"

#include <cstdint>
#include <string_view>

#include "core/files/KeyCase.h"
#include "core/system/FileIo.h"
#include "core/text/CodePage1251.h"
#include "core/text/NumberText.h"

namespace {

constexpr std::string_view kSchemeKey = "Sch№";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

void AppendLine(std::string &text, std::string_view key, std::string_view value) {
    if (value.empty()) return;
    text.append(key).append("=").append(value).append("\r\n");
}

void AppendLine(std::string &text, std::string_view key, int32_t value) {
    AppendLine(text, key, IntToText(value));
}

void AppendLine(std::string &text, std::string_view key, bool checked) {
    AppendLine(text, key, checked ? 1 : 0);
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

// The converted value of a key; a missing key converts as the empty text, which fails.
int32_t IntegerOf(const TProjectLines &lines, const std::string &key) {
    return TextToInt(lines.Find(key).value_or(std::string()));
}

// A check box reads as checked when the value is odd (so -1 checks it too).
bool CheckedOf(const TProjectLines &lines, const std::string &key) { return IntegerOf(lines, key) % 2 != 0; }

}  // namespace

std::string FormatProject(const TProjectValues &values) {
    std::string text;
    AppendLine(text, kSchemeKey, values.scheme);
    AppendLine(text, "Mdl", values.mdl);
    AppendLine(text, "i", std::string_view(values.ratioText));
    AppendLine(text, "di", values.di);
    AppendLine(text, "Depth", values.depth);
    AppendLine(text, "nw", values.nw);
    AppendLine(text, "InZ", values.inZ);
    AppendLine(text, "OutZ", values.outZ);
    AppendLine(text, "Zmax", values.zmax);
    AppendLine(text, "ComAx", values.comAx);
    AppendLine(text, "Nbh", values.nbh);
    AppendLine(text, "Zaz", values.zaz);
    AppendLine(text, "Assembly", values.assembly);
    AppendLine(text, "AssTol", values.assTol);
    AppendLine(text, "ZSetModeNew", values.zSetModeNew);
    // The whole text is UTF-8 up to here; the sign of "Sch№" becomes the byte 0xB9 and a character
    // of the ratio text without a Windows-1251 form becomes '?'.
    return Utf8ToCp1251(text);
}

void SaveProject(const std::string &path, const TProjectValues &values) {
    WriteFileAtomically(path, FormatProject(values));
}

TProjectLines TProjectLines::FromBytes(const std::string &bytes) {
    TProjectLines result;
    if (IsValidUtf8(bytes)) {
        std::string_view text(bytes);
        // Editors often begin a UTF-8 file with a byte order mark, which is not part of the first key.
        if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
        result.lines_ = SplitLines(text);
    } else {
        result.lines_ = SplitLines(Cp1251ToUtf8(bytes));
    }
    return result;
}

std::optional<std::string> TProjectLines::Find(const std::string &key) const {
    const std::string foldedKey = FoldKeyCase(key);
    for (const std::string &line : lines_) {
        const size_t separator = line.find('=');
        if (separator == std::string::npos) continue;
        if (FoldKeyCase(std::string_view(line).substr(0, separator)) == foldedKey) {
            return line.substr(separator + 1);
        }
    }
    return std::nullopt;
}

void ApplyProject(const TProjectLines &lines, IProjectControls &controls) {
    controls.ApplyScheme(IntegerOf(lines, std::string(kSchemeKey)));
    controls.ApplyMdl(CheckedOf(lines, "Mdl"));
    controls.ApplyRatioText(lines.Find("i").value_or(std::string()));
    controls.ApplyDi(IntegerOf(lines, "di"));
    controls.ApplyDepth(IntegerOf(lines, "Depth"));
    controls.ApplyNw(IntegerOf(lines, "nw"));
    controls.ApplyInZ(CheckedOf(lines, "InZ"));
    controls.ApplyOutZ(CheckedOf(lines, "OutZ"));
    controls.ApplyZmax(IntegerOf(lines, "Zmax"));
    controls.ApplyComAx(CheckedOf(lines, "ComAx"));
    controls.ApplyNbh(CheckedOf(lines, "Nbh"));
    controls.ApplyZaz(IntegerOf(lines, "Zaz"));
    controls.ApplyAssembly(CheckedOf(lines, "Assembly"));
    controls.ApplyAssTol(IntegerOf(lines, "AssTol"));
    controls.ApplyZSetModeNew(CheckedOf(lines, "ZSetModeNew"));
}

void LoadProject(const std::string &path, IProjectControls &controls) {
    const TProjectLines lines = TProjectLines::FromBytes(ReadWholeFile(path));
    ApplyProject(lines, controls);
}
