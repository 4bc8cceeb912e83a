// A newcomer's first game, made from nothing through the editor's own windows:
// walls painted and marked solid in the background editor, five sprites made
// in the active editor, all placed on the level and set up in their
// properties dialogs, events that name the objects; then built with
// "Запустить" and played headless to victory and to game over.

#include "tests/app/events_support.h"
#include "tests/app/playersupport.h"
#include "tests/game/javagame.h"
#include "app/codegen/checkwindow.h"
#include "app/level/behaviourdialogs.h"
#include "app/level/leveleditorpane.h"
#include "app/level/objectpropertiesdialog.h"
#include "app/objects/activeeditorwindow.h"
#include "app/objects/backgroundeditorwindow.h"
#include "app/objects/cellgrid.h"
#include "app/objects/newobjectdialog.h"
#include "core/level/levelgeometry.h"

#include <QCheckBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>

using torvane::joinPath;
using torvane::level::slotRect;

namespace {

constexpr int kTile = 16;
constexpr int kMapColumns = 12, kMapRows = 9; // walls all round, floor inside
constexpr QRgb kFloor = 0xFF30A050, kWall = 0xFF202020;
const QPoint kMapAt(32, 32); // where the walls are placed on the level

// The sprites in their palette order: the kind number is the place in this list.
struct Sprite {
    const char *file;
    QRgb color;
    QPoint onMap;           // where it is placed (upper left corner), from the map's corner
};
const Sprite kSprites[] = {
    {"герой", 0xFF2040E0, {40, 40}},
    {"слизень", 0xFF80E040, {120, 96}},
    {"призрак", 0xFFE02020, {24, 112}},
    {"сердце", 0xFFFF60A0, {72, 40}},
    {"дверь", 0xFF805020, {152, 40}},
};
enum Kind { Hero = 1, Slime, Ghost, Heart, Door };

QPoint placeOf(Kind k)
{
    return kMapAt + kSprites[k - 1].onMap;
}

QPoint centre(Kind k)
{
    return placeOf(k) + QPoint(kTile / 2, kTile / 2);
}

// The events table's columns of the player, the script and each active kind.
constexpr int kScriptColumn = 3, kPlayerColumn = 6;
int objectColumn(Kind k)
{
    return 7 + k;
}

struct Newcomer {
    Newcomer()
    {
        installPlayer(program);
        // Pictures drawn in some paint program: a sheet of two tiles, a sprite each.
        QDir(root.path()).mkpath(QStringLiteral("рисунки"));
        QImage sheet(2 * kTile, kTile, QImage::Format_RGB32);
        sheet.fill(kFloor);
        QPainter(&sheet).fillRect(kTile, 0, kTile, kTile, QColor(kWall));
        sheet.save(art(QStringLiteral("плитки.png")));
        for (const Sprite &s : kSprites) {
            QImage sprite(kTile, kTile, QImage::Format_RGB32);
            sprite.fill(s.color);
            sprite.save(art(QString::fromUtf8(s.file) + QStringLiteral(".png")));
        }
        QDir(root.path()).mkpath(QStringLiteral("мои объекты"));
        main = std::make_unique<MainWindow>(program.path(), &dialogs);
        main->show();
    }

    QString art(const QString &name) const { return joinPath(root.path(), QStringLiteral("рисунки/") + name); }
    // The designer keeps the object files in a folder of their own.
    QString mine(const QString &name) const { return joinPath(root.path(), QStringLiteral("мои объекты/") + name); }

    // "Объекты" > "Создать", the sort's button, then `edit` in its editor.
    template <typename Editor>
    void create(QPushButton *NewObjectDialog::*button, const std::function<void(Editor &)> &edit)
    {
        bool edited = false;
        whenModal([&](QWidget *w) {
            auto *chooser = qobject_cast<NewObjectDialog *>(w);
            ASSERT_NE(chooser, nullptr);
            whenModal(
                [&](QWidget *opened) {
                    auto *editor = qobject_cast<Editor *>(opened);
                    ASSERT_NE(editor, nullptr) << opened->metaObject()->className();
                    edit(*editor);
                    edited = true;
                    editor->close();
                    EXPECT_FALSE(editor->isVisible()) << "saved, so it closes without asking";
                },
                chooser);
            QTest::mouseClick(chooser->*button, Qt::LeftButton);
        });
        main->menu().newObject->trigger();
        EXPECT_TRUE(edited);
    }

    void import(const QString &file)
    {
        dialogs.files << file;
        main->menu().importObject->trigger();
    }

    // Picks palette slot `slot` and clicks the level at `at`.
    void place(int slot, QPoint at)
    {
        LevelEditorPane *pane = main->levelEditor();
        QTest::mouseMove(pane->palettePanel(), slotRect(slot).center());
        QTest::mouseClick(pane->palettePanel(), Qt::LeftButton, {}, slotRect(slot).center());
        QTest::mouseMove(pane->levelView(), at);
        QTest::mouseClick(pane->levelView(), Qt::LeftButton, {}, at);
        // On its way back to the palette the pointer crosses the level.
        QTest::mouseMove(pane->levelView(), at + QPoint(1, 1));
    }

    // A right click on the level at `at`, then "свойства" of the entry named
    // `name`: of the chooser where several objects lie there, else of the
    // object's own menu. `answer` fills the dialog, which then says "Да".
    void properties(QPoint at, const QString &name, const std::function<void(ObjectPropertiesDialog &)> &answer)
    {
        LevelEditorPane *pane = main->levelEditor();
        QTest::mouseClick(pane->levelView(), Qt::RightButton, {}, at);
        QMenu *menu = pane->chosenMenu();
        ASSERT_NE(menu, nullptr) << "no menu at " << at.x() << "," << at.y();
        menu->hide();
        QMenu *entry = menu;
        if (menu == pane->chooserMenu()) {
            QStringList entries;
            entry = nullptr;
            for (QAction *a : menu->actions()) {
                entries << a->text();
                if (a->text() == name)
                    entry = a->menu();
            }
            ASSERT_NE(entry, nullptr) << name.toStdString() << " not in " << entries.join(", ").toStdString();
        }
        ASSERT_EQ(entry->actions()[0]->text(), QStringLiteral("свойства"));
        int opened = 0;
        whenModal([&](QWidget *w) {
            ++opened;
            auto *d = qobject_cast<ObjectPropertiesDialog *>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Свойства: ") + name);
            answer(*d);
            if (d->isVisible())
                d->confirmButton->click();
        });
        entry->actions()[0]->trigger();
        EXPECT_EQ(opened, 1);
    }

    // "Запустить" (F5): the check, the build, then the player as the editor
    // starts it, here headless with `commands`; what it printed.
    javagame::Transcript play(const QStringList &commands)
    {
        QString out;
        main->setLauncher([&](const QString &program, const QStringList &args) {
            QProcess player;
            player.start(program, args + QStringList{QStringLiteral("--headless")} + commands);
            EXPECT_TRUE(player.waitForFinished(600000));
            out = QString::fromUtf8(player.readAllStandardOutput());
            EXPECT_EQ(player.exitCode(), 0) << out.toStdString() << player.readAllStandardError().toStdString();
            return true;
        });
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QTest::keyClick(main.get(), Qt::Key_F5);
        EXPECT_FALSE(out.isEmpty()) << "the player did not start: " << dialogs.errors.join('\n').toStdString();
        return javagame::Transcript(out);
    }

    ProgramFolder program;
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> main;
};

void dragAcross(CellGrid *grid, int row, int fromColumn, int toColumn)
{
    QTest::mousePress(grid, Qt::LeftButton, {}, grid->cellRect(fromColumn, row).center());
    for (int c = fromColumn + 1; c <= toColumn; ++c)
        QTest::mouseMove(grid, grid->cellRect(c, row).center());
    QTest::mouseRelease(grid, Qt::LeftButton, {}, grid->cellRect(toColumn, row).center());
}

QString rowText(EventsEditorPane *pane, int row)
{
    return pane->rowLabel(row)->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
}

TEST(Newcomer, MakesAGameWithWallsAChaserAHeartAndADoorThenWinsAndLosesIt)
{
    if (!canBuild())
        GTEST_SKIP() << "ecj, java or the phone class library is missing";
    Newcomer n;
    n.dialogs.files << joinPath(n.root.path(), QStringLiteral("игра/project.prg"));
    n.main->menu().create->trigger();

    // The walls: the sheet cut into its two tiles, the second marked solid on
    // the palette, floor painted row by row with walls all round.
    n.create<BackgroundEditorWindow>(&NewObjectDialog::backgroundButton, [&](BackgroundEditorWindow &w) {
        n.dialogs.files << n.art(QStringLiteral("плитки.png"));
        w.loadPictureAction->trigger(); // "загрузить изображение"
        w.framesAcrossField->setValue(2);
        w.framesDownField->setValue(1);
        ASSERT_EQ(w.editor().tileCount(), 2);
        w.mapColumnsField->setValue(kMapColumns);
        w.mapRowsField->setValue(kMapRows);
        QTest::mouseClick(w.solidModeBox, Qt::LeftButton, {}, QPoint(4, w.solidModeBox->height() / 2));
        ASSERT_TRUE(w.solidModeBox->isChecked());
        QTest::mouseClick(w.paletteGrid, Qt::LeftButton, {}, w.paletteGrid->cellRect(1, 0).center());
        QTest::mouseClick(w.solidModeBox, Qt::LeftButton, {}, QPoint(4, w.solidModeBox->height() / 2));
        EXPECT_TRUE(w.editor().tileSolid(2));
        EXPECT_FALSE(w.editor().tileSolid(1));
        const auto pickTile = [&](int tile) {
            QTest::mouseClick(w.paletteGrid, Qt::LeftButton, {}, w.paletteGrid->cellRect(tile - 1, 0).center());
        };
        pickTile(1);
        for (int r = 1; r < kMapRows - 1; ++r)
            dragAcross(w.mapGrid, r, 1, kMapColumns - 2);
        pickTile(2);
        dragAcross(w.mapGrid, 0, 0, kMapColumns - 1);
        dragAcross(w.mapGrid, kMapRows - 1, 0, kMapColumns - 1);
        for (int r = 1; r < kMapRows - 1; ++r) {
            dragAcross(w.mapGrid, r, 0, 0);
            dragAcross(w.mapGrid, r, kMapColumns - 1, kMapColumns - 1);
        }
        EXPECT_EQ(w.editor().mapTile(0, 4), 2);
        EXPECT_EQ(w.editor().mapTile(5, 4), 1);
        EXPECT_EQ(w.editor().mapTile(kMapColumns - 1, kMapRows - 1), 2);
        n.dialogs.files << n.mine(QStringLiteral("стены.obf"));
        w.saveAction->trigger(); // "Сохранить"
    });
    for (const Sprite &s : kSprites) {
        n.create<ActiveEditorWindow>(&NewObjectDialog::activeButton, [&](ActiveEditorWindow &w) {
            n.dialogs.files << n.art(QString::fromUtf8(s.file) + QStringLiteral(".png"));
            w.loadPictureAction->trigger(); // "Загрузить изображение"
            w.seFrameCount->setValue(1);
            QTest::mouseClick(w.stripView, Qt::LeftButton, {}, QPoint(4, 4));
            EXPECT_EQ(w.editor().frames().at(1, 1, 1), 1) << s.file;
            w.copyDirectionAction->trigger();
            n.dialogs.files << n.mine(QString::fromUtf8(s.file) + QStringLiteral(".oba"));
            w.saveAction->trigger(); // "Сохранить"
        });
    }
    ASSERT_TRUE(n.dialogs.errors.isEmpty()) << n.dialogs.errors.join('\n').toStdString();

    // Every object loaded from the designer's folder and placed.
    n.main->menu().levelEditor->trigger();
    n.import(n.mine(QStringLiteral("стены.obf")));
    for (const Sprite &s : kSprites)
        n.import(n.mine(QString::fromUtf8(s.file) + QStringLiteral(".oba")));
    ASSERT_TRUE(n.dialogs.errors.isEmpty()) << n.dialogs.errors.join('\n').toStdString();
    n.place(1, kMapAt);
    for (int k = Hero; k <= Door; ++k)
        n.place(k + 1, placeOf(Kind(k)));
    const torvane::Level &level = n.main->project().current();
    ASSERT_EQ(level.placedBackgrounds.count(), 1);
    ASSERT_EQ(level.placedActives.count(), 5);
    EXPECT_EQ(QPoint(level.placedActives[Door].x, level.placedActives[Door].y), placeOf(Door));
    QTest::mouseMove(n.main->levelEditor()->levelView(), centre(Door));
    EXPECT_TRUE(n.main->pointerStatus()->text().contains(QStringLiteral("дверь 5")))
        << "the status bar names what lies under the pointer: " << n.main->pointerStatus()->text().toStdString();

    // Each object's properties: the hero is steered, the slime walks a path,
    // the others stand until the events move them.
    n.properties(centre(Hero), QStringLiteral("герой 1"), [](ObjectPropertiesDialog &d) { d.playerButton->setChecked(true); });
    n.properties(centre(Slime), QStringLiteral("слизень 2"), [](ObjectPropertiesDialog &d) {
        EXPECT_EQ(d.pathLabel->text(), QStringLiteral("Путь: нет точек"));
        d.editPathButton->click();
    });
    PathDialog *plan = n.main->levelEditor()->planDialog();
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(plan->isVisible());
    plan->lineButton->click();
    for (QPoint p : {QPoint(160, 104), QPoint(128, 104)})
        QTest::mouseClick(n.main->levelEditor()->levelView(), Qt::LeftButton, {}, kMapAt + p);
    plan->confirmButton->click();
    for (Kind k : {Ghost, Heart, Door}) {
        const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(kSprites[k - 1].file)).arg(int(k));
        n.properties(centre(k), name, [](ObjectPropertiesDialog &d) { d.staticButton->setChecked(true); });
    }
    n.properties(centre(Slime), QStringLiteral("слизень 2"), [](ObjectPropertiesDialog &d) {
        EXPECT_TRUE(d.pathButton->isChecked());
        EXPECT_EQ(d.pathLabel->text(), QStringLiteral("Путь: точек 2"));
    });
    n.properties(kMapAt + QPoint(8, 8), QStringLiteral("стены 1"), [](ObjectPropertiesDialog &d) {
        EXPECT_TRUE(d.passableButton->isChecked()) << "the solid tiles block, not the whole map";
    });
    ASSERT_TRUE(n.dialogs.errors.isEmpty()) << n.dialogs.errors.join('\n').toStdString();

    // The events: the ghost chases the hero from the start; the heart gives a
    // life and goes; the door wins; the ghost or the slime ends the game.
    n.main->menu().eventsEditor->trigger();
    EventsEditorPane *events = n.main->eventsEditor();
    addRow(*n.main, "imEvent3", "PopupMenu3", items({"Начало уровня"}));
    // Each object dialog says what it asks about, and lists the objects by name.
    QStringList listed, asked;
    const auto pick = [&](Kind k) {
        return [&, k](QWidget *w) {
            if (auto *question = child<QLabel>(w, "subjectLabel"))
                asked << question->text();
            pickObject(k - 1, "confirmButton", &listed)(w);
        };
    };
    placeAction(events, 1, objectColumn(Ghost), "pmObjects", items({"режим", "преследование"}), pick(Hero));
    EXPECT_EQ(listed, (QStringList{"герой 1", "слизень 2", "призрак 3", "сердце 4", "дверь 5"}));
    const auto collision = [&](Kind other) {
        addRow(*n.main, "imevent8", "PopupMenu8", items({"столкновение", "с активным объектом"}), pick(other));
    };
    collision(Heart);
    placeAction(events, 2, objectColumn(Heart), "pmObjects", items({"видимость", "невидимый"}));
    placeAction(events, 2, kPlayerColumn, "pmPlayer", items({"число жизней", "добавить"}), enterValue("1"));
    collision(Door);
    placeAction(events, 3, kScriptColumn, "pmScript", items({"следующий уровень"}));
    for (Kind enemy : {Ghost, Slime}) {
        collision(enemy);
        placeAction(events, level.rowCount(), kPlayerColumn, "pmPlayer", items({"число жизней", "установить"}),
                    enterValue("0"));
    }
    ASSERT_TRUE(n.dialogs.errors.isEmpty()) << n.dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(asked.size(), 5);
    EXPECT_EQ(asked[0], QStringLiteral("К какому объекту идёт призрак 3 (преследование)?"));
    EXPECT_EQ(asked[1], QStringLiteral("С каким объектом сталкивается герой 1?"));
    EXPECT_EQ(rowText(events, 2), QStringLiteral("столкновение герой 1 с сердце 4"));
    EXPECT_EQ(rowText(events, 3), QStringLiteral("столкновение герой 1 с дверь 5"));
    EXPECT_EQ(rowText(events, 4), QStringLiteral("столкновение герой 1 с призрак 3"));
    events->tableMoved(cellCentre(1, objectColumn(Ghost)));
    EXPECT_EQ(events->hint(), QStringLiteral("режим: преследование герой 1"));

    // The check before the build finds nothing wrong with this game.
    QStringList problems;
    n.main->setCheckWindowHook([&](CheckWindow &w) {
        for (int i = 0; i < w.list->topLevelItemCount(); ++i)
            problems << w.list->topLevelItem(i)->text(1) + QStringLiteral(": ") + w.list->topLevelItem(i)->text(2);
        if (w.buildButton)
            w.buildButton->click();
        else
            w.accept();
    });

    // Victory: right along the corridor, through the heart, to the door.
    {
        const javagame::Transcript t = n.play({QStringLiteral("start"), QStringLiteral("run:5"), QStringLiteral("objects"),
                                               QStringLiteral("press:54"), QStringLiteral("run:300"),
                                               QStringLiteral("objects")});
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        EXPECT_EQ(t.state(5).value("screen"), "play");
        EXPECT_EQ(t.state(305).value("screen"), "won");
        EXPECT_EQ(t.state(305).value("life"), "4") << "the heart gave a life";
        EXPECT_EQ(t.object(305, Heart).value("visible"), "0") << "and went";
        EXPECT_NE(t.object(305, Slime).value("x"), t.object(5, Slime).value("x")) << "the slime walks its path";
        EXPECT_EQ(t.object(305, Slime).value("y"), t.object(5, Slime).value("y"));
    }

    // Game over: left into the wall, which stops the hero; the ghost reaches him.
    {
        const javagame::Transcript t = n.play({QStringLiteral("start"), QStringLiteral("press:52"), QStringLiteral("run:150"),
                                               QStringLiteral("objects"), QStringLiteral("run:310"),
                                               QStringLiteral("objects")});
        EXPECT_EQ(javagame::number(t.object(150, Hero), "x"), kMapAt.x() + kTile) << "stopped by the wall";
        EXPECT_EQ(javagame::number(t.object(150, Hero), "y"), placeOf(Hero).y());
        EXPECT_EQ(t.state(460).value("screen"), "over");
        EXPECT_EQ(t.state(460).value("life"), "0");
        EXPECT_EQ(javagame::number(t.object(460, Hero), "x"), kMapAt.x() + kTile) << "the wall still holds him";
        for (const char *field : {"x", "y"})
            EXPECT_EQ(t.object(460, Ghost).value(field), t.object(460, Hero).value(field)) << "the ghost reached the hero";
    }
    EXPECT_TRUE(n.dialogs.errors.isEmpty()) << n.dialogs.errors.join('\n').toStdString();
}

} // namespace
