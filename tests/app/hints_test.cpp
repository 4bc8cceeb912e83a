/*
 * Tests the hints the events editor gives: tooltips on the events table header buttons and the
 * condition chooser icons, the hint text of level palette slots, hints::userMessage, and the
 * details pane under the events table. Each test builds an EventsFixture, then reads texts from
 * the pane, the main window or the chooser. The chooser opens as a modal window, so it is checked
 * inside a whenModal handler that is queued before newEventRowClick opens it. userMessage is
 * checked directly on core messages, including long and binary input.
 */
#include "tests/app/events_support.h"
#include "app/level/leveleditorpane.h"
#include "app/common/hints.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// Every icon of the events table and of the condition chooser names what it
// stands for; a left press on a chooser icon opens its menu like the context click.
TEST(Hints, EventsTableAndChooserIconsSayWhatTheyAre)
{
    // Each row names a header column and a part its tooltip must contain. Columns 12 and 20 are
    // expected to say "свободен".
    EventsFixture f(2, 1, 1);
    const struct {
        int column;
        const char *contains;
    } headers[] = {
        {1, "Край экрана"}, {3, "Уровни"}, {6, "Игрок"}, {8, "активный объект 1 «hero»"},
        {8, "Действия с объектом"}, {9, "активный объект 2 «ghost2»"}, {10, "текст 1"},
        {11, "индикатор 1 «life»"}, {12, "свободен"}, {20, "свободен"},
    };
    for (const auto &h : headers) {
        QToolButton *b = f.pane->headerButton(h.column);
        ASSERT_NE(b, nullptr);
        // The failure message prints the full tooltip so that a near miss can be seen.
        EXPECT_TRUE(b->toolTip().contains(QString::fromUtf8(h.contains)))
            << h.column << ": " << b->toolTip().toStdString();
    }
    // Beyond the listed columns, all 20 header buttons must carry some tooltip.
    for (int c = 1; c <= 20; ++c)
        EXPECT_FALSE(f.pane->headerButton(c)->toolTip().isEmpty()) << c;

    // Queued before newEventRowClick below, which opens the chooser modally; the handler runs
    // inside that modal loop.
    whenModal([](QWidget *w) {
        auto *chooser = qobject_cast<ConditionChooser *>(w);
        ASSERT_NE(chooser, nullptr);
        const struct {
            const char *icon, *contains;
        } icons[] = {
            {"imEvent1", "Общие условия"}, {"imEvent5", "Клавиши телефона"}, {"imevent7", "Таймер"},
            {"imEvent6", "• Сравнение скорости"}, {"imevent8", "Активный объект 1 «hero»"},
            {"imevent9", "«ghost2»"}, {"im_t1", "Текст 1"}, {"im_l1", "Индикатор 1 «life»"},
        };
        for (const auto &i : icons) {
            // Icons are looked up by object name. The names differ in case ("imEvent6" versus
            // "imevent7") and must match exactly.
            QLabel *icon = chooser->icon(QLatin1String(i.icon));
            ASSERT_NE(icon, nullptr) << i.icon;
            EXPECT_TRUE(icon->toolTip().contains(QString::fromUtf8(i.contains)))
                << i.icon << ": " << icon->toolTip().toStdString();
        }
        // Catches any icon missing from the list above: every label that shows a pixmap must have
        // a tooltip.
        for (QLabel *icon : chooser->findChildren<QLabel *>()) {
            if (!icon->pixmap().isNull()) {
                EXPECT_FALSE(icon->toolTip().isEmpty()) << icon->objectName().toStdString();
            }
        }
        // A left press at (5, 5) inside the timer icon must open its menu. The menu is hidden and
        // the chooser rejected so that the modal loop ends and newEventRowClick returns.
        QTest::mousePress(chooser->icon(QStringLiteral("imevent7")), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(chooser->popupMenu(QStringLiteral("PopupMenu7"))->isVisible());
        chooser->popupMenu(QStringLiteral("PopupMenu7"))->hide();
        chooser->reject();
    });
    f.main->newEventRowClick();
}

TEST(Hints, PaletteSlotsNameSortMovementAndObstacle)
{
    EventsFixture f(1, 1, 1);
    torvane::Level &level = f.level();
    // Sets the movement type of the hero's active state so that its hint reports the player
    // movement type.
    level.activeState.movementType[1] = 1;
    f.main->levelEditorClick();
    LevelEditorPane *pane = f.main->levelEditor();
    QStringList hints;
    // slotHint takes a 1-based number while paletteSlots is 0-based, hence n - 1. Slots of sort
    // None must give an empty hint.
    for (int n = 1; n <= pane->paletteSlots().size(); ++n) {
        if (pane->paletteSlots()[n - 1].sort != torvane::level::SlotSort::None)
            hints << pane->slotHint(n);
        else
            EXPECT_TRUE(pane->slotHint(n).isEmpty()) << n;
    }
    // Exactly three filled slots are expected, in palette order: the active object, the text, then
    // the indicator.
    ASSERT_EQ(hints.size(), 3) << hints.join('\n').toStdString();
    EXPECT_TRUE(hints[0].startsWith(QStringLiteral("hero 1 — активный объект"))) << hints[0].toStdString();
    EXPECT_TRUE(hints[0].contains(QStringLiteral("тип движения: игрок"))) << hints[0].toStdString();
    EXPECT_TRUE(hints[1].startsWith(QStringLiteral("Текст 1"))) << hints[1].toStdString();
    EXPECT_TRUE(hints[2].startsWith(QStringLiteral("Индикатор 1 «life»"))) << hints[2].toStdString();

    // The background kind is appended to the level directly and is not placed in a palette slot.
    // Its hint is built through the free function with a hand-made slot referring to background 1.
    torvane::BackgroundKind sea;
    sea.objectFile = QStringLiteral("sea.obf");
    sea.columns = 4;
    sea.rows = 2;
    sea.obstacle = 1;
    level.backgroundKinds.append(sea, QString());
    const QString seaHint = hints::slotHint(level, {torvane::level::SlotSort::Background, 1, {}, {}});
    EXPECT_TRUE(seaHint.startsWith(QStringLiteral("sea 1 — фоновый объект"))) << seaHint.toStdString();
    EXPECT_TRUE(seaHint.contains(QStringLiteral("препятствие для активных"))) << seaHint.toStdString();
    // Clearing the obstacle flag switches the hint to "не препятствие"; the hint is read from the
    // level each time.
    level.backgroundKinds[1].obstacle = 0;
    EXPECT_TRUE(hints::slotHint(level, {torvane::level::SlotSort::Background, 1, {}, {}})
                    .contains(QStringLiteral("не препятствие")));
}

TEST(Hints, MessagesAreRussianAndQuoteShortPrintableExcerpts)
{
    // A PNG signature followed by 500 control characters stands in for a file read as text. It is
    // checked separately, for printable output and length only.
    const QString binary = QStringLiteral("\x89PNG\r\n\x1a\n") + QString(500, QChar(0x01));
    const struct {
        QString core;
        QString shown;
    } cases[] = {
        {QStringLiteral("'abc' is not a valid floating point value"),
         QStringLiteral("«abc» — не число. Введите число, например 12 или 2,5.")},
        {QStringLiteral("'' is not a valid floating point value"),
         QStringLiteral("«» — не число. Введите число, например 12 или 2,5.")},
        {QStringLiteral("'a\tb' is not a valid floating point value"),
         QStringLiteral("«a·b» — не число. Введите число, например 12 или 2,5.")},
        {QStringLiteral("'%1' is not a valid floating point value").arg(QString(60, QLatin1Char('7'))),
         QStringLiteral("«%1…» — не число. Введите число, например 12 или 2,5.").arg(QString(40, QLatin1Char('7')))},
        {QStringLiteral("Файл x.prg, строка 3: ") + QString(400, QLatin1Char('z')),
         (QStringLiteral("Файл x.prg, строка 3: ") + QString(400, QLatin1Char('z'))).left(300) + QChar(0x2026)},
        {QStringLiteral("Уровень 2\nнет файла"), QStringLiteral("Уровень 2\nнет файла")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hints::userMessage(c.core), c.shown) << c.core.left(80).toStdString();
    const QString shown = hints::userMessage(binary);
    // Every character of the binary message must be printable or a newline.
    for (const QChar ch : shown)
        EXPECT_TRUE(ch.isPrint() || ch == QLatin1Char('\n')) << int(ch.unicode());
    // The bound works out to 20 * 301 + 20 = 6040 characters.
    EXPECT_LE(shown.size(), 20 * 301 + 20);
}

// A row's condition and actions can be read in full under the table, with the
// designer's own words, and the table scrolls within a small window.
TEST(Hints, DetailsPaneShowsTheWholeRow)
{
    EventsFixture f(1, 0, 0);
    // Adds row 1 with a lives comparison against 2. With no actions yet, the pane tells how to add
    // one.
    addRow(f, "imEvent6", "PopupMenu6", items({"Сравнение числа жизней игрока со значением.."}),
           compareOne("RadioButton3", "2"));
    EXPECT_EQ(f.pane->details()->text(), QStringLiteral("Строка 1. Условие: жизни >2\nДействия: нет (нажмите на клетку "
                                                         "столбца, чтобы добавить)"));
    // Actions go into row 1, column 6 (player) and column 8 (hero); the pane lists them in that
    // column order, each prefixed by its column's name.
    placeAction(f, 1, 6, "pmPlayer", items({"число жизней", "установить"}), enterValue("3"));
    placeAction(f, 1, 8, "pmObjects", items({"позиция", "задать Х"}), enterValue("Х[объект1]+5"));
    EXPECT_EQ(f.pane->details()->text(),
              QStringLiteral("Строка 1. Условие: жизни >2\nДействия: Игрок: жизни и скорость — жизни = 3; "
                             "активный объект 1 «hero» — Х=Х[объект1]+5"));

    // The pane follows the row it shows through deletions and undo; it never
    // keeps words the table no longer has.
    const QString both = f.pane->details()->text();
    // Deleting the player action leaves only the hero action in the text.
    f.pane->deleteAction({1, 6});
    EXPECT_EQ(f.pane->details()->text(), QStringLiteral("Строка 1. Условие: жизни >2\nДействия: активный объект 1 "
                                                         "«hero» — Х=Х[объект1]+5"));
    // Undo must bring back exactly the earlier two-action text.
    f.main->menu().undo->trigger();
    EXPECT_EQ(f.pane->details()->text(), both);
    // After the only row is deleted, the pane must match whatever rowDetails(0) gives, not keep
    // the old words.
    f.pane->deleteRow(1);
    EXPECT_EQ(f.pane->details()->text(), f.pane->rowDetails(0));
    f.main->menu().undo->trigger();
    EXPECT_EQ(f.pane->details()->text(), f.pane->rowDetails(0)) << "a row undeleted is shown when pointed at again";
    // The window is shrunk and events are processed so that layout runs before the scroll bar
    // ranges are read.
    f.main->resize(600, 400);
    QApplication::processEvents();
    QScrollArea *area = f.pane->tableArea();
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0) << "the last columns can be scrolled to";
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "the last rows can be scrolled to";
    EXPECT_TRUE(f.pane->details()->isVisibleTo(f.main.get()));
    // The details label must lie within the pane's height, not pushed off by the table.
    EXPECT_LE(f.pane->details()->geometry().bottom(), f.pane->height());
}
