// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/ProjectFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/files/KeyCase.h"
#include "core/system/FileIo.h"
#include "core/text/CodePage1251.h"
#include "core/text/NumberText.h"

namespace {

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
int32_t IntegerOf(const TProjectLines &lines, const TNumberInput &input) {
    return TextToInt(lines.Find(input.key).value_or(std::string()));
}

// A decimal input is written with a full stop whatever the locale, so that a file reads the same
// everywhere.
void AppendLine(std::string &text, const TDecimalInput &input, int32_t units) {
    AppendLine(text, input.key, FixedDecimalsText(input.Value(units), input.decimals, '.'));
}

// A decimal input is read with a full stop or a comma; a file without the key (one written before
// the input existed) gives its start value. The value is brought into the range and rounded to the
// input's last decimal place.
int32_t DecimalUnitsOf(const TProjectLines &lines, const TDecimalInput &input) {
    const std::optional<std::string> text = lines.Find(input.key);
    if (!text) return input.startValue;
    const bool comma = text->find(',') != std::string::npos && text->find('.') == std::string::npos;
    const long double value = TextToFloat(*text, comma ? ',' : '.');
    const long double clamped = std::clamp(value * input.Scale(), static_cast<long double>(input.minimum),
                                           static_cast<long double>(input.maximum));
    return static_cast<int32_t>(std::nearbyint(clamped));
}

// A check box reads as checked when the value is odd (so -1 checks it too).
bool CheckedOf(const TProjectLines &lines, const TCheckInput &input) {
    return TextToInt(lines.Find(input.key).value_or(std::string())) % 2 != 0;
}

}  // namespace

std::string FormatProject(const TProjectValues &values) {
    std::string text;
    AppendLine(text, kSchemeInput.key, values.scheme);
    AppendLine(text, kMdlInput.key, values.mdl);
    AppendLine(text, kRatioInput.key, std::string_view(values.ratioText));
    AppendLine(text, kDiInput.key, values.di);
    AppendLine(text, kDepthInput.key, values.depth);
    AppendLine(text, kNwInput.key, values.nw);
    AppendLine(text, kInZInput.key, values.inZ);
    AppendLine(text, kOutZInput.key, values.outZ);
    AppendLine(text, kZmaxInput.key, values.zmax);
    AppendLine(text, kComAxInput.key, values.comAx);
    AppendLine(text, kNbhInput.key, values.nbh);
    AppendLine(text, kZazInput.key, values.zaz);
    AppendLine(text, kAssemblyInput.key, values.assembly);
    AppendLine(text, kAssTolInput.key, values.assTol);
    AppendLine(text, kZSetModeNewInput.key, values.zSetModeNew);
    AppendLine(text, kEtaExternalInput, values.etaExternal);
    AppendLine(text, kEtaInternalInput, values.etaInternal);
    AppendLine(text, kModuleInput, values.moduleMm);
    if (values.exhaustive) AppendLine(text, kExhaustiveInput.key, values.exhaustive);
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
    controls.ApplyScheme(IntegerOf(lines, kSchemeInput));
    controls.ApplyMdl(CheckedOf(lines, kMdlInput));
    controls.ApplyRatioText(lines.Find(kRatioInput.key).value_or(std::string()));
    controls.ApplyDi(IntegerOf(lines, kDiInput));
    controls.ApplyDepth(IntegerOf(lines, kDepthInput));
    controls.ApplyNw(IntegerOf(lines, kNwInput));
    controls.ApplyInZ(CheckedOf(lines, kInZInput));
    controls.ApplyOutZ(CheckedOf(lines, kOutZInput));
    controls.ApplyZmax(IntegerOf(lines, kZmaxInput));
    controls.ApplyComAx(CheckedOf(lines, kComAxInput));
    controls.ApplyNbh(CheckedOf(lines, kNbhInput));
    controls.ApplyZaz(IntegerOf(lines, kZazInput));
    controls.ApplyAssembly(CheckedOf(lines, kAssemblyInput));
    controls.ApplyAssTol(IntegerOf(lines, kAssTolInput));
    controls.ApplyZSetModeNew(CheckedOf(lines, kZSetModeNewInput));
    controls.ApplyEtaExternal(DecimalUnitsOf(lines, kEtaExternalInput));
    controls.ApplyEtaInternal(DecimalUnitsOf(lines, kEtaInternalInput));
    controls.ApplyModule(DecimalUnitsOf(lines, kModuleInput));
    // Files written before the search mode existed have no line for it: they mean the LPτ run.
    controls.ApplyExhaustive(lines.Find(kExhaustiveInput.key) && CheckedOf(lines, kExhaustiveInput));
}

std::string ReadProjectFile(const std::string &path) { return ReadWholeFile(path, kLargestProjectFile); }

void LoadProject(const std::string &path, IProjectControls &controls) {
    const TProjectLines lines = TProjectLines::FromBytes(ReadProjectFile(path));
    ApplyProject(lines, controls);
}
