/*
 * Tests how values become Java. translateValue maps value words, digits and operators to Java
 * tokens, dropping spaces. compareOneValue, compareTwoValues and enterValue return a caption built
 * from the typed text together with the translated code. relations lists six comparison buttons in
 * a fixed order. timerValue turns minutes, seconds and hundredths into one count of units.
 * addReference and referenceList keep a list of up to five references.
 */
#include "core/events/references.h"
#include "core/events/valueexpr.h"
#include "core/model/error.h"
#include "tests/support/testsupport.h"

using namespace torvane;

TEST(TranslateValue, TranslatesTheVocabularyLeftToRight)
{
    // Words joined without a separator are still translated ("высоташирина" gives "heightwidth"),
    // so translation alone does not judge whether the result is a valid expression. Object forms
    // take one digit from 1 to 9 inside [объектN].
    const struct {
        const char *text;
        const char *java;
    } cases[] = {
        {"", ""},
        {"10", "10"},
        {"1 2", "12"},
        {"5-3", "5-3"},
        {"0123456789/*-+()", "0123456789/*-+()"},
        {"21", "21"}, // "2" is tried before "1" in a pass, so "1" waits for the next
        {" скорость + 5 ", "speed+5"},
        {"(жизни-1)/2", "(life-1)/2"},
        {"часы+минуты+секунды+сотые", "obtime_hour+obtime_minute+obtime_second+obtime_hundred"},
        {"высоташирина", "heightwidth"},
        {"сум_объекты*уровень-число", "nobject*level-number"},
        {"Х[объект2]*2", "obj[2].getX()*2"},
        {"Y[объект9]", "obj[9].getY()"},
        {"Xn[объект3]-Yn[объект1]", "raspxobd[3]-raspyobd[1]"},
        {"1+Х[объект1]Y[объект2]Xn[объект3]Yn[объект4]", "1+obj[1].getX()obj[2].getY()raspxobd[3]raspyobd[4]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(translateValue(QString::fromUtf8(c.text)), QString::fromUtf8(c.java)) << c.text;

    // Long texts are translated whole, never cut short.
    const QString longText = QStringLiteral("жизни+").repeated(300) + QStringLiteral("1");
    EXPECT_EQ(translateValue(longText), QStringLiteral("life+").repeated(300) + QStringLiteral("1"));
}

TEST(TranslateValue, RefusesTextOutsideTheVocabularyNamingIt)
{
    // Each refusal must quote the whole text in double quotes. Matching is case-sensitive, so a
    // capitalised word is refused, and Cyrillic Х and Latin X count as different letters.
    const char *cases[] = {
        "abc",
        "1.5",
        "1,5",
        "5 ?",
        "скоростьx",
        "Скорость",
        "X[объект1]",   // Latin X without "n"
        "Х[объект12]",  // two-digit object
        "Х[объект0]",
        "Х[объект",
        "Х[объект2",
        "Х[объект2)",   // ")" is not the closing bracket
        "Xn[объектa]",
        "]",
    };
    for (const char *c : cases) {
        const QString text = QString::fromUtf8(c);
        EXPECT_ERROR_CONTAINS(translateValue(text), QStringLiteral("\"") + text + QStringLiteral("\""));
    }
}

TEST(ValueDialogs, ComparisonsAndActionValueReturnCaptionAndJava)
{
    // The caption keeps the typed text as entered, spaces included, while the code drops them: " 5
    // " gives caption "== 5 " and code "==5".
    EXPECT_EQ(compareOneValue(Relation::Greater, QStringLiteral("жизни")), (ValueResult{QStringLiteral(">жизни"), QStringLiteral(">life")}));
    EXPECT_EQ(compareOneValue(Relation::Equal, QStringLiteral(" 5 ")), (ValueResult{QStringLiteral("== 5 "), QStringLiteral("==5")}));
    EXPECT_EQ(compareTwoValues(QStringLiteral("скорость"), Relation::Less, QStringLiteral("10")),
              (ValueResult{QStringLiteral("скорость<10"), QStringLiteral("speed<10")}));
    EXPECT_EQ(compareTwoValues(QStringLiteral("Х[объект1]"), Relation::NotEqual, QStringLiteral("Xn[объект1]")),
              (ValueResult{QStringLiteral("Х[объект1]!=Xn[объект1]"), QStringLiteral("obj[1].getX()!=raspxobd[1]")}));
    EXPECT_EQ(enterValue(QStringLiteral("уровень + 1")), (ValueResult{QStringLiteral("уровень + 1"), QStringLiteral("level+1")}));

    const struct {
        Relation relation;
        const char *caption;
        const char *text;
    } buttons[] = {
        {Relation::Equal, "равно", "=="},           {Relation::NotEqual, "не равно", "!="},
        {Relation::Greater, "больше", ">"},          {Relation::GreaterOrEqual, "больше или равно", ">="},
        {Relation::Less, "меньше", "<"},             {Relation::LessOrEqual, "меньше или равно", "<="},
    };
    ASSERT_EQ(relations().size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(relations()[i].relation, buttons[i].relation);
        EXPECT_EQ(relations()[i].caption, QString::fromUtf8(buttons[i].caption));
        EXPECT_EQ(relations()[i].text, QString::fromUtf8(buttons[i].text));
        EXPECT_EQ(compareOneValue(buttons[i].relation, QStringLiteral("2")).code, QString::fromUtf8(buttons[i].text) + QStringLiteral("2"));
    }
}

TEST(ValueDialogs, EmptyOrForeignValueIsRefused)
{
    // A null string and spaces alone are both refused as nothing entered, in every one of the
    // three functions and in either operand.
    for (const QString &bad : {QString(), QStringLiteral("   ")}) {
        EXPECT_ERROR_CONTAINS(compareOneValue(Relation::Equal, bad), QStringLiteral("не введено"));
        EXPECT_ERROR_CONTAINS(enterValue(bad), QStringLiteral("не введено"));
        EXPECT_ERROR_CONTAINS(compareTwoValues(QStringLiteral("1"), Relation::Equal, bad), QStringLiteral("не введено"));
    }
    EXPECT_ERROR_CONTAINS(compareTwoValues(QStringLiteral("1,5"), Relation::Equal, QStringLiteral("1")), QStringLiteral("\"1,5\""));
    EXPECT_ERROR_CONTAINS(compareTwoValues(QStringLiteral("1"), Relation::Equal, QStringLiteral("x")), QStringLiteral("\"x\""));
    EXPECT_ERROR_CONTAINS(enterValue(QStringLiteral("жизнь")), QStringLiteral("\"жизнь\""));
}

TEST(ValueDialogs, TimeValueInMilliseconds)
{
    const struct {
        const char *m, *s, *h;
        const char *caption;
        int units;
    } cases[] = {
        {"1", "30", "0", "1/30/0", 90000},
        {"0", "0", "5", "0/0/5", 50},
        {"0", "2", "50", "0/2/50", 2500},
        {" 1 ", "0,5", "0.25", " 1 /0,5/0.25", 60502}, // 60502.5 rounds to the even neighbour
        {"0", "0", "0.75", "0/0/0.75", 8},
        {"-1", "0", "0", "-1/0/0", -60000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(timerValue(QString::fromUtf8(c.m), QString::fromUtf8(c.s), QString::fromUtf8(c.h)),
                  (TimeResult{QString::fromUtf8(c.caption), c.units}))
            << c.caption;

    EXPECT_ERROR_CONTAINS(timerValue(QString(), QStringLiteral("1"), QStringLiteral("0")),
                          QStringLiteral("'' is not a valid floating point value"));
    EXPECT_ERROR_CONTAINS(timerValue(QStringLiteral("0"), QStringLiteral("1 с"), QStringLiteral("0")),
                          QStringLiteral("'1 с' is not a valid floating point value"));
    // 100000 minutes would be 6 000 000 000 units, above 2147483647. The refusal quotes the
    // caption.
    EXPECT_ERROR_CONTAINS(timerValue(QStringLiteral("100000"), QStringLiteral("0"), QStringLiteral("0")),
                          QStringLiteral("100000/0/0"));
}

TEST(AddReference, AppendsAfterTheLastFilledSlotUnlessItHoldsTheSame)
{
    // References are numbered from 1. A new value goes after the last filled slot unless that slot
    // already holds it; only the last filled slot is compared, so 1, 2 plus 1 appends. A sixth
    // value is dropped when all five slots are full.
    const struct {
        QStringList before;
        const char *added;
        QStringList after;
    } cases[] = {
        {{}, "3", {"3"}},
        {{"3"}, "3", {"3"}},
        {{"2"}, "2", {"2"}},
        {{"1", "2"}, "1", {"1", "2", "1"}},
        {{"1", "2"}, "2", {"1", "2"}},
        {{"1", "2", "3", "4", "5"}, "6", {"1", "2", "3", "4", "5"}},
        {{"", "2"}, "7", {"7", "2"}}, // an empty first slot takes it, whatever follows
    };
    for (const auto &c : cases) {
        References list;
        for (int i = 0; i < c.before.size(); ++i)
            list[i + 1] = c.before[i];
        addReference(list, QString::fromUtf8(c.added));
        References expected;
        for (int i = 0; i < c.after.size(); ++i)
            expected[i + 1] = c.after[i];
        EXPECT_EQ(list, expected) << c.before.join(',').toStdString() << " + " << c.added;
    }
    // Building from 2, 1, 1, 2 must equal building from 2, 1, 2: the repeated neighbouring 1 is
    // dropped, as addReference does.
    EXPECT_EQ(referenceList({"2", "1", "1", "2"}), referenceList({"2", "1", "2"}));
}
