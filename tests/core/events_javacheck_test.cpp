/*
 * Tests the checks that guard event text. enterValue and the two comparisons must accept only
 * values whose translation is an integer expression, and refuse the rest with a reason and the
 * start of the text. checkJava must accept only whole fragments of the requested form. A catalogue
 * entry's build must refuse a value that joins badly with its own Java. Placing actions and adding
 * condition rows must refuse events that name more object groups than the loops allow. Every
 * refusal is expected as a thrown Error.
 */
#include "core/events/catalogue.h"
#include "core/events/javacheck.h"
#include "core/events/valueexpr.h"
#include "core/model/error.h"
#include "tests/support/testsupport.h"

using namespace torvane;

// The accepted values cover unary minus in several positions, nested brackets, object coordinates,
// digits split by a space (joined into one number), zero, and both ends of the 32-bit signed
// range.
TEST(ValueCheck, AcceptsValuesWhoseTranslationIsAnIntegerExpression)
{
    const char *good[] = {
        "жизни+1",
        "(Х[объект1]+2)*3",
        "-5",
        "5+-3",
        "5-(-3)",
        "-(жизни)",
        "((1))",
        "скорость*2/3",
        "Yn[объект2]-Xn[объект1]",
        "1 2",
        "0",
        "2147483647",
        "-2147483648",
    };
    for (const char *g : good)
        EXPECT_NO_THROW(enterValue(QString::fromUtf8(g))) << g;
}

TEST(ValueCheck, RefusesValuesThatAreNoIntegerExpressionSayingWhy)
{
    // The expected reasons quote translated tokens, not the raw text: "5 5 скорость" is reported
    // between «55» and «скорость» because the space between digits is dropped. "2147483648" is one
    // past the largest int and is refused, while "-2147483648" above is accepted.
    const struct {
        const char *text;
        const char *why;
    } bad[] = {
        {"скорость5", "между «скорость» и «5»"},
        {"5скорость", "между «5» и «скорость»"},
        {"5 5 скорость", "между «55» и «скорость»"},
        {"жизнискорость", "между «жизни» и «скорость»"},
        {"жизни(", "между «жизни» и «(»"},
        {"(жизни", "не закрыта скобка «(»"},
        {"жизни)", "лишняя закрывающая скобка «)»"},
        {"()", "нет значения"},
        {"5+", "после знака «+» не хватает значения"},
        {"*5", "перед знаком «*» не хватает значения"},
        {"5*/2", "не хватает значения"},
        {"5--3", "«--»"},
        {"5++3", "«++»"},
        {"(5)(6)", "без знака"},
        {"Х[объект1]Х[объект2]", "без знака"},
        {"08", "начинается с нуля"},
        {"010", "начинается с нуля"},
        {"2147483648", "слишком велико"},
        {"99999999999999999999", "слишком велико"},
    };
    for (const auto &b : bad) {
        const QString text = QString::fromUtf8(b.text);
        try {
            enterValue(text);
            // ADD_FAILURE keeps the loop running, so every wrongly accepted value is reported in
            // one run.
            ADD_FAILURE() << "accepted " << b.text;
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(b.why))) << b.text << ": " << e.message().toStdString();
            // The message must also quote the entered text after «, cut to its first 20
            // characters, so long values appear only in part.
            EXPECT_TRUE(e.message().contains(QStringLiteral("«") + text.left(20))) << e.message().toStdString();
        }
        // The comparisons refuse it alike, in either place.
        EXPECT_THROW(compareOneValue(Relation::Less, text), Error) << b.text;
        // Here the bad text is the right-hand operand behind a valid "1", so the check must reach
        // the second value too.
        EXPECT_THROW(compareTwoValues(QStringLiteral("1"), Relation::Equal, text), Error) << b.text;
    }
}

// Conditions must be one bracketed boolean and blocks must be braced statements, each ending in a
// semicolon, as the refused "{etap=etap+1}" and bare "life=1;" show. touches, touchesGroup and
// present must get the right number and kind of arguments, and their result may not be used as a
// number. nextFrame may stand as a statement but may not be assigned to or assigned from. An empty
// fragment is refused even in Integer form.
TEST(JavaCheck, FragmentsMustBeWholeConditionsAndBlocks)
{
    const struct {
        const char *java;
        JavaForm form;
        bool ok;
    } cases[] = {
        {"(obtime>0)", JavaForm::Condition, true},
        {"((obtime>=2500)&(obtime<2500+10))", JavaForm::Condition, true},
        {"(etap_level==\"end\")", JavaForm::Condition, true},
        {"(obj[gr_obj[1][kr1]].collidesWith(obj[gr_obj[2][kr2]],false))", JavaForm::Condition, true},
        {"(etap2data.keyCode1==53)", JavaForm::Condition, true},
        {"(dbkey==star)", JavaForm::Condition, true},
        // The game's tests of objects: their number of object numbers, a boolean.
        {"(touches(gr_obj[1][kr1],gr_obj[2][kr2]))", JavaForm::Condition, true},
        {"(touchesGroup(gr_obj[1][kr1],1))", JavaForm::Condition, true},
        {"((obtime>0)&(present(gr_obj[1][kr1])))", JavaForm::Condition, true},
        {"(touches(gr_obj[1][kr1]))", JavaForm::Condition, false},
        {"(present(1,2))", JavaForm::Condition, false},
        {"(present(true))", JavaForm::Condition, false},
        {"(present(1)+1>0)", JavaForm::Condition, false},
        {"(collides(1,2))", JavaForm::Condition, false},
        {"{if(vis_obj[gr_obj[1][kr1]]==false){vis_obj[gr_obj[1][kr1]]=true;}else{vis_obj[gr_obj[1][kr1]]=false;}}",
         JavaForm::Block, true},
        {"{objtip[gr_obj[1][kr1]]=2;kd=kr3;}", JavaForm::Block, true},
        {"{obj[gr_obj[1][kr1]].nextFrame();}", JavaForm::Block, true},
        {"{etap=5-1;}", JavaForm::Block, true},
        {"(speed+1)", JavaForm::Condition, false},       // a number, not a condition
        {"(life==)", JavaForm::Condition, false},
        {"(obtime>0", JavaForm::Condition, false},
        {"(etap2data.keyCode1==)", JavaForm::Condition, false},
        {"(life&&1)", JavaForm::Condition, false},
        {"{life=life++5;}", JavaForm::Block, false},
        {"{life=;}", JavaForm::Block, false},
        {"{5;}", JavaForm::Block, false},
        {"{etap=etap+1}", JavaForm::Block, false},
        {"{control=5;}", JavaForm::Block, false},        // a number into a boolean
        {"{obj[gr_obj[1][kr1]].nextFrame()=1;}", JavaForm::Block, false},
        {"{life=obj[1].nextFrame();}", JavaForm::Block, false},
        {"life=1;", JavaForm::Block, false},
        {"", JavaForm::Integer, false},
    };
    for (const auto &c : cases) {
        const QString java = QString::fromUtf8(c.java);
        if (c.ok)
            EXPECT_NO_THROW(checkJava(java, c.form)) << c.java;
        else
            EXPECT_THROW(checkJava(java, c.form), Error) << c.java;
    }
}

// "+5" passes as a value alone, but the add action puts it after "life+", and build refuses the
// resulting "++". So build judges the joined Java, not just the value. In brackets the same value
// gives "{life=life+(+5);}".
TEST(JavaCheck, ValuesThatJoinBadlyWithTheirActionAreRefused)
{
    // findEntry looks the entry up by menu name and caption path. ASSERT_NE stops the test before
    // a null entry is used.
    const EventEntry *add = findEntry(actionCatalogue(), QStringLiteral("pmPlayer"),
                                      {QStringLiteral("число жизней"), QStringLiteral("добавить")});
    ASSERT_NE(add, nullptr);
    EventInput in;
    in.value = enterValue(QStringLiteral("+5")); // fine alone
    EXPECT_ERROR_CONTAINS(add->build(in), QStringLiteral("«++»"));
    in.value = enterValue(QStringLiteral("(+5)"));
    EXPECT_EQ(add->build(in).java, QStringLiteral("{life=life+(+5);}"));
}

// A row's condition and the action in each cell share the kr loops, and together they may name at
// most five groups. The condition names 1 and 2. Action a adds 3, 4 (through kr4) and 5, for five
// groups. Action b sits in another cell and adds only 6, for three. Action d names 3, 4, 5 and 6,
// which makes six, so it is refused with the full list.
TEST(EventRows, AnEventNamingMoreGroupsThanTheLoopsAllowIsRefused)
{
    // Builds an EventText from a caption and Java, with its third member left empty.
    auto text = [](const char *caption, const char *java) {
        return EventText{QString::fromUtf8(caption), QString::fromUtf8(java), {}};
    };
    Level level;
    // The condition names groups 1 and 2; each action adds its own.
    addConditionRow(level, text("c", "(obj[gr_obj[1][kr1]].collidesWith(obj[gr_obj[2][kr2]],false))"));
    placeAction(level, 1, 1, text("a", "{objtip[gr_obj[3][kr3]]=2;kd=kr4;vis_obj[gr_obj[5][kr5]]=true;}"));
    placeAction(level, 1, 2, text("b", "{objtip[gr_obj[6][kr6]]=2;kd=kr1;}")); // another cell: its own loops
    EXPECT_ERROR_CONTAINS(placeAction(level, 1, 3, text("d", "{objtip[gr_obj[3][kr3]]=2;kd=kr4;vis_obj[gr_obj[5][kr5]]=kr6;}")),
                          QStringLiteral("6 групп объектов (1, 2, 3, 4, 5, 6)"));
    // The refused placement leaves cell 3 of row 1 empty and the action count unchanged.
    EXPECT_FALSE(level.events[1].hasAction(3));
    EXPECT_EQ(level.actionCount, 2);
    // A condition that alone names kr1 to kr6 is refused outright, and no row is added.
    EXPECT_ERROR_CONTAINS(addConditionRow(level, text("e", "(kr1+kr2+kr3+kr4+kr5+kr6>0)")), QStringLiteral("не больше 5"));
    EXPECT_EQ(level.rowCount(), 1);
}
