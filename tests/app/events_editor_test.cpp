/*
 * Tests the events editor pane through EventsFixture. It checks the object column headers, rows
 * added through the condition chooser, and actions placed through each column's menu. It also
 * covers dialogs that are dismissed or refuse a value, the twenty-row limit, group and comment
 * rows, switching levels, object references as undo steps, and rows that survive save and open.
 * Helpers from events_support script each modal dialog before the command that opens it. Each test
 * then checks both the level model and the pane's widgets, and f.dialogs.errors collects the
 * messages the user would see.
 */
#include "tests/app/events_support.h"
#include "core/events/objectnames.h"

#include "core/events/references.h"
#include "core/model/projectfile.h"
#include "app/shell/scenariopane.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUndoStack>

using torvane::EventText;

namespace {

// One condition to add: the chooser icon and popup menu, the item path, how the value dialog is
// answered, and the caption, Java and references the row must end with.
struct ConditionCase {
    const char *icon, *menu;
    QStringList path;
    DialogAnswer answer;
    QString caption, java;
    QStringList refs;
};

} // namespace

TEST(EventsEditor, ShowingThePaneLaysOutTheObjectColumns)
{
    EventsFixture f;
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    // columns() is indexed from 0 here while header buttons count from 1: headerButton(9) shows
    // cols[8], as the removed picture below shows.
    const auto &cols = f.pane->columns();
    using torvane::eventstable::EventObject;
    EXPECT_EQ(cols[7].object, EventObject::Active);
    EXPECT_EQ(cols[7].iconFile, QStringLiteral("hero.bmp"));
    EXPECT_EQ(cols[8].iconFile, QStringLiteral("ghost2.bmp"));
    EXPECT_EQ(cols[9].object, EventObject::Text);
    EXPECT_EQ(cols[10].object, EventObject::Bar);
    EXPECT_EQ(cols[10].iconFile, QStringLiteral("life.bmp"));
    EXPECT_EQ(cols[11].iconFile, QStringLiteral("event7.bmp"));
    for (int c = 1; c <= 20; ++c) {
        QToolButton *h = f.pane->headerButton(c);
        // The headers follow the 201-pixel "Все события" button, 33 pixels apart. Header 1 is at x
        // 201 and header 20 at x 828.
        EXPECT_EQ(h->geometry(), QRect(201 + 33 * (c - 1), 0, 33, 33));
        EXPECT_FALSE(h->icon().isNull()) << c;
    }
    EXPECT_EQ(f.pane->allEventsButton()->text(), QStringLiteral("Все события"));
    EXPECT_EQ(f.pane->allEventsButton()->geometry(), QRect(0, 0, 201, 33));
    EXPECT_EQ(f.pane->eventsSurface()->width(), 860);

    // A picture that cannot be loaded is named; the other columns are set all the same.
    QFile::remove(QDir(f.project().projectDir).filePath(QStringLiteral("objects/ghost2.bmp")));
    f.main->eventsEditorClick();
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("ghost2.bmp"))) << f.dialogs.errors[0].toStdString();
    EXPECT_TRUE(f.pane->headerButton(9)->icon().isNull());
    EXPECT_FALSE(f.pane->headerButton(10)->icon().isNull());
}

TEST(EventsEditor, RowsAddedThroughTheChooser)
{
    EventsFixture f;
    // The timer case 0/2/50 is 2 seconds and 50 hundredths, or 2500 ms, so its Java holds for
    // obtime from 2500 up to but not including 2510. Key SpeedButton12 ("5") becomes code 53, the
    // character code of '5'.
    const ConditionCase cases[] = {
        {"imEvent1", "PopupMenu1", items({"Всегда"}), {}, "Всегда", "(obtime>0)", {}},
        {"imEvent6", "PopupMenu6", items({"Сравнение скорости игрока со значением..."}),
         compareOne("RadioButton3", "жизни"), "скорость >жизни", "(speed>life)", {}},
        {"imEvent1", "PopupMenu1", items({"Сравнение двух значений"}),
         compareTwo("скорость", "RadioButton5", "10"), "скорость<10", "(speed<10)", {}},
        {"imevent7", "PopupMenu7", items({"Таймер равен значению..."}), timeValue("0", "2", "50"),
         "Таймер равен 0/2/50", "((obtime>=2500)&(obtime<2500+10))", {}},
        {"imEvent5", "PopupMenu5", items({"Нажатие на клавишу..."}), key("SpeedButton12"), "нажатие клавиши 5",
         "(etap1data.keyCode1==53)", {}},
        {"imevent9", "PopupMenu8", items({"обнаружение объекта"}), detection(10, 50, 1), "обнаружение от 10 до 50",
         "((obj[gr_obj[2][kr2]].getX()-obj[gr_obj[1][kr1]].getX()<50)&(obj[gr_obj[2][kr2]].getX()-obj[gr_obj[1][kr1]]"
         ".getX()>-50)&(obj[gr_obj[2][kr2]].getY()-obj[gr_obj[1][kr1]].getY()<50)&(obj[gr_obj[2][kr2]].getY()-obj[gr_"
         "obj[1][kr1]].getY()>-50)&((obj[gr_obj[2][kr2]].getX()-obj[gr_obj[1][kr1]].getX()>10)|(obj[gr_obj[2][kr2]]."
         "getX()-obj[gr_obj[1][kr1]].getX()<-10)|(obj[gr_obj[2][kr2]].getY()-obj[gr_obj[1][kr1]].getY()>10)|(obj[gr_"
         "obj[2][kr2]].getY()-obj[gr_obj[1][kr1]].getY()<-10)))&(objtip[gr_obj[2][kr2]]!=5)&(present(gr_obj[1][kr1]))",
         {"2", "1"}},
        {"imevent8", "PopupMenu8", items({"столкновение", "с активным объектом"}), number(2), "столкновение 1 с 2",
         "(touches(gr_obj[1][kr1],gr_obj[2][kr2]))", {"1", "2"}},
        {"imevent9", "PopupMenu8", items({"режим", "атака"}), {}, "атака объекта 2", "(objtip[gr_obj[2][kr2]]==3)",
         {"2"}},
        {"imevent8", "PopupMenu8", items({"координаты", "сравнение Х-координаты объекта со значением"}),
         compareOne("RadioButton4", "Х[объект2]"), "Х-координата объекта1 >=Х[объект2]",
         "(obj[gr_obj[1][kr1]].getX()>=obj[2].getX())", {"1"}},
        {"im_t1", "PopupMenu9", items({"Видимость", "Невидимый"}), {}, "текст 1 невидимый",
         "(vis_text[1]==false)", {}},
        {"im_l1", "PopupMenu10", items({"Значение равно..."}), compareOne("RadioButton1", "3"), "значение ==3",
         "(nobject==3)", {}},
    };
    int rows = 0;
    for (const ConditionCase &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // addRow goes through the chooser with the icon, menu and item path, and `answer` handles
        // any value dialog that follows.
        addRow(f, c.icon, c.menu, c.path, c.answer);
        ++rows;
        const torvane::Level &level = f.level();
        ASSERT_EQ(level.rowCount(), rows);
        EXPECT_EQ(level.eventCount(), rows) << "one stored row per row, whatever the dialog";
        // Rows are numbered from 1, so the row just added is events[rows].
        const torvane::EventRow &row = level.events[rows];
        EXPECT_EQ(row.kind, QStringLiteral("event"));
        EXPECT_EQ(row.caption, c.caption);
        EXPECT_EQ(row.condition, c.java);
        EXPECT_EQ(filled(row.condRefs), c.refs);
        EXPECT_TRUE(f.pane->rowButton(rows)->isVisibleTo(f.pane));
        EXPECT_EQ(f.pane->rowButton(rows)->text(), QString::number(rows));
        // The label names the objects (two lines when long), cut where it must be.
        const QString shown = f.pane->rowLabel(rows)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QChar(0x2026));
        EXPECT_TRUE(torvane::namedCaption(level, c.caption, c.java).startsWith(shown)) << shown.toStdString();
    }
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(f.level().actionCount, 0);
    EXPECT_TRUE(f.main->isModified());
    // Only row buttons for existing rows are visible.
    EXPECT_FALSE(f.pane->rowButton(rows + 1)->isVisibleTo(f.pane));
    // Row r's button starts at y 33 r, below the 33-pixel header. Row 2's button is at y 66.
    EXPECT_EQ(f.pane->rowLabel(1)->geometry().topLeft(), QPoint(40, 43));
    EXPECT_EQ(f.pane->rowButton(2)->geometry(), QRect(0, 66, 33, 33));
}

TEST(EventsEditor, DismissedDialogsAddNoRow)
{
    EventsFixture f;
    addRow(f, "imEvent1", "PopupMenu1", items({"Всегда"}));
    ASSERT_EQ(f.level().rowCount(), 1);
    const torvane::EventRow before = f.level().events[1];
    // Saving first lets the test check below that no dismissed dialog marks the project as
    // modified.
    ASSERT_TRUE(f.main->saveClick());

    const struct {
        const char *icon, *menu;
        QStringList path;
        DialogAnswer answer;
    } cases[] = {
        {"imEvent6", "PopupMenu6", items({"Сравнение скорости игрока со значением..."}), pressButton("cancelButton")},
        {"imEvent6", "PopupMenu6", items({"Сравнение числа жизней игрока со значением.."}), closeBox()},
        {"imEvent1", "PopupMenu1", items({"Сравнение двух значений"}), pressButton("cancelButton")},
        {"imevent7", "PopupMenu7", items({"Каждую..."}), pressButton("bCancel")},
        {"imEvent5", "PopupMenu5", items({"Нажатие на клавишу..."}), closeBox()},
        {"imEvent5", "PopupMenu5", items({"Двойное нажатие на клавишу..."}), closeBox()},
        {"imevent8", "PopupMenu8", items({"обнаружение объекта"}), closeBox()},
        {"imevent8", "PopupMenu8", items({"столкновение", "с активным объектом"}), closeBox()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.join(QStringLiteral(" > ")).toStdString());
        // Each dismissal, whether by cancel button or by closing the box, leaves the single row in
        // place and adds no button.
        addRow(f, c.icon, c.menu, c.path, c.answer);
        EXPECT_EQ(f.level().rowCount(), 1);
        EXPECT_EQ(f.level().eventCount(), 1);
        EXPECT_FALSE(f.pane->rowButton(2)->isVisibleTo(f.pane));
    }
    // The chooser closed without a choice.
    whenModal([](QWidget *w) { w->close(); });
    f.main->newEventRowClick();

    EXPECT_EQ(f.level().rowCount(), 1);
    EXPECT_EQ(f.level().events[1].caption, before.caption);
    // Nothing changed since the save, so the project stays unmodified.
    EXPECT_FALSE(f.main->isModified());
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

TEST(EventsEditor, RefusedValuesKeepTheirDialogOpen)
{
    EventsFixture f;
    // A value outside the vocabulary, then a good one.
    addRow(f, "imEvent6", "PopupMenu6", items({"Сравнение скорости игрока со значением..."}), [&f](QWidget *w) {
        // "скорость,5" is refused. The dialog stays open, and the message quotes the typed text.
        type(w, "valueEdit", QStringLiteral("скорость,5"));
        click(w, "confirmButton");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(f.dialogs.errors.size(), 1);
        EXPECT_TRUE(f.dialogs.errors.value(0).contains(QStringLiteral("скорость,5")))
            << f.dialogs.errors.value(0).toStdString();
        // Without a relation chosen, the condition uses "==".
        type(w, "valueEdit", QStringLiteral("5"));
        click(w, "confirmButton");
    });
    ASSERT_EQ(f.level().rowCount(), 1);
    EXPECT_EQ(f.level().events[1].condition, QStringLiteral("(speed==5)"));

    // A time that is no number, then a period of zero, then one second.
    addRow(f, "imevent7", "PopupMenu7", items({"Каждую..."}), [&f](QWidget *w) {
        // A non-number gives the same floating point message that number parsing gives elsewhere.
        timeValue(QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("0"))(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(f.dialogs.errors.value(1), QStringLiteral("'x' is not a valid floating point value"));
        // A period of zero is refused with a third message.
        timeValue(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"))(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(f.dialogs.errors.size(), 3);
        // One second is accepted. With integer division, obtime - (obtime/1000)*1000 is 0 on each
        // whole second: for obtime 2000 it is 2000 - 2000 = 0.
        timeValue(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"))(w);
    });
    ASSERT_EQ(f.level().rowCount(), 2);
    EXPECT_EQ(f.level().events[2].condition, QStringLiteral("(obtime-(obtime/1000)*1000==0)"));

    // Object 0 for a collision, then object 1.
    addRow(f, "imevent8", "PopupMenu8", items({"столкновение", "с активным объектом"}), [&f](QWidget *w) {
        // Object 0 is refused, so the dialog stays open and a fourth message is added.
        number(0)(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(f.dialogs.errors.size(), 4);
        number(1)(w);
    });
    ASSERT_EQ(f.level().rowCount(), 3);
    EXPECT_EQ(filled(f.level().events[3].condRefs), QStringList{"1"}) << "the second 1 equals the last slot";
}

TEST(EventsEditor, ValuesThatAreNoJavaAndObjectsBeyondTheLevelAreRefused)
{
    EventsFixture f;
    addRow(f, "imEvent6", "PopupMenu6", items({"Сравнение скорости игрока со значением..."}), [&f](QWidget *w) {
        // Two words with no operator between them, an unbalanced bracket, and numbers and words
        // side by side are all refused, and each case keeps the dialog open.
        for (const char *bad : {"скорость5", "жизни(", "5 5 скорость"}) {
            type(w, "valueEdit", QString::fromUtf8(bad));
            click(w, "confirmButton");
            EXPECT_TRUE(w->isVisible()) << bad;
        }
        ASSERT_EQ(f.dialogs.errors.size(), 3);
        // The message names the two neighbouring words that lack an operator between them.
        EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("между «скорость» и «5»"))) << f.dialogs.errors[0].toStdString();
        EXPECT_TRUE(f.dialogs.errors[1].contains(QStringLiteral("«жизни(»"))) << f.dialogs.errors[1].toStdString();
        // A word plus a number is valid, and it turns into Java as "life+1".
        type(w, "valueEdit", QStringLiteral("жизни+1"));
        click(w, "confirmButton");
    });
    ASSERT_EQ(f.level().rowCount(), 1);
    EXPECT_EQ(f.level().events[1].condition, QStringLiteral("(speed==life+1)"));

    addRow(f, "imevent8", "PopupMenu8", items({"столкновение", "с активным объектом"}), [&f](QWidget *w) {
        // Object numbers run from 1 to 100. 101 is refused with that range in the message, and 100
        // is accepted.
        number(101)(w);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(f.dialogs.errors.size(), 4);
        EXPECT_TRUE(f.dialogs.errors[3].contains(QStringLiteral("Номер объекта 101 недопустим: номер должен быть от 1 до 100")))
            << f.dialogs.errors[3].toStdString();
        number(100)(w);
    });
    ASSERT_EQ(f.level().rowCount(), 2);
    EXPECT_EQ(filled(f.level().events[2].condRefs), (QStringList{"1", "100"}));
}

TEST(EventsEditor, ChooserShowsTheLevelsObjectsOnly)
{
    EventsFixture f(7, 0, 2);
    whenModal([](QWidget *w) {
        auto *chooser = qobject_cast<ConditionChooser *>(w);
        if (!chooser) {
            ADD_FAILURE() << "no chooser";
            w->close();
            return;
        }
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Новое событие"));
        EXPECT_EQ(chooser->size(), QSize(515, 315));
        // The active object icons imevent8 to imevent12 sit 48 pixels apart at y 96. For example,
        // k = 12 puts its icon at x 208.
        for (int k = 8; k <= 12; ++k) {
            QLabel *icon = chooser->icon(QStringLiteral("imevent%1").arg(k));
            if (!icon) {
                ADD_FAILURE() << "no icon " << k;
                continue;
            }
            EXPECT_FALSE(icon->pixmap().isNull()) << k;
            EXPECT_EQ(icon->geometry(), QRect(16 + 48 * (k - 8), 96, 33, 33));
        }
        EXPECT_EQ(chooser->icon(QStringLiteral("imevent13")), nullptr) << "five active icons at most";
        EXPECT_TRUE(chooser->icon(QStringLiteral("im_t1"))->pixmap().isNull());
        EXPECT_FALSE(chooser->icon(QStringLiteral("im_l2"))->pixmap().isNull());
        EXPECT_TRUE(chooser->icon(QStringLiteral("im_l3"))->pixmap().isNull());
        EXPECT_FALSE(chooser->icon(QStringLiteral("imevent7"))->pixmap().isNull());
        // An icon without a picture opens no menu.
        EXPECT_FALSE(chooseCondition(chooser, "im_t1", "PopupMenu9", items({"Видимость", "Видимый"}), {}));
        // The disabled items.
        QMenu *objects = chooser->popupMenu(QStringLiteral("PopupMenu8"));
        // These menu items are shown but cannot be chosen.
        EXPECT_FALSE(menuItem(objects, items({"столкновение", "с любым фоновым объектом"}))->isEnabled());
        EXPECT_FALSE(menuItem(objects, items({"анимация", "какая анимация проигрывается?"}))->isEnabled());
        EXPECT_FALSE(menuItem(chooser->popupMenu(QStringLiteral("PopupMenu2")), items({"---------"}))->isEnabled());
        // The fifth active icon names object 5.
        EXPECT_TRUE(chooseCondition(chooser, "imevent12", "PopupMenu8", items({"видимость", "если объект видимый"}), {}));
    });
    f.main->newEventRowClick();
    ASSERT_EQ(f.level().rowCount(), 1);
    EXPECT_EQ(f.level().events[1].caption, QStringLiteral("объект 5 видимый"));
    EXPECT_EQ(filled(f.level().events[1].condRefs), QStringList{"5"});
}

TEST(EventsEditor, ActionsPlacedInFixedAndObjectColumns)
{
    EventsFixture f;
    addRow(f, "imEvent1", "PopupMenu1", items({"Всегда"}));
    addRow(f, "imEvent3", "PopupMenu3", items({"Начало уровня"}));
    struct Case {
        int row, column;
        const char *menu;
        QStringList path;
        DialogAnswer answer;
        QString caption, java;
        QStringList refs;
    };
    // Each case names the row and column to place in, the action menu and path, how its dialog is
    // answered, and the caption, Java and references the cell must hold. Column 8 refers to object
    // 1 and column 9 to object 2.
    const Case cases[] = {
        {1, 3, "pmScript", items({"следующий уровень"}), {}, "уровень+1", "{etap=etap+1;}", {}},
        {1, 1, "pmSpecial", items({"установка края экрана", "верхняя сторона"}), enterValue("10"),
         "верхний край экрана = 10", "{delraspy=10;}", {}},
        {2, 3, "pmScript", items({"переход на уровень"}), enterValue("3"), "уровень = 3", "{etap=3-1;}", {}},
        {2, 5, "pmControl", items({"управление игроком", "игнорировать"}), {}, "управление: игнорировать",
         "{control=false;}", {}},
        {2, 6, "pmPlayer", items({"число жизней", "добавить"}), enterValue("жизни + 1"), "увеличение жизней = жизни + 1",
         "{life=life+life+1;}", {}},
        {1, 8, "pmObjects", items({"видимость", "видимый"}), {}, "видимый", "{vis_obj[gr_obj[1][kr1]]=true;}", {"1"}},
        {1, 9, "pmObjects", items({"режим", "атака"}), number(1), "режим: атака", "{objtip[gr_obj[2][kr2]]=3;kd=kr1;tar_obj[gr_obj[2][kr2]]=gr_obj[1][kr1];}",
         {"2", "1"}},
        {2, 9, "pmObjects", items({"позиция", "задать Х"}), enterValue("Х[объект1]+5"), "Х=Х[объект1]+5",
         "{raspxobd[gr_obj[2][kr2]]=obj[1].getX()+5;}", {"2"}},
    };
    int placed = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        placeAction(f, c.row, c.column, c.menu, c.path, c.answer);
        ++placed;
        const torvane::EventRow &row = f.level().events[c.row];
        EXPECT_EQ(row.actionCaptions[c.column], c.caption);
        EXPECT_EQ(row.actionCode[c.column], c.java);
        EXPECT_EQ(filled(row.actionRefs[c.column]), c.refs);
        EXPECT_EQ(f.level().actionCount, placed);
        // A point 8 pixels into the mark's area must differ from the white background, which shows
        // the mark was drawn.
        const QPoint mark = torvane::eventstable::markPosition({c.row, c.column});
        EXPECT_NE(f.pane->picture().pixel(mark + QPoint(8, 8)), qRgb(255, 255, 255)) << "the mark is drawn";
    }
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(f.level().rowCount(), 2);
    EXPECT_EQ(f.level().events[1].condition, QStringLiteral("(obtime>0)")) << "actions leave the condition alone";

    // An action chosen for a cell that holds one comes after it, with
    // references of its own; every placement counts.
    placeAction(f, 1, 9, "pmObjects", items({"режим", "спокойствие"}));
    const torvane::EventRow &first = f.level().events[1];
    ASSERT_EQ(first.actionCount(9), 2);
    EXPECT_EQ(first.actionCaptions[9], QStringLiteral("режим: атака")) << "the first action stays";
    EXPECT_EQ(filled(first.actionRefs[9]), (QStringList{"2", "1"}));
    EXPECT_EQ(first.action(9, 2).caption, QStringLiteral("режим: спокойствие"));
    EXPECT_EQ(filled(first.action(9, 2).refs), QStringList{"2"});
    placeAction(f, 1, 3, "pmScript", items({"следующий уровень"}));
    // The extra action in column 3 and the second one in column 9 both count towards actionCount.
    EXPECT_EQ(f.level().actionCount, placed + 2);
    f.pane->tableMoved(cellCentre(1, 9));
    // Named as the table names them: the attack's target group by its kind's name.
    EXPECT_EQ(f.pane->hint(), QStringLiteral("1. режим: атака hero 1\n2. режим: спокойствие"))
        << "the hint lists the cell: " << f.pane->hint().toStdString();

    // The hint names the action under the pointer, not the last clicked one.
    f.pane->tableMoved(cellCentre(1, 8));
    EXPECT_EQ(f.pane->hint(), QStringLiteral("видимый"));
    f.pane->tableMoved(cellCentre(2, 3));
    EXPECT_EQ(f.pane->hint(), QStringLiteral("уровень = 3"));
    f.pane->tableMoved(cellCentre(2, 4));
    EXPECT_EQ(f.pane->hint(), QString());
    // x 60 lies in the condition column, left of x 201, and y 76 lies in row 2, which spans y 66
    // to 98.
    f.pane->tableMoved(QPoint(60, 33 * 2 + 10));
    EXPECT_EQ(f.pane->hint(), QStringLiteral("Начало уровня")) << "over a condition: its caption";
}

TEST(EventsEditor, DismissedActionDialogsPlaceNothing)
{
    EventsFixture f;
    addRow(f, "imEvent1", "PopupMenu1", items({"Всегда"}));
    ASSERT_TRUE(f.main->saveClick());
    // A cancel button and a closed box both place nothing.
    placeAction(f, 1, 6, "pmPlayer", items({"число жизней", "установить"}), pressButton("cancelButton"));
    placeAction(f, 1, 3, "pmScript", items({"переход на уровень"}), closeBox());
    placeAction(f, 1, 8, "pmObjects", items({"режим", "преследование"}), closeBox());
    // A value outside the vocabulary keeps the dialog open; "Нет" then places nothing.
    placeAction(f, 1, 1, "pmSpecial", items({"установка края экрана", "левая сторона"}), [&f](QWidget *w) {
        type(w, "valueEdit", QStringLiteral("x"));
        click(w, "confirmButton");
        EXPECT_TRUE(w->isVisible());
        click(w, "cancelButton");
    });
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    // No column of the row gets an action from any of the four dismissed dialogs.
    for (int c = 1; c <= 20; ++c)
        EXPECT_FALSE(f.level().events[1].hasAction(c)) << c;
    EXPECT_EQ(f.level().actionCount, 0);
    // The project was saved after the row was added, so nothing since then has marked it modified.
    EXPECT_FALSE(f.main->isModified());
}

TEST(EventsEditor, PressesOpenTheMenuOfTheirColumnOnly)
{
    EventsFixture f(1, 1, 1);
    // No rows: nothing opens anywhere.
    EXPECT_EQ(pressCell(f, 1, 3), nullptr);
    EXPECT_EQ(pressCell(f, 1, 0), nullptr);
    addRow(f, "imEvent1", "PopupMenu1", items({"Всегда"}));

    QMenu *m = pressCell(f, 1, 0);
    ASSERT_EQ(m, f.pane->popupMenu(QStringLiteral("PopupMenu2")));
    // The menu is hidden right after its item is found, so the item is triggered with no menu
    // open.
    QAction *add = menuItem(m, items({"Добавить условие"}));
    m->hide();
    ASSERT_NE(add, nullptr);
    // It sets the condition of the row through the chooser.
    whenModal([](QWidget *w) {
        auto *chooser = qobject_cast<ConditionChooser *>(w);
        ASSERT_NE(chooser, nullptr);
        EXPECT_TRUE(chooseCondition(chooser, "imEvent5", "PopupMenu5", items({"Нажатие на любую клавишу"}), {}));
        if (chooser->isVisible())
            chooser->reject();
    });
    add->trigger();
    EXPECT_EQ(f.level().rowCount(), 1);
    EXPECT_EQ(f.level().events[1].caption, QStringLiteral("Любая клавиша"));

    // pmSound and pmObject place nothing.
    for (int column : {2, 7, 4}) {
        // Every item of these columns' menus is triggered, and none of them adds an action.
        m = pressCell(f, 1, column);
        ASSERT_NE(m, nullptr) << column;
        for (QAction *a : m->actions())
            a->trigger();
        m->hide();
    }
    EXPECT_EQ(f.level().actionCount, 0);

    m = pressCell(f, 1, 8);
    EXPECT_EQ(m, f.pane->popupMenu(QStringLiteral("pmObjects")));
    if (m)
        m->hide();
    EXPECT_EQ(pressCell(f, 1, 9), nullptr) << "the text's column";
    EXPECT_EQ(pressCell(f, 1, 10), nullptr) << "the bar's column";
    EXPECT_EQ(pressCell(f, 1, 17), nullptr);
    // A press below the last row opens nothing, but clickedCell still records the pressed cell.
    EXPECT_EQ(pressCell(f, 2, 3), nullptr) << "below the last row";
    EXPECT_EQ(f.pane->clickedCell(), (torvane::eventstable::Cell{2, 3}));

    // Disabled items of the action menus.
    QMenu *objects = f.pane->popupMenu(QStringLiteral("pmObjects"));
    for (const QStringList &path : {items({"уничтожить"}), items({"режим", "избегание"}),
                                    items({"анимация", "изменить", "номер кадра", "установить"}),
                                    items({"анимация", "остановить"})})
        EXPECT_FALSE(menuItem(objects, path)->isEnabled()) << path.join(QStringLiteral(" > ")).toStdString();
    EXPECT_TRUE(menuItem(objects, items({"анимация", "изменить", "номер кадра", "следующий"}))->isEnabled());
    EXPECT_FALSE(menuItem(f.pane->popupMenu(QStringLiteral("pmScript")), items({"конец игры"}))->isEnabled());
    EXPECT_FALSE(menuItem(f.pane->popupMenu(QStringLiteral("pmObject")), items({"создать объект"}))->isEnabled());

    // The row menu from "Все события" and from a row button.
    QMenu *rows = f.pane->popupMenu(QStringLiteral("PopupMenu1"));
    // A left press on "Все события" and a context menu on a row button both open the same row
    // menu.
    QTest::mousePress(f.pane->allEventsButton(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(rows->isVisible());
    rows->hide();
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(f.pane->rowButton(1), &context);
    EXPECT_TRUE(rows->isVisible());
    rows->hide();
    EXPECT_TRUE(menuItem(rows, items({"новая строка"}))->isEnabled());
    EXPECT_FALSE(menuItem(rows, items({"Группа событий"}))->isEnabled());
    EXPECT_FALSE(menuItem(rows, items({"комментарий"}))->isEnabled());
}

TEST(EventsEditor, TwentyFirstRowIsRefused)
{
    EventsFixture f;
    // The rows go straight into the model. redraw then shows them without the chooser.
    for (int r = 1; r <= 20; ++r)
        torvane::addConditionRow(f.level(), {QStringLiteral("Всегда"), QStringLiteral("(obtime>0)"), {}});
    f.pane->redraw();
    EXPECT_TRUE(f.pane->rowButton(20)->isVisibleTo(f.pane));
    // No chooser opens: the command is refused at once.
    f.main->newEventRowClick();
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("Строка 21"))) << f.dialogs.errors[0].toStdString();
    EXPECT_EQ(f.level().rowCount(), 20);
}

// Answers the chooser that the next command opens with the condition `path`.
static void answerChooser(const char *icon, const char *menu, const QStringList &path)
{
    whenModal([=](QWidget *w) {
        auto *chooser = qobject_cast<ConditionChooser *>(w);
        if (!chooser) {
            ADD_FAILURE() << "the chooser did not open";
            w->close();
            return;
        }
        EXPECT_TRUE(chooseCondition(chooser, icon, menu, path, {})) << icon;
        // A chooser still open after the choice is rejected, so its exec returns and the test
        // cannot hang.
        if (chooser->isVisible())
            chooser->reject();
    });
}

// A right click on the table as the platform delivers it: press, release,
// then the context menu event.
static void rightClick(EventsFixture &f, QPoint at)
{
    QTest::mousePress(f.pane->eventsSurface(), Qt::RightButton, {}, at);
    QTest::mouseRelease(f.pane->eventsSurface(), Qt::RightButton, {}, at);
    // The context menu event carries both the local position and its global position, as the
    // platform's event does.
    QContextMenuEvent context(QContextMenuEvent::Mouse, at, f.pane->eventsSurface()->mapToGlobal(at));
    QApplication::sendEvent(f.pane->eventsSurface(), &context);
}

TEST(EventsEditor, NewEventWhereTheDesignerLooks)
{
    EventsFixture f(1, 1, 1);
    QMenu *tableMenu = f.pane->popupMenu(QStringLiteral("pmTable"));
    ASSERT_NE(tableMenu, nullptr);

    // Context menu on the empty table: "Новое событие…" goes through the chooser.
    rightClick(f, cellCentre(3, 5));
    ASSERT_TRUE(tableMenu->isVisible());
    QAction *item = menuItem(tableMenu, items({"Новое событие…"}));
    tableMenu->hide();
    ASSERT_NE(item, nullptr);
    answerChooser("imEvent1", "PopupMenu1", items({"Всегда"}));
    item->trigger();
    ASSERT_EQ(f.level().rowCount(), 1);
    EXPECT_EQ(f.level().events[1].caption, QStringLiteral("Всегда"));
    EXPECT_TRUE(f.pane->rowButton(1)->isVisibleTo(f.pane));
    // Adding a row through this menu is one undo step, named after «новая строка».
    EXPECT_EQ(f.main->menu().undo->text(), QStringLiteral("Отменить: новая строка")) << "the step of «новая строка»";
    f.main->undoClick();
    EXPECT_EQ(f.level().rowCount(), 0);
    EXPECT_FALSE(f.pane->rowButton(1)->isVisibleTo(f.pane));
    EXPECT_FALSE(f.main->document().canUndo()) << "one step, all undone";

    // Double click on the condition cell of an empty row.
    answerChooser("imEvent5", "PopupMenu5", items({"Нажатие на любую клавишу"}));
    // A double click on the condition cell of empty row 4 appends the new row as row 1.
    QTest::mouseDClick(f.pane->eventsSurface(), Qt::LeftButton, {}, cellCentre(4, 0));
    ASSERT_EQ(f.level().rowCount(), 1) << "the row is appended, wherever the empty row was";
    EXPECT_EQ(f.level().events[1].caption, QStringLiteral("Любая клавиша"));
    // The earlier undone step was discarded when the new one was pushed, so the stack holds one
    // step.
    EXPECT_EQ(f.main->document().undoStack().count(), 1);

    // On a row: the cell's own menu opens, not the table's; the condition
    // column's menu offers "Новое событие…" too.
    rightClick(f, cellCentre(1, 8));
    EXPECT_TRUE(f.pane->popupMenu(QStringLiteral("pmObjects"))->isVisible());
    EXPECT_FALSE(tableMenu->isVisible());
    f.pane->popupMenu(QStringLiteral("pmObjects"))->hide();
    // Column 17 has no menu of its own, so the table menu opens there.
    rightClick(f, cellCentre(1, 17));
    EXPECT_TRUE(tableMenu->isVisible()) << "a cell without a menu of its own";
    tableMenu->hide();
    QMenu *conditionMenu = pressCell(f, 1, 0);
    ASSERT_EQ(conditionMenu, f.pane->popupMenu(QStringLiteral("PopupMenu2")));
    item = menuItem(conditionMenu, items({"Новое событие…"}));
    conditionMenu->hide();
    ASSERT_NE(item, nullptr);
    answerChooser("imEvent3", "PopupMenu3", items({"Конец уровня"}));
    // The new row is appended as row 2, not put in place of row 1.
    item->trigger();
    ASSERT_EQ(f.level().rowCount(), 2);
    EXPECT_EQ(f.level().events[1].caption, QStringLiteral("Любая клавиша")) << "the row it was opened on stays";
    EXPECT_EQ(f.level().events[2].caption, QStringLiteral("Конец уровня"));
    // Each of the two rows is its own step, so two undos empty the level.
    f.main->undoClick();
    f.main->undoClick();
    EXPECT_EQ(f.level().rowCount(), 0);

    // A dismissed chooser adds nothing and leaves no step.
    whenModal([](QWidget *w) { w->close(); });
    // A chooser that is dismissed after a double click adds no row and pushes no undo step.
    QTest::mouseDClick(f.pane->eventsSurface(), Qt::LeftButton, {}, cellCentre(1, 0));
    EXPECT_EQ(f.level().rowCount(), 0);
    EXPECT_FALSE(f.main->document().canUndo());
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

TEST(EventsEditor, GroupAndCommentRowsAndLevelSwitches)
{
    EventsFixture f;
    // This adds level 2, which is filled below. Rows are written straight into level 1's model,
    // and the editor is reopened to show them.
    f.main->scriptEditor()->addLevelClicked();
    torvane::Level &one = f.level();
    for (int r = 1; r <= 12; ++r)
        torvane::addConditionRow(one, {QStringLiteral("Всегда"), QStringLiteral("(obtime>0)"), {}});
    one.events[2].kind = QStringLiteral("group");
    one.events[2].caption = QStringLiteral("Враги");
    one.events[3].kind = QStringLiteral("comment");
    one.events[3].caption = QStringLiteral("заметка");
    torvane::placeAction(one, 2, 5, {QStringLiteral("управление: возобновить"), QStringLiteral("{control=true;}"), {}});
    f.main->eventsEditorClick();

    QPushButton *group = f.pane->rowButton(2);
    EXPECT_EQ(group->text(), QStringLiteral("Враги"));
    // A group row's button spans the table's panel, which is at least as wide as the scroll area's
    // viewport. Its caption replaces the row number, and its label is empty.
    EXPECT_EQ(group->width(), f.pane->eventsSurface()->parentWidget()->width()) << "as wide as the table's panel";
    EXPECT_GE(group->width(), f.pane->tableArea()->viewport()->width());
    // Group rows have red captions and comment rows have green ones, while ordinary rows keep
    // their number and a 33-pixel button.
    EXPECT_EQ(group->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    EXPECT_EQ(f.pane->rowLabel(2)->text(), QString());
    EXPECT_EQ(f.pane->rowButton(3)->palette().color(QPalette::ButtonText), QColor(0, 255, 0));
    EXPECT_EQ(f.pane->rowButton(4)->text(), QStringLiteral("4"));
    EXPECT_EQ(f.pane->rowButton(4)->width(), 33);
    EXPECT_NE(f.pane->picture().pixel(torvane::eventstable::markPosition({2, 5}) + QPoint(8, 8)), qRgb(255, 255, 255))
        << "the mark of a group row is drawn";
    EXPECT_TRUE(f.pane->rowButton(12)->isVisibleTo(f.pane));

    // Level 2 has three rows: only those are shown.
    f.main->scriptEditor()->levelButtonClick(2);
    for (int r = 1; r <= 3; ++r)
        torvane::addConditionRow(f.level(), {QStringLiteral("Конец игры"), QStringLiteral("(etap_game==\"end\")"), {}});
    f.main->eventsEditorClick();
    for (int r = 1; r <= 20; ++r)
        EXPECT_EQ(f.pane->rowButton(r)->isVisibleTo(f.pane), r <= 3) << r;
    // Level 2's row 2 is an ordinary row, so its button is back to a number and 33 pixels wide.
    // The group style of level 1's row 2 does not carry over.
    EXPECT_EQ(f.pane->rowButton(2)->width(), 33);
    EXPECT_EQ(f.pane->rowButton(2)->text(), QStringLiteral("2"));
    EXPECT_EQ(f.pane->rowLabel(2)->text(), QStringLiteral("Конец игры"));
    EXPECT_EQ(f.pane->columns()[7].object, torvane::eventstable::EventObject::None) << "level 2 has no objects";
}

TEST(EventsEditor, ReferencesOfTheClickedCell)
{
    EventsFixture f;
    addRow(f, "imEvent1", "PopupMenu1", items({"Всегда"}));
    placeAction(f, 1, 8, "pmObjects", items({"режим", "спокойствие"}));
    // The same action is placed twice in cell (1, 8). actionRefs[8] shows the first action's
    // references.
    placeAction(f, 1, 8, "pmObjects", items({"режим", "спокойствие"}));
    EXPECT_EQ(filled(f.level().events[1].actionRefs[8]), QStringList{"1"});
    ASSERT_TRUE(f.main->saveClick());
    QUndoStack &history = f.main->document().undoStack();
    const int steps = history.count();
    f.pane->addReference(QStringLiteral("1"));
    EXPECT_FALSE(f.main->isModified()) << "the list did not change";
    f.pane->addReference(QStringLiteral("2"));
    // A reference equal to the last one in the list is skipped, but an earlier duplicate is kept.
    // The list stops at five entries, so "5" adds nothing. The four additions that changed the
    // list are the four new steps.
    f.pane->addReference(QStringLiteral("1"));
    for (const char *v : {"3", "4", "5"})
        f.pane->addReference(QLatin1String(v));
    EXPECT_EQ(filled(f.level().events[1].actionRefs[8]), (QStringList{"1", "2", "1", "3", "4"}));
    // Each added reference is a step: the project is unsaved, and undo takes
    // the references back one by one to the saved state.
    EXPECT_TRUE(f.main->isModified());
    EXPECT_TRUE(f.main->windowTitle().contains(QLatin1Char('*'))) << f.main->windowTitle().toStdString();
    ASSERT_EQ(history.count(), steps + 4);
    EXPECT_EQ(f.main->menu().undo->text(), QStringLiteral("Отменить: ссылка на объект"));
    f.main->undoClick();
    EXPECT_EQ(filled(f.level().events[1].actionRefs[8]), (QStringList{"1", "2", "1", "3"}));
    // Three more undos bring back the saved list {"1"}, so the project is unmodified again.
    for (int i = 0; i < 3; ++i)
        f.main->undoClick();
    EXPECT_EQ(filled(f.level().events[1].actionRefs[8]), QStringList{"1"});
    EXPECT_FALSE(f.main->isModified());

    // Within the step of a larger change it is part of that step.
    torvane::Document &doc = f.main->document();
    // begin opens a step that commit closes. The action placed in the model and the reference
    // added to cell (1, 9) in the meantime both belong to that step.
    ASSERT_TRUE(doc.begin());
    torvane::placeAction(f.level(), 1, 9, {QStringLiteral("режим: атака"), QStringLiteral("{objtip[gr_obj[2][kr2]]=3;}"), {}});
    f.pane->tableReleased(cellCentre(1, 9));
    f.pane->addReference(QStringLiteral("2"));
    ASSERT_TRUE(doc.commit(QStringLiteral("действие")));
    // Committing discarded the four undone steps and pushed one.
    EXPECT_EQ(history.count(), steps + 1) << "the undone steps are gone, one new";
    EXPECT_EQ(filled(f.level().events[1].actionRefs[9]), QStringList{"2"});
    // Undoing that one step removes the action and its reference together.
    f.main->undoClick();
    EXPECT_FALSE(f.level().events[1].hasAction(9));
    EXPECT_EQ(filled(f.level().events[1].actionRefs[9]), QStringList());

    // A cell outside the table is refused and changes nothing.
    f.pane->tableReleased(cellCentre(3, 9));
    EXPECT_THROW(f.pane->addReference(QStringLiteral("2")), torvane::Error);
    EXPECT_EQ(history.count(), steps + 1);
    EXPECT_FALSE(doc.stepOpen());
}

TEST(EventsEditor, RowsSurviveSaveAndOpen)
{
    EventsFixture f;
    addRow(f, "imevent9", "PopupMenu8", items({"режим", "атака"}));
    placeAction(f, 1, 9, "pmObjects", items({"режим", "преследование"}), number(1));
    ASSERT_TRUE(f.main->saveClick());
    const QString file = QDir(f.project().projectDir).filePath(QStringLiteral("project.prg"));
    ASSERT_TRUE(f.main->openProjectFile(file));
    f.main->eventsEditorClick();
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    const torvane::EventRow &row = f.level().events[1];
    EXPECT_EQ(row.caption, QStringLiteral("атака объекта 2"));
    // The pursuit mode is stored as objtip 2, the attack mode as 3, and the target part is shared.
    // Both come back unchanged from the saved file.
    EXPECT_EQ(row.actionCode[9], QStringLiteral("{objtip[gr_obj[2][kr2]]=2;kd=kr1;tar_obj[gr_obj[2][kr2]]=gr_obj[1][kr1];}"));
    EXPECT_EQ(filled(row.actionRefs[9]), (QStringList{"2", "1"}));
    EXPECT_TRUE(f.pane->rowButton(1)->isVisibleTo(f.pane));
    // After reopening, the label names the attacked object by its kind, ghost2, and its number.
    EXPECT_EQ(f.pane->rowLabel(1)->text(), QStringLiteral("атака объекта ghost2 2"));
}
