// Objects on the level are named as the events name them; where several lie
// under the pointer a chooser names them, and one properties dialog shows
// and sets what decides how an object behaves.

#include "tests/app/events_support.h"
#include "app/level/leveleditorpane.h"
#include "app/level/objectpropertiesdialog.h"
#include "core/level/levelgeometry.h"
#include "tests/support/placing.h"

#include <QInputDialog>
#include <QPushButton>

namespace {

QStringList entryTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    return texts;
}

} // namespace

TEST(ObjectProperties, ChooserNamesWhatLiesThereAndTheDialogShowsAndSetsTheCurrentValues)
{
    EventsFixture f(2, 0, 0); // kinds hero 1, ghost2 2
    torvane::Level &level = f.level();
    level.activeState.movementType[2] = 3;
    placeActive(level, 1, 200, 200);
    placeActive(level, 2, 200, 200);
    placeActive(level, 2, 200, 200);
    // A collision of the two groups, as the chooser builds it.
    torvane::EventRow row;
    row.kind = QStringLiteral("event");
    row.caption = QStringLiteral("столкновение 1 с 2");
    row.condition = QStringLiteral("(touches(gr_obj[1][kr1],gr_obj[2][kr2]))");
    level.events.append(row, {});
    f.main->levelEditorClick();
    LevelEditorPane *pane = f.main->levelEditor();
    QWidget *view = pane->levelView();

    QTest::mouseClick(view, Qt::RightButton, {}, {205, 205});
    ASSERT_EQ(pane->chosenMenu(), pane->chooserMenu());
    QMenu *chooser = pane->chooserMenu();
    EXPECT_EQ(entryTexts(chooser), (QStringList{QStringLiteral("ghost2 2 (размещённый 3)"),
                                                QStringLiteral("ghost2 2 (размещённый 2)"), QStringLiteral("hero 1")}));
    for (QAction *a : chooser->actions())
        EXPECT_FALSE(a->icon().isNull()) << "each with its picture: " << a->text().toStdString();
    chooser->hide();

    int dialogs = 0;
    whenModal([&dialogs](QWidget *w) {
        ++dialogs;
        auto *d = qobject_cast<ObjectPropertiesDialog *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Свойства: ghost2 2"));
        EXPECT_TRUE(d->staticButton->isChecked()) << "the movement type as it is";
        EXPECT_FALSE(d->playerButton->isChecked() || d->pathButton->isChecked() || d->noMovementButton->isChecked());
        EXPECT_EQ(d->nameField->text(), QString());
        EXPECT_EQ(d->nameField->placeholderText(), QStringLiteral("ghost2"));
        EXPECT_EQ(d->pathLabel->text(), QStringLiteral("Путь: нет точек"));
        EXPECT_TRUE(d->controlLabel->text().contains(QStringLiteral("не задано")));
        EXPECT_TRUE(d->kindLabel->text().contains(QStringLiteral("ghost2.oba")));
        d->nameField->setText(QStringLiteral("Призрак"));
        d->playerButton->setChecked(true);
        d->confirmButton->click();
    });
    // "свойства" of the second entry: the ghost placed second.
    chooser->actions()[1]->menu()->actions()[0]->trigger();
    EXPECT_EQ(dialogs, 1) << "one dialog, never a chain";
    EXPECT_EQ(level.activeKinds[2].name, QStringLiteral("Призрак"));
    EXPECT_EQ(level.activeState.movementType[2], 1);
    EXPECT_TRUE(pane->objectHint({205, 205}).startsWith(QStringLiteral("Призрак 2 (активный объект 3)")))
        << pane->objectHint({205, 205}).toStdString();
    EXPECT_TRUE(pane->objectHint({205, 205}).contains(QStringLiteral("одинаковых объектов в этом месте: 2")));

    // The events table names the groups as the level does; the Java keeps the numbers.
    // The row's label is cut at the action columns; the pane below shows it whole.
    f.main->eventsEditorClick();
    const QPoint overRow1(100, 45);
    f.pane->tableMoved(overRow1);
    EXPECT_EQ(f.pane->rowLabel(1)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
              QStringLiteral("столкновение hero 1 с Призрак 2"));
    EXPECT_TRUE(f.pane->details()->text().contains(QStringLiteral("Условие: столкновение hero 1 с Призрак 2\n")))
        << f.pane->details()->text().toStdString();
    EXPECT_EQ(level.events[1].caption, QStringLiteral("столкновение 1 с 2"));

    // One step of the history puts everything back.
    f.main->undoClick();
    EXPECT_EQ(f.level().activeKinds[2].name, QString());
    EXPECT_EQ(f.level().activeState.movementType[2], 3);
    f.pane->tableMoved(overRow1);
    EXPECT_TRUE(f.pane->details()->text().contains(QStringLiteral("Условие: столкновение hero 1 с ghost2 2\n")))
        << f.pane->details()->text().toStdString();
}

// Objects of one kind lying exactly on one another carry their count.
TEST(ObjectProperties, StackedObjectsShowTheirCount)
{
    EventsFixture f(1, 0, 0);
    torvane::Level &level = f.level();
    placeActive(level, 1, 300, 300);
    placeActive(level, 1, 500, 300);
    f.main->levelEditorClick();
    LevelEditorPane *pane = f.main->levelEditor();
    const auto badgeFill = [&](int placed) {
        const torvane::PlacedActive &a = f.level().placedActives[placed];
        const QRect r = torvane::level::stackBadgeRect({a.x, a.y}, {a.width, a.height});
        return pane->levelPicture().pixelColor(r.topLeft() + QPoint(1, 1));
    };
    pane->redrawLevel();
    EXPECT_NE(badgeFill(1), QColor(20, 20, 20));

    placeActive(level, 1, 300, 300);
    pane->redrawLevel();
    EXPECT_EQ(badgeFill(1), QColor(20, 20, 20)) << "two on one another";
    EXPECT_NE(badgeFill(2), QColor(20, 20, 20)) << "alone";
}

// A kind is renamed in the palette, as one step of the history.
TEST(ObjectProperties, PaletteRenamesAKind)
{
    EventsFixture f(1, 0, 0);
    f.main->levelEditorClick();
    LevelEditorPane *pane = f.main->levelEditor();
    pane->paletteContextMenu(torvane::level::slotRect(1).center());
    ASSERT_TRUE(pane->paletteMenu()->isVisible());
    pane->paletteMenu()->hide();
    whenModal([](QWidget *w) {
        auto *d = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->labelText().contains(QStringLiteral("hero 1")));
        d->setTextValue(QStringLiteral("  Герой "));
        d->accept();
    });
    pane->renameSlotClicked();
    EXPECT_EQ(f.level().activeKinds[1].name, QStringLiteral("Герой"));
    EXPECT_TRUE(pane->slotHint(1).startsWith(QStringLiteral("Герой 1 — активный объект")));
    f.main->undoClick();
    EXPECT_EQ(f.level().activeKinds[1].name, QString());
}
