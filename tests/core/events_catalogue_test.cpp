/*
 * Checks the catalogues of condition and action entries, which turn dialog input into a caption, a
 * Java fragment and the object references that fragment uses. Entries are found by menu name and
 * caption path. The tests build chosen entries and compare their text and filled reference slots,
 * then check the shape of every entry in both catalogues, the menu names, the disabled items, the
 * column-to-menu map and every phone key. They also check which inputs are refused with an Error.
 * The last test places built texts into a level's condition rows and action cells and checks the
 * limits there.
 */
#include "core/events/catalogue.h"
#include "core/events/phonekeys.h"
#include "core/events/references.h"
#include "core/model/error.h"
#include "core/model/projectfile.h"
#include "tests/support/testsupport.h"

#include <QRegularExpression>

using namespace torvane;

namespace {

// Turns UTF-8 caption literals into a menu path for findEntry.
QStringList path(std::initializer_list<const char *> captions)
{
    QStringList l;
    for (const char *c : captions)
        l << QString::fromUtf8(c);
    return l;
}

QStringList filled(const References &refs)
{
    // Collects the non-empty slots in slot order from 1 to References::size, so gaps are skipped
    // but the order of the references is kept.
    QStringList l;
    for (int i = 1; i <= References::size; ++i) {
        if (!refs[i].isEmpty())
            l << refs[i];
    }
    return l;
}

const EventEntry &entry(const QList<EventEntry> &catalogue, const char *menu, const QStringList &p)
{
    const EventEntry *e = findEntry(catalogue, QLatin1String(menu), p);
    // Throws with the missing path instead of returning null; thrown while a case table is being
    // initialized, it ends the whole test.
    if (!e)
        throw Error(QStringLiteral("нет пункта ") + p.join(QStringLiteral(" > ")));
    return *e;
}

// Whether `text` starts with `open`, ends with `close` and its brackets
// balance; with `whole`, the first bracket also closes only at the end.
bool bracketed(const QString &text, QChar open, QChar close, bool whole)
{
    // Text shorter than two characters, or with the wrong first or last character, is never
    // bracketed.
    if (text.size() < 2 || text.front() != open || text.back() != close)
        return false;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == open) {
            ++depth;
        } else if (text[i] == close) {
            // For "(a)&(b)" the first ')' brings the depth to 0 at index 2. Without `whole` that
            // is accepted. With `whole` it is refused, because index 2 is not the last index. A
            // closing bracket with nothing open always fails.
            if (--depth < 0 || (whole && depth == 0 && i != text.size() - 1))
                return false;
        }
    }
    // An opening bracket left unclosed also fails.
    return depth == 0;
}

EventInput sampleInput()
{
    // Every field is in range: object numbers 2 and 3, a non-zero time, the known key "5" and
    // detection object 3. The well-formedness test builds each entry with this input, so any entry
    // that builds must accept it.
    EventInput in;
    in.object = 2;
    in.level = 2;
    in.value = {QStringLiteral("<5"), QStringLiteral("<5")};
    in.time = {QStringLiteral("0/1/0"), 1000};
    in.keyName = QStringLiteral("5");
    in.detection = {10, 50, 3};
    in.otherObject = 3;
    return in;
}

// sampleInput() with a value of the form the entry's dialog returns.
EventInput sampleInput(const EventEntry &e)
{
    EventInput in = sampleInput();
    // TwoValue entries get a pair whose caption and Java differ. ActionValue entries get a bare
    // number in place of the "<5" comparison.
    if (e.value == ValueKind::TwoValue)
        in.value = {QStringLiteral("жизни<5"), QStringLiteral("life<5")};
    if (e.value == ValueKind::ActionValue)
        in.value = {QStringLiteral("5"), QStringLiteral("5")};
    return in;
}

} // namespace

TEST(EventCatalogue, EntriesBuildTheirCaptionJavaAndReferences)
{
    // The inputs start from defaults and set only the fields the cases below use.
    EventInput gt5;
    gt5.value = {QStringLiteral(">5"), QStringLiteral(">5")};
    EventInput onObject2 = gt5;
    onObject2.object = 2;
    EventInput timer;
    timer.time = {QStringLiteral("0/2/50"), 2500};
    EventInput key5;
    key5.keyName = QStringLiteral("5");
    key5.level = 2;
    EventInput detect;
    detect.object = 3;
    // Detection {10, 50, 1} with object 3 compares object 3 against object 1. That puts both kr3
    // and kr1 in the fragment, with references "3" then "1".
    detect.detection = {10, 50, 1};
    EventInput collide11;
    collide11.object = 1;
    collide11.otherObject = 1;
    EventInput collide12 = collide11;
    collide12.otherObject = 2;
    EventInput attack;
    attack.object = 2;
    attack.otherObject = 1;
    EventInput level3;
    // The value 3 becomes "{etap=3-1;}" for the jump, the target stored one lower, and stays a
    // plain 3 for the screen edge.
    level3.value = {QStringLiteral("3"), QStringLiteral("3")};
    EventInput speedUp;
    speedUp.value = {QStringLiteral("скорость * 2"), QStringLiteral("speed*2")};
    EventInput setX;
    setX.object = 1;
    // The Java value is copied in as typed, so obj[2] in it adds no reference; only the target
    // object 1 does.
    setX.value = {QStringLiteral("Х[объект2]"), QStringLiteral("obj[2].getX()")};
    EventInput speedLess10;
    speedLess10.value = {QStringLiteral("скорость<10"), QStringLiteral("speed<10")};
    EventInput column8;
    column8.object = 1;

    const QList<EventEntry> &c = conditionCatalogue();
    const QList<EventEntry> &a = actionCatalogue();
    // Some worked numbers. Key "5" with level 2 reads etap2data and compares with 53, the
    // character code of '5'. The period 2500 gives "obtime-(obtime/2500)*2500==0", an integer
    // remainder test. "Equal to" accepts obtime from 2500 up to but not including 2510.
    const struct {
        const EventEntry &entry;
        EventInput input;
        const char *caption;
        const char *java;
        QStringList refs;
    } cases[] = {
        {entry(c, "PopupMenu1", path({"Всегда"})), {}, "Всегда", "(obtime>0)", {}},
        {entry(c, "PopupMenu1", path({"Сравнение двух значений"})), speedLess10, "скорость<10", "(speed<10)", {}},
        {entry(c, "PopupMenu3", path({"Конец уровня"})), {}, "Конец уровня", "(etap_level==\"end\")", {}},
        {entry(c, "PopupMenu4", path({"Сравнение общего число объектов со значением..."})), gt5, "кол-во объектов >5", "(nobject>5)", {}},
        {entry(c, "PopupMenu5", path({"Нажатие на клавишу..."})), key5, "нажатие клавиши 5", "(etap2data.keyCode1==53)", {}},
        {entry(c, "PopupMenu5", path({"Двойное нажатие на клавишу..."})), key5, "дв. нажатие клавиши 5", "(dbkey==5)", {}},
        {entry(c, "PopupMenu6", path({"Сравнение числа жизней игрока со значением.."})), gt5, "жизни >5", "(life>5)", {}},
        {entry(c, "PopupMenu7", path({"Каждую..."})), timer, "каждые 0/2/50", "(obtime-(obtime/2500)*2500==0)", {}},
        {entry(c, "PopupMenu7", path({"Таймер равен значению..."})), timer, "Таймер равен 0/2/50", "((obtime>=2500)&(obtime<2500+10))", {}},
        {entry(c, "PopupMenu8", path({"обнаружение объекта"})), detect, "обнаружение от 10 до 50",
         "((obj[gr_obj[3][kr3]].getX()-obj[gr_obj[1][kr1]].getX()<50"
         ")&(obj[gr_obj[3][kr3]].getX()-obj[gr_obj[1][kr1]].getX()>-50"
         ")&(obj[gr_obj[3][kr3]].getY()-obj[gr_obj[1][kr1]].getY()<50"
         ")&(obj[gr_obj[3][kr3]].getY()-obj[gr_obj[1][kr1]].getY()>-50"
         ")&((obj[gr_obj[3][kr3]].getX()-obj[gr_obj[1][kr1]].getX()>10"
         ")|(obj[gr_obj[3][kr3]].getX()-obj[gr_obj[1][kr1]].getX()<-10"
         ")|(obj[gr_obj[3][kr3]].getY()-obj[gr_obj[1][kr1]].getY()>10"
         ")|(obj[gr_obj[3][kr3]].getY()-obj[gr_obj[1][kr1]].getY()<-10"
         ")))&(objtip[gr_obj[3][kr3]]!=5)&(present(gr_obj[1][kr1]))",
         {"3", "1"}},
        // A group against itself: another member; two groups: the pair of the two loops.
        {entry(c, "PopupMenu8", path({"столкновение", "с активным объектом"})), collide11, "столкновение 1 с 1",
         "(touchesGroup(gr_obj[1][kr1],1))", {"1"}},
        {entry(c, "PopupMenu8", path({"столкновение", "с активным объектом"})), collide12, "столкновение 1 с 2",
         "(touches(gr_obj[1][kr1],gr_obj[2][kr2]))", {"1", "2"}},
        {entry(c, "PopupMenu8", path({"режим", "атака"})), onObject2, "атака объекта 2", "(objtip[gr_obj[2][kr2]]==3)", {"2"}},
        {entry(c, "PopupMenu8", path({"координаты", "сравнение Х-координаты объекта со значением"})), onObject2,
         "Х-координата объекта2 >5", "(obj[gr_obj[2][kr2]].getX()>5)", {"2"}},
        {entry(c, "PopupMenu8", path({"анимация", "сравнение текущего кадра со значением..."})), onObject2,
         "номер кадра2 >5", "(obj[gr_obj[2][kr2]].getFrame()>5)", {"2"}},
        {entry(c, "PopupMenu8", path({"видимость", "если объект невидимый"})), onObject2, "объект 2 невидимый",
         "(vis_obj[gr_obj[2][kr2]]==false)", {"2"}},
        {entry(c, "PopupMenu9", path({"позиция равна..."})), onObject2, "позиция >5", "(nobject>5)", {}},
        {entry(c, "PopupMenu10", path({"Видимость", "Видимый"})), onObject2, "индикатор 2 видимый",
         "(vis_bar[2]==true)", {}},
        {entry(c, "PopupMenu9", path({"Видимость", "Невидимый"})), onObject2, "текст 2 невидимый",
         "(vis_text[2]==false)", {}},

        {entry(a, "pmObjects", path({"видимость", "видимый"})), column8, "видимый", "{vis_obj[gr_obj[1][kr1]]=true;}", {"1"}},
        {entry(a, "pmObjects", path({"видимость", "изменить"})), column8, "изменение видимости",
         "{if(vis_obj[gr_obj[1][kr1]]==false){vis_obj[gr_obj[1][kr1]]=true;}else{vis_obj[gr_obj[1][kr1]]=false;}}", {"1"}},
        {entry(a, "pmObjects", path({"режим", "атака"})), attack, "режим: атака", "{objtip[gr_obj[2][kr2]]=3;kd=kr1;tar_obj[gr_obj[2][kr2]]=gr_obj[1][kr1];}", {"2", "1"}},
        {entry(a, "pmObjects", path({"анимация", "изменить", "номер кадра", "предыдущий"})), column8,
         "кадр анимации: предыдущий", "{obj[gr_obj[1][kr1]].prevFrame();}", {"1"}},
        {entry(a, "pmObjects", path({"позиция", "задать Х"})), setX, "Х=Х[объект2]",
         "{raspxobd[gr_obj[1][kr1]]=obj[2].getX();}", {"1"}},
        {entry(a, "pmScript", path({"следующий уровень"})), {}, "уровень+1", "{etap=etap+1;}", {}},
        {entry(a, "pmScript", path({"переход на уровень"})), level3, "уровень = 3", "{etap=3-1;}", {}},
        {entry(a, "pmPlayer", path({"скорость", "установить"})), speedUp, "скорость = скорость * 2", "{score=speed*2;}", {}},
        {entry(a, "pmPlayer", path({"скорость", "добавить"})), speedUp, "увеличение скорости = скорость * 2", "{score=score+speed*2;}", {}},
        {entry(a, "pmSpecial", path({"установка края экрана", "левая сторона"})), level3, "левый край экрана = 3", "{delraspx=3;}", {}},
        {entry(a, "pmControl", path({"управление игроком", "вернуть"})), {}, "управление: возобновить", "{control=true;}", {}},
    };
    for (const auto &t : cases) {
        const EventText built = t.entry.build(t.input);
        EXPECT_EQ(built.caption, QString::fromUtf8(t.caption));
        EXPECT_EQ(built.java, QString::fromUtf8(t.java)) << t.caption;
        // References are compared in slot order, so the attack action's "2", "1" puts the attacker
        // before its target.
        EXPECT_EQ(filled(built.refs), t.refs) << t.caption;
    }
}

TEST(EventCatalogue, EveryEntryIsWellFormed)
{
    // Runs over both catalogues; conditions and actions differ only in the bracket check below.
    for (const bool conditions : {true, false}) {
        const QList<EventEntry> &catalogue = conditions ? conditionCatalogue() : actionCatalogue();
        for (const EventEntry &e : catalogue) {
            const EventInput in = sampleInput(e);
            const std::string name = (e.menu + QStringLiteral(": ") + e.path.join(QStringLiteral(" > "))).toStdString();
            EXPECT_FALSE(e.path.isEmpty()) << name;
            // If two entries shared menu and path, findEntry could return only one of them, so the
            // other would fail here.
            EXPECT_EQ(findEntry(catalogue, e.menu, e.path), &e) << "duplicate " << name;
            // An entry that cannot build must be disabled or be the "-----" separator, and
            // building it must throw Error instead of producing text.
            if (!e.builds()) {
                EXPECT_TRUE(!e.enabled || e.path == QStringList{QStringLiteral("-----")}) << name;
                EXPECT_THROW(e.build(in), Error) << name;
                continue;
            }
            EXPECT_TRUE(e.enabled) << name;
            const EventText t = e.build(in);
            EXPECT_FALSE(t.caption.isEmpty()) << name;
            // A condition goes between "if(" and ")": the detection condition is
            // "(...)&(...)", so only the balance is required of conditions.
            if (conditions)
                EXPECT_TRUE(bracketed(t.java, QLatin1Char('('), QLatin1Char(')'), false)) << name << " " << t.java.toStdString();
            else
                EXPECT_TRUE(bracketed(t.java, QLatin1Char('{'), QLatin1Char('}'), true)) << name << " " << t.java.toStdString();
            // Wraps the fragment in one more pair of parentheses that may close only at the end.
            // This shows its parentheses balance and never close early, for action blocks as well
            // as conditions.
            EXPECT_TRUE(bracketed(QLatin1Char('(') + t.java + QLatin1Char(')'), QLatin1Char('('), QLatin1Char(')'), true)) << name;
            // The references are exactly the loop variables the fragment uses.
            EXPECT_EQ(filled(t.refs), referencesInJava(t.java)) << name;
            // A fragment mentions gr_obj[ exactly when it has references, so no entry names an
            // instance without recording its loop.
            const bool namesInstance = t.java.contains(QStringLiteral("gr_obj["));
            EXPECT_EQ(namesInstance, !filled(t.refs).isEmpty()) << name;
        }
    }
}

TEST(EventCatalogue, MenusAndDisabledItems)
{
    QStringList conditionMenus, actionMenus;
    QList<QStringList> disabledItems;
    for (const EventEntry &e : conditionCatalogue()) {
        // Menus and disabled items are collected in order of first appearance, so the expected
        // lists fix the order of the catalogues as well as their content. Conditions come before
        // actions among the disabled items.
        if (!conditionMenus.contains(e.menu))
            conditionMenus << e.menu;
        if (!e.enabled)
            disabledItems << (QStringList{e.menu} + e.path);
    }
    for (const EventEntry &e : actionCatalogue()) {
        if (!actionMenus.contains(e.menu))
            actionMenus << e.menu;
        if (!e.enabled)
            disabledItems << (QStringList{e.menu} + e.path);
    }
    QStringList popups;
    for (int i = 1; i <= 10; ++i)
        popups << QStringLiteral("PopupMenu%1").arg(i);
    EXPECT_EQ(conditionMenus, popups);
    EXPECT_EQ(actionMenus, (QStringList{"pmSpecial", "pmSound", "pmScript", "pmObject", "pmControl", "pmPlayer", "pmObjects"}));

    const QList<QStringList> expected = {
        path({"PopupMenu2", "---------"}),
        path({"PopupMenu8", "столкновение", "с любым фоновым объектом"}),
        path({"PopupMenu8", "анимация", "какая анимация проигрывается?"}),
        path({"pmScript", "перезапуск текущего уровня"}),
        path({"pmScript", "перезапуск игры"}),
        path({"pmScript", "конец игры"}),
        path({"pmObject", "создать объект"}),
        path({"pmObjects", "анимация", "изменить", "номер кадра", "установить"}),
        path({"pmObjects", "анимация", "изменить", "тип анимации"}),
        path({"pmObjects", "анимация", "изменить", "скорость анимации"}),
        path({"pmObjects", "анимация", "остановить"}),
        path({"pmObjects", "анимация", "начать"}),
        path({"pmObjects", "режим", "избегание"}),
        path({"pmObjects", "уничтожить"}),
    };
    EXPECT_EQ(disabledItems, expected);

    const struct {
        int column;
        bool active;
        const char *menu;
    } columns[] = {{1, false, "pmSpecial"}, {2, false, "pmSound"}, {3, false, "pmScript"}, {4, false, "pmObject"},
                   {5, false, "pmControl"}, {6, false, "pmPlayer"}, {7, false, "pmSound"}, {8, true, "pmObjects"},
                   {16, true, "pmObjects"}, {8, false, ""},         {17, true, ""},         {0, false, ""}};
    for (const auto &c : columns)
        EXPECT_EQ(actionMenuOfColumn(c.column, c.active), QLatin1String(c.menu)) << c.column;
}

TEST(EventCatalogue, KeyConditionsCompileForEveryKey)
{
    const EventEntry &press = entry(conditionCatalogue(), "PopupMenu5", path({"Нажатие на клавишу..."}));
    const EventEntry &twice = entry(conditionCatalogue(), "PopupMenu5", path({"Двойное нажатие на клавишу..."}));
    // A double press may use any identifier or a single digit after "dbkey==". A single press must
    // compare a possibly negative integer key code read from etap3data, because every input sets
    // level 3.
    const QRegularExpression javaName(QStringLiteral("^\\((dbkey==)([A-Za-z_][A-Za-z0-9_]*|[0-9])\\)$"));
    const QRegularExpression keyCode(QStringLiteral("^\\(etap3data\\.keyCode1==-?[0-9]+\\)$"));
    // Pins the number of keys at 19, so a key added to or dropped from phoneKeys() fails here
    // first.
    ASSERT_EQ(phoneKeys().size(), 19);
    for (const PhoneKey &k : phoneKeys()) {
        EventInput in;
        in.level = 3;
        in.keyName = k.keyName;
        EXPECT_TRUE(keyCode.match(press.build(in).java).hasMatch()) << k.keyName.toStdString();
        const EventText t = twice.build(in);
        EXPECT_TRUE(javaName.match(t.java).hasMatch()) << t.java.toStdString();
        EXPECT_EQ(t.caption, QStringLiteral("дв. нажатие клавиши ") + k.keyName);
    }
    // Soft keys give negative codes, while digits and symbols give their character codes: 48 for
    // '0', 42 for '*', 35 for '#'. '*' and '#' cannot be Java names, so the double press spells
    // them star and pound.
    const struct {
        const char *key;
        const char *press;
        const char *twice;
    } cases[] = {
        {"ls", "(etap3data.keyCode1==-6)", "(dbkey==ls)"},
        {"rs", "(etap3data.keyCode1==-7)", "(dbkey==rs)"},
        {"venter", "(etap3data.keyCode1==-5)", "(dbkey==venter)"},
        {"0", "(etap3data.keyCode1==48)", "(dbkey==0)"},
        {"*", "(etap3data.keyCode1==42)", "(dbkey==star)"},
        {"#", "(etap3data.keyCode1==35)", "(dbkey==pound)"},
    };
    for (const auto &c : cases) {
        EventInput in;
        in.level = 3;
        in.keyName = QLatin1String(c.key);
        EXPECT_EQ(press.build(in).java, QLatin1String(c.press));
        EXPECT_EQ(twice.build(in).java, QLatin1String(c.twice));
    }
}

TEST(EventCatalogue, InputsThatCannotMakeValidJavaAreRefused)
{
    const QList<EventEntry> &c = conditionCatalogue();
    const QList<EventEntry> &a = actionCatalogue();
    EventInput base = sampleInput();
    // Copies the valid base input and applies one change, so each refusal below comes from that
    // change alone.
    auto with = [&](auto change) {
        EventInput in = base;
        change(in);
        return in;
    };
    // Object numbers must lie in 1..100 whichever field carries them (object, otherObject or
    // detection.object). 0, -1 and 101 are refused; 100 is accepted.
    EXPECT_ERROR_CONTAINS(entry(c, "PopupMenu8", path({"режим", "атака"})).build(with([](EventInput &i) { i.object = 0; })),
                          QStringLiteral("Номер объекта 0"));
    EXPECT_ERROR_CONTAINS(entry(a, "pmObjects", path({"режим", "преследование"})).build(with([](EventInput &i) { i.otherObject = 0; })),
                          QStringLiteral("Номер объекта 0"));
    EXPECT_ERROR_CONTAINS(entry(c, "PopupMenu8", path({"столкновение", "с активным объектом"})).build(with([](EventInput &i) { i.otherObject = -1; })),
                          QStringLiteral("Номер объекта -1"));
    // Numbers above what a level holds.
    EXPECT_ERROR_CONTAINS(entry(c, "PopupMenu8", path({"столкновение", "с активным объектом"})).build(with([](EventInput &i) { i.otherObject = 101; })),
                          QStringLiteral("Номер объекта 101 недопустим: номер должен быть от 1 до 100"));
    EXPECT_ERROR_CONTAINS(entry(a, "pmObjects", path({"режим", "атака"})).build(with([](EventInput &i) { i.otherObject = 101; })),
                          QStringLiteral("от 1 до 100"));
    EXPECT_ERROR_CONTAINS(entry(c, "PopupMenu8", path({"обнаружение объекта"})).build(with([](EventInput &i) { i.detection.object = 101; })),
                          QStringLiteral("от 1 до 100"));
    EXPECT_NO_THROW(entry(a, "pmObjects", path({"режим", "атака"})).build(with([](EventInput &i) { i.otherObject = 100; })));
    // A negative minimum radius is refused, as is a detection object 0.
    EXPECT_ERROR_CONTAINS(entry(c, "PopupMenu8", path({"обнаружение объекта"})).build(with([](EventInput &i) { i.detection.minRadius = -1; })),
                          QStringLiteral("от -1 до 50"));
    EXPECT_ERROR_CONTAINS(entry(c, "PopupMenu8", path({"обнаружение объекта"})).build(with([](EventInput &i) { i.detection.object = 0; })),
                          QStringLiteral("Номер объекта 0"));
    // A zero period is refused: in "obtime-(obtime/T)*T" it would divide by zero.
    EXPECT_ERROR_CONTAINS(entry(c, "PopupMenu7", path({"Каждую..."})).build(with([](EventInput &i) { i.time = {QStringLiteral("0/0/0"), 0}; })),
                          QStringLiteral("0/0/0"));
    // An empty key name is refused as unknown, and an unknown name is quoted in the message.
    EXPECT_ERROR_CONTAINS(entry(c, "PopupMenu5", path({"Нажатие на клавишу..."})).build(with([](EventInput &i) { i.keyName.clear(); })),
                          QStringLiteral("Неизвестная клавиша"));
    EXPECT_ERROR_CONTAINS(entry(c, "PopupMenu5", path({"Двойное нажатие на клавишу..."})).build(with([](EventInput &i) { i.keyName = QStringLiteral("L"); })),
                          QStringLiteral("\"L\""));
    // An empty value, or an empty time for a timer entry, is refused.
    EXPECT_ERROR_CONTAINS(entry(a, "pmPlayer", path({"число жизней", "установить"})).build(with([](EventInput &i) { i.value = {}; })),
                          QStringLiteral("Значение не введено"));
    EXPECT_ERROR_CONTAINS(entry(c, "PopupMenu7", path({"Таймер меньше значения..."})).build(with([](EventInput &i) { i.time = {}; })),
                          QStringLiteral("Значение не введено"));
    // Conditions that read no object build whatever the object number.
    EXPECT_NO_THROW(entry(c, "PopupMenu1", path({"Всегда"})).build(with([](EventInput &i) { i.object = 0; })));
}

TEST(EventRows, ConditionRowsAndActionCells)
{
    Level level;
    const EventText attack = entry(conditionCatalogue(), "PopupMenu8", path({"режим", "атака"})).build(sampleInput());
    // The first row of an empty level is numbered 1. It keeps the built caption, Java and
    // references as its condition.
    EXPECT_EQ(addConditionRow(level, attack), 1);
    const EventRow &row = level.events[1];
    EXPECT_EQ(row.kind, QStringLiteral("event"));
    EXPECT_EQ(row.caption, QStringLiteral("атака объекта 2"));
    EXPECT_EQ(row.condition, QStringLiteral("(objtip[gr_obj[2][kr2]]==3)"));
    EXPECT_EQ(filled(row.condRefs), QStringList{"2"});

    // An action placed over another replaces its references too.
    EventInput pursue = sampleInput();
    pursue.object = 1;
    pursue.otherObject = 3;
    // Pursuit with object 1 chasing 3 records references 1 and 3. Placing the death action in the
    // same cell afterwards leaves only 1.
    placeAction(level, 1, 8, entry(actionCatalogue(), "pmObjects", path({"режим", "преследование"})).build(pursue));
    EXPECT_EQ(filled(level.events[1].actionRefs[8]), (QStringList{"1", "3"}));
    placeAction(level, 1, 8, entry(actionCatalogue(), "pmObjects", path({"режим", "смерть"})).build(pursue));
    EXPECT_EQ(level.events[1].actionCaptions[8], QStringLiteral("режим: смерть"));
    EXPECT_EQ(level.events[1].actionCode[8], QStringLiteral("{objtip[gr_obj[1][kr1]]=5;}"));
    EXPECT_EQ(filled(level.events[1].actionRefs[8]), QStringList{"1"});
    EXPECT_EQ(level.actionCount, 2) << "every placement is counted";
    EXPECT_EQ(level.events[1].condition, QStringLiteral("(objtip[gr_obj[2][kr2]]==3)")) << "the condition stays";

    // Row 2 doesn't exist yet, and columns 21 and 0 are refused. A refused placement leaves
    // actionCount as it was.
    EXPECT_ERROR_CONTAINS(placeAction(level, 2, 1, attack), QStringLiteral("Строки 2"));
    EXPECT_ERROR_CONTAINS(placeAction(level, 1, 21, attack), QStringLiteral("Столбец 21"));
    EXPECT_ERROR_CONTAINS(placeAction(level, 1, 0, attack), QStringLiteral("Столбец 0"));
    EXPECT_EQ(level.actionCount, 2);

    // Rows fill up to 20. The 21st is refused, and both rowCount and eventCount stay at 20.
    for (int r = 2; r <= 20; ++r)
        EXPECT_EQ(addConditionRow(level, attack), r);
    EXPECT_ERROR_CONTAINS(addConditionRow(level, attack), QStringLiteral("Строка 21"));
    EXPECT_EQ(level.rowCount(), 20);
    EXPECT_EQ(level.eventCount(), 20);
}
