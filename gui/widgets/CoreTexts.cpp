// SPDX-License-Identifier: GPL-3.0-or-later
// The phrases of the core's texts that the windows show, marked for translation in the context
// "Core": the scheme catalogue's notes, the status line, the refusals, the reasons of a rejected
// variant, the advice after a run and the page numbers of the printed report. The core has no Qt
// and composes its texts of these phrases and numbers; CoreText translates each phrase where it
// stands. A phrase here must be the core's text exactly: LanguageTest checks the core's named texts
// and its composed ones.
#include <QCoreApplication>
#include <algorithm>

#include "gui/widgets/Language.h"

namespace {

const char *const kCorePhrases[] = {
    // The columns and the line of the trains' figures.
    QT_TRANSLATE_NOOP("Core", "Самоторм."),
    QT_TRANSLATE_NOOP("Core", "D, мод."),
    QT_TRANSLATE_NOOP("Core", "D, мм"),
    QT_TRANSLATE_NOOP("Core", "aw1, мм"),
    QT_TRANSLATE_NOOP("Core", "aw2, мм"),
    QT_TRANSLATE_NOOP("Core", "НОД"),
    QT_TRANSLATE_NOOP("Core", "ωс/ωвх"),
    QT_TRANSLATE_NOOP("Core", "Зазор, мод."),
    QT_TRANSLATE_NOOP("Core", "Зазор, мм"),
    QT_TRANSLATE_NOOP("Core", "Инженерные показатели: "),
    QT_TRANSLATE_NOOP("Core", " (самоторможение)"),
    // The scheme catalogue.
    QT_TRANSLATE_NOOP("Core", "Ориентировочные значения:"),
    QT_TRANSLATE_NOOP("Core", "I: 3...9,\nк.п.д.: 0,990...0,970"),
    QT_TRANSLATE_NOOP("Core", "I: 1,13...1,15,\nк.п.д.: 0,990...0,996"),
    QT_TRANSLATE_NOOP("Core", "I: -2...-8,\nк.п.д.: 0,985...0,960"),
    QT_TRANSLATE_NOOP("Core", "I: 7...16,\nк.п.д.: 0,99...0,97"),
    QT_TRANSLATE_NOOP("Core", "I: 8...30,\nк.п.д.: 0,80...0,75"),
    QT_TRANSLATE_NOOP("Core", "I: 25...300,\nк.п.д.: 0,90...0,40"),
    QT_TRANSLATE_NOOP("Core", "I: -2...-7,\nк.п.д.: 0,98...0,96"),
    QT_TRANSLATE_NOOP("Core", "I: 2...3,\nк.п.д.: 0,97...0,95"),
    QT_TRANSLATE_NOOP("Core", "I: ~2,\nк.п.д.: 0,99...0,96"),
    QT_TRANSLATE_NOOP("Core", "I: 20...500,\nк.п.д.: 0,90...0,80"),
    QT_TRANSLATE_NOOP("Core", "I: 60...500,\nк.п.д.: 0,84...0,70"),
    // The status line and the refusals.
    QT_TRANSLATE_NOOP("Core", "Годных нет"),
    QT_TRANSLATE_NOOP("Core", "Всего годных "),
    QT_TRANSLATE_NOOP("Core", "Оптимальная по 'u': № "),
    QT_TRANSLATE_NOOP("Core", "(стр. "),
    QT_TRANSLATE_NOOP("Core", " и др."),
    QT_TRANSLATE_NOOP("Core", "Полный перебор"),
    QT_TRANSLATE_NOOP("Core", ", в таблице "),
    QT_TRANSLATE_NOOP("Core", " ближайших к u"),
    QT_TRANSLATE_NOOP("Core", "Выберите схему!"),
    QT_TRANSLATE_NOOP("Core", "Номер варианта должен быть от 1 до 1048576"),
    // Why a checked variant is rejected.
    QT_TRANSLATE_NOOP("Core", "Отклонён: "),
    QT_TRANSLATE_NOOP("Core", "Отклонён "),
    QT_TRANSLATE_NOOP("Core", "условием соосности: достроенное "),
    QT_TRANSLATE_NOOP("Core", "число зубьев"),
    QT_TRANSLATE_NOOP("Core", " не помещается в допустимые числа или его делитель равен нулю."),
    QT_TRANSLATE_NOOP("Core", "число зубьев вне допустимого диапазона."),
    QT_TRANSLATE_NOOP("Core", "достроенное по соосности "),
    QT_TRANSLATE_NOOP("Core", " должно быть "),
    QT_TRANSLATE_NOOP("Core", "от 1 до Zmax = "),
    QT_TRANSLATE_NOOP("Core", "не меньше 1"),
    QT_TRANSLATE_NOOP("Core", "ограничениями внутреннего зацепления: "),
    QT_TRANSLATE_NOOP("Core", "условием соседства: зазор между вершинами зубьев соседних сателлитов "),
    QT_TRANSLATE_NOOP("Core", " равен "),
    QT_TRANSLATE_NOOP("Core", " при Zaz = "),
    QT_TRANSLATE_NOOP("Core", "условием соосности: ряд не соосен."),
    QT_TRANSLATE_NOOP("Core", "условием соосности: "),
    QT_TRANSLATE_NOOP("Core", "условием соосности: сателлит "),
    QT_TRANSLATE_NOOP("Core", " не помещается в эпицикл "),
    QT_TRANSLATE_NOOP("Core", " не может зацепляться с солнечным колесом "),
    QT_TRANSLATE_NOOP("Core", "первый"),
    QT_TRANSLATE_NOOP("Core", "второй"),
    QT_TRANSLATE_NOOP("Core", " ряд не соосен: эпицикл "),
    QT_TRANSLATE_NOOP("Core", ", а солнечному колесу и двум сателлитам нужен эпицикл "),
    QT_TRANSLATE_NOOP("Core", "сателлиты пары не могут зацепляться друг с другом."),
    QT_TRANSLATE_NOOP("Core", "сателлиты пары "),
    QT_TRANSLATE_NOOP("Core", " и Z"),
    QT_TRANSLATE_NOOP("Core", " не могут зацепляться друг с другом: их центры удалены от оси на a = "),
    QT_TRANSLATE_NOOP("Core", " и b = "),
    QT_TRANSLATE_NOOP("Core", ", а друг от друга на c = "),
    QT_TRANSLATE_NOOP("Core", "; нужно a > 0, b > 0 и |a − b| ≤ c ≤ a + b."),
    QT_TRANSLATE_NOOP("Core", "условием соседства: зазор между вершинами зубьев сателлитов "),
    QT_TRANSLATE_NOOP("Core", " соседних пар равен "),
    QT_TRANSLATE_NOOP("Core", "условием соседства: число сателлитов равно 0."),
    QT_TRANSLATE_NOOP("Core", "условием соседства."),
    QT_TRANSLATE_NOOP("Core", " (с точностью "),
    QT_TRANSLATE_NOOP("Core", " знаков)"),
    QT_TRANSLATE_NOOP("Core", "условием сборки: число сателлитов равно 0."),
    QT_TRANSLATE_NOOP("Core", "условием сборки: "),
    QT_TRANSLATE_NOOP("Core", " не целое"),
    QT_TRANSLATE_NOOP("Core", ", остаток "),
    QT_TRANSLATE_NOOP("Core", " ни при одном p от 0 до 10000; при p = 0 это "),
    QT_TRANSLATE_NOOP("Core", ", дробная часть "),
    QT_TRANSLATE_NOOP("Core", "Все включённые условия выполнены"),
    QT_TRANSLATE_NOOP("Core", "; отклонение от u "),
    QT_TRANSLATE_NOOP("Core", ", в пределах допуска."),
    QT_TRANSLATE_NOOP("Core", ", вне допуска."),
    QT_TRANSLATE_NOOP("Core", "У схемы нет расчёта передаточного отношения."),
    QT_TRANSLATE_NOOP("Core", "Передаточное отношение равно 0."),
    QT_TRANSLATE_NOOP("Core", "передаточное отношение не определено (делитель равен нулю)."),
    // The run's figures and advice.
    QT_TRANSLATE_NOOP("Core", "соосность: ряд не соосен или число не помещается"),
    QT_TRANSLATE_NOOP("Core", "достроенное по соосности число зубьев вне 1…Zmax"),
    QT_TRANSLATE_NOOP("Core", "ограничения внутреннего зацепления"),
    QT_TRANSLATE_NOOP("Core", "сателлиты пары не могут зацепляться друг с другом"),
    QT_TRANSLATE_NOOP("Core", "передаточное отношение не определено"),
    QT_TRANSLATE_NOOP("Core", "передаточное отношение вне допуска"),
    QT_TRANSLATE_NOOP("Core", "условие соседства"),
    QT_TRANSLATE_NOOP("Core", "условие сборки"),
    QT_TRANSLATE_NOOP("Core", "стали годными"),
    QT_TRANSLATE_NOOP("Core", " (точек с этими числами зубьев: "),
    QT_TRANSLATE_NOOP("Core", "вариант № "),
    QT_TRANSLATE_NOOP("Core", ", отклонение "),
    QT_TRANSLATE_NOOP("Core", "Ослабить допуск до "),
    QT_TRANSLATE_NOOP("Core", " % даёт "),
    QT_TRANSLATE_NOOP("Core", "Ближайший вне допуска — "),
    QT_TRANSLATE_NOOP("Core", "Отключить ограничения внутреннего зацепления"),
    QT_TRANSLATE_NOOP("Core", "Отключить условие соседства (или уменьшить Zaz)"),
    QT_TRANSLATE_NOOP("Core", "Отключить условие сборки (или уменьшить её точность)"),
    QT_TRANSLATE_NOOP("Core", " даёт ещё "),
    QT_TRANSLATE_NOOP("Core", " годных; ближайший — № "),
    QT_TRANSLATE_NOOP("Core", "Больше всего точек отсеяно ("),
    QT_TRANSLATE_NOOP("Core", " из "),
    // The foot of a printed page.
    QT_TRANSLATE_NOOP("Core", "Страница "),
};

}  // namespace

QStringList CorePhrases() {
    QStringList phrases;
    for (const char *phrase : kCorePhrases) phrases << QString::fromUtf8(phrase);
    // The longest first, so that a phrase that holds a shorter one is translated whole.
    std::stable_sort(phrases.begin(), phrases.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return phrases;
}
