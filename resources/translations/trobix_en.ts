<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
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
    </context>
    <context>
        <name>TVintorMF</name>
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
    </context>
    <context>
        <name>Core</name>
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
    </context>
</TS>
