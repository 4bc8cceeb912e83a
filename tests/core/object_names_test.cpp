// Objects are named "<name> <number>" wherever the editor shows them: the
// number is the one the events and the game use, the name that of the kind.

#include "core/build/projectcheck.h"
#include "core/events/catalogue.h"
#include "core/events/objectnames.h"
#include "core/level/objectproperties.h"
#include "core/model/error.h"
#include "tests/support/placing.h"
#include "tests/support/testsupport.h"

using namespace torvane;

namespace {

// A level with active kinds "Призрак" (ghost.oba), "slime" renamed "Слизень",
// a kind without object file (picture bat.bmp), and one background kind.
Level namedLevel()
{
    Level l;
    const char *files[] = {"Призрак.oba", "slime.oba", ""};
    for (const char *file : files) {
        ActiveKind k;
        k.objectFile = QString::fromUtf8(file);
        k.bmpName = QStringLiteral("bat.bmp");
        k.kindIndex = l.activeKinds.count() + 1;
        l.activeKinds.append(k, {});
    }
    l.activeKinds[2].name = QStringLiteral("Слизень");
    BackgroundKind wall;
    wall.objectFile = QStringLiteral("walls.obf");
    l.backgroundKinds.append(wall, {});
    return l;
}

EventText built(const QList<EventEntry> &catalogue, const char *menu, QStringList path, int object, int other)
{
    const EventEntry *entry = findEntry(catalogue, QLatin1String(menu), path);
    EXPECT_NE(entry, nullptr) << path.join('>').toStdString();
    EventInput in;
    in.object = object;
    in.otherObject = other;
    in.detection = {0, 50, other};
    in.value.caption = QStringLiteral(">5");
    in.value.code = QStringLiteral(">5");
    return entry->build(in);
}

} // namespace

TEST(ObjectNames, KindsAndPlacedObjectsAreNamedByTheirKind)
{
    Level l = namedLevel();
    placeActive(l, 2, 10, 10);
    placeActive(l, 1, 40, 10);
    placeBackground(l, 1, 0, 0);
    const struct {
        QString shown, expected;
    } cases[] = {
        {activeKindLabel(l, 1), QStringLiteral("Призрак 1")},
        {activeKindLabel(l, 2), QStringLiteral("Слизень 2")},
        {activeKindLabel(l, 3), QStringLiteral("bat 3")},
        {activeKindLabel(l, 4), QStringLiteral("объект 4")},
        {placedActiveLabel(l, 1), QStringLiteral("Слизень 2")},
        {placedActiveLabel(l, 2), QStringLiteral("Призрак 1")},
        {placedActiveLabel(l, 3), QString()},
        {backgroundKindLabel(l, 1), QStringLiteral("walls 1")},
        {placedBackgroundLabel(l, 1), QStringLiteral("walls 1")},
        {backgroundKindLabel(l, 2), QStringLiteral("фон 2")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.shown, c.expected);
}

// Every catalogue caption that names an object group by its bare number shows
// the group's label instead; the stored caption and the Java keep the numbers.
TEST(ObjectNames, EventCaptionsNameTheGroupsTheirJavaNames)
{
    const Level l = namedLevel();
    const QList<EventEntry> &c = conditionCatalogue();
    const QList<EventEntry> &a = actionCatalogue();
    const QStringList collision{QStringLiteral("столкновение"), QStringLiteral("с активным объектом")};
    const struct {
        EventText text;
        const char *shown;
    } cases[] = {
        {built(c, "PopupMenu8", collision, 1, 2), "столкновение Призрак 1 с Слизень 2"},
        {built(c, "PopupMenu8", collision, 2, 2), "столкновение Слизень 2 с Слизень 2"},
        {built(c, "PopupMenu8", {QStringLiteral("режим"), QStringLiteral("смерть")}, 2, 0), "смерть объекта Слизень 2"},
        {built(c, "PopupMenu8", {QStringLiteral("видимость"), QStringLiteral("если объект невидимый")}, 1, 0),
         "объект Призрак 1 невидимый"},
        {built(c, "PopupMenu8", {QStringLiteral("координаты"), QStringLiteral("сравнение Х-координаты объекта со значением")},
               3, 0),
         "Х-координата объекта bat 3 >5"},
        {built(c, "PopupMenu8", {QStringLiteral("обнаружение объекта")}, 1, 2),
         "обнаружение Слизень 2 объектом Призрак 1 от 0 до 50"},
        {built(a, "pmObjects", {QStringLiteral("режим"), QStringLiteral("преследование")}, 1, 2),
         "режим: преследование Слизень 2"},
        {built(a, "pmObjects", {QStringLiteral("видимость"), QStringLiteral("невидимый")}, 1, 0), "невидимый"},
        // Texts are no group: "текст 1" stays as it is.
        {built(c, "PopupMenu9", {QStringLiteral("Видимость"), QStringLiteral("Видимый")}, 1, 0), "текст 1 видимый"},
        {built(c, "PopupMenu1", {QStringLiteral("Всегда")}, 0, 0), "Всегда"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(namedCaption(l, k.text.caption, k.text.java), QString::fromUtf8(k.shown)) << k.text.caption.toStdString();

    // A number the Java does not name as a group is left alone: the caption
    // is what a file held, not what the catalogue builds.
    EXPECT_EQ(namedCaption(l, QStringLiteral("столкновение 1 с 2"), QStringLiteral("(touches(gr_obj[1][kr1],x))")),
              QStringLiteral("столкновение Призрак 1 с 2"));
    EXPECT_EQ(namedCaption(l, QStringLiteral("столкновение 1 с 2 и ещё"), QStringLiteral("(gr_obj[1][kr1])")),
              QStringLiteral("столкновение 1 с 2 и ещё"));
}

TEST(ObjectNames, ObjectsLyingExactlyOnOneAnotherAreCounted)
{
    Level l = namedLevel();
    placeActive(l, 1, 10, 10);   // 1
    placeActive(l, 1, 10, 10);   // 2: on 1
    placeActive(l, 2, 10, 10);   // 3: another kind there
    placeActive(l, 1, 11, 10);   // 4: a pixel aside
    placeActive(l, 1, 10, 10);   // 5: on 1, deleted
    l.placedActives[5].visible = false;
    placeBackground(l, 1, 0, 0);
    placeBackground(l, 1, 0, 0);
    const struct {
        int placed, expected;
    } actives[] = {{1, 2}, {2, 2}, {3, 1}, {4, 1}, {5, 0}, {6, 0}};
    for (const auto &c : actives)
        EXPECT_EQ(activesStackedWith(l, c.placed), c.expected) << c.placed;
    EXPECT_EQ(backgroundsStackedWith(l, 1), 2);

    // The chooser lists what lies under the pointer, topmost first.
    const QList<level::LevelItem> under = level::objectsAt(l, {15, 15});
    using level::SlotSort;
    // Actives have no size until drawn; give them their frames.
    for (PlacedActive &a : l.placedActives)
        a.width = a.height = 12;
    const QList<level::LevelItem> drawn = level::objectsAt(l, {15, 15});
    EXPECT_EQ(drawn, (QList<level::LevelItem>{{SlotSort::Active, 4}, {SlotSort::Active, 3}, {SlotSort::Active, 2},
                                              {SlotSort::Active, 1}}))
        << "no background without a map; the deleted active is not listed";
    EXPECT_TRUE(under.isEmpty());
}

TEST(ObjectNames, PropertiesRenameAndSetTheKindOrRefuseWholly)
{
    Level l = namedLevel();
    placeActive(l, 1, 0, 0);
    placeBackground(l, 1, 0, 0);
    const level::LevelItem ghost{level::SlotSort::Active, 1}, wall{level::SlotSort::Background, 1};
    level::setObjectProperties(l, ghost, {QStringLiteral("Дух"), 3, 0});
    level::setObjectProperties(l, wall, {QString(), 0, 1});
    EXPECT_EQ(placedActiveLabel(l, 1), QStringLiteral("Дух 1"));
    EXPECT_EQ(l.activeState.movementType[1], 3);
    EXPECT_EQ(l.backgroundKinds[1].obstacle, 1);
    EXPECT_EQ(level::objectProperties(l, ghost), (level::ObjectProperties{QStringLiteral("Дух"), 3, 0}));

    const Level before = l;
    for (const QString &bad : {QStringLiteral(" Дух"), QStringLiteral("a\tb"), QString(41, QLatin1Char('x')),
                               QStringLiteral("鬼")}) {
        EXPECT_THROW(level::setObjectProperties(l, ghost, {bad, 1, 0}), Error) << bad.toStdString();
        EXPECT_EQ(l, before) << "nothing changes: " << bad.toStdString();
    }
    EXPECT_THROW(level::setObjectProperties(l, {level::SlotSort::Active, 2}, {}), Error);
}

// The check window and the mapped compiler messages name the object.
TEST(ObjectNames, ProblemPlacesNameTheirObject)
{
    Project p;
    p.level(1) = namedLevel();
    placeActive(p.level(1), 2, 0, 0);
    placeActive(p.level(1), 1, 0, 0);
    p.level(1).activeKinds[1].name = QStringLiteral("Дух %1"); // a name is no message template
    Problem object;
    object.place = Problem::Place::Object;
    object.level = 1;
    object.object = 1;
    Problem action;
    action.place = Problem::Place::Event;
    action.level = 1;
    action.eventRow = 2;
    action.column = 9;
    Problem fixed = action;
    fixed.column = 3;
    Problem percent = object;
    percent.object = 2;
    for (Problem *pr : {&object, &action, &fixed, &percent})
        nameProblemObject(p, *pr);
    EXPECT_EQ(problemPlace(object), QStringLiteral("Этап 1, Слизень 2 (активный объект 1)"));
    EXPECT_EQ(problemPlace(percent), QStringLiteral("Этап 1, Дух %1 1 (активный объект 2)"));
    EXPECT_EQ(problemPlace(action), QStringLiteral("Этап 1, событие 2, действие 9 (Слизень 2)"));
    EXPECT_EQ(problemPlace(fixed), QStringLiteral("Этап 1, событие 2, действие 3"));
}
