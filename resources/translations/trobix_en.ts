<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
    <context>
        <name>Core</name>
        <message>
            <source>Самоторм.</source>
            <translation>Self-locking</translation>
        </message>
        <message>
            <source>D, мод.</source>
            <translation>D, mod.</translation>
        </message>
        <message>
            <source>D, мм</source>
            <translation>D, mm</translation>
        </message>
        <message>
            <source>aw1, мм</source>
            <translation>aw1, mm</translation>
        </message>
        <message>
            <source>aw2, мм</source>
            <translation>aw2, mm</translation>
        </message>
        <message>
            <source>НОД</source>
            <translation>GCD</translation>
        </message>
        <message>
            <source>ωс/ωвх</source>
            <translation>ωs/ωin</translation>
        </message>
        <message>
            <source>Зазор, мод.</source>
            <translation>Clearance, mod.</translation>
        </message>
        <message>
            <source>Зазор, мм</source>
            <translation>Clearance, mm</translation>
        </message>
        <message>
            <source>Инженерные показатели: </source>
            <translation>Engineering figures: </translation>
        </message>
        <message>
            <source> (самоторможение)</source>
            <translation> (self-locking)</translation>
        </message>
        <message>
            <source>Ориентировочные значения:</source>
            <translation>Approximate values:</translation>
        </message>
        <message>
            <source>I: 3...9,
к.п.д.: 0,990...0,970</source>
            <translation>I: 3...9,
efficiency: 0.990...0.970</translation>
        </message>
        <message>
            <source>I: 1,13...1,15,
к.п.д.: 0,990...0,996</source>
            <translation>I: 1.13...1.15,
efficiency: 0.990...0.996</translation>
        </message>
        <message>
            <source>I: -2...-8,
к.п.д.: 0,985...0,960</source>
            <translation>I: -2...-8,
efficiency: 0.985...0.960</translation>
        </message>
        <message>
            <source>I: 7...16,
к.п.д.: 0,99...0,97</source>
            <translation>I: 7...16,
efficiency: 0.99...0.97</translation>
        </message>
        <message>
            <source>I: 8...30,
к.п.д.: 0,80...0,75</source>
            <translation>I: 8...30,
efficiency: 0.80...0.75</translation>
        </message>
        <message>
            <source>I: 25...300,
к.п.д.: 0,90...0,40</source>
            <translation>I: 25...300,
efficiency: 0.90...0.40</translation>
        </message>
        <message>
            <source>I: -2...-7,
к.п.д.: 0,98...0,96</source>
            <translation>I: -2...-7,
efficiency: 0.98...0.96</translation>
        </message>
        <message>
            <source>I: 2...3,
к.п.д.: 0,97...0,95</source>
            <translation>I: 2...3,
efficiency: 0.97...0.95</translation>
        </message>
        <message>
            <source>I: ~2,
к.п.д.: 0,99...0,96</source>
            <translation>I: ~2,
efficiency: 0.99...0.96</translation>
        </message>
        <message>
            <source>I: 20...500,
к.п.д.: 0,90...0,80</source>
            <translation>I: 20...500,
efficiency: 0.90...0.80</translation>
        </message>
        <message>
            <source>I: 60...500,
к.п.д.: 0,84...0,70</source>
            <translation>I: 60...500,
efficiency: 0.84...0.70</translation>
        </message>
        <message>
            <source>Годных нет</source>
            <translation>None suitable</translation>
        </message>
        <message>
            <source>Всего годных </source>
            <translation>Suitable variants: </translation>
        </message>
        <message>
            <source>Оптимальная по 'u': № </source>
            <translation>Optimum for 'u': No. </translation>
        </message>
        <message>
            <source>(стр. </source>
            <translation>(row </translation>
        </message>
        <message>
            <source> и др.</source>
            <translation> and others</translation>
        </message>
        <message>
            <source>Выберите схему!</source>
            <translation>Choose a scheme!</translation>
        </message>
        <message>
            <source>Номер варианта должен быть от 1 до 1048576</source>
            <translation>The variant number must be from 1 to 1048576</translation>
        </message>
        <message>
            <source>Отклонён: </source>
            <translation>Rejected: </translation>
        </message>
        <message>
            <source>Отклонён </source>
            <translation>Rejected by the </translation>
        </message>
        <message>
            <source>условием соосности: достроенное </source>
            <translation>coaxiality condition: the completed </translation>
        </message>
        <message>
            <source>число зубьев</source>
            <translation>tooth number</translation>
        </message>
        <message>
            <source> не помещается в допустимые числа или его делитель равен нулю.</source>
            <translation> does not fit the allowed numbers, or its divisor is zero.</translation>
        </message>
        <message>
            <source>число зубьев вне допустимого диапазона.</source>
            <translation>a tooth number outside the allowed range.</translation>
        </message>
        <message>
            <source>достроенное по соосности </source>
            <translation>the tooth number completed for coaxiality, </translation>
        </message>
        <message>
            <source> должно быть </source>
            <translation>, must be </translation>
        </message>
        <message>
            <source>от 1 до Zmax = </source>
            <translation>from 1 to Zmax = </translation>
        </message>
        <message>
            <source>не меньше 1</source>
            <translation>at least 1</translation>
        </message>
        <message>
            <source>ограничениями внутреннего зацепления: </source>
            <translation>internal-gearing limits: </translation>
        </message>
        <message>
            <source>условием соседства: зазор между вершинами зубьев соседних сателлитов </source>
            <translation>neighbourhood condition: the gap between the tips of neighbouring satellites </translation>
        </message>
        <message>
            <source> равен </source>
            <translation> is </translation>
        </message>
        <message>
            <source> при Zaz = </source>
            <translation> at Zaz = </translation>
        </message>
        <message>
            <source> и Z</source>
            <translation> and Z</translation>
        </message>
        <message>
            <source>условием соседства: зазор между вершинами зубьев сателлитов </source>
            <translation>neighbourhood condition: the gap between the tips of the satellites </translation>
        </message>
        <message>
            <source> соседних пар равен </source>
            <translation> of neighbouring pairs is </translation>
        </message>
        <message>
            <source>условием соседства: число сателлитов равно 0.</source>
            <translation>neighbourhood condition: the number of satellites is 0.</translation>
        </message>
        <message>
            <source>условием соседства.</source>
            <translation>neighbourhood condition.</translation>
        </message>
        <message>
            <source> (с точностью </source>
            <translation> (to </translation>
        </message>
        <message>
            <source> знаков)</source>
            <translation> places)</translation>
        </message>
        <message>
            <source>условием сборки: число сателлитов равно 0.</source>
            <translation>assembly condition: the number of satellites is 0.</translation>
        </message>
        <message>
            <source>условием сборки: </source>
            <translation>assembly condition: </translation>
        </message>
        <message>
            <source> не целое</source>
            <translation> is not whole</translation>
        </message>
        <message>
            <source>, остаток </source>
            <translation>, remainder </translation>
        </message>
        <message>
            <source> ни при одном p от 0 до 10000; при p = 0 это </source>
            <translation> for no p from 0 to 10000; at p = 0 it is </translation>
        </message>
        <message>
            <source>, дробная часть </source>
            <translation>, fractional part </translation>
        </message>
        <message>
            <source>Все включённые условия выполнены</source>
            <translation>Every condition switched on holds</translation>
        </message>
        <message>
            <source>; отклонение от u </source>
            <translation>; deviation from u </translation>
        </message>
        <message>
            <source>, в пределах допуска.</source>
            <translation>, inside the tolerance.</translation>
        </message>
        <message>
            <source>, вне допуска.</source>
            <translation>, outside the tolerance.</translation>
        </message>
        <message>
            <source>У схемы нет расчёта передаточного отношения.</source>
            <translation>The scheme has no formula for the ratio.</translation>
        </message>
        <message>
            <source>Передаточное отношение равно 0.</source>
            <translation>The ratio is 0.</translation>
        </message>
        <message>
            <source>передаточное отношение не определено (делитель равен нулю).</source>
            <translation>the ratio is undefined (a divisor is zero).</translation>
        </message>
        <message>
            <source>достроенное по соосности число зубьев вне 1…Zmax</source>
            <translation>the tooth number completed for coaxiality lies outside 1…Zmax</translation>
        </message>
        <message>
            <source>ограничения внутреннего зацепления</source>
            <translation>the internal-gearing limits</translation>
        </message>
        <message>
            <source>передаточное отношение не определено</source>
            <translation>the ratio is undefined</translation>
        </message>
        <message>
            <source>передаточное отношение вне допуска</source>
            <translation>the ratio lies outside the tolerance</translation>
        </message>
        <message>
            <source>условие соседства</source>
            <translation>the neighbourhood condition</translation>
        </message>
        <message>
            <source>условие сборки</source>
            <translation>the assembly condition</translation>
        </message>
        <message>
            <source>стали годными</source>
            <translation>became suitable</translation>
        </message>
        <message>
            <source> (точек с этими числами зубьев: </source>
            <translation> (points with these tooth numbers: </translation>
        </message>
        <message>
            <source>вариант № </source>
            <translation>variant № </translation>
        </message>
        <message>
            <source>, отклонение </source>
            <translation>, deviation </translation>
        </message>
        <message>
            <source>Ослабить допуск до </source>
            <translation>Widening the tolerance to </translation>
        </message>
        <message>
            <source> % даёт </source>
            <translation> % gives </translation>
        </message>
        <message>
            <source>Ближайший вне допуска — </source>
            <translation>The nearest outside the tolerance: </translation>
        </message>
        <message>
            <source>Отключить ограничения внутреннего зацепления</source>
            <translation>Switching the internal-gearing limits off</translation>
        </message>
        <message>
            <source>Отключить условие соседства (или уменьшить Zaz)</source>
            <translation>Switching the neighbourhood condition off (or lowering Zaz)</translation>
        </message>
        <message>
            <source>Отключить условие сборки (или уменьшить её точность)</source>
            <translation>Switching the assembly condition off (or lowering its precision)</translation>
        </message>
        <message>
            <source> даёт ещё </source>
            <translation> gives </translation>
        </message>
        <message>
            <source> годных; ближайший — № </source>
            <translation> more suitable; the nearest: № </translation>
        </message>
        <message>
            <source>Больше всего точек отсеяно (</source>
            <translation>Most points were removed (</translation>
        </message>
        <message>
            <source> из </source>
            <translation> of </translation>
        </message>
        <message>
            <source>Страница </source>
            <translation>Page </translation>
        </message>
        <message>
            <source>условием соосности: ряд не соосен.</source>
            <translation>coaxiality condition: a row is not coaxial.</translation>
        </message>
        <message>
            <source>условием соосности: </source>
            <translation>coaxiality condition: </translation>
        </message>
        <message>
            <source>условием соосности: сателлит </source>
            <translation>coaxiality condition: satellite </translation>
        </message>
        <message>
            <source> не помещается в эпицикл </source>
            <translation> does not fit inside ring gear </translation>
        </message>
        <message>
            <source> не может зацепляться с солнечным колесом </source>
            <translation> cannot mesh sun gear </translation>
        </message>
        <message>
            <source>первый</source>
            <translation>the first</translation>
        </message>
        <message>
            <source>второй</source>
            <translation>the second</translation>
        </message>
        <message>
            <source> ряд не соосен: эпицикл </source>
            <translation> row is not coaxial: ring gear </translation>
        </message>
        <message>
            <source>, а солнечному колесу и двум сателлитам нужен эпицикл </source>
            <translation>, but the sun gear and two satellites need a ring gear of </translation>
        </message>
        <message>
            <source>сателлиты пары не могут зацепляться друг с другом.</source>
            <translation>the satellites of a pair cannot mesh each other.</translation>
        </message>
        <message>
            <source>сателлиты пары </source>
            <translation>the satellites of the pair </translation>
        </message>
        <message>
            <source> не могут зацепляться друг с другом: их центры удалены от оси на a = </source>
            <translation> cannot mesh each other: their centres lie a = </translation>
        </message>
        <message>
            <source> и b = </source>
            <translation> and b = </translation>
        </message>
        <message>
            <source>, а друг от друга на c = </source>
            <translation> from the axis and c = </translation>
        </message>
        <message>
            <source>; нужно a &gt; 0, b &gt; 0 и |a − b| ≤ c ≤ a + b.</source>
            <translation> apart; they need a &gt; 0, b &gt; 0 and |a − b| ≤ c ≤ a + b.</translation>
        </message>
        <message>
            <source>соосность: ряд не соосен или число не помещается</source>
            <translation>coaxiality: a row not coaxial or a number that does not fit</translation>
        </message>
        <message>
            <source>сателлиты пары не могут зацепляться друг с другом</source>
            <translation>the satellites of a pair cannot mesh</translation>
        </message>
        <message>
            <source>Полный перебор</source>
            <translation>Every combination</translation>
        </message>
        <message>
            <source>, в таблице </source>
            <translation>, the table holds the </translation>
        </message>
        <message>
            <source> ближайших к u</source>
            <translation> nearest to u</translation>
        </message>
    </context>
    <context>
        <name>GuiErrorReport</name>
        <message>
            <source>Непредвиденная ошибка</source>
            <translation>Unexpected error</translation>
        </message>
        <message>
            <source>Ошибка</source>
            <translation>Error</translation>
        </message>
    </context>
    <context>
        <name>SchemeSketch</name>
        <message>
            <source>наименьший зазор вершин %1 мод. = %2 мм</source>
            <translation>smallest tip clearance %1 mod. = %2 mm</translation>
        </message>
        <message>
            <source>зазор Z%1: %2</source>
            <translation>gap Z%1: %2</translation>
        </message>
        <message>
            <source>зазор между парами %1</source>
            <translation>gap between pairs %1</translation>
        </message>
        <message>
            <source>пары не зацепляются</source>
            <translation>the pairs do not mesh</translation>
        </message>
        <message>
            <source>%1 × %2 m</source>
            <translation>%1 × %2 m</translation>
        </message>
        <message>
            <source>Z%1 не помещается в Z%2</source>
            <translation>Z%1 does not fit inside Z%2</translation>
        </message>
        <message>
            <source>ряд не соосен: Z%1 = %2, нужно %3</source>
            <translation>row not coaxial: Z%1 = %2, needs %3</translation>
        </message>
    </context>
    <context>
        <name>TAboutW</name>
        <message>
            <source>Программа создана на кафедре</source>
            <translation>The program was made at the</translation>
        </message>
        <message>
            <source>деталей машин университета</source>
            <translation>department of machine elements</translation>
        </message>
        <message>
            <source>по результатам исследований</source>
            <translation>of the university from research</translation>
        </message>
        <message>
            <source>синтеза планетарных передач</source>
            <translation>into the synthesis of planetary</translation>
        </message>
        <message>
            <source>методом ЛПτ-поиска (зондиро-</source>
            <translation>gear trains by LPτ search (prob-</translation>
        </message>
        <message>
            <source>вания пространства параметров</source>
            <translation>ing the space of the parameters</translation>
        </message>
        <message>
            <source>по равномерным сеткам Соболя).</source>
            <translation>on Sobol's uniform grids).</translation>
        </message>
        <message>
            <source>О Программе</source>
            <translation>About</translation>
        </message>
        <message>
            <source>Поддержка:</source>
            <translation>Support:</translation>
        </message>
        <message>
            <source>Версия 1.0 (</source>
            <translation>Version 1.0 (</translation>
        </message>
    </context>
    <context>
        <name>TCheckWindow</name>
        <message>
            <source>Найти</source>
            <translation>Find</translation>
        </message>
        <message>
            <source>По № варианта</source>
            <translation>By variant number</translation>
        </message>
        <message>
            <source>Введите номер варианта чисел зубьев выбраной схемы. </source>
            <translation>Enter the number of a variant of the chosen scheme. </translation>
        </message>
        <message>
            <source>Нажмите кнопку "Найти".</source>
            <translation>Press the button "Find".</translation>
        </message>
        <message>
            <source>Нулевое значение передаточного отношения означает не </source>
            <translation>A ratio of zero means that the entered values </translation>
        </message>
        <message>
            <source>возможность существования введённых значений в заданых </source>
            <translation>cannot exist under the given </translation>
        </message>
        <message>
            <source>условиях.</source>
            <translation>conditions.</translation>
        </message>
        <message>
            <source>По числам зубьев</source>
            <translation>By tooth numbers</translation>
        </message>
        <message>
            <source>Введите числа зубьев в ячейки соответствующие выбраной </source>
            <translation>Enter the tooth numbers in the cells of the chosen </translation>
        </message>
        <message>
            <source>схеме, а остальные оставте пустыми. Нажмите кнопку </source>
            <translation>scheme and leave the others empty. Press the button </translation>
        </message>
        <message>
            <source>"Найти".</source>
            <translation>"Find".</translation>
        </message>
    </context>
    <context>
        <name>TDebW</name>
        <message>
            <source>№ </source>
            <translation>№ </translation>
        </message>
    </context>
    <context>
        <name>TProgressDlg</name>
        <message>
            <source>Ход вычисления:</source>
            <translation>Progress of the computation:</translation>
        </message>
        <message>
            <source>Выполнение</source>
            <translation>Running</translation>
        </message>
        <message>
            <source>Ход вычисления: %1 из %2
сочетаний, оценка оставшегося времени…</source>
            <translation>Progress: %1 of %2 combinations,
estimating the time left…</translation>
        </message>
        <message>
            <source>Ход вычисления: %1 из %2
сочетаний, осталось около %3 с</source>
            <translation>Progress: %1 of %2 combinations,
about %3 s left</translation>
        </message>
        <message>
            <source>Печать: страница %1 из %2</source>
            <translation>Printing: page %1 of %2</translation>
        </message>
        <message>
            <source>Сортировка: строка %1 из %2</source>
            <translation>Sorting: row %1 of %2</translation>
        </message>
    </context>
    <context>
        <name>TRunInsightW</name>
        <message>
            <source>Итоги прогона</source>
            <translation>Run figures</translation>
        </message>
        <message>
            <source>Шаг поиска</source>
            <translation>Step of the search</translation>
        </message>
        <message>
            <source>Отсеяно точек</source>
            <translation>Points removed</translation>
        </message>
        <message>
            <source>Показатель</source>
            <translation>Figure</translation>
        </message>
        <message>
            <source>Число</source>
            <translation>Count</translation>
        </message>
        <message>
            <source>Даст отключение</source>
            <translation>Switching it off gives</translation>
        </message>
        <message>
            <source>Ближайшие варианты (щелчок открывает проверку по номеру):</source>
            <translation>Nearest variants (a click opens the check by number):</translation>
        </message>
        <message>
            <source>Точек просмотрено: %1, годных: %2.</source>
            <translation>Points searched: %1, suitable: %2.</translation>
        </message>
        <message>
            <source>Все найденные варианты годны.</source>
            <translation>Every variant found is suitable.</translation>
        </message>
        <message>
            <source>Оптимумов с равным наименьшим отклонением: %1.</source>
            <translation>Optima of equal smallest deviation: %1.</translation>
        </message>
        <message>
            <source>Сочетаний свободных чисел зубьев</source>
            <translation>Combinations of the free tooth numbers</translation>
        </message>
        <message>
            <source>Проверено всеми условиями</source>
            <translation>Tested by every condition</translation>
        </message>
        <message>
            <source>Расчётов для поиска диапазонов</source>
            <translation>Evaluations to find the ranges</translation>
        </message>
        <message>
            <source>Годных наборов</source>
            <translation>Suitable sets</translation>
        </message>
        <message>
            <source>Строк в таблице</source>
            <translation>Rows in the table</translation>
        </message>
        <message>
            <source>Прервано</source>
            <translation>Stopped</translation>
        </message>
        <message>
            <source>Полный перебор: каждый набор чисел зубьев от 17 до Zmax проверен, кроме тех, что заведомо не могут быть годными.</source>
            <translation>Every combination: each set of tooth numbers from 17 to Zmax was tested, except those that provably cannot be suitable.</translation>
        </message>
        <message>
            <source>Полный перебор не пропускает годных наборов: советов нет.</source>
            <translation>The search over every combination misses no suitable set: no advice.</translation>
        </message>
    </context>
    <context>
        <name>TSchemeCompareW</name>
        <message>
            <source>Лучший к.п.д.</source>
            <translation>Best efficiency</translation>
        </message>
        <message>
            <source>Наим. D, мод.</source>
            <translation>Smallest D, mod.</translation>
        </message>
        <message>
            <source>Сравнение схем</source>
            <translation>Comparison of the schemes</translation>
        </message>
        <message>
            <source>Схема</source>
            <translation>Scheme</translation>
        </message>
        <message>
            <source>Найдено</source>
            <translation>Found</translation>
        </message>
        <message>
            <source>№ лучшего</source>
            <translation>Best №</translation>
        </message>
        <message>
            <source>Числа зубьев</source>
            <translation>Tooth numbers</translation>
        </message>
        <message>
            <source>Наиб. Z</source>
            <translation>Largest Z</translation>
        </message>
        <message>
            <source>К.п.д. по каталогу</source>
            <translation>Efficiency by the catalogue</translation>
        </message>
        <message>
            <source>Двойной щелчок по строке выбирает схему и запускает расчёт.</source>
            <translation>A double click on a row chooses the scheme and starts the search.</translation>
        </message>
        <message>
            <source>Расчёт всех схем...</source>
            <translation>Searching with every scheme...</translation>
        </message>
        <message>
            <source>Каждая строка — расчёт задачи с одной лишь сменой номера схемы.</source>
            <translation>Each row is the task searched with only the scheme changed.</translation>
        </message>
    </context>
    <context>
        <name>TVariantPlotW</name>
        <message>
            <source>Наружный диаметр D, модулей</source>
            <translation>Overall diameter D, modules</translation>
        </message>
        <message>
            <source>К.п.д. η</source>
            <translation>Efficiency η</translation>
        </message>
        <message>
            <source>По вертикали:</source>
            <translation>Vertical axis:</translation>
        </message>
        <message>
            <source>По горизонтали:</source>
            <translation>Horizontal axis:</translation>
        </message>
        <message>
            <source>График вариантов</source>
            <translation>Plot of the variants</translation>
        </message>
        <message>
            <source>Наибольшее число зубьев</source>
            <translation>Largest tooth number</translation>
        </message>
        <message>
            <source>Варианты</source>
            <translation>Variants</translation>
        </message>
        <message>
            <source>Плотность</source>
            <translation>Density</translation>
        </message>
        <message>
            <source>Фронт Парето</source>
            <translation>Pareto front</translation>
        </message>
        <message>
            <source>Оптимумы</source>
            <translation>Optima</translation>
        </message>
        <message>
            <source>Оптимум строки состояния</source>
            <translation>Optimum of the status line</translation>
        </message>
        <message>
            <source>Сохранить PNG...</source>
            <translation>Save PNG...</translation>
        </message>
        <message>
            <source>Сохранить SVG...</source>
            <translation>Save SVG...</translation>
        </message>
        <message>
            <source>Фронт Парето:</source>
            <translation>Pareto front:</translation>
        </message>
        <message>
            <source> (точек: %1)</source>
            <translation> (points: %1)</translation>
        </message>
        <message>
            <source>Вариантов: %1, различных наборов чисел зубьев: %2, на фронте: %3.</source>
            <translation>Variants: %1, distinct sets of tooth numbers: %2, on the front: %3.</translation>
        </message>
    </context>
    <context>
        <name>TViewport</name>
        <message>
            <source>Чертёж в масштабе для схемы 1</source>
            <translation>Drawing to scale for scheme 1</translation>
        </message>
        <message>
            <source>Сохранить PNG...</source>
            <translation>Save PNG...</translation>
        </message>
        <message>
            <source>Сохранить SVG...</source>
            <translation>Save SVG...</translation>
        </message>
    </context>
    <context>
        <name>TVintorMF</name>
        <message>
            <source>&amp;Инженерные показатели</source>
            <translation>&amp;Engineering figures</translation>
        </message>
        <message>
            <source>Инженерные показатели</source>
            <translation>Engineering figures</translation>
        </message>
        <message>
            <source>к.п.д. внешнего зацепления</source>
            <translation>External mesh efficiency</translation>
        </message>
        <message>
            <source>к.п.д. внутреннего зацепления</source>
            <translation>Internal mesh efficiency</translation>
        </message>
        <message>
            <source>Модуль m, мм</source>
            <translation>Module m, mm</translation>
        </message>
        <message>
            <source>&amp;Файл</source>
            <translation>&amp;File</translation>
        </message>
        <message>
            <source>&amp;Открыть проект...</source>
            <translation>&amp;Open project...</translation>
        </message>
        <message>
            <source>&amp;Сохранить проект</source>
            <translation>&amp;Save project</translation>
        </message>
        <message>
            <source>Сохранить проект &amp;как...</source>
            <translation>Save project &amp;as...</translation>
        </message>
        <message>
            <source>Сохранить о&amp;тчёт</source>
            <translation>Save &amp;report</translation>
        </message>
        <message>
            <source>Сохранить отчёт к&amp;ак...</source>
            <translation>Sa&amp;ve report as...</translation>
        </message>
        <message>
            <source>&amp;Выход</source>
            <translation>E&amp;xit</translation>
        </message>
        <message>
            <source>&amp;Настройки</source>
            <translation>&amp;Settings</translation>
        </message>
        <message>
            <source>&amp;Окно хода расчёта</source>
            <translation>&amp;Progress window</translation>
        </message>
        <message>
            <source>&amp;Таблица результатов</source>
            <translation>Results &amp;table</translation>
        </message>
        <message>
            <source>&amp;Шрифт...</source>
            <translation>&amp;Font...</translation>
        </message>
        <message>
            <source>&amp;Цвет фона...</source>
            <translation>&amp;Background colour...</translation>
        </message>
        <message>
            <source>Цвет &amp;заголовков...</source>
            <translation>&amp;Header colour...</translation>
        </message>
        <message>
            <source>&amp;Показывать результаты по окончании</source>
            <translation>Show the &amp;results at the end</translation>
        </message>
        <message>
            <source>&amp;Звуковой сигнал по окончании</source>
            <translation>&amp;Beep at the end</translation>
        </message>
        <message>
            <source>&amp;Обратный порядок чисел зубьев</source>
            <translation>Re&amp;verse order of the tooth numbers</translation>
        </message>
        <message>
            <source>&amp;Справка</source>
            <translation>&amp;Help</translation>
        </message>
        <message>
            <source>&amp;О программе...</source>
            <translation>&amp;About...</translation>
        </message>
        <message>
            <source>Сохранить отчёт (Ctrl+Alt+S)</source>
            <translation>Save report (Ctrl+Alt+S)</translation>
        </message>
        <message>
            <source>Начать поиск</source>
            <translation>Start the search</translation>
        </message>
        <message>
            <source>Остановить поиск</source>
            <translation>Stop the search</translation>
        </message>
        <message>
            <source>Проверка варианта по номеру</source>
            <translation>Check a variant by its number</translation>
        </message>
        <message>
            <source>Проверка варианта по числам зубьев</source>
            <translation>Check a variant by its tooth numbers</translation>
        </message>
        <message>
            <source>Вид передачи</source>
            <translation>View of the train</translation>
        </message>
        <message>
            <source>Выход</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>Схемы</source>
            <translation>Schemes</translation>
        </message>
        <message>
            <source>Задача</source>
            <translation>Task</translation>
        </message>
        <message>
            <source>Результаты</source>
            <translation>Results</translation>
        </message>
        <message>
            <source>Ограничения</source>
            <comment>page</comment>
            <translation>Constraints</translation>
        </message>
        <message>
            <source> знаков</source>
            <translation> places</translation>
        </message>
        <message>
            <source>Как в системе</source>
            <translation>As the system</translation>
        </message>
        <message>
            <source>точка</source>
            <translation>point</translation>
        </message>
        <message>
            <source>точки</source>
            <translation>points</translation>
        </message>
        <message>
            <source>точек</source>
            <translation>points</translation>
        </message>
        <message>
            <source>Выбранная схема. Щелчок открывает каталог схем</source>
            <translation>The chosen scheme. A click opens the scheme catalogue</translation>
        </message>
        <message>
            <source>нет</source>
            <translation>none</translation>
        </message>
        <message>
            <source>Схема</source>
            <translation>Scheme</translation>
        </message>
        <message>
            <source>Номер схемы передачи</source>
            <translation>Number of the train's scheme</translation>
        </message>
        <message>
            <source>Каталог схем</source>
            <translation>Scheme catalogue</translation>
        </message>
        <message>
            <source>Передаточное отношение</source>
            <translation>Transmission ratio</translation>
        </message>
        <message>
            <source>Требуемое передаточное отношение</source>
            <translation>The ratio the train must have</translation>
        </message>
        <message>
            <source>Допустимое отклонение передаточного отношения</source>
            <translation>Permitted deviation of the ratio</translation>
        </message>
        <message>
            <source>Глубина поиска</source>
            <translation>Search depth</translation>
        </message>
        <message>
            <source>Показатель степени числа точек поиска</source>
            <translation>Exponent of the number of search points</translation>
        </message>
        <message>
            <source>Число сателлитов</source>
            <translation>Number of satellites</translation>
        </message>
        <message>
            <source>Внутреннее зацепление</source>
            <translation>Internal gearing</translation>
        </message>
        <message>
            <source>Ограничения по числам зубьев</source>
            <translation>Tooth-number limits</translation>
        </message>
        <message>
            <source>Внешнее зацепление</source>
            <translation>External gearing</translation>
        </message>
        <message>
            <source>Ограничения</source>
            <comment>external gearing</comment>
            <translation>Limits</translation>
        </message>
        <message>
            <source>Соосность</source>
            <translation>Coaxiality</translation>
        </message>
        <message>
            <source>Условие соосности</source>
            <translation>Coaxiality condition</translation>
        </message>
        <message>
            <source>Соседство сателлитов</source>
            <translation>Neighbourhood of the satellites</translation>
        </message>
        <message>
            <source>Условие соседства</source>
            <translation>Neighbourhood condition</translation>
        </message>
        <message>
            <source>Зазор между вершинами</source>
            <translation>Gap between the tips</translation>
        </message>
        <message>
            <source>× 0,5 m</source>
            <translation>× 0.5 m</translation>
        </message>
        <message>
            <source>Условие сборки</source>
            <translation>Assembly condition</translation>
        </message>
        <message>
            <source>Проверять условие сборки</source>
            <translation>Check the assembly condition</translation>
        </message>
        <message>
            <source>Точность проверки:</source>
            <translation>Precision of the check:</translation>
        </message>
        <message>
            <source>Предупреждение</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>Отключение этого режима может привести
к некоректной работе приложения.
Отключить?</source>
            <translation>Turning this mode off may lead
to incorrect work of the program.
Turn it off?</translation>
        </message>
        <message>
            <source>Номер выбранной схемы и ориентировочные значения</source>
            <translation>Number of the chosen scheme and its approximate values</translation>
        </message>
        <message>
            <source>&amp;Анализ</source>
            <translation>&amp;Analysis</translation>
        </message>
        <message>
            <source>&amp;Итоги прогона...</source>
            <translation>Run &amp;figures...</translation>
        </message>
        <message>
            <source>&amp;График вариантов...</source>
            <translation>&amp;Plot of the variants...</translation>
        </message>
        <message>
            <source>&amp;Сравнить схемы...</source>
            <translation>&amp;Compare the schemes...</translation>
        </message>
        <message>
            <source>Схема %1, вариант № %2</source>
            <translation>Scheme %1, variant № %2</translation>
        </message>
        <message>
            <source>Схема %1, проверка по числам зубьев</source>
            <translation>Scheme %1, checked by tooth numbers</translation>
        </message>
        <message>
            <source>Недавние проекты</source>
            <translation>Recent projects</translation>
        </message>
        <message>
            <source>&amp;Печать...</source>
            <translation>&amp;Print...</translation>
        </message>
        <message>
            <source>Печать в &amp;PDF...</source>
            <translation>Print to P&amp;DF...</translation>
        </message>
        <message>
            <source>(нет)</source>
            <translation>(none)</translation>
        </message>
        <message>
            <source>Результаты прежнего прогона: схема %1, u = %2. Исходные данные с тех пор изменены.</source>
            <translation>Results of an earlier run: scheme %1, u = %2. The inputs have changed since.</translation>
        </message>
        <message>
            <source>прежний прогон</source>
            <translation>earlier run</translation>
        </message>
        <message>
            <source>Полный перебор</source>
            <translation>Every combination</translation>
        </message>
        <message>
            <source>Перебрать все сочетания чисел зубьев от 17 до Zmax вместо точек ЛПτ</source>
            <translation>Try every combination of tooth numbers from 17 to Zmax instead of the LPτ points</translation>
        </message>
    </context>
</TS>
