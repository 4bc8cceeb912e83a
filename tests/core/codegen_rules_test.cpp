// Template expansion, event lines and the checks of the data class.

#include "core/codegen/eventcode.h"
#include "core/codegen/leveldata.h"
#include "tests/core/codegen_support.h"
#include "core/model/textfile.h"

using namespace torvane;
using namespace codegen_test;

// Each case gives a template, a level number and the expected text. Every line loses its leading
// blanks and control characters but keeps its trailing ones, blank lines vanish, and a lone CR or
// LF ends a line just as CR LF does. Every output line ends in CR LF. Only the exact spellings
// Etap0 and etap0 take the number, even before a digit, so etap01 at level 2 gives etap21. Level 0
// changes nothing, and an empty or all-blank template gives empty text.
TEST(ExpandTemplate, DropsLeadingBlanksAndBlankLinesAndRenamesLevelNames)
{
    const struct {
        QByteArray templ;
        int n;
        QByteArray expected;
    } cases[] = {
        {"  int x; // Etap0 etap0", 2, "int x; // Etap2 etap2\r\n"},
        {"int etap01;", 2, "int etap21;\r\n"},
        {"xEtap0etap0Etap00", 10, "xEtap10etap10Etap100\r\n"},
        {"Etap0 etap0", 0, "Etap0 etap0\r\n"},
        {"\r\n\n \t\x01\x1f a  \r\n\r\n\tb\n", 1, "a  \r\nb\r\n"},
        {"a\rb\r\n", 1, "a\r\nb\r\n"},
        {"ETAP0 etaP0", 3, "ETAP0 etaP0\r\n"},
        {"\xcf\xf0\xe8 Etap0", 1, "\xcf\xf0\xe8 Etap1\r\n"},
        {"", 1, ""},
        {" \r\n\t\r\n ", 1, ""},
    };
    // The template is streamed after a failure so the failing case can be told apart.
    for (const auto &c : cases)
        EXPECT_EQ(expandTemplate(c.templ, c.n).toStdString(), c.expected.toStdString()) << c.templ.toStdString();
}

// A line opens one for loop per distinct, non-empty reference: condition references first, then
// the action's in their order. It wraps condition and action as if(C){A}; and closes one brace per
// loop, so with no references only the if remains.
TEST(EventLine, LoopsOverEachReferenceOnce)
{
    const QString c = QStringLiteral("C"), a = QStringLiteral("A");
    // The loop over the objects of group r, for example counter kr3 running from 0 to kol_obj[3]-1
    // when r is 3.
    auto loop = [](int r) { return QStringLiteral("for(int kr%1=0;kr%1<=kol_obj[%1]-1;kr%1++){").arg(r); };
    const struct {
        QStringList cond, action;
        QString expected;
    } cases[] = {
        {{}, {}, QStringLiteral("if(C){A};")},
        {{"1"}, {"1", "2"}, loop(1) + loop(2) + QStringLiteral("if(C){A};}}")},
        // A reference the line already loops over opens no second loop, and does
        // not stop a later, different one.
        {{"1"}, {"2", "2"}, loop(1) + loop(2) + QStringLiteral("if(C){A};}}")},
        {{}, {"3", "", "3", "1"}, loop(3) + loop(1) + QStringLiteral("if(C){A};}}")},
        {{"1", "3"}, {"3", "1", "4"}, loop(1) + loop(3) + loop(4) + QStringLiteral("if(C){A};}}}")},
        {{"", "2"}, {}, loop(2) + QStringLiteral("if(C){A};}")},
    };
    for (const auto &t : cases) {
        EventRow row;
        row.kind = QStringLiteral("event");
        row.condition = c;
        // Condition references are numbered from 1, as addRow numbers them.
        for (int j = 0; j < t.cond.size(); ++j)
            row.condRefs[j + 1] = t.cond[j];
        setAction(row, 7, a, t.action);
        // Only column 7 holds an action, so the line is built from that column.
        EXPECT_EQ(eventLine(row, 7), t.expected) << t.cond.join(',').toStdString() << " / " << t.action.join(',').toStdString();
    }
}

// The ten group and comment rows carry actions yet give no lines. The event row gives one line per
// action, ordered by column (2 before 20). The row of kind Event, with only a caption in column 1,
// gives none, which leaves three lines.
TEST(EventLines, EveryEventRowEveryActionInOrder)
{
    Level l;
    for (int i = 1; i <= 10; ++i)
        setAction(addRow(l, i % 2 ? QStringLiteral("group") : QStringLiteral("comment")), 1, QStringLiteral("{skip();}"));
    EventRow &r11 = addRow(l, QStringLiteral("event"), QStringLiteral("(p)"));
    setAction(r11, 20, QStringLiteral("{last();}"));
    setAction(r11, 2, QStringLiteral("{second();}"));
    addRow(l, QStringLiteral("Event"), QStringLiteral("(q)")).actionCaptions[1] = QStringLiteral("x");
    setAction(addRow(l, QStringLiteral("event"), QStringLiteral("(r)")), 1, QStringLiteral("{first();}"));
    ASSERT_EQ(l.events.count(), 13);
    EXPECT_EQ(eventLines(l), (QStringList{QStringLiteral("if((p)){{second();}};"), QStringLiteral("if((p)){{last();}};"),
                                          QStringLiteral("if((r)){{first();}};")}));
}

TEST(BehaviourClass, RefusesAFragmentThatCannotBeOneWindows1251Line)
{
    for (const QString &code : {QStringLiteral("{a=\"✓\";}"), QStringLiteral("{a=1;\nb=2;}")}) {
        Level l;
        addRow(l, QStringLiteral("comment"));
        setAction(addRow(l, QStringLiteral("event"), QStringLiteral("(c)")), 4, code);
        // Level 3 is written to Etap2.java, and the comment row counts as events row 1, so the
        // event is row 2. Both a character outside Windows-1251 and a line break inside the code
        // are refused, and the error names this place.
        EXPECT_ERROR_CONTAINS(behaviourClass(kTemplate, l, 3), QStringLiteral("файл Etap2.java, уровень 3, строка событий 2, действие 4"));
    }
}

// A reference is accepted only when the loops of the line declare it. kr followed by a group
// number must be among the row's references, and at most five groups fit one line. A reference
// with a leading zero, a sign, letters or the value 101 is refused, quoted as written. skr7 and
// kr7x are not read as loop counters, so they pass.
TEST(BehaviourClass, RefusesReferencesTheLoopsCannotDeclare)
{
    const struct {
        QStringList condRefs, actionRefs;
        QString condition, action;
        const char *message; // empty: accepted
    } cases[] = {
        {{"1"}, {"1", "2"}, "(obj[gr_obj[1][kr1]].getX()>0)", "{kd=kr2;}", ""},
        {{"1"}, {}, "(kr1>0)", "{a=kr12;}", "Объект группы 12 не входит в ссылки строки"},
        {{"1", "2", "3", "4", "5"}, {}, "(kr1+kr2+kr3+kr4+kr5>0)", "{kd=kr6;}", "не больше 5 групп"},
        {{}, {}, "(skr7>0)", "{kr7x=1;}", ""},
        {{"101"}, {}, "(kr101>0)", "{a=1;}", "Номер объекта «101» недопустим"},
        {{}, {"-1"}, "(a)", "{a=1;}", "Номер объекта «-1» недопустим"},
        {{"01"}, {}, "(a)", "{a=1;}", "Номер объекта «01» недопустим"},
        {{"x"}, {}, "(a)", "{a=1;}", "Номер объекта «x» недопустим"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.condition.toStdString() + " " + c.action.toStdString());
        Level l;
        EventRow &row = addRow(l, QStringLiteral("event"), c.condition, c.condRefs);
        setAction(row, 2, c.action, c.actionRefs);
        // An empty message marks a case that must generate without an error.
        if (QByteArray(c.message).isEmpty())
            EXPECT_NO_THROW(behaviourClass(kTemplate, l, 1));
        else {
            EXPECT_ERROR_CONTAINS(behaviourClass(kTemplate, l, 1), QString::fromUtf8(c.message));
            // On level 1 the class file is Etap0.java, and the only event row is row 1.
            EXPECT_ERROR_CONTAINS(behaviourClass(kTemplate, l, 1), QStringLiteral("(файл Etap0.java, уровень 1, строка событий 1, действие 2)"));
        }
    }
}

// Each row has a condition of over 400 characters and two group loops, and every action column
// holds code, so the events cannot fit one method. The class must chain methods, each holding at
// most 6000 characters of loop lines.
TEST(BehaviourClass, EventsTooLongForOneMethodContinueInTheNext)
{
    Level l;
    const QString condition = QStringLiteral("(obj[gr_obj[1][kr1]].getX()-obj[gr_obj[2][kr2]].getX()<%1)").arg(QString(400, QLatin1Char('7')));
    for (int r = 1; r <= limits::eventRows; ++r) {
        EventRow &row = addRow(l, QStringLiteral("event"), condition, {QStringLiteral("1"), QStringLiteral("2")});
        for (int a = 1; a <= limits::actionColumns; ++a)
            setAction(row, a, QStringLiteral("{objtip[gr_obj[1][kr1]]=%1;}").arg(a));
    }
    // Splitting on LF leaves each line with its CR, which trimmed() removes before comparing.
    const QList<QByteArray> lines = behaviourClass(kTemplate, l, 1).split('\n');
    // Starts at 1 because the template's own method is events(), so the first continuation is
    // events1.
    int methods = 1;
    qsizetype inMethod = 0;
    for (const QByteArray &line : lines) {
        // A continuation line calls the next method, closes the current one and opens the next:
        // events1();}void events1(){, then events2 and so on.
        if (line.startsWith("events")) {
            EXPECT_EQ(line.trimmed(), QStringLiteral("events%1();}void events%1(){").arg(methods).toLatin1());
            ++methods;
            inMethod = 0;
        } else if (line.startsWith("for(")) {
            // The length of event lines is summed per method and reset at each continuation.
            inMethod += line.trimmed().size();
            EXPECT_LE(inMethod, 6000);
        }
    }
    EXPECT_GT(methods, 30) << "400 lines of about 500 characters";
    // Splitting must neither lose nor repeat anything. Each condition starts with (, so each row
    // and action pair shows exactly one if((.
    EXPECT_EQ(behaviourClass(kTemplate, l, 1).count("if(("), limits::eventRows * limits::actionColumns);
}

// A kind reference is read as a number: blanks around it are allowed, the decimal separator may be
// a comma or a point, and an exponent is allowed. It is then rounded half to even, so 1,49 gives
// 1, 1.5 gives 2 and 2,5 gives 2.
TEST(LevelDataClass, PlacedObjectsFindTheirKindThroughKindRef)
{
    // Kind 1 is 10 wide, kind 2 is 20 wide: the width shows which kind was taken.
    const struct {
        const char *kindRef;
        int width;
    } cases[] = {{"2", 20}, {" 1 ", 10}, {"1,49", 10}, {"1.5", 20}, {"2,5", 20}, {"1e0", 10}};
    for (const auto &c : cases) {
        Project p;
        Level &l = p.level(1);
        addActiveKind(l, QStringLiteral("a.oba"), 10, 1, {});
        addActiveKind(l, QStringLiteral("b.oba"), 20, 1, {});
        addBackgroundKind(l, QStringLiteral("c.obf"), 10, 1, 0, 0, {});
        addBackgroundKind(l, QStringLiteral("d.obf"), 20, 1, 0, 0, {});
        placeActive(l, 1, 0, 0);
        placeBackground(l, 1, 0, 0);
        // The reference is overwritten after placing, so the generator reads this text rather than
        // what placing stored.
        l.placedActives[1].kindRef = QString::fromLatin1(c.kindRef);
        l.placedBackgrounds[1].kindRef = QString::fromLatin1(c.kindRef);
        const QList<QByteArray> lines = levelDataClass(p, 1).bytes.split('\n');
        // Rows 8 and 18 of the generated class hold the width tables of the two sorts of placed
        // object, with one entry each since one object of each sort is placed.
        EXPECT_EQ(lines[18].trimmed(), "int[]tileWidthob={" + QByteArray::number(c.width) + ",};") << c.kindRef;
        EXPECT_EQ(lines[8].trimmed(), "int[]tileWidth={" + QByteArray::number(c.width) + ",};") << c.kindRef;
    }
}

// These are refused: text that is no number, an empty text, a value that rounds to 0 (0,5 rounds
// half to even), a kind beyond the two the level holds, a negative kind, and a value out of range.
// The error names the file, the level, and the sort and number of the object.
TEST(LevelDataClass, KindRefThatNamesNoKindIsRefusedNamingLevelAndObject)
{
    const struct {
        const char *kindRef;
        const char *message;
    } cases[] = {
        {"abc", "'abc' is not a valid floating point value"},
        {"", "'' is not a valid floating point value"},
        {"0,5", "вид 0"},
        {"3", "вид 3, а видов такого объекта в уровне 2"},
        {"-1", "вид -1"},
        {"1e12", "вне допустимого диапазона"},
    };
    for (bool active : {true, false}) {
        for (const auto &c : cases) {
            Project p;
            // Level 2 is used only once the project counts two levels, and its data class is
            // Etap1data.java.
            p.levelCount = 2;
            Level &l = p.level(2);
            addActiveKind(l, QStringLiteral("a.oba"), 10, 1, {});
            addActiveKind(l, QStringLiteral("b.oba"), 20, 1, {});
            addBackgroundKind(l, QStringLiteral("c.obf"), 10, 1, 0, 0, {});
            addBackgroundKind(l, QStringLiteral("d.obf"), 20, 1, 0, 0, {});
            placeActive(l, 1, 0, 0);
            placeBackground(l, 1, 0, 0);
            // Two objects of each sort are placed, so the broken one is object 2, and the message
            // must name that number rather than the first.
            placeActive(l, 1, 0, 0);
            placeBackground(l, 1, 0, 0);
            (active ? l.placedActives[2].kindRef : l.placedBackgrounds[2].kindRef) = QString::fromLatin1(c.kindRef);
            const QString where = active ? QStringLiteral("файл Etap1data.java, уровень 2, активный объект 2")
                                         : QStringLiteral("файл Etap1data.java, уровень 2, фоновый объект 2");
            try {
                levelDataClass(p, 2);
                // Reached only when no error was thrown.
                ADD_FAILURE() << "accepted kindRef " << c.kindRef;
            } catch (const Error &e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(where)) << e.message().toStdString();
            }
        }
    }
}

// Each placed background takes its obstacle flag, its cells and its solid tiles from the kind it
// refers to. The tables therefore hold one entry per placed object in placing order: kinds 1, 2,
// 1, 2 give false, true, false, true.
TEST(LevelDataClass, ObstacleFlagsAndSolidTilesFollowTheKindOfEachPlacedBackground)
{
    Project p;
    Level &l = p.level(1);
    addBackgroundKind(l, QStringLiteral("a.obf"), 8, 8, 1, 1, {1}, 0);
    addBackgroundKind(l, QStringLiteral("b.obf"), 8, 8, 1, 1, {2}, 1);
    l.backgroundKinds[1].solidTiles = {2, 7};
    // Kind 2 placed twice, after kind 1: both copies block; no kind numbered 3 or 4 is needed.
    for (int kind : {1, 2, 1, 2})
        placeBackground(l, kind, 0, 0);
    const QList<QByteArray> lines = levelDataClass(p, 1).bytes.split('\n');
    EXPECT_EQ(lines[3].trimmed(), "boolean[]fon_obstacle={false,true,false,true,};");
    EXPECT_EQ(lines[11].trimmed(), "int[][]pole={{1,},{2,},{1,},{2,},};");
    // The line is matched together with the CR that splitting on LF leaves, and without a fixed
    // row index.
    EXPECT_TRUE(lines.contains("int[][]fon_solid={{2,7,},{},{2,7,},{},};\r"));
}

// A picture name must be a bare file name that fits a Java string literal in Windows-1251. A
// quote, a tab, a folder separator, .. and an empty name are refused, and each message names the
// active object.
TEST(LevelDataClass, PictureNamesMustStandInAJavaString)
{
    const struct {
        QString pngName;
        const char *message;
    } refused[] = {
        {QStringLiteral("say\"hi\".png"), "строку Java"},
        {QStringLiteral("tab\there.png"), "ожидается имя файла без папки"},
        {QStringLiteral("sub/hero.png"), "ожидается имя файла без папки"},
        {QStringLiteral("sub\\hero.png"), "ожидается имя файла без папки"},
        {QStringLiteral(".."), "ожидается имя файла без папки"},
        {QString(), "ожидается имя файла без папки"},
        {QStringLiteral("zh中.png"), "Windows-1251"},
    };
    for (const auto &c : refused) {
        Project p;
        Level &l = p.level(1);
        addActiveKind(l, QStringLiteral("a.oba"), 1, 1, {});
        placeActive(l, 1, 0, 0);
        l.activeKinds[1].pngName = c.pngName;
        try {
            levelDataClass(p, 1);
            ADD_FAILURE() << "accepted " << c.pngName.toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("активный объект 1"))) << e.message().toStdString();
        }
    }

    // For accepted names, a Cyrillic name is written as Windows-1251 bytes after a slash, and a
    // name without an extension gains .png.
    Project p;
    Level &l = p.level(1);
    addBackgroundKind(l, QStringLiteral("земля.obf"), 1, 1, 0, 0, {});
    placeBackground(l, 1, 0, 0);
    addActiveKind(l, QStringLiteral("hero.oba"), 1, 1, {});
    placeActive(l, 1, 0, 0);
    l.activeKinds[1].pngName = QStringLiteral("hero"); // no extension: ".png" is added
    const LevelDataClass data = levelDataClass(p, 1);
    // The class is made of Windows-1251 bytes, so the expected name is encoded the same way.
    EXPECT_TRUE(data.bytes.contains("String[]adfon={\"/" + encode1251(QStringLiteral("земля.png")) + "\",};\r\n"));
    EXPECT_TRUE(data.bytes.contains("String[]adobj={\"/hero.png\",};\r\n"));
    // One picture per kind: the background kind was added first, yet it is listed second.
    ASSERT_EQ(data.pictures.size(), 2);
    EXPECT_EQ(data.pictures[0].name, QStringLiteral("hero.png")) << "actives are declared first";
    EXPECT_EQ(data.pictures[1].name, QStringLiteral("земля.png"));
}
