// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/RunAdvice.h"

#include <algorithm>

#include "core/search/CheckVerdict.h"
#include "core/search/RatioWindow.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/text/NumberText.h"

namespace {

// At 100 per cent the window runs from 0 to 2u, so a ratio beyond 2u or of the opposite sign to u
// stays outside at every step of the search.
constexpr int32_t kLargestTolerance = 100;

}  // namespace

const char *CauseText(TCause cause) {
    switch (cause) {
        case TCause::Coaxiality:
            return "соосность: ряд не соосен или число не помещается";
        case TCause::Zmax:
            return "достроенное по соосности число зубьев вне 1…Zmax";
        case TCause::Limits:
            return "ограничения внутреннего зацепления";
        case TCause::Pairs:
            return "сателлиты пары не могут зацепляться друг с другом";
        case TCause::Ratio:
            return "передаточное отношение не определено";
        case TCause::Window:
            return "передаточное отношение вне допуска";
        case TCause::Neighbourhood:
            return "условие соседства";
        case TCause::Assembly:
            return "условие сборки";
        case TCause::Suitable:
            return "стали годными";
    }
    return "";
}

namespace {

// DeviationHundredths gives whole hundredths of a per cent, so dividing by 100 leaves just the two
// decimals printed: u = 4 and ratio 4.1 give 250, shown as 2.50 % with the caller's separator.
std::string PercentOfMiss(const TNearestMiss &miss, long double u, char separator) {
    return FixedText(DeviationHundredths(Deviation(u, miss.ratio), u) / 100.0L, 2, separator) + " %";
}

// Empty for a single point; otherwise the text brings its own leading space, so callers append it
// directly.
std::string PointsNote(const TNearestMiss &miss) {
    return miss.points > 1 ? " (точек с этими числами зубьев: " + IntToText(miss.points) + ")"
                           : std::string();
}

TAdviceLine WindowLine(const TSearchStats &stats, const TTask &task, char separator) {
    const TNearestMiss &miss = stats.Nearest(TMissCondition::Window);
    const std::string variant = "вариант № " + IntToText(miss.number) + ": " +
                                VariantSummary(miss, task.wheelCount, separator) + ", отклонение " +
                                PercentOfMiss(miss, stats.u, separator) + PointsNote(miss);
    // On 0 the line names the variant without proposing a change. A small printed deviation does
    // not exclude this, since Deviation compares absolute values: for u = 4 a ratio of -4.1 shows
    // 2.50 % yet lies in no window.
    const int32_t tolerance = ToleranceHolding(task, miss.ratio, separator);
    const std::string change = tolerance > 0 ? "Ослабить допуск до " + IntToText(tolerance) + " % даёт "
                                             : std::string("Ближайший вне допуска — ");
    return {change + variant + ".", miss.number};
}

// Expects one of the three switchable conditions: whatever is neither Limits nor Neighbourhood
// gets the assembly wording, so Window must not be passed here.
TAdviceLine SwitchLine(const TSearchStats &stats, TMissCondition condition, const TTask &task,
                       char separator) {
    const TNearestMiss &miss = stats.Nearest(condition);
    const char *change = condition == TMissCondition::Limits ? "Отключить ограничения внутреннего зацепления"
                         : condition == TMissCondition::Neighbourhood
                             ? "Отключить условие соседства (или уменьшить Zaz)"
                             : "Отключить условие сборки (или уменьшить её точность)";
    return {std::string(change) + " даёт ещё " + IntToText(stats.Alone(condition)) +
                " годных; ближайший — № " + IntToText(miss.number) + ": " +
                VariantSummary(miss, task.wheelCount, separator) + ", отклонение " +
                PercentOfMiss(miss, stats.u, separator) + PointsNote(miss) + ".",
            miss.number};
}

}  // namespace

// Starts at the task's own di (a negative one counts as 0) and rebuilds the settings through
// TakeRunSettings at each step, so the bounds are rounded as in a run. For u = 4, ratio 4.1 and di
// = 1 the windows are 3.96 to 4.04, 3.92 to 4.08 and 3.88 to 4.12, giving 3. A di above 100 skips
// the loop and gives 0.
int32_t ToleranceHolding(const TTask &task, float ratio, char decimalSeparator) {
    for (int32_t di = std::max<int32_t>(task.di, 0); di <= kLargestTolerance; ++di) {
        TTask widened = task;
        widened.di = di;
        if (IsSuitable(ratio, TakeRunSettings(widened, decimalSeparator))) return di;
    }
    return 0;
}

std::string VariantSummary(const TNearestMiss &miss, int wheelCount, char decimalSeparator) {
    std::string text = "Z = ";
    // The second bound keeps the index below five, whatever wheelCount is passed.
    for (int k = 0; k < wheelCount && k < 5; ++k) {
        text += (k == 0 ? "" : ", ") + IntToText(miss.z[static_cast<size_t>(k)]);
    }
    return text + ", i = " + FixedText(miss.ratio, 4, decimalSeparator);
}

std::vector<TAdviceLine> RunAdvice(const TSearchStats &stats, const TTask &task, char decimalSeparator) {
    std::vector<TAdviceLine> lines;
    const TCause main = stats.MainCause();
    if (main != TCause::Suitable) {
        lines.push_back({"Больше всего точек отсеяно (" + IntToText(stats.Removed(main)) + " из " +
                             IntToText(stats.points) + "): " + CauseText(main) + ".",
                         0});
    }
    // WindowLine and SwitchLine read the miss without checking it, so Found has to be tested
    // before each call.
    if (stats.Nearest(TMissCondition::Window).Found())
        lines.push_back(WindowLine(stats, task, decimalSeparator));
    for (TMissCondition condition :
         {TMissCondition::Limits, TMissCondition::Neighbourhood, TMissCondition::Assembly}) {
        if (stats.Nearest(condition).Found())
            lines.push_back(SwitchLine(stats, condition, task, decimalSeparator));
    }
    return lines;
}
