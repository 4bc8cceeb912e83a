/*
 * Drives the level editor pane of a main window built on a temporary program folder, checking
 * layout, palette picking, placing, dragging, selection, context menus, property and path dialogs,
 * zoom, missing pictures, save and reopen, and the solid-cell toggle. LevelFixture writes object
 * files and solid-colour pictures, makes a new project and opens the editor. Tests import objects
 * by queuing file answers in the scripted dialogs. They then feed the pane real mouse events
 * through QTest, or call its handlers in the order a pointer would. Results are read from the
 * current Level's tables, which are indexed from 1, and from pixels of the rendered level picture,
 * where each object's solid colour identifies it. Modal dialogs are answered by callbacks handed
 * to whenModal before the call that opens them.
 */
#include "tests/app/scripteddialogs.h"
#include "app/level/behaviourdialogs.h"
#include "app/level/leveleditorpane.h"
#include "app/level/objectpropertiesdialog.h"
#include "core/model/objectfiles.h"
#include "app/shell/mainwindow.h"
#include "app/shell/scenariopane.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QApplication>
#include <QWheelEvent>

#include <memory>

using namespace torvane;
using torvane::level::slotRect;

namespace {

// Builds a single-colour picture, so a pixel read back from the level view or palette shows which
// object was drawn there.
QImage solid(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A program folder with a background (sea: 4 x 2 tiles of 16 x 16, blue and
// yellow), two actives (hero: red 12 x 20, crab), a bar and a text; a new
// project made through the main window, the level editor shown.
struct LevelFixture {
    LevelFixture()
    {
        const QString objects = program.objects();
        QDir(program.path()).mkpath(QStringLiteral("images"));
        // These two darkMagenta pictures in the images folder are what the tests later find in the
        // text's palette slot and as the marker right of a text's words.
        solid(33, 33, Qt::darkMagenta).save(program.path() + QStringLiteral("/images/text.bmp"));
        solid(16, 16, Qt::darkMagenta).save(program.path() + QStringLiteral("/images/text1.bmp"));

        BackgroundObject sea;
        sea.tileWidth = sea.tileHeight = 16;
        sea.columns = 4;
        sea.rows = 2;
        // The cells are read row by row over 4 columns: the first row is tiles 1, 2, 1, 2 and the
        // second is 2, 1, 2, 1. Placed at (300, 200), the point (320, 210) falls in column 1 of
        // row 0, which is tile 2 and so yellow.
        sea.cells = {1, 2, 1, 2, 2, 1, 2, 1};
        writeBackgroundObject(objects + QStringLiteral("/sea.obf"), sea);
        // The tile strip is 32 x 16: tile 1 is the blue left half and tile 2 the yellow right
        // half, painted over by the QPainter temporary.
        QImage tiles = solid(32, 16, Qt::blue);
        QPainter(&tiles).fillRect(16, 0, 16, 16, Qt::yellow);
        tiles.save(objects + QStringLiteral("/sea.png"));
        // Both a PNG and a BMP are written for each object. Further down, the carried picture is
        // the kind's bitmap and the placed object is drawn from the PNG strip, and the
        // missing-picture test removes each separately.
        tiles.save(objects + QStringLiteral("/sea.bmp"));

        // The hero and the crab share a 12 x 20 single-frame shape and differ only in colour: red
        // for the hero, darkCyan for the crab.
        for (const char *name : {"hero", "crab"}) {
            ActiveObject a;
            a.frameCount = 1;
            a.frameWidth = 12;
            a.frameHeight = 20;
            writeActiveObject(objects + QStringLiteral("/%1.oba").arg(QLatin1String(name)), a);
            const QColor color = QLatin1String(name) == QLatin1String("hero") ? Qt::red : Qt::darkCyan;
            solid(12, 20, color).save(objects + QStringLiteral("/%1.png").arg(QLatin1String(name)));
            solid(12, 20, color).save(objects + QStringLiteral("/%1.bmp").arg(QLatin1String(name)));
        }

        BarObject bar;
        bar.width = 40;
        bar.height = 6;
        bar.direction = QStringLiteral("gor");
        writeBarObject(objects + QStringLiteral("/life.obl"), bar);
        solid(40, 6, Qt::darkGreen).save(objects + QStringLiteral("/life.png"));
        solid(40, 6, Qt::darkGreen).save(objects + QStringLiteral("/life.bmp"));

        TextObject text;
        text.lines = QStringList{QStringLiteral("Счёт")};
        writeTextObject(objects + QStringLiteral("/score.obt"), text);

        // The main window gets the scripted dialogs, so every prompt it opens is answered from
        // their queues and every error lands in dialogs.errors, which the tests check.
        main = std::make_unique<MainWindow>(program.path(), &dialogs);
        // The project path is queued before newClick, in the same way that import() queues an
        // object file before importObjectClick. The save-and-open test reopens this same path
        // through projectFile().
        dialogs.files << projectFile();
        main->newClick();
        // The pane pointer is taken only after levelEditorClick has shown the editor.
        main->levelEditorClick();
        pane = main->levelEditor();
    }

    QString projectFile() const { return QDir(root.path()).filePath(QStringLiteral("game/project.prg")); }
    // Path of an object file copied into the project, so a test can delete a picture the project
    // itself uses.
    QString projectObject(const QString &name) const
    {
        return QDir(root.path()).filePath(QStringLiteral("game/objects/") + name);
    }
    // Returns a reference, so tests can change the current level directly, as the path, limit and
    // text tests do. After such a change the view is redrawn only by a pointer move or
    // redrawLevel.
    Level &level() { return main->project().current(); }

    // Queues the object file for the scripted dialog, then runs the import. Each import takes the
    // next palette slot.
    void import(const QString &name)
    {
        dialogs.files << QDir(program.objects()).filePath(name);
        main->importObjectClick();
    }

    // Pointer over palette slot n, then a release there.
    void pick(int n)
    {
        // slotRect is indexed from 1 in these tests: slotRect(2) holds the second import.
        // paletteSlots() is indexed from 0.
        pane->paletteMoved(slotRect(n).center());
        pane->paletteReleased();
    }
    // What the pointer delivers for a left click at p on the level picture.
    void clickLevel(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        // The order is move, press, click (left only), release, then the context menu (right
        // only). A right click therefore never reaches levelClicked, and the menu is asked for
        // only after the release.
        pane->levelMoved(p);
        pane->levelPressed(p);
        if (button == Qt::LeftButton)
            pane->levelClicked();
        pane->levelReleased();
        if (button == Qt::RightButton)
            pane->levelContextMenu(p);
    }
    // Read from the level picture in level points. Only the tests that check pixels at zoom 100
    // use this.
    QColor pixel(QPoint p) const { return pane->levelPicture().pixelColor(p); }

    // Supplies the program folder with its objects directory, in which the fixture writes the
    // object files.
    ProgramFolder program;
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    // Declared after dialogs, so it is destroyed first: the main window holds a pointer to
    // dialogs, and dialogs must outlive it.
    std::unique_ptr<MainWindow> main;
    // Not owned here; it points into the main window's editor.
    LevelEditorPane *pane = nullptr;
};

// Flattens a menu into its item texts, with "-" for each separator, so a whole menu can be
// compared in one check.
QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

TEST(LevelEditor, LayoutPaletteAndMenus)
{
    LevelFixture f;
    f.main->show();
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    // The palette and the level frame fill the pane above the row of the position and the zoom.
    const QSize pane = f.pane->size();
    // The bottom 26 pixels are the row for the position and the zoom. The palette is 65 wide, and
    // the level frame starts at x 80 and takes the rest of the width.
    EXPECT_EQ(f.pane->paletteArea()->geometry(), QRect(0, 0, 65, pane.height() - 26));
    EXPECT_EQ(f.pane->levelFrame()->geometry(), QRect(80, 0, pane.width() - 80, pane.height() - 26));
    // At zoom 100 the view is 1000 x 1000 level points. The zoom test finds the side at 10 times
    // the zoom for every zoom.
    EXPECT_EQ(f.pane->levelView()->size(), QSize(1000, 1000));
    EXPECT_EQ(f.pane->levelView()->pos(), QPoint(2, 1));
    EXPECT_EQ(f.pane->positionLabel()->text(), QString()) << "nothing to say before the pointer moves";
    EXPECT_EQ(f.pane->positionLabel()->pos(), QPoint(80, pane.height() - 21));
    EXPECT_EQ(actionTexts(f.pane->backgroundMenu()), (QStringList{"свойства", "-", "удалить"}));
    EXPECT_EQ(actionTexts(f.pane->activeMenu()), (QStringList{"свойства", "-", "удалить"}));
    // The palette always has 40 slots; imports fill them but never add more.
    EXPECT_EQ(f.pane->paletteSlots().size(), 40);
    EXPECT_EQ(f.pixel({500, 500}), QColor(Qt::white));

    f.import(QStringLiteral("sea.obf"));
    f.import(QStringLiteral("hero.oba"));
    f.import(QStringLiteral("score.obt"));
    f.import(QStringLiteral("life.obl"));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(f.pane->paletteSlots().size(), 40);
    // Indices 0 to 3 are the four imports in order: sea, hero, score, life.
    EXPECT_EQ(f.pane->paletteSlots()[0].sort, level::SlotSort::Background);
    EXPECT_EQ(f.pane->paletteSlots()[3].sort, level::SlotSort::Bar);

    // The slot pictures are on the panel at their places.
    const QImage panel = f.pane->palettePanel()->grab().toImage();
    // slotRect(2) is the hero's red slot. slotRect(3) is the text's slot, showing the darkMagenta
    // picture from the images folder.
    EXPECT_EQ(panel.pixelColor(slotRect(2).topLeft() + QPoint(2, 2)), QColor(Qt::red));
    EXPECT_EQ(panel.pixelColor(slotRect(3).topLeft() + QPoint(2, 2)), QColor(Qt::darkMagenta));
}

TEST(LevelEditor, PointerEventsPlaceMoveSelectAndDelete)
{
    LevelFixture f;
    f.main->show();
    f.import(QStringLiteral("sea.obf"));
    f.import(QStringLiteral("hero.oba"));
    QWidget *view = f.pane->levelView();
    QWidget *panel = f.pane->palettePanel();

    // Pick the background and the active on the panel, carry them and place both.
    QTest::mouseMove(panel, slotRect(1).center());
    // Clicking the sea slot and then the hero slot carries both, and the single click at (300,
    // 200) below places one of each.
    QTest::mouseClick(panel, Qt::LeftButton, {}, slotRect(1).center());
    QTest::mouseMove(panel, slotRect(2).center());
    QTest::mouseClick(panel, Qt::LeftButton, {}, slotRect(2).center());
    QTest::mouseMove(view, {300, 200});
    EXPECT_EQ(f.pane->positionLabel()->text(), QStringLiteral("300x200"));
    EXPECT_EQ(f.pixel({302, 202}), QColor(Qt::red)) << "the carried active under the pointer";
    QTest::mouseClick(view, Qt::LeftButton, {}, {300, 200});
    ASSERT_EQ(f.level().placedBackgrounds.count(), 1);
    ASSERT_EQ(f.level().placedActives.count(), 1);
    EXPECT_EQ(QPoint(f.level().placedBackgrounds[1].x, f.level().placedBackgrounds[1].y), QPoint(300, 200));
    // Each placed object refers to its kind by the text "1", the first kind of its sort.
    EXPECT_EQ(f.level().placedBackgrounds[1].kindRef, QStringLiteral("1"));
    EXPECT_EQ(f.level().placedActives[1].kindRef, QStringLiteral("1"));
    EXPECT_TRUE(f.main->isModified());
    EXPECT_EQ(f.pixel({305, 205}), QColor(Qt::red));
    // At (320, 210) the point is column 1 of the map's first row, which holds tile 2, the yellow
    // one.
    EXPECT_EQ(f.pixel({320, 210}), QColor(Qt::yellow)) << "map row 1: blue, yellow, blue, yellow";

    // Press on the active and move it; it follows the pointer until the release.
    f.pane->levelMoved({305, 205});
    f.pane->levelPressed({305, 205});
    f.pane->levelMoved({405, 305});
    // The press at (305, 205) and the move to (405, 305) shift the active by (100, 100), from
    // (300, 200) to (400, 300).
    EXPECT_EQ(QPoint(f.level().placedActives[1].x, f.level().placedActives[1].y), QPoint(400, 300));
    f.pane->levelReleased();
    // The release selects what lies under the press, now the background alone:
    // the blinking frame is drawn around it.
    const QColor frame = f.pixel({300, 200});
    EXPECT_NE(frame, QColor(Qt::blue));
    EXPECT_EQ(f.pixel({302, 202}), frame);
    // (363, 231) is the last pixel of the 64 x 32 sea placed at (300, 200). A frame pixel there
    // and at the corner shows the frame spans the whole map.
    EXPECT_EQ(f.pixel({363, 231}), frame);
    // Any pointer move redraws the level, which moves the blinking frame to its next colour.
    f.pane->levelMoved({600, 600});
    EXPECT_NE(f.pixel({300, 200}), frame) << "the frame takes the next colour on the next redraw";

    // Right click on the active: the active menu; "удалить" hides it.
    QTest::mouseClick(view, Qt::RightButton, {}, {405, 305});
    ASSERT_EQ(f.pane->chosenMenu(), f.pane->activeMenu());
    f.pane->chosenMenu()->hide();
    f.pane->deleteActiveClicked();
    // Deleting only hides the placed active: its entry stays in the table with visible false.
    EXPECT_FALSE(f.level().placedActives[1].visible);
    EXPECT_EQ(f.pixel({405, 305}), QColor(Qt::white));
    QTest::mouseClick(view, Qt::RightButton, {}, {305, 205});
    EXPECT_EQ(f.pane->chosenMenu(), f.pane->backgroundMenu());
    f.pane->chosenMenu()->hide();
    // Nothing lies at (700, 700), so no menu is chosen.
    QTest::mouseClick(view, Qt::RightButton, {}, {700, 700});
    EXPECT_EQ(f.pane->chosenMenu(), nullptr);
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

TEST(LevelEditor, EveryPaletteSlotCanBeReached)
{
    LevelFixture f;
    // Alternates hero and crab, starting with hero, so slot 15 (i = 14) holds a hero. That is why
    // the carried picture is hero.bmp.
    for (int i = 0; i < 15; ++i)
        f.import(i % 2 ? QStringLiteral("crab.oba") : QStringLiteral("hero.oba"));
    ASSERT_EQ(f.level().paletteCount, 15);
    f.main->show();
    QScrollArea *area = f.pane->paletteArea();
    // Twelve slots fit in the visible panel, so slot 15 can be reached only by scrolling to the
    // bottom.
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0) << "slots 13 and on lie below the panel";
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    const QRect r15 = slotRect(15);
    EXPECT_TRUE(f.pane->palettePanel()->visibleRegion().contains(r15.center()));
    f.pick(15);
    EXPECT_TRUE(f.level().activeState.dragging);
    EXPECT_EQ(f.level().activeState.dragKind, 15);
    EXPECT_EQ(f.level().activeState.dragPicture, QStringLiteral("hero.bmp"));
}

TEST(LevelEditor, PlannedPathWithTheNonModalDialog)
{
    LevelFixture f;
    f.main->show();
    f.import(QStringLiteral("hero.oba"));
    // The first hero goes to (100, 100) and the second to (300, 100). Both share kind 1, so
    // movement settings made for either land in kind 1's entry.
    f.pick(1);
    f.clickLevel({100, 100});
    f.pane->levelMoved({0, 0}); // the move that settles the pending cancel
    f.pick(1);
    f.clickLevel({300, 100});
    ASSERT_EQ(f.level().placedActives.count(), 2);
    f.pane->levelMoved({0, 0});

    // "свойства" of the second active, "Запланированное".
    f.clickLevel({305, 105}, Qt::RightButton);
    ASSERT_EQ(f.pane->chosenMenu(), f.pane->activeMenu());
    f.pane->chosenMenu()->hide();
    // The callback must be set up before activePropertiesClicked, the call that opens the modal
    // dialog. There it presses the path button and lets the rest of the test run with the path
    // dialog open.
    whenModal([](QWidget *w) {
        auto *d = qobject_cast<ObjectPropertiesDialog *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Свойства: hero 1"));
        EXPECT_EQ(d->editPathButton->text(), QStringLiteral("Задать путь…"));
        d->editPathButton->click();
    });
    f.pane->activePropertiesClicked();
    // Choosing the path sets movement 2 for kind 1 even before the path is confirmed.
    EXPECT_EQ(f.level().activeState.movementChoice, 2);
    EXPECT_EQ(f.level().activeState.movementType[1], 2);
    PathDialog *plan = f.pane->planDialog();
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
    // Unlike the properties dialog, the path dialog is not modal, so the level view keeps taking
    // clicks while it is open.
    EXPECT_FALSE(plan->isModal());
    EXPECT_EQ(plan->windowTitle(), QStringLiteral("Путь: hero 1")) << "names the object it draws for";
    EXPECT_EQ(plan->windowType(), Qt::Tool) << "stays above the main window";

    // "прямая": presses on the level add points while the dialog stays open.
    plan->lineButton->click();
    for (QPoint p : {QPoint(10, 10), QPoint(50, 10), QPoint(50, 60)})
        QTest::mouseClick(f.pane->levelView(), Qt::LeftButton, {}, p);
    // Read anew after each step: the history shares the tables, so a change
    // gives the level a table of its own.
    auto path = [&f]() -> const auto & { return f.level().placedActives[2].path; };
    ASSERT_EQ(path().count(), 3);
    EXPECT_EQ(path()[3], QPoint(50, 60));
    // (50, 60) is the last point; (30, 10) lies midway on the segment from (10, 10) to (50, 10).
    // The two colours tell a point from a line.
    EXPECT_EQ(f.pixel({50, 60}), QColor(25, 0, 255)) << "the path is drawn";
    EXPECT_EQ(f.pixel({30, 10}), QColor(100, 200, 150));
    EXPECT_EQ(QPoint(f.level().placedActives[2].x, f.level().placedActives[2].y), QPoint(300, 100)) << "nothing moves";

    plan->removePointButton->click();
    EXPECT_EQ(path().count(), 2);
    // Cancelling keeps the path editor in mode 1, and confirming ends it with mode 0.
    plan->cancelButton->click(); // "Нет" does nothing
    EXPECT_EQ(f.main->project().pathEditMode, 1);
    plan->confirmButton->click();
    EXPECT_EQ(f.main->project().pathEditMode, 0);
    EXPECT_EQ(f.level().activeState.controlChoice, QStringLiteral("2"));
    EXPECT_FALSE(plan->isVisible());
    EXPECT_EQ(f.pixel({50, 10}), QColor(Qt::white)) << "the path is no longer drawn";

    // Confirming writes the control "2" both to the level's state and to kind 1.
    EXPECT_EQ(f.level().activeKinds[1].control, QStringLiteral("2"));

    // "Статический" for the first active, then "Отмена" and the close box for
    // the second: the kind keeps 3, and selecting it changes nothing.
    f.clickLevel({105, 105}, Qt::RightButton);
    f.pane->chosenMenu()->hide();
    whenModal([](QWidget *w) {
        auto *d = qobject_cast<ObjectPropertiesDialog *>(w);
        d->staticButton->setChecked(true);
        d->confirmButton->click();
    });
    f.pane->activePropertiesClicked();
    // Static sets movement 3 on kind 1, which both heroes share.
    EXPECT_EQ(f.level().activeState.movementType[1], 3);
    f.level().activeState.movementChoice = 1; // as if "8 направлений" had been pressed and then cancelled
    // Cancelling and the close box are each tried after checking the player button; neither may
    // write the choice.
    for (bool closeBox : {false, true}) {
        f.clickLevel({305, 105}, Qt::RightButton);
        f.pane->chosenMenu()->hide();
        whenModal([closeBox](QWidget *w) {
            auto *d = qobject_cast<ObjectPropertiesDialog *>(w);
            d->playerButton->setChecked(true);
            if (closeBox)
                d->close();
            else
                d->cancelButton->click();
        });
        f.pane->activePropertiesClicked();
        EXPECT_EQ(f.level().activeState.movementType[1], 3) << closeBox;
    }
    // Left clicks only select, so movement stays 3 on selection of either active.
    f.clickLevel({105, 105});
    f.clickLevel({305, 105});
    EXPECT_EQ(f.level().activeState.movementType[1], 3);

    // Dragged with the pointer, the second active takes its path along, and
    // one undo brings both back.
    QWidget *view = f.pane->levelView();
    QTest::mouseMove(view, {305, 105});
    QTest::mousePress(view, Qt::LeftButton, {}, {305, 105});
    // The press at (305, 105) and the release at (355, 125) shift the active by (50, 20). Each
    // path point shifts with it: (10, 10) becomes (60, 30) and (50, 10) becomes (100, 30).
    QTest::mouseMove(view, {330, 115});
    QTest::mouseMove(view, {355, 125});
    QTest::mouseRelease(view, Qt::LeftButton, {}, {355, 125});
    EXPECT_EQ(QPoint(f.level().placedActives[2].x, f.level().placedActives[2].y), QPoint(350, 120));
    ASSERT_EQ(path().count(), 2);
    EXPECT_EQ(path()[1], QPoint(60, 30));
    EXPECT_EQ(path()[2], QPoint(100, 30));
    // The first active has no path, so only the dragged one's points move.
    EXPECT_EQ(f.level().placedActives[1].path.count(), 0);
    // A single undo restores the position and the path together, so the drag is recorded as one
    // step.
    f.main->undoClick();
    EXPECT_EQ(QPoint(f.level().placedActives[2].x, f.level().placedActives[2].y), QPoint(300, 100));
    EXPECT_EQ(path()[1], QPoint(10, 10));
    EXPECT_EQ(path()[2], QPoint(50, 10));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

TEST(LevelEditor, PropertiesShowAndWriteTheObstacleOfTheKindOfThePlacedBackground)
{
    LevelFixture f;
    f.import(QStringLiteral("sea.obf"));
    // Importing sea twice makes two background kinds from the same file. Only kind 2's obstacle
    // may change below.
    f.import(QStringLiteral("sea.obf"));
    // Placed 1 of kind 1, placed 2 of kind 2: the dialog is opened for placed 2.
    f.pick(1);
    f.clickLevel({400, 400});
    f.pane->levelMoved({0, 0});
    f.pick(2);
    f.clickLevel({100, 100});
    ASSERT_EQ(f.level().placedBackgrounds[2].kind, 2);

    const struct {
        int radio; // 0 none, 1 blocks, 2 passable
        bool shownBlocking;
        int obstacle;
    } steps[] = {{1, false, 1}, {0, true, 1}, {2, true, 0}};
    for (const auto &s : steps) {
        // (105, 105) hits the background placed at (100, 100), which is of kind 2; the other lies
        // at (400, 400).
        f.clickLevel({105, 105}, Qt::RightButton);
        ASSERT_EQ(f.pane->chosenMenu(), f.pane->backgroundMenu());
        f.pane->chosenMenu()->hide();
        whenModal([s](QWidget *w) {
            auto *d = qobject_cast<ObjectPropertiesDialog *>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Свойства: sea 2"));
            EXPECT_EQ(d->blocksButton->isChecked(), s.shownBlocking) << "the current value is shown";
            EXPECT_EQ(d->passableButton->isChecked(), !s.shownBlocking);
            if (s.radio == 1)
                d->blocksButton->setChecked(true);
            if (s.radio == 2)
                d->passableButton->setChecked(true);
            d->confirmButton->click();
        });
        f.pane->backgroundPropertiesClicked();
        EXPECT_EQ(f.level().backgroundKinds[2].obstacle, s.obstacle);
        // Kind 1 stays at 0 through every step, so the dialog writes only the kind of the
        // background it was opened for.
        EXPECT_EQ(f.level().backgroundKinds[1].obstacle, 0);
    }
}

TEST(LevelEditor, AMissingPictureIsShownWithItsName)
{
    LevelFixture f;
    f.import(QStringLiteral("hero.oba"));
    for (const char *name : {"hero.png", "hero.bmp"})
        ASSERT_TRUE(QFile::remove(f.projectObject(QLatin1String(name))));
    f.pick(1);
    f.clickLevel({100, 100});
    // In the level view and in the palette slot: letters in the placeholder's
    // ink, no red cross.
    const QImage placed = f.pane->levelPicture().copy(100, 100, 64, 40);
    const QImage slot = f.pane->renderer().slotImage(f.pane->paletteSlots()[0]);
    for (const QImage &image : {placed, slot}) {
        // The 2-pixel edge is skipped. A red pixel here means strong red with little green, which
        // no placeholder should contain. A dark pixel is any with a grey level under 160.
        int red = 0, dark = 0;
        for (int y = 2; y < image.height() - 2; ++y) {
            for (int x = 2; x < image.width() - 2; ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 60;
                dark += qGray(c.rgb()) < 160;
            }
        }
        EXPECT_EQ(red, 0);
        EXPECT_GT(dark, 40) << "letters inside the edge";
    }
    // The letters carry the file's name.
    const auto placeholder = [](const char *file) {
        QImage image(80, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        level::drawPlaceholder(p, QRect(0, 0, 32, 32), QLatin1String(file));
        return image;
    };
    // The same name draws the same picture and a different name a different one, so the drawn
    // letters depend on the file name.
    EXPECT_EQ(placeholder("hero.png"), placeholder("hero.png"));
    EXPECT_NE(placeholder("hero.png"), placeholder("crab.png"));
}

TEST(LevelEditor, MissingPicturesAreReportedOnceAndRefusalsShown)
{
    LevelFixture f;
    f.import(QStringLiteral("hero.oba"));
    // The carried picture is the kind's bitmap, the placed active its frame strip.
    ASSERT_TRUE(QFile::remove(f.projectObject(QStringLiteral("hero.bmp"))));
    ASSERT_TRUE(QFile::remove(f.projectObject(QStringLiteral("hero.png"))));
    f.pick(1);
    // Ten moves while carrying produce one error, not one per redraw.
    for (int x = 100; x < 110; ++x)
        f.pane->levelMoved({x, 100});
    ASSERT_EQ(f.dialogs.errors.size(), 1) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("hero.bmp")));
    // Placing ends the carry. Drawing the placed active then needs the PNG strip, whose absence is
    // reported once in turn.
    f.clickLevel({120, 100});
    for (int x = 200; x < 210; ++x)
        f.pane->levelMoved({x, 100});
    ASSERT_EQ(f.dialogs.errors.size(), 2) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_TRUE(f.dialogs.errors[1].contains(QStringLiteral("hero.png")));
    EXPECT_NE(f.pixel({125, 105}), QColor(Qt::white)) << "a placeholder where the active stands";

    // A 101st placed active is refused with a message.
    Level &l = f.level();
    while (l.placedActives.count() < limits::placed)
        l.placedActives.append(l.placedActives[1], {});
    f.pick(1);
    f.clickLevel({500, 500});
    EXPECT_EQ(l.placedActives.count(), limits::placed);
    // Carried again, the missing bitmap is shown again (it had gone with the first placing).
    ASSERT_EQ(f.dialogs.errors.size(), 4) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_TRUE(f.dialogs.errors[2].contains(QStringLiteral("hero.bmp")));
    EXPECT_TRUE(f.dialogs.errors[3].contains(QStringLiteral("100 активных"))) << f.dialogs.errors[3].toStdString();
}

TEST(LevelEditor, EverythingIsInPlaceAfterSaveAndOpen)
{
    LevelFixture f;
    f.import(QStringLiteral("sea.obf"));
    f.import(QStringLiteral("hero.oba"));
    f.import(QStringLiteral("crab.oba"));
    f.pick(1);
    // The sea goes to (100, 100), the hero to (300, 300) and the crab to (500, 500). The crab is
    // then deleted, which keeps it as a hidden second active.
    f.clickLevel({100, 100});
    f.pane->levelMoved({0, 0});
    f.pick(2);
    f.clickLevel({300, 300});
    f.pane->levelMoved({0, 0});
    f.pick(3);
    f.clickLevel({500, 500});
    f.pane->levelMoved({0, 0});
    f.clickLevel({505, 505}, Qt::RightButton);
    f.pane->chosenMenu()->hide();
    f.pane->deleteActiveClicked(); // active 2 deleted
    f.clickLevel({305, 305}, Qt::RightButton);
    f.pane->chosenMenu()->hide();
    whenModal([](QWidget *w) {
        auto *d = qobject_cast<ObjectPropertiesDialog *>(w);
        // The player choice for the hero's kind is read back after reopening as movement type 1.
        d->playerButton->setChecked(true);
        d->confirmButton->click();
    });
    f.pane->activePropertiesClicked();
    f.clickLevel({105, 105}, Qt::RightButton);
    f.pane->chosenMenu()->hide();
    whenModal([](QWidget *w) {
        auto *d = qobject_cast<ObjectPropertiesDialog *>(w);
        // Setting blocks on the sea's kind is read back as obstacle 1.
        d->blocksButton->setChecked(true);
        d->confirmButton->click();
    });
    f.pane->backgroundPropertiesClicked();
    ASSERT_TRUE(f.main->saveClick());
    EXPECT_FALSE(f.main->isModified());

    ASSERT_TRUE(f.main->openProjectFile(f.projectFile()));
    // Reopening replaces the project; showing the editor again rebuilds the pane from what was
    // read.
    f.main->levelEditorClick();
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    const Level &l = f.level();
    ASSERT_EQ(l.placedBackgrounds.count(), 1);
    ASSERT_EQ(l.placedActives.count(), 2);
    EXPECT_EQ(QPoint(l.placedBackgrounds[1].x, l.placedBackgrounds[1].y), QPoint(100, 100));
    EXPECT_EQ(QPoint(l.placedActives[1].x, l.placedActives[1].y), QPoint(300, 300));
    EXPECT_TRUE(l.placedActives[1].visible);
    EXPECT_FALSE(l.placedActives[2].visible);
    EXPECT_EQ(l.placedActives[2].kind, 2);
    EXPECT_EQ(l.activeState.movementType[1], 1);
    EXPECT_EQ(l.backgroundKinds[1].obstacle, 1);
    EXPECT_EQ(f.pane->paletteSlots()[2].sort, level::SlotSort::Active);
    EXPECT_EQ(f.pixel({305, 305}), QColor(Qt::red));
    EXPECT_EQ(f.pixel({505, 505}), QColor(Qt::white));
    // (101, 101) lies in the map's first cell, tile 1, so blue.
    EXPECT_EQ(f.pixel({101, 101}), QColor(Qt::blue));
}

// Hit tests follow the zoom: a click on the zoomed view selects and finds the
// same object as the same level point unzoomed; Ctrl+wheel steps the zoom.
TEST(LevelEditor, ZoomedClicksHitWhatUnzoomedClicksHit)
{
    LevelFixture f;
    f.main->show();
    f.import(QStringLiteral("sea.obf"));
    f.import(QStringLiteral("hero.oba"));
    f.pick(1);
    // Both slots are picked before the single click, which places the sea and the hero together at
    // (300, 200).
    f.pick(2);
    f.clickLevel({300, 200});
    ASSERT_EQ(f.level().placedActives.count(), 1);
    QWidget *view = f.pane->levelView();
    const struct {
        QPoint level;
        QMenu *menu;
        level::Ltrb selection;
    } cases[] = {
        {{306, 206}, f.pane->chooserMenu(), {300, 200, 312, 220}}, // the hero on the sea: both are offered
        {{340, 214}, f.pane->backgroundMenu(), {300, 200, 364, 232}},
        {{700, 700}, nullptr, {}},
    };
    for (int zoom : {100, 50, 200, 400}) {
        f.pane->setZoom(zoom);
        EXPECT_EQ(view->size(), QSize(10 * zoom, 10 * zoom));
        for (const auto &c : cases) {
            SCOPED_TRACE(zoom);
            // The view point is the level point scaled by the zoom with integer division: (306,
            // 206) at zoom 50 is (153, 103), and at zoom 200 it is (612, 412).
            const QPoint at = c.level * zoom / 100;
            // Cleared before each click, so a selection left from the last case cannot pass the
            // check.
            f.pane->editing().selectionRect = {};
            // A plain move is sent first so the pane knows the pointer position before the click,
            // as a real pointer would give it.
            QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, {}, {});
            QApplication::sendEvent(view, &move);
            QTest::mouseClick(view, Qt::LeftButton, {}, at);
            // The label reports level points, not view points, at every zoom.
            EXPECT_EQ(f.pane->positionLabel()->text(), QStringLiteral("%1x%2").arg(c.level.x()).arg(c.level.y()));
            EXPECT_EQ(f.pane->editing().selectionRect, c.selection);
            QTest::mouseClick(view, Qt::RightButton, {}, at);
            EXPECT_EQ(f.pane->chosenMenu(), c.menu);
            if (f.pane->chosenMenu())
                f.pane->chosenMenu()->hide();
        }
    }
    EXPECT_EQ(QPoint(f.level().placedActives[1].x, f.level().placedActives[1].y), QPoint(300, 200)) << "clicks moved nothing";

    f.pane->setZoom(100);
    const QPointF at(50, 50);
    // One wheel notch of 120 with Ctrl held raises the zoom by one step, from 100 to 125.
    QWheelEvent up(at, view->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &up);
    EXPECT_EQ(f.pane->zoom(), 125);
    QWheelEvent plain(at, view->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &plain);
    EXPECT_EQ(f.pane->zoom(), 125) << "the wheel alone scrolls";
    EXPECT_EQ(f.pane->zoomLabel()->text(), QStringLiteral("Масштаб 125 %"));

    // Ctrl+plus and Ctrl+minus keep the level point under the pointer where it is, as the wheel does
    // (within the rounding of the scroll bars to whole points, step after step).
    f.pane->setZoom(100);
    QScrollArea *frame = f.pane->levelFrame();
    frame->horizontalScrollBar()->setValue(100);
    frame->verticalScrollBar()->setValue(80);
    // At zoom 100 with the bars at (100, 80), the view point (260, 190) is also level point (260,
    // 190). That level point has to stay under the same screen point.
    const QPoint pointer(260, 190);
    const QPoint onScreen = view->mapToGlobal(pointer);
    QMouseEvent move(QEvent::MouseMove, QPointF(pointer), QPointF(onScreen), Qt::NoButton, {}, {});
    QApplication::sendEvent(view, &move);
    // The window is made active so the Ctrl shortcuts reach it.
    QApplication::setActiveWindow(f.main.get());
    for (int key : {Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus}) {
        QTest::keyClick(f.main.get(), Qt::Key(key), Qt::ControlModifier);
        const QPoint now = view->mapFromGlobal(onScreen);
        // Dividing the view point now under the screen point by the zoom gives the level point
        // found there. It may drift by at most 2 points, since the scroll bars move in whole
        // points.
        EXPECT_NEAR(now.x() * 100.0 / f.pane->zoom(), 260, 2.0) << f.pane->zoom();
        EXPECT_NEAR(now.y() * 100.0 / f.pane->zoom(), 190, 2.0) << f.pane->zoom();
    }
    EXPECT_EQ(f.pane->zoom(), 125) << "two steps up, one down";
}

// A selection made on one level is not shown on another.
TEST(LevelEditor, SelectionStaysWithItsLevel)
{
    LevelFixture f;
    f.import(QStringLiteral("hero.oba"));
    f.pick(1);
    f.clickLevel({300, 200});
    f.clickLevel({305, 205});
    ASSERT_FALSE(f.pane->editing().selectionRect.isNull());
    f.main->scriptEditorClick();
    // A new level is added and opened as level 2, then the editor is shown again for it.
    f.main->scriptEditor()->addLevelClicked();
    f.main->scriptEditor()->levelButtonClick(2);
    f.main->levelEditorClick();
    // The new level starts with no selection and no object chosen. Its empty view is white where
    // the first level had the hero and its frame.
    EXPECT_TRUE(f.pane->editing().selectionRect.isNull());
    EXPECT_EQ(f.pane->editing().selectedObject, 0);
    EXPECT_EQ(f.pixel({300, 200}), QColor(Qt::white));
}

// The level shows what a text says, in its colour, at its origin with its
// marker right of it, and the movement badge of an active.
TEST(LevelEditor, TextsShowTheirWordsAndActivesTheirMovement)
{
    LevelFixture f;
    f.import(QStringLiteral("score.obt"));
    f.import(QStringLiteral("hero.oba"));
    f.level().textItems[1].x = 600;
    f.level().textItems[1].y = 100;
    // The text is set directly in the level table, so the view is redrawn only when redrawLevel is
    // called after the next changes.
    f.level().textItems[1].color = 255; // red
    f.level().textItems[1].place = ItemPlace::Level;
    // Slot 1 holds the text and slot 2 the hero.
    f.pick(2);
    f.clickLevel({300, 200});
    // Movement type 1 is set directly; its badge should then show in the first badge colour.
    f.level().activeState.movementType[1] = 1;
    f.pane->redrawLevel();
    int red = 0;
    for (int x = 600; x < 700; ++x)
        for (int y = 100; y < 120; ++y) {
            const QColor c = f.pixel({x, y});
            red += c.red() > 150 && c.green() < 120 && c.blue() < 120;
        }
    EXPECT_GT(red, 10) << "the words of the text at its origin";
    const QSize words = level::textSize(f.level().textItems[1]);
    ASSERT_GT(words.width(), 0);
    // The x of the sampled pixel is derived from the width of the drawn words, so the marker must
    // follow the words wherever their width puts them.
    EXPECT_EQ(f.pixel({600 + words.width() + 2 + 3, 103}), QColor(Qt::darkMagenta)) << "the marker right of the words";
    // (308, 196) lies just inside the right edge of the 12-wide hero at (300, 200), above its top
    // edge.
    EXPECT_EQ(f.pixel({300 + 12 - 5 + 1, 200 - 4}), level::kMovementBadgeColors[0]);
}

// "Вписать уровень": the content of the level, drawn at the chosen zoom, lies
// inside the visible frame and one zoom step more would not fit; clicks still
// hit what lies under them.
TEST(LevelEditor, FitLevelShowsTheWholeContentAsLargeAsItFits)
{
    const struct {
        QSize window;
        QList<QPoint> actives;
    } cases[] = {
        {{1024, 600}, {{100, 80}, {700, 600}}},
        {{1920, 1080}, {{300, 200}, {700, 500}}},
        {{1920, 1080}, {{40, 30}, {820, 450}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window.width());
        // Each window size gets its own fixture, so no zoom or scroll carries over between cases.
        LevelFixture f;
        f.main->resize(c.window);
        f.main->show();
        f.import(QStringLiteral("hero.oba"));
        for (QPoint p : c.actives) {
            f.pick(1);
            f.clickLevel(p);
            f.pane->levelMoved({0, 0});
        }
        ASSERT_EQ(f.level().placedActives.count(), c.actives.size());
        EXPECT_EQ(f.pane->fitAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
        EXPECT_EQ(f.pane->fitAction()->text(), QStringLiteral("Вписать уровень"));
        f.pane->fitAction()->trigger();

        const int zoom = f.pane->zoom();
        // The zoom that fits must fall strictly between the limits. A zoom at either limit would
        // mean the fit was bounded by the limit rather than by the content.
        ASSERT_GT(zoom, level::kMinZoom);
        ASSERT_LT(zoom, level::kMaxZoom);
        EXPECT_EQ(f.pane->zoomLabel()->text(), QStringLiteral("Масштаб %1 %").arg(zoom));
        const QRect bounds = level::contentBounds(f.main->project());
        QWidget *view = f.pane->levelView();
        QWidget *viewport = f.pane->levelFrame()->viewport();
        // The content bounds are scaled to view points and mapped into the viewport, so the check
        // covers both the zoom and the scroll the fit chose.
        const QRect shown(view->mapTo(viewport, bounds.topLeft() * zoom / 100), bounds.size() * zoom / 100);
        EXPECT_TRUE(viewport->rect().contains(shown)) << "content " << shown.x() << "," << shown.y() << " "
                                                      << shown.width() << "x" << shown.height() << " in "
                                                      << viewport->width() << "x" << viewport->height();
        // One step above the chosen zoom must overflow the viewport in width or in height. That is
        // what makes the chosen zoom the largest that fits.
        const int larger = level::stepZoom(zoom, 1);
        EXPECT_TRUE(bounds.width() * larger / 100 > viewport->width()
                    || bounds.height() * larger / 100 > viewport->height())
            << "one step more still fits at " << zoom << " " << bounds.width() << "x" << bounds.height() << " in " << viewport->width() << "x" << viewport->height();

        // (6, 10) is the centre of the 12 x 20 hero, scaled like every level point before the
        // click.
        const QPoint hero = (c.actives.first() + QPoint(6, 10)) * zoom / 100;
        QTest::mouseClick(view, Qt::LeftButton, {}, hero);
        const QPoint p = c.actives.first();
        EXPECT_EQ(f.pane->editing().selectionRect, (level::Ltrb{p.x(), p.y(), p.x() + 12, p.y() + 20}));
    }
}

// "Непроходимые клетки" shows the cells of solid tiles on the level view: an
// imported map whose yellow tile is solid, placed, then the toggle on and off.
TEST(LevelEditor, TheSolidCellsToggleTintsTheCellsOfSolidTiles)
{
    LevelFixture f;
    BackgroundObject walls;
    walls.tileWidth = walls.tileHeight = 16;
    walls.columns = 4;
    walls.rows = 2;
    walls.cells = {1, 2, 1, 2, 2, 1, 2, 1};
    // Tile 2, the yellow one, is marked solid. Cells with tile 2 are the ones to be tinted.
    walls.solidTiles = {2};
    writeBackgroundObject(f.program.objects() + QStringLiteral("/walls.obf"), walls);
    // walls gets the sea's pictures under its own name, so the import finds pictures for it.
    for (const char *ext : {"png", "bmp"})
        QFile::copy(f.program.objects() + QStringLiteral("/sea.") + QLatin1String(ext),
                    f.program.objects() + QStringLiteral("/walls.") + QLatin1String(ext));
    f.import(QStringLiteral("walls.obf"));
    ASSERT_EQ(f.level().backgroundKinds[1].solidTiles, QList<int>{2});
    f.pick(1);
    f.clickLevel({300, 200});
    f.pane->levelMoved({600, 600});
    // Before the toggle is switched on, the solid cell at (320, 210) still shows its plain yellow.
    ASSERT_EQ(f.pixel({320, 210}), QColor(Qt::yellow));

    QAction *toggle = f.pane->solidCellsAction();
    EXPECT_EQ(toggle->text(), QStringLiteral("Непроходимые клетки"));
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_FALSE(toggle->isChecked());
    toggle->trigger();
    EXPECT_NE(f.pixel({320, 210}), QColor(Qt::yellow)) << "a solid cell is tinted";
    // (305, 210) is column 0 of the first row, tile 1, which is not solid and stays blue.
    EXPECT_EQ(f.pixel({305, 210}), QColor(Qt::blue)) << "a free cell of the same map is not";
    toggle->trigger();
    // Triggering the action again turns the tint off, and the cell shows plain yellow once more.
    EXPECT_EQ(f.pixel({320, 210}), QColor(Qt::yellow));
}
