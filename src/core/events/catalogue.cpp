/*
 * Turns the designer's choices in the event table into Java for the game. It keeps two catalogues,
 * one of conditions and one of actions, built once on first use. Each entry pairs a menu name and
 * a caption path with a builder that makes a caption, a Java fragment and the group numbers it
 * refers to. EventEntry::build checks the input, calls the builder, and checks that the result is
 * whole Java that still fits the loop. findEntry and actionMenuOfColumn let callers find an entry.
 * addConditionRow, placeAction and appendAction then store the built text in a Level's rows,
 * checking row capacity and loop room each time.
 */
#include "core/events/catalogue.h"

#include "core/events/javacheck.h"
#include "core/events/phonekeys.h"
#include "core/events/references.h"
#include "core/model/error.h"

namespace torvane {

namespace {

QString num(int n)
{
    return QString::number(n);
}

// "gr_obj[N][krN]": instance N of the current loop.
QString inst(int n)
{
    // For n = 3 this gives "gr_obj[3][kr3]". The counter name kr<n> carries the group number, so
    // two groups in one condition are indexed by separate counters.
    return QStringLiteral("gr_obj[") + num(n) + QStringLiteral("][kr") + num(n) + QStringLiteral("]");
}

// Captions here are written as UTF-8 literals, and fromUtf8 keeps their Cyrillic intact where a
// Latin-1 conversion would not.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Object (group) numbers index the game's tables of a level, which hold at
// most limits::kinds groups.
void needObject(int n, const char *what)
{
    // Both bounds are inclusive, so 0 and limits::kinds + 1 throw. The message names `what`, so
    // the designer sees which number failed.
    if (n < 1 || n > limits::kinds)
        throw Error(QStringLiteral("%1 %2 недопустим: номер должен быть от 1 до %3 (столько объектов вмещает уровень)")
                        .arg(QString::fromUtf8(what))
                        .arg(n)
                        .arg(limits::kinds));
}

// References default to none. That is the form for texts that name no group: ITEM_TEST, VALUE_SET
// and the fixed conditions.
EventText text(const QString &caption, const QString &java, const QStringList &refs = {})
{
    return {caption, java, referenceList(refs)};
}

using Builder = EventText (*)(const EventInput &);

// The entry gets a builder and a value kind. usesObject is left unset here; the loops at the end
// of buildConditions and buildActions fill it in by menu.
EventEntry item(const char *menu, QStringList path, ValueKind value, Builder b)
{
    EventEntry e;
    e.menu = QLatin1String(menu);
    e.path = std::move(path);
    e.value = value;
    e.builder = b;
    return e;
}

// The entry has no builder and enabled is false. The menu can still show the caption, but
// EventEntry::build throws if it is ever chosen.
EventEntry disabled(const char *menu, QStringList path)
{
    EventEntry e;
    e.menu = QLatin1String(menu);
    e.path = std::move(path);
    e.enabled = false;
    return e;
}

// A path holds one caption per submenu level, outermost first. findEntry compares it element by
// element, so captions must match exactly.
QStringList p(std::initializer_list<const char *> captions)
{
    QStringList l;
    for (const char *c : captions)
        l << QString::fromUtf8(c);
    return l;
}

// Timer value T as decimal text.
QString t(const EventInput &in)
{
    // The numeric units are what obtime is compared against in the Java. in.time.caption is only
    // the text shown to the designer.
    return num(in.time.units);
}

// One comparison of the detection condition: "obj[P].getA()-obj[Q].getA()".
QString diff(int pIdx, int q, const char *axis)
{
    // diff(1, 2, "X") gives "obj[gr_obj[1][kr1]].getX()-obj[gr_obj[2][kr2]].getX()", that is
    // object 1's coordinate minus object 2's.
    return QStringLiteral("obj[") + inst(pIdx) + QStringLiteral("].get") + QLatin1String(axis)
        + QStringLiteral("()-obj[") + inst(q) + QStringLiteral("].get") + QLatin1String(axis) + QStringLiteral("()");
}

// The condition holds in four cases together. Both axis differences must lie strictly inside (-r,
// r). At least one difference must lie beyond ±sr. The watching instance must not be in mode 5.
// The watched instance must be present. Example with r = 50 and sr = 10: dx = 20, dy = 5 detects,
// because 20 > 10. dx = 5, dy = -3 does not, because no difference leaves the inner band.
EventText detection(const EventInput &in)
{
    const int pIdx = in.object;
    const int q = in.detection.object;
    const QString r = num(in.detection.maxRadius);
    const QString sr = num(in.detection.minRadius);
    // Only q is checked here. The watching group's number is checked by EventEntry::build, because
    // PopupMenu8 entries have usesObject set.
    needObject(q, "Номер объекта");
    // A negative radius would write "--" into the Java.
    if (in.detection.minRadius < 0 || in.detection.maxRadius < 0)
        throw Error(QStringLiteral("Радиус обнаружения не может быть отрицательным: от %1 до %2").arg(sr, r));
    // The outer square and the inner exclusion are written as separate parenthesised groups. The
    // "|" part must stay wrapped in its own parentheses so that "&" does not bind across it.
    const QString java = QStringLiteral("((") + diff(pIdx, q, "X") + QStringLiteral("<") + r
        + QStringLiteral(")&(") + diff(pIdx, q, "X") + QStringLiteral(">-") + r
        + QStringLiteral(")&(") + diff(pIdx, q, "Y") + QStringLiteral("<") + r
        + QStringLiteral(")&(") + diff(pIdx, q, "Y") + QStringLiteral(">-") + r
        + QStringLiteral(")&((") + diff(pIdx, q, "X") + QStringLiteral(">") + sr
        + QStringLiteral(")|(") + diff(pIdx, q, "X") + QStringLiteral("<-") + sr
        + QStringLiteral(")|(") + diff(pIdx, q, "Y") + QStringLiteral(">") + sr
        + QStringLiteral(")|(") + diff(pIdx, q, "Y") + QStringLiteral("<-") + sr
        + QStringLiteral(")))&(objtip[") + inst(pIdx) + QStringLiteral("]!=5)&(present(") + inst(q)
        + QStringLiteral("))");
    // The caption gives the inner radius first and the outer second. Both groups are referenced,
    // so the row is tied to each of them.
    return text(s("обнаружение от ") + sr + s(" до ") + r, java, {num(pIdx), num(q)});
}

// phoneKey returns null for a name it does not know. This throws instead of dereferencing, and the
// message quotes the name as given.
const PhoneKey &chosenKey(const EventInput &in)
{
    const PhoneKey *k = phoneKey(in.keyName);
    if (!k)
        throw Error(QStringLiteral("Неизвестная клавиша \"%1\"").arg(in.keyName));
    return *k;
}

// Condition "(obj[N].<call><partCode>)" with the N reference.
#define OBJECT_COMPARE(captionHead, call)                                                                          \
    [](const EventInput &in) {                                                                                     \
        return text(s(captionHead) + num(in.object) + s(" ") + in.value.caption,                                   \
                    QStringLiteral("(obj[") + inst(in.object) + QStringLiteral("]." call) + in.value.code          \
                        + QStringLiteral(")"),                                                                     \
                    {num(in.object)});                                                                             \
    }

// Condition "(<table>[N]<test>)" with the N reference and a caption around N.
#define OBJECT_TEST(captionHead, captionTail, table, test)                                                         \
    [](const EventInput &in) {                                                                                     \
        return text(s(captionHead) + num(in.object) + s(captionTail),                                              \
                    QStringLiteral("(" table "[") + inst(in.object) + QStringLiteral("]" test ")"),                \
                    {num(in.object)});                                                                             \
    }

// Condition "(<table>[N]<test>)" on text or bar N: no group, so no reference.
#define ITEM_TEST(captionHead, captionTail, table, test)                                                           \
    [](const EventInput &in) {                                                                                     \
        return text(s(captionHead) + num(in.object) + s(captionTail),                                              \
                    QStringLiteral("(" table "[") + num(in.object) + QStringLiteral("]" test ")"));               \
    }

// Action "{<table>[N]<statement>}" with the N reference.
#define OBJECT_SET(caption, table, statement)                                                                      \
    [](const EventInput &in) {                                                                                     \
        return text(s(caption), QStringLiteral("{" table "[") + inst(in.object) + QStringLiteral("]" statement "}"), \
                    {num(in.object)});                                                                             \
    }

// Action whose caption is a head plus the value as typed and whose Java puts the
// translated value between two fixed parts.
#define VALUE_SET(captionHead, before, after)                                                                      \
    [](const EventInput &in) {                                                                                     \
        return text(s(captionHead) + in.value.caption, QStringLiteral(before) + in.value.code + QStringLiteral(after)); \
    }

// Every condition yields a parenthesised expression and never starts with "{". For that reason
// EventEntry::build checks conditions as JavaForm::Condition.
QList<EventEntry> buildConditions()
{
    using V = ValueKind;
    QList<EventEntry> c;
    // "Общие": PopupMenu1..7 follow the icons event1..event6 and event8.
    c << item("PopupMenu1", p({"Всегда"}), V::None,
              [](const EventInput &) { return text(s("Всегда"), QStringLiteral("(obtime>0)")); });
    // With TwoValue the value's code already holds the whole comparison. The caption is therefore
    // the typed value alone, and the builder only adds parentheses.
    c << item("PopupMenu1", p({"Сравнение двух значений"}), V::TwoValue, [](const EventInput &in) {
        return text(in.value.caption, QStringLiteral("(") + in.value.code + QStringLiteral(")"));
    });
    // A separator line: it has no builder and is disabled, so choosing it cannot produce Java.
    c << disabled("PopupMenu2", p({"---------"}));
    // The condition is true while obtime is 0 through 9. This is the same 10-unit window that
    // "Таймер равен" uses for a given time.
    c << item("PopupMenu3", p({"Начало уровня"}), V::None, [](const EventInput &) {
        return text(s("Начало уровня"), QStringLiteral("((obtime>=0)&(obtime<10))"));
    });
    c << item("PopupMenu3", p({"Конец уровня"}), V::None, [](const EventInput &) {
        return text(s("Конец уровня"), QStringLiteral("(etap_level==\"end\")"));
    });
    c << item("PopupMenu3", p({"Конец игры"}), V::None, [](const EventInput &) {
        return text(s("Конец игры"), QStringLiteral("(etap_game==\"end\")"));
    });
    // The value's code carries the operator and operand, so "(nobject" is closed only after it.
    // The other VALUE_SET conditions follow the same pattern.
    c << item("PopupMenu4", p({"Сравнение общего число объектов со значением..."}), V::OneValue, VALUE_SET("кол-во объектов ", "(nobject", ")"));
    // The level number is bounded by the same 1..limits::kinds check as object numbers. It is
    // written into the data class name "etap<level>data", whose keyCode1 is compared with the
    // key's code.
    c << item("PopupMenu5", p({"Нажатие на клавишу..."}), V::Key, [](const EventInput &in) {
        const PhoneKey &k = chosenKey(in);
        needObject(in.level, "Номер уровня");
        return text(s("нажатие клавиши ") + k.keyName,
                    QStringLiteral("(etap") + num(in.level) + QStringLiteral("data.keyCode1==") + k.keyCode + QStringLiteral(")"));
    });
    // A double press is compared through dbkey and the key's dbkeyName, so unlike a single press
    // no level number is involved.
    c << item("PopupMenu5", p({"Двойное нажатие на клавишу..."}), V::Key, [](const EventInput &in) {
        const PhoneKey &k = chosenKey(in);
        return text(s("дв. нажатие клавиши ") + k.keyName, QStringLiteral("(dbkey==") + k.dbkeyName + QStringLiteral(")"));
    });
    c << item("PopupMenu5", p({"Нажатие на любую клавишу"}), V::None,
              [](const EventInput &) { return text(s("Любая клавиша"), QStringLiteral("(anykey==true)")); });
    c << item("PopupMenu6", p({"Сравнение скорости игрока со значением..."}), V::OneValue, VALUE_SET("скорость ", "(speed", ")"));
    c << item("PopupMenu6", p({"Сравнение числа жизней игрока со значением.."}), V::OneValue, VALUE_SET("жизни ", "(life", ")"));
    c << item("PopupMenu6", p({"Когда число жизней игрока равно нулю"}), V::None,
              [](const EventInput &) { return text(s("Число жизней равно 0"), QStringLiteral("(life==0)")); });
    c << item("PopupMenu6", p({"Сравнение очков со значением..."}), V::OneValue, VALUE_SET("очки ", "(hud_points", ")"));
    c << item("PopupMenu6", p({"Сравнение числа патронов со значением..."}), V::OneValue,
              VALUE_SET("патроны ", "(hud_ammo", ")"));
    c << item("PopupMenu6", p({"Сравнение номера оружия со значением..."}), V::OneValue,
              VALUE_SET("оружие ", "(hud_weapon", ")"));
    // obtime-(obtime/T)*T is the integer remainder of obtime by T. For T = 500, obtime 1000 gives
    // 1000-2*500 = 0 (true), and obtime 1010 gives 10 (false).
    c << item("PopupMenu7", p({"Каждую..."}), V::Time, [](const EventInput &in) {
        // The period divides the timer: zero would stop the game.
        if (in.time.units <= 0)
            throw Error(QStringLiteral("Период %1 (%2 мс) должен быть больше нуля").arg(in.time.caption).arg(in.time.units));
        return text(s("каждые ") + in.time.caption,
                    QStringLiteral("(obtime-(obtime/") + t(in) + QStringLiteral(")*") + t(in) + QStringLiteral("==0)"));
    });
    // The window is [T, T+10), so a tick landing anywhere in it counts. For T = 300 the condition
    // is true while obtime is 300..309.
    c << item("PopupMenu7", p({"Таймер равен значению..."}), V::Time, [](const EventInput &in) {
        return text(s("Таймер равен ") + in.time.caption,
                    QStringLiteral("((obtime>=") + t(in) + QStringLiteral(")&(obtime<") + t(in) + QStringLiteral("+10))"));
    });
    c << item("PopupMenu7", p({"Таймер больше значения..."}), V::Time, [](const EventInput &in) {
        return text(s("Таймер больше ") + in.time.caption, QStringLiteral("(obtime>") + t(in) + QStringLiteral(")"));
    });
    c << item("PopupMenu7", p({"Таймер меньше значения..."}), V::Time, [](const EventInput &in) {
        return text(s("Таймер меньше ") + in.time.caption, QStringLiteral("(obtime<") + t(in) + QStringLiteral(")"));
    });
    c << item("PopupMenu7", p({"Время вышло"}), V::None,
              [](const EventInput &) { return text(s("время вышло"), QStringLiteral("(hud_timeout)")); });

    // Active objects.
    c << item("PopupMenu8", p({"обнаружение объекта"}), V::Detection, detection);
    // Hidden and dead objects do not collide, and neither does an object with
    // itself: a group tested against itself asks whether a member touches
    // another member.
    c << item("PopupMenu8", p({"столкновение", "с активным объектом"}), V::ObjectNumber, [](const EventInput &in) {
        // n is the group being tested and m is the group it may touch. n is checked by
        // EventEntry::build; m is checked here.
        const int n = in.object, m = in.otherObject;
        needObject(m, "Номер объекта");
        const QString caption = s("столкновение ") + num(n) + s(" с ") + num(m);
        // When the group meets itself, touchesGroup takes the instance and the bare group number m
        // rather than a second instance. Only n is referenced, since it is the one group involved.
        if (n == m)
            return text(caption, QStringLiteral("(touchesGroup(") + inst(n) + QStringLiteral(",") + num(m) + QStringLiteral("))"),
                        {num(n)});
        return text(caption, QStringLiteral("(touches(") + inst(n) + QStringLiteral(",") + inst(m) + QStringLiteral("))"),
                    {num(n), num(m)});
    });
    c << disabled("PopupMenu8", p({"столкновение", "с любым фоновым объектом"}));
    // objtip uses the same codes as the mode actions in buildActions (1, 2, 3 and 5). A condition
    // on 5 therefore matches an object set by the "смерть" action.
    c << item("PopupMenu8", p({"режим", "спокойствие"}), V::None, OBJECT_TEST("спокойствие объекта ", "", "objtip", "==1"));
    c << item("PopupMenu8", p({"режим", "перемещение"}), V::None, OBJECT_TEST("перемещение объекта ", "", "objtip", "==2"));
    c << item("PopupMenu8", p({"режим", "атака"}), V::None, OBJECT_TEST("атака объекта ", "", "objtip", "==3"));
    c << item("PopupMenu8", p({"режим", "смерть"}), V::None, OBJECT_TEST("смерть объекта ", "", "objtip", "==5"));
    // The generated Java is "(obj[<instance>].getX()" followed by the value's code and ")". As
    // with VALUE_SET, the code carries the comparison.
    c << item("PopupMenu8", p({"координаты", "сравнение Х-координаты объекта со значением"}), V::OneValue,
              OBJECT_COMPARE("Х-координата объекта", "getX()"));
    c << item("PopupMenu8", p({"координаты", "сравнение Y-координаты объекта со значением"}), V::OneValue,
              OBJECT_COMPARE("Y-координата объекта", "getY()"));
    // vis_obj is indexed by the loop instance, so the test applies to each member of the group in
    // turn.
    c << item("PopupMenu8", p({"видимость", "если объект видимый"}), V::None, OBJECT_TEST("объект ", " видимый", "vis_obj", "==true"));
    c << item("PopupMenu8", p({"видимость", "если объект невидимый"}), V::None, OBJECT_TEST("объект ", " невидимый", "vis_obj", "==false"));
    c << item("PopupMenu8", p({"анимация", "сравнение текущего кадра со значением..."}), V::OneValue,
              OBJECT_COMPARE("номер кадра", "getFrame()"));
    c << disabled("PopupMenu8", p({"анимация", "какая анимация проигрывается?"}));

    // Texts and bars: the visibility conditions test text or bar N itself.
    c << item("PopupMenu9", p({"Видимость", "Видимый"}), V::None, ITEM_TEST("текст ", " видимый", "vis_text", "==true"));
    // ITEM_TEST indexes vis_text directly by n. A text is not a group, so there is no loop counter
    // and no reference.
    c << item("PopupMenu9", p({"Видимость", "Невидимый"}), V::None, ITEM_TEST("текст ", " невидимый", "vis_text", "==false"));
    c << item("PopupMenu9", p({"позиция равна..."}), V::OneValue, VALUE_SET("позиция ", "(nobject", ")"));
    c << item("PopupMenu10", p({"Видимость", "Видимый"}), V::None, ITEM_TEST("индикатор ", " видимый", "vis_bar", "==true"));
    c << item("PopupMenu10", p({"Видимость", "Невидимый"}), V::None, ITEM_TEST("индикатор ", " невидимый", "vis_bar", "==false"));
    c << item("PopupMenu10", p({"Значение равно..."}), V::OneValue, VALUE_SET("значение ", "(nobject", ")"));

    // Entries in menus 8 to 10 have their number range-checked by EventEntry::build before the
    // builder runs. This includes text and bar numbers, which share the limits::kinds bound.
    for (EventEntry &e : c)
        e.usesObject = e.menu == QLatin1String("PopupMenu8") || e.menu == QLatin1String("PopupMenu9")
            || e.menu == QLatin1String("PopupMenu10");
    return c;
}

// A mode action that makes the object follow or attack target group M: the
// object's target (tar_obj) is the target group's instance of the loop.
EventText modeWithTarget(const EventInput &in, const char *caption, int mode)
{
    // For mode 2, n = 1 and m = 4 this gives
    // "{objtip[gr_obj[1][kr1]]=2;kd=kr4;tar_obj[gr_obj[1][kr1]]=gr_obj[4][kr4];}". Both groups are
    // referenced.
    const int n = in.object, m = in.otherObject;
    needObject(m, "Номер объекта");
    return text(s(caption),
                QStringLiteral("{objtip[") + inst(n) + QStringLiteral("]=") + num(mode) + QStringLiteral(";kd=kr")
                    + num(m) + QStringLiteral(";tar_obj[") + inst(n) + QStringLiteral("]=") + inst(m) + QStringLiteral(";}"),
                {num(n), num(m)});
}

// Every action that has a builder yields a block starting with "{". EventEntry::build keys
// JavaForm::Block on that leading brace.
QList<EventEntry> buildActions()
{
    using V = ValueKind;
    QList<EventEntry> a;
    // The value's code becomes the right-hand side of delraspy, so it must be a complete
    // expression; checkJava in EventEntry::build rejects one that is not.
    a << item("pmSpecial", p({"установка края экрана", "верхняя сторона"}), V::ActionValue,
              VALUE_SET("верхний край экрана = ", "{delraspy=", ";}"));
    a << item("pmSpecial", p({"установка края экрана", "левая сторона"}), V::ActionValue,
              VALUE_SET("левый край экрана = ", "{delraspx=", ";}"));

    // Built by hand with no builder, so choosing it makes build throw. Its value and enabled flag
    // stay at EventEntry's defaults.
    EventEntry sound;
    sound.menu = QStringLiteral("pmSound");
    sound.path = p({"-----"});
    a << sound;

    // These two actions shift etap by one and need no input value.
    a << item("pmScript", p({"следующий уровень"}), V::None,
              [](const EventInput &) { return text(s("уровень+1"), QStringLiteral("{etap=etap+1;}")); });
    a << item("pmScript", p({"предыдущий уровень"}), V::None,
              [](const EventInput &) { return text(s("уровень-1"), QStringLiteral("{etap=etap-1;}")); });
    // The designer counts levels from 1, the level classes from 0.
    a << item("pmScript", p({"переход на уровень"}), V::ActionValue, VALUE_SET("уровень = ", "{etap=", "-1;}"));
    a << disabled("pmScript", p({"перезапуск текущего уровня"}));
    a << disabled("pmScript", p({"перезапуск игры"}));
    a << disabled("pmScript", p({"конец игры"}));

    a << disabled("pmObject", p({"создать объект"}));

    // The control flag is set by one action and restored by the other; both are fixed texts with
    // no value.
    a << item("pmControl", p({"управление игроком", "игнорировать"}), V::None,
              [](const EventInput &) { return text(s("управление: игнорировать"), QStringLiteral("{control=false;}")); });
    a << item("pmControl", p({"управление игроком", "вернуть"}), V::None,
              [](const EventInput &) { return text(s("управление: возобновить"), QStringLiteral("{control=true;}")); });

    // "установить" assigns the code and "добавить" writes "life=life+<code>". A code that begins
    // with a sign would join badly, and checkJava catches that.
    a << item("pmPlayer", p({"число жизней", "установить"}), V::ActionValue, VALUE_SET("жизни = ", "{life=", ";}"));
    a << item("pmPlayer", p({"число жизней", "добавить"}), V::ActionValue,
              VALUE_SET("увеличение жизней = ", "{life=life+", ";}"));
    a << item("pmPlayer", p({"скорость", "установить"}), V::ActionValue, VALUE_SET("скорость = ", "{score=", ";}"));
    a << item("pmPlayer", p({"скорость", "добавить"}), V::ActionValue, [](const EventInput &in) {
        return text(s("увеличение скорости = ") + in.value.caption,
                    QStringLiteral("{score=score+") + in.value.code + QStringLiteral(";}"));
    });
    // hud_points is the same field the "очки" condition compares, so a set here is seen by that
    // condition.
    a << item("pmPlayer", p({"очки", "установить"}), V::ActionValue, VALUE_SET("очки = ", "{hud_points=", ";}"));
    a << item("pmPlayer", p({"очки", "добавить"}), V::ActionValue,
              VALUE_SET("увеличение очков = ", "{hud_points=hud_points+", ";}"));
    a << item("pmPlayer", p({"патроны", "установить"}), V::ActionValue, VALUE_SET("патроны = ", "{hud_ammo=", ";}"));
    a << item("pmPlayer", p({"патроны", "добавить"}), V::ActionValue,
              VALUE_SET("увеличение патронов = ", "{hud_ammo=hud_ammo+", ";}"));
    a << item("pmPlayer", p({"оружие", "установить"}), V::ActionValue, VALUE_SET("оружие = ", "{hud_weapon=", ";}"));
    // The countdown takes its seconds from the value's code. Its end is tested by the "Время
    // вышло" condition through hud_timeout.
    a << item("pmPlayer", p({"обратный отсчёт", "запустить"}), V::ActionValue,
              VALUE_SET("обратный отсчёт, секунд: ", "{hud_countdown=", ";}"));

    // raspxobd is indexed by the loop instance, and the group is referenced so the action is tied
    // to it.
    a << item("pmObjects", p({"позиция", "задать Х"}), V::ActionValue, [](const EventInput &in) {
        return text(s("Х=") + in.value.caption,
                    QStringLiteral("{raspxobd[") + inst(in.object) + QStringLiteral("]=") + in.value.code + QStringLiteral(";}"),
                    {num(in.object)});
    });
    a << item("pmObjects", p({"позиция", "задать Y"}), V::ActionValue, [](const EventInput &in) {
        return text(s("Y=") + in.value.caption,
                    QStringLiteral("{raspyobd[") + inst(in.object) + QStringLiteral("]=") + in.value.code + QStringLiteral(";}"),
                    {num(in.object)});
    });
    // These calls go to the instance's obj entry, with no value. The frame is read back by the
    // "номер кадра" condition.
    a << item("pmObjects", p({"анимация", "изменить", "номер кадра", "следующий"}), V::None,
              OBJECT_SET("кадр анимации: следующий", "obj", ".nextFrame();"));
    a << item("pmObjects", p({"анимация", "изменить", "номер кадра", "предыдущий"}), V::None,
              OBJECT_SET("кадр анимации: предыдущий", "obj", ".prevFrame();"));
    a << disabled("pmObjects", p({"анимация", "изменить", "номер кадра", "установить"}));
    a << disabled("pmObjects", p({"анимация", "изменить", "тип анимации"}));
    a << disabled("pmObjects", p({"анимация", "изменить", "скорость анимации"}));
    a << disabled("pmObjects", p({"анимация", "остановить"}));
    a << disabled("pmObjects", p({"анимация", "начать"}));
    a << item("pmObjects", p({"видимость", "видимый"}), V::None, OBJECT_SET("видимый", "vis_obj", "=true;"));
    a << item("pmObjects", p({"видимость", "невидимый"}), V::None, OBJECT_SET("невидимый", "vis_obj", "=false;"));
    // The toggle reads and writes the same vis_obj cell for each instance inside one block, using
    // if/else.
    a << item("pmObjects", p({"видимость", "изменить"}), V::None, [](const EventInput &in) {
        const QString v = QStringLiteral("vis_obj[") + inst(in.object) + QStringLiteral("]");
        return text(s("изменение видимости"),
                    QStringLiteral("{if(") + v + QStringLiteral("==false){") + v + QStringLiteral("=true;}else{") + v
                        + QStringLiteral("=false;}}"),
                    {num(in.object)});
    });
    // Mode 1 needs no target, unlike modes 2 and 3 below, which go through modeWithTarget and ask
    // for a TargetObject.
    a << item("pmObjects", p({"режим", "спокойствие"}), V::None, OBJECT_SET("режим: спокойствие", "objtip", "=1;"));
    a << item("pmObjects", p({"режим", "преследование"}), V::TargetObject,
              [](const EventInput &in) { return modeWithTarget(in, "режим: преследование", 2); });
    a << item("pmObjects", p({"режим", "атака"}), V::TargetObject,
              [](const EventInput &in) { return modeWithTarget(in, "режим: атака", 3); });
    a << disabled("pmObjects", p({"режим", "избегание"}));
    a << item("pmObjects", p({"режим", "смерть"}), V::None, OBJECT_SET("режим: смерть", "objtip", "=5;"));
    a << disabled("pmObjects", p({"уничтожить"}));

    // Only pmObjects entries carry an object number to check. The other action menus act on player
    // or game fields.
    for (EventEntry &e : a)
        e.usesObject = e.menu == QLatin1String("pmObjects");
    return a;
}

} // namespace

// Steps run in a fixed order: builder present, object number in range, value entered, builder
// call, Java shape, loop room. Each step throws Error and nothing is returned partially built.
EventText EventEntry::build(const EventInput &input) const
{
    // Entries made by disabled(), and the hand-built sound entry, reach this throw.
    if (!builder)
        throw Error(QStringLiteral("Пункт \"%1\" ничего не создаёт").arg(path.join(QStringLiteral(" > "))));
    if (usesObject)
        needObject(input.object, "Номер объекта");
    // An empty value is what a dismissed dialog leaves; it would leave a hole in the Java.
    const bool valueMissing = value == ValueKind::Time ? input.time.caption.isEmpty()
        : (value == ValueKind::OneValue || value == ValueKind::TwoValue || value == ValueKind::ActionValue)
            && input.value.code.isEmpty();
    // Time is judged by its caption and the three value kinds by their code. Key, Detection,
    // ObjectNumber, TargetObject and None are not checked here; their builders check what they
    // need.
    if (valueMissing)
        throw Error(QStringLiteral("Значение не введено для пункта \"%1\"").arg(path.join(QStringLiteral(" > "))));
    // The builder may throw on its own, for a bad second group, an unknown key, a negative radius
    // or a zero period.
    EventText built = builder(input);
    // The pieces may each be fine and still join badly ("life+" and "+5" give
    // "life++5"); what goes into the game must be whole Java.
    checkJava(built.java, built.java.startsWith(QLatin1Char('{')) ? JavaForm::Block : JavaForm::Condition, built.caption);
    // The Java must also fit the loop room. addConditionRow and cellRow call requireLoopRoom
    // again, where cellRow measures the row's condition and the action together.
    requireLoopRoom(built.java);
    return built;
}

// The local static is built once, and C++ makes that first build thread-safe. The list lives until
// the program ends, so pointers from findEntry into it stay valid.
const QList<EventEntry> &conditionCatalogue()
{
    static const QList<EventEntry> list = buildConditions();
    return list;
}

const QList<EventEntry> &actionCatalogue()
{
    static const QList<EventEntry> list = buildActions();
    return list;
}

// This is a linear scan that returns the first entry whose menu and path both match. The pointer
// refers into `catalogue` itself, and it is null when nothing matches.
const EventEntry *findEntry(const QList<EventEntry> &catalogue, const QString &menu, const QStringList &path)
{
    for (const EventEntry &e : catalogue) {
        if (e.menu == menu && e.path == path)
            return &e;
    }
    return nullptr;
}

// Columns 1 to 7 have fixed menus, with columns 2 and 7 both mapping to pmSound. Columns 8 to 16
// give pmObjects only for an active kind. Anything else, such as column 9 with activeKind false or
// column 0, gives an empty string.
QString actionMenuOfColumn(int column, bool activeKind)
{
    static const char *const fixed[] = {"pmSpecial", "pmSound", "pmScript", "pmObject", "pmControl", "pmPlayer", "pmSound"};
    if (column >= 1 && column <= 7)
        return QLatin1String(fixed[column - 1]);
    if (column >= 8 && column <= 16 && activeKind)
        return QStringLiteral("pmObjects");
    return QString();
}

namespace {

// The message names count + 1, the row that was about to be added. For a table with 40 rows it
// reports row 41.
QString noRoomMessage(const Level &level)
{
    return QStringLiteral("Строка %1 не помещается: в таблице событий уровня не больше %2 строк")
        .arg(level.events.count() + 1)
        .arg(limits::eventRows);
}

} // namespace

void requireRoomForRow(const Level &level)
{
    if (level.events.isFull())
        throw Error(noRoomMessage(level));
}

// Loop room is checked before anything is stored, so a condition that is too long leaves the table
// unchanged. The row count is returned after the append, so the first row on an empty table
// returns 1.
int addConditionRow(Level &level, const EventText &condition)
{
    requireLoopRoom(condition.java);
    EventRow row;
    row.kind = QStringLiteral("event");
    row.caption = condition.caption;
    row.condition = condition.java;
    row.condRefs = condition.refs;
    level.events.append(std::move(row), noRoomMessage(level));
    return level.events.count();
}

namespace {

// The row and column are checked first. Then the row's existing condition and the new action's
// Java are checked together for loop room. The returned reference points into level.events and
// holds only until that list changes.
EventRow &cellRow(Level &level, int row, int column, const EventText &action)
{
    if (!level.events.contains(row))
        throw Error(QStringLiteral("Строки %1 нет в таблице событий (строк: %2)").arg(row).arg(level.events.count()));
    if (column < 1 || column > limits::actionColumns)
        throw Error(QStringLiteral("Столбец %1 вне диапазона 1..%2").arg(column).arg(limits::actionColumns));
    EventRow &e = level.events[row];
    requireLoopRoom(e.condition, action.java);
    return e;
}

} // namespace

// Any actions already in the cell are replaced by this one. actionCount still rises by one on
// every call, including when the cell held actions before.
void placeAction(Level &level, int row, int column, const EventText &action)
{
    EventRow &e = cellRow(level, row, column, action);
    e.setActions(column, {{action.caption, action.java, action.refs}});
    ++level.actionCount;
}

// The cell's list is copied, extended and written back, so earlier actions keep their order and
// the new one runs last.
void appendAction(Level &level, int row, int column, const EventText &action)
{
    EventRow &e = cellRow(level, row, column, action);
    QList<CellAction> actions = e.actions(column);
    actions.append({action.caption, action.java, action.refs});
    e.setActions(column, actions);
    ++level.actionCount;
}

} // namespace torvane
