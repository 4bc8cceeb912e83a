/*
 * Drives the four object editors, and the chooser that opens them, through their widgets. Editors
 * take file names, question answers and colours from the queues in a scripted dialogs object,
 * which also records every file call, error and information it shows. A shared fixture writes a
 * tile sheet, a frame strip and a bar picture into the program folder's images directory before
 * each test. Each test loads a picture, changes the editor through clicks, spin boxes or actions,
 * then saves and compares the written lines and the companion pictures against exact expected
 * content. Undo and redo are checked wherever a change is meant to be one history step.
 */
#include "tests/app/scripteddialogs.h"
#include "app/objects/cellgrid.h"
#include "app/objects/activeeditorwindow.h"
#include "app/objects/texteditorwindow.h"
#include "app/objects/bareditorwindow.h"
#include "app/objects/backgroundeditorwindow.h"
#include "app/objects/newobjectdialog.h"
#include "app/shell/mainwindow.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// A program folder with pictures made for the editors in images/.
struct EditorFixture {
    // Builds the three source pictures in turn and keeps their paths, so a test can queue a path
    // as the answer to an editor's file dialog.
    EditorFixture()
    {
        // Tile sheet 5 x 2 tiles of 20 pixels: tile t is coloured colours[t - 1].
        QImage tiles(100, 40, QImage::Format_ARGB32);
        // The painter is ended before the sheet is saved, so the saved file holds every fill.
        QPainter p(&tiles);
        for (int t = 1; t <= 10; ++t)
            p.fillRect(QRect(((t - 1) % 5) * 20, ((t - 1) / 5) * 20, 20, 20), QColor::fromHsv(t * 36 - 36, 255, 200));
        p.end();
        tileSheet = picture(QStringLiteral("tiles.png"), tiles);

        // Strip of 16 frames of 25 x 40: frame f (from 1) is red when odd, blue when even.
        QImage frames(400, 40, QImage::Format_ARGB32);
        QPainter q(&frames);
        // f counts from 0, so f even is an odd frame number; f % 2 picks blue only for even frame
        // numbers.
        for (int f = 0; f < 16; ++f)
            q.fillRect(QRect(f * 25, 0, 25, 40), f % 2 ? Qt::blue : Qt::red);
        q.end();
        strip = picture(QStringLiteral("hero.png"), frames);

        // A plain green bar whose 60 x 10 size the bar test later finds again in the saved
        // picture.
        QImage bar(60, 10, QImage::Format_ARGB32);
        bar.fill(Qt::green);
        barPicture = picture(QStringLiteral("bar.png"), bar);
    }

    // Creates images/ if it is missing, saves the image as PNG and fails the running test through
    // EXPECT if the save fails; the full path is returned either way.
    QString picture(const QString &name, const QImage &image) const
    {
        QDir(program.path()).mkpath(QStringLiteral("images"));
        const QString path = QDir(program.path()).filePath(QStringLiteral("images/") + name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Path inside the program's objects folder, the folder the editors' save dialogs are expected
    // to open in.
    QString object(const QString &name) const { return QDir(program.objects()).filePath(name); }

    ProgramFolder program;
    // Queues are consumed in order, so each test pushes its answers just before the call that will
    // read them.
    ScriptedDialogs dialogs;
    QString tileSheet, strip, barPicture;
};

// Clicks the cell's centre, so the hit stays inside that cell at any cell size or zoom.
void clickCell(CellGrid *grid, int column, int row)
{
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(column, row).center());
}

// Expected file lines for empty slots, for example 96 zeros for an active object whose frame table
// holds nothing.
QStringList zeros(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("0");
    return l;
}

} // namespace

TEST(ObjectsChooser, CreateOpensTheChooserAndThenTheChosenEditor)
{
    EditorFixture f;
    MainWindow main(f.program.path(), &f.dialogs);
    // Each case pairs a pointer to one of the chooser's button members with the class name of the
    // editor that button must open; chooser->*c.button picks the button for the case.
    const struct {
        QPushButton *NewObjectDialog::*button;
        const char *editorClass;
    } cases[] = {
        {&NewObjectDialog::backgroundButton, "BackgroundEditorWindow"},
        {&NewObjectDialog::activeButton, "ActiveEditorWindow"},
        {&NewObjectDialog::barButton, "BarEditorWindow"},
        {&NewObjectDialog::textButton, "TextEditorWindow"},
    };
    for (const auto &c : cases) {
        QString chooserTitle, opened;
        bool chooserGone = false;
        // Handlers nest: the outer one runs on the chooser, and the inner one is registered with
        // the chooser as second argument, so it fires for the editor that opens after the click.
        // It records the editor's class, checks that no NewObjectDialog is still a top-level
        // window, then closes the editor so newObjectClick can return.
        whenModal([&](QWidget *w) {
            auto *chooser = qobject_cast<NewObjectDialog *>(w);
            ASSERT_NE(chooser, nullptr);
            chooserTitle = chooser->windowTitle();
            whenModal(
                [&](QWidget *editor) {
                    opened = QString::fromLatin1(editor->metaObject()->className());
                    const QWidgetList windows = QApplication::topLevelWidgets();
                    chooserGone = std::none_of(windows.cbegin(), windows.cend(), [](QWidget *t) {
                        return qobject_cast<NewObjectDialog *>(t) != nullptr;
                    });
                    editor->close();
                },
                chooser);
            QTest::mouseClick(chooser->*c.button, Qt::LeftButton);
        });
        main.newObjectClick();
        EXPECT_EQ(chooserTitle, QStringLiteral("Выберите тип создаваемого объекта"));
        EXPECT_EQ(opened, QLatin1String(c.editorClass));
        EXPECT_TRUE(chooserGone) << c.editorClass;
    }

    // Closing the chooser opens nothing.
    whenModal([](QWidget *w) { w->close(); });
    main.newObjectClick();
    EXPECT_TRUE(f.dialogs.fileCalls.isEmpty());
}

TEST(ObjectsBackground, LoadCutPaintAndSave)
{
    EditorFixture f;
    BackgroundEditorWindow w(f.program.path(), f.dialogs);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Torvane - Редактор карт"));
    // Cutting is offered only once a picture is loaded.
    EXPECT_FALSE(w.cutPictureAction->isEnabled());

    f.dialogs.files << f.tileSheet;
    w.loadPictureClicked();
    EXPECT_EQ(f.dialogs.fileCalls.last().folder, QDir(f.program.path()).filePath(QStringLiteral("images")));
    EXPECT_EQ(f.dialogs.fileCalls.last().filter, QStringLiteral("PNG image (*.png)"));
    EXPECT_TRUE(w.cutPictureAction->isEnabled());
    // The default 5 x 5 cut of the 100 x 40 sheet gives tiles of 20 x 8 and 25 tiles; setting two
    // frames down gives tiles of 20 x 20 and 10 tiles.
    EXPECT_EQ(w.editor().tileCount(), 25); // 5 x 5 at the start: 20 x 8 tiles
    w.framesDownField->setValue(2);
    EXPECT_EQ(w.editor().tileCount(), 10);
    EXPECT_EQ(w.tileWidthEdit->value(), 20);
    EXPECT_EQ(w.tileHeightEdit->value(), 20);

    // The cut told by the tile size in points: the frame count follows, and
    // a size that does not divide the sheet shows the size the cut gives.
    w.tileWidthEdit->setValue(50);
    EXPECT_EQ(w.framesAcrossField->value(), 2);
    EXPECT_EQ(w.editor().tileCount(), 4);
    EXPECT_TRUE(w.cutInfo->text().contains(QStringLiteral("плитки 50 x 20 точек, 2 x 2 плиток")));
    w.tileWidthEdit->setValue(30); // 3.3 frames -> 3, tiles of 33
    EXPECT_EQ(w.framesAcrossField->value(), 3);
    EXPECT_EQ(w.tileWidthEdit->value(), 33);
    // Three tiles of 33 cover 99 of the 100 points, so the cut info warns that the tiles miss the
    // sheet's edge.
    EXPECT_TRUE(w.cutInfo->text().contains(QStringLiteral("не совпадают с краем")));
    // Five frames across brings the width back to 100 / 5 = 20.
    w.framesAcrossField->setValue(5);
    EXPECT_EQ(w.tileWidthEdit->value(), 20);
    EXPECT_EQ(w.editor().tileCount(), 10);
    EXPECT_EQ(w.mapGrid->cellSize(), QSize(20, 20));
    // The cut is drawn over the loaded sheet: 5 x 2 tiles of 20 x 20.
    {
        // Cut lines are drawn in magenta: x 20 is the edge between tiles 1 and 2, y 20 the edge
        // between the rows, while (10, 4) lies inside tile 1 and keeps its own colour.
        const QImage sheet = w.sheetView->pixmap().toImage();
        EXPECT_EQ(sheet.pixelColor(20, 4), QColor(255, 0, 255));
        EXPECT_EQ(sheet.pixelColor(10, 20), QColor(255, 0, 255));
        EXPECT_NE(sheet.pixelColor(10, 4), QColor(255, 0, 255));
    }

    // The palette is laid out like the sheet: tile 3 is third in the top row.
    EXPECT_EQ(w.paletteGrid->columns(), 5);
    EXPECT_EQ(w.paletteGrid->rows(), 2);
    // Palette cells are numbered row by row from 1, as row * columns + column + 1; (2, 0) gives 3,
    // and (4, 1) further down gives 1 * 5 + 4 + 1 = 10.
    clickCell(w.paletteGrid, 2, 0);
    EXPECT_EQ(w.editor().currentTile(), 3);
    EXPECT_FALSE(w.pickedTileView->pixmap().isNull());
    // The map starts as a single cell; two steps up in columns and one in rows make it 3 x 2.
    w.mapColumnsField->stepUp();
    w.mapColumnsField->stepUp();
    w.mapRowsField->stepUp();
    EXPECT_EQ(w.mapGrid->columns(), 3);
    EXPECT_EQ(w.mapGrid->rows(), 2);
    clickCell(w.mapGrid, 1, 0);
    EXPECT_EQ(w.editor().mapTile(1, 0), 3);

    // The grid shows the painted cell in a plain paint.
    const QImage shown = w.mapGrid->grab().toImage();
    // Tile 3 was filled with hue (3 - 1) * 36 = 72 by the fixture, so the grid shows the tile's
    // own colour.
    const QRgb tile3 = QColor::fromHsv(72, 255, 200).rgb();
    EXPECT_EQ(shown.pixel(w.mapGrid->cellRect(1, 0).center()), tile3);
    EXPECT_NE(shown.pixel(w.mapGrid->cellRect(0, 0).center()), tile3);
    // Zoomed, the same cell is under the pointer and shows the same tile.
    w.mapZoom->setCurrentIndex(1);
    // Zoom index 1 doubles the 20 x 20 cells to 40 x 40, and cellAt maps the new centre back to
    // the same cell.
    EXPECT_EQ(w.mapGrid->cellSize(), QSize(40, 40));
    EXPECT_EQ(w.mapGrid->cellAt(w.mapGrid->cellRect(1, 0).center()), QPoint(1, 0));
    EXPECT_EQ(w.mapGrid->grab().toImage().pixel(w.mapGrid->cellRect(1, 0).center()), tile3);
    w.mapZoom->setCurrentIndex(0);

    // A click paints over whatever the cell holds; the right button erases.
    clickCell(w.mapGrid, 1, 0);
    EXPECT_EQ(w.editor().mapTile(1, 0), 3);
    QTest::mouseClick(w.mapGrid, Qt::RightButton, {}, w.mapGrid->cellRect(1, 0).center());
    EXPECT_EQ(w.editor().mapTile(1, 0), 0);
    // After these clicks the map holds 10 at (0, 0), 3 at (2, 1) and 0 everywhere else, (1, 0)
    // having been erased.
    clickCell(w.mapGrid, 2, 1);
    clickCell(w.paletteGrid, 4, 1); // tile 10
    clickCell(w.mapGrid, 0, 0);

    const QString file = f.object(QStringLiteral("луг.obf"));
    f.dialogs.files << file;
    w.saveClicked();
    const auto &save = f.dialogs.fileCalls.last();
    EXPECT_EQ(save.kind, QStringLiteral("save"));
    EXPECT_EQ(save.folder, f.program.objects());
    EXPECT_EQ(save.filter, QStringLiteral("файл фонового объекта (*.obf)"));
    EXPECT_EQ(save.suffix, QStringLiteral("obf"));
    // Expected lines: the "fon" header, a picture named after the object file rather than
    // tiles.png, tile size 20 x 20, map size 3 x 2, then the six cells row by row: 10, 0, 0 and 0,
    // 0, 3.
    EXPECT_EQ(readAll(file), crlf({"fon", "луг.png", "20", "20", "3", "2", "10", "0", "0", "0", "0", "3"}));
    EXPECT_EQ(QImage(f.object(QStringLiteral("луг.bmp"))).size(), QSize(137, 129));
    // The sheet copied under the object's name keeps its 100 x 40 size.
    EXPECT_EQ(QImage(f.object(QStringLiteral("луг.png"))).size(), QSize(100, 40));
    EXPECT_TRUE(f.dialogs.errors.isEmpty());

    // Reopened in a new editor, the fields and the grid follow the file.
    BackgroundEditorWindow again(f.program.path(), f.dialogs);
    f.dialogs.files << file;
    again.openClicked();
    EXPECT_EQ(again.framesAcrossField->value(), 5);
    EXPECT_EQ(again.framesDownField->value(), 2);
    EXPECT_EQ(again.mapColumnsField->value(), 3);
    EXPECT_EQ(again.mapRowsField->value(), 2);
    EXPECT_EQ(again.mapGrid->columns(), 3);
    EXPECT_EQ(again.editor().mapTile(2, 1), 3);
    EXPECT_TRUE(again.cutPictureAction->isEnabled());
}

TEST(ObjectsBackground, ImportFromTiledFillsTheEditorAsOneStepAndExportGivesItBack)
{
    EditorFixture f;
    BackgroundEditorWindow w(f.program.path(), f.dialogs);
    // TORVANE_TEST_DATA is a macro naming the test data folder; the Tiled samples lie in tiled/
    // under it.
    const QString data = QStringLiteral(TORVANE_TEST_DATA "/tiled/");

    // A damaged map is refused with its message and changes nothing.
    f.dialogs.files << data + QStringLiteral("tiles.tsx");
    w.importTiledAction->trigger();
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("Это не карта Tiled"))) << f.dialogs.errors[0].toStdString();
    EXPECT_FALSE(w.editor().pictureLoaded());
    EXPECT_FALSE(w.history().isModified());

    f.dialogs.files << data + QStringLiteral("csv.tmx");
    w.importTiledAction->trigger();
    EXPECT_EQ(f.dialogs.fileCalls.last().filter, QStringLiteral("карта Tiled (*.tmx)"));
    // The imported sheet is cut 4 x 2 into tiles 8 points wide, and the map is 3 x 2.
    EXPECT_EQ(w.framesAcrossField->value(), 4);
    EXPECT_EQ(w.framesDownField->value(), 2);
    EXPECT_EQ(w.tileWidthEdit->value(), 8);
    EXPECT_EQ(w.mapColumnsField->value(), 3);
    EXPECT_EQ(w.mapRowsField->value(), 2);
    EXPECT_EQ(w.paletteGrid->columns(), 4);
    EXPECT_EQ(w.mapGrid->columns(), 3);
    EXPECT_EQ(w.editor().mapTile(0, 1), 8);
    EXPECT_TRUE(w.editor().tileSolid(3));
    // The map shows the sheet's tile 2 (green) in its second cell.
    EXPECT_EQ(w.mapGrid->grab().toImage().pixelColor(w.mapGrid->cellRect(1, 0).center()), QColor(40, 180, 40));
    // Still one error: the import added none, and a single-layer map raises no information.
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.informations.isEmpty());

    // One step: undone, the editor is empty again.
    EXPECT_EQ(w.undoAction->text(), QStringLiteral("Отменить: импорт из Tiled"));
    // Undoing the import returns the map to its starting single column.
    w.undoClick();
    EXPECT_FALSE(w.editor().pictureLoaded());
    EXPECT_EQ(w.mapColumnsField->value(), 1);
    w.redoClick();
    EXPECT_EQ(w.editor().mapTile(0, 1), 8);

    // What the map held beyond one layer is told.
    f.dialogs.files << data + QStringLiteral("layers.tmx");
    w.importTiledAction->trigger();
    ASSERT_EQ(f.dialogs.informations.size(), 1);
    EXPECT_TRUE(f.dialogs.informations[0].contains(QStringLiteral("взят первый, «Ground»")));

    // Exported beside another picture of the map's name: asked first, "Нет" writes nothing.
    const QString tmx = f.object(QStringLiteral("уровень.tmx"));
    QImage other(4, 4, QImage::Format_ARGB32);
    other.fill(Qt::black);
    ASSERT_TRUE(other.save(f.object(QStringLiteral("уровень.png")), "PNG"));
    f.dialogs.files << tmx;
    // "Нет" to the question about the existing picture aborts the export, so no .tmx is written;
    // "Да" below lets it through.
    f.dialogs.answers << StandardDialogs::Answer::No;
    w.exportTiledAction->trigger();
    EXPECT_EQ(f.dialogs.questions.size(), 1);
    EXPECT_FALSE(QFile::exists(tmx));
    f.dialogs.files << tmx;
    f.dialogs.answers << StandardDialogs::Answer::Yes;
    w.exportTiledAction->trigger();
    EXPECT_EQ(f.dialogs.fileCalls.last().suffix, QStringLiteral("tmx"));

    // Round trip: importing the exported map must give an equal object and equal pixels; both
    // pictures are converted to ARGB32 so the formats do not affect the comparison.
    BackgroundEditorWindow again(f.program.path(), f.dialogs);
    f.dialogs.files << tmx;
    again.importTiledAction->trigger();
    EXPECT_EQ(again.editor().object(tmx), w.editor().object(tmx));
    EXPECT_EQ(again.editor().picture().convertToFormat(QImage::Format_ARGB32),
              w.editor().picture().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(f.dialogs.errors.size(), 1);
}

TEST(ObjectsBackground, EveryTileOfAFinelyCutSheetCanBePicked)
{
    EditorFixture f;
    BackgroundEditorWindow w(f.program.path(), f.dialogs);
    f.dialogs.files << f.tileSheet;
    w.loadPictureClicked();
    // A 20 x 20 cut of the 100 x 40 sheet gives 400 tiles of 5 x 2 points; the last cell (19, 19)
    // is 19 * 20 + 19 + 1 = 400.
    w.framesAcrossField->setValue(20);
    w.framesDownField->setValue(20);
    ASSERT_EQ(w.editor().tileCount(), 400);
    EXPECT_EQ(w.paletteGrid->columns(), 20);
    EXPECT_EQ(w.paletteGrid->rows(), 20);
    clickCell(w.paletteGrid, 19, 19);
    EXPECT_EQ(w.editor().currentTile(), 400);
}

TEST(ObjectsBackground, TypedMapSizesResizeTheMapOnceConfirmed)
{
    EditorFixture f;
    BackgroundEditorWindow w(f.program.path(), f.dialogs);
    w.mapColumnsField->stepUp();
    w.mapColumnsField->stepUp();
    ASSERT_EQ(w.editor().mapColumns(), 3);

    // Selects the box's text so the typed digits replace the value, and returns the box so a key
    // can be sent to it in the same expression.
    auto typeSize = [](QSpinBox *box, const char *digits) {
        box->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(box, QLatin1String(digits));
        return box;
    };
    typeSize(w.mapColumnsField, "12");
    // Typing alone does not resize the map; Enter or Return confirms the number.
    EXPECT_EQ(w.editor().mapColumns(), 3) << "not before the number is confirmed";
    QTest::keyClick(w.mapColumnsField, Qt::Key_Enter);
    EXPECT_EQ(w.editor().mapColumns(), 12);
    EXPECT_EQ(w.mapGrid->columns(), 12);
    QTest::keyClick(typeSize(w.mapRowsField, "7"), Qt::Key_Return);
    EXPECT_EQ(w.editor().mapRows(), 7);
    EXPECT_EQ(w.mapColumnsField->maximum(), 100);

    // Each size is one step.
    w.undoClick();
    // Undo reverses the two sizes in the opposite order: rows first, then columns, each with its
    // field.
    EXPECT_EQ(w.editor().mapRows(), 1);
    EXPECT_EQ(w.mapRowsField->value(), 1);
    w.undoClick();
    EXPECT_EQ(w.editor().mapColumns(), 3);
    EXPECT_EQ(w.mapColumnsField->value(), 3);
}

TEST(ObjectsBackground, SaveWithoutPictureIsRefusedAndOpenOfOtherFilesSaysSo)
{
    EditorFixture f;
    BackgroundEditorWindow w(f.program.path(), f.dialogs);
    // A save without a picture is refused before any file dialog is shown.
    w.saveClicked();
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("загрузите изображение")));
    EXPECT_TRUE(f.dialogs.fileCalls.isEmpty());

    // A cancelled load still cuts, which without a picture does nothing.
    f.dialogs.files << QString();
    w.loadPictureClicked();
    EXPECT_EQ(w.editor().tileCount(), 0);
    EXPECT_FALSE(w.cutPictureAction->isEnabled());

    // A text-object file is refused by the background editor with an error naming the file, and no
    // picture gets loaded.
    const QString text = f.program.write(QStringLiteral("objects/t.obt"), crlf({"text", "0", "-1", "0", "0", "0", "0", "0"}));
    f.dialogs.files << text;
    w.openClicked();
    ASSERT_EQ(f.dialogs.errors.size(), 2);
    EXPECT_TRUE(f.dialogs.errors[1].contains(QStringLiteral("t.obt")));
    EXPECT_FALSE(w.editor().pictureLoaded());
}

TEST(ObjectsActive, DirectionModeSlotsAndSave)
{
    EditorFixture f;
    ActiveEditorWindow w(f.program.path(), f.dialogs);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Создание активного объекта"));
    // Four animation modes; the last one, index 3, is "Уничтожение".
    EXPECT_EQ(w.cbAnimation->count(), 4);
    EXPECT_EQ(w.cbAnimation->itemText(3), QStringLiteral("Уничтожение"));
    EXPECT_EQ(w.seFrameCount->value(), 16);
    EXPECT_GE(w.seFrameCount->minimum(), 1);

    // Without a strip slot clicks and saving do nothing but say why.
    w.enterFrameNumber(1);
    w.saveClicked();
    EXPECT_TRUE(f.dialogs.fileCalls.isEmpty());
    EXPECT_EQ(f.dialogs.errors.size(), 1);

    f.dialogs.files << f.strip;
    w.loadPictureClicked();
    EXPECT_EQ(f.dialogs.fileCalls.last().filter, QStringLiteral("PNG Image File (*.png)"));
    ASSERT_TRUE(w.editor().stripLoaded());
    EXPECT_FALSE(w.slotImages[0]->isHidden());
    // Lines between the frames of the shown strip follow the frame count (the
    // 40 points high strip is shown 72 high: frames of 25 are 45 wide).
    EXPECT_EQ(w.stripView->pixmap().toImage().pixelColor(45, 30), QColor(255, 0, 255));
    w.seFrameCount->setValue(8);
    // At eight frames each frame is 50 source points, shown 90 wide, so the line moves from 45 to
    // 90.
    EXPECT_EQ(w.stripView->pixmap().toImage().pixelColor(90, 30), QColor(255, 0, 255));
    EXPECT_NE(w.stripView->pixmap().toImage().pixelColor(45, 30), QColor(255, 0, 255));
    w.seFrameCount->setValue(16);
    // Shown frame 1 spans points 0 to 45, so 44 falls in frame 1 and 46 in frame 2.
    EXPECT_EQ(w.stripFrameAt({44, 30}), 1);
    EXPECT_EQ(w.stripFrameAt({46, 30}), 2);

    QTest::mouseRelease(w.directionPicture, Qt::LeftButton, {}, QPoint(68, 10)); // up
    EXPECT_EQ(w.editor().direction(), 2);
    w.cbAnimation->setCurrentIndex(2); // "Атака"
    // Combo indices start at 0 while modes are counted from 1, so index 2 is mode 3.
    EXPECT_EQ(w.editor().mode(), 3);

    // Clicking the third panel opens the frame number dialog, starting at 0; confirming 4 stores
    // frame 4 in slot 3 of direction 2, mode 3.
    whenModal([](QWidget *d) {
        auto *dialog = qobject_cast<FrameNumberDialog *>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Введите номер кадра"));
        EXPECT_EQ(dialog->frameNumber->value(), 0);
        dialog->frameNumber->setValue(4);
        QTest::mouseClick(dialog->confirmButton, Qt::LeftButton);
    });
    QTest::mouseClick(w.panels[2], Qt::LeftButton);
    EXPECT_EQ(w.editor().frames().at(3, 2, 3), 4);
    // Frame 4 is blue in the strip, so the slot's picture shows blue at its centre.
    EXPECT_EQ(w.slotImages[2]->pixmap().toImage().pixelColor(28, 28), QColor(Qt::blue));

    // Closing the dialog without "Да" keeps the slot.
    whenModal([](QWidget *d) {
        qobject_cast<FrameNumberDialog *>(d)->frameNumber->setValue(9);
        d->close();
    });
    // enterFrameNumber(3) opens the same dialog for slot 3; closing it without confirming leaves 4
    // in place.
    w.enterFrameNumber(3);
    EXPECT_EQ(w.editor().frames().at(3, 2, 3), 4);

    // Another direction shows its own, empty slots.
    QTest::mouseRelease(w.directionPicture, Qt::LeftButton, {}, QPoint(130, 64));
    EXPECT_EQ(w.editor().direction(), 1);
    // Direction 1 has nothing in slot 3, so the slot is shown white.
    EXPECT_EQ(w.slotImages[2]->pixmap().toImage().pixelColor(28, 28), QColor(Qt::white));

    const QString file = f.object(QStringLiteral("hero.oba"));
    f.dialogs.files << file;
    w.saveClicked();
    EXPECT_EQ(f.dialogs.fileCalls.last().filter, QStringLiteral("файл активного объекта (*.oba)"));
    EXPECT_EQ(f.dialogs.fileCalls.last().suffix, QStringLiteral("oba"));
    // Expected lines: the kind, the picture named after the object, 16 frames, frame size 25 x 40,
    // then 96 zeros.
    QStringList lines = QStringList{"active", "hero.png", "16", "25", "40"} + zeros(96);
    // The one stored frame lands at index 5 + 32 + 4 + 2 = 43 of the expected lines.
    lines[5 + 16 * 2 + 4 * 1 + 2] = "4";
    EXPECT_EQ(readAll(file), crlf(lines));
    const QImage bmp(f.object(QStringLiteral("hero.bmp")));
    // The bmp holds one frame's size, 25 x 40, and is red like frame 1.
    EXPECT_EQ(bmp.size(), QSize(25, 40));
    EXPECT_EQ(bmp.pixelColor(12, 20), QColor(Qt::red));
}

TEST(ObjectsActive, FramesClickedOrDroppedOntoSlotsAndCopiedToEveryDirection)
{
    EditorFixture f;
    ActiveEditorWindow w(f.program.path(), f.dialogs);
    f.dialogs.files << f.strip; // 16 frames of 25 x 40
    w.loadPictureClicked();
    ASSERT_TRUE(w.editor().stripLoaded());

    // Clicks on the strip fill the slots of "вправо", "Спокойствие" in turn.
    const auto frameCentre = [&](int frame) { return QPoint(int((frame - 0.5) * 45), 30); };
    QTest::mouseClick(w.stripView, Qt::LeftButton, {}, frameCentre(3));
    QTest::mouseClick(w.stripView, Qt::LeftButton, {}, frameCentre(1));
    // Clicks fill the slots in click order, not strip order: slot 1 gets 3 and slot 2 gets 1.
    EXPECT_EQ(w.editor().frames().at(1, 1, 1), 3);
    EXPECT_EQ(w.editor().frames().at(2, 1, 1), 1);
    EXPECT_EQ(w.slotNumbers[0]->text(), QStringLiteral("3"));
    EXPECT_FALSE(w.slotNumbers[0]->isHidden());
    // A slot's number label is shown only while the slot holds a frame.
    EXPECT_TRUE(w.slotNumbers[2]->isHidden());
    EXPECT_TRUE(w.hint->text().contains(QStringLiteral("вправо")));

    // A frame dropped onto a slot replaces that slot's frame only.
    w.dropFrame(1, 2);
    // 99 is beyond the strip's 16 frames, so slot 4 stays 0.
    w.dropFrame(4, 99); // not a frame of the strip
    EXPECT_EQ(w.editor().frames().at(1, 1, 1), 2);
    EXPECT_EQ(w.editor().frames().at(4, 1, 1), 0);
    // With slots 1 and 2 filled, the first four clicks fill slots 3 to 6 with 5, and the last two
    // find every slot taken.
    for (int i = 0; i < 6; ++i)
        w.stripClick(5);
    EXPECT_EQ(w.editor().frames().at(6, 1, 1), 5);
    EXPECT_TRUE(w.hint->text().contains(QStringLiteral("заняты")));

    // One command gives the other three directions the same frames, one undo step.
    w.copyDirectionAction->trigger();
    // Directions 2 to 4 must now match direction 1 in all six slots.
    for (int d = 2; d <= 4; ++d)
        for (int slot = 1; slot <= 6; ++slot)
            EXPECT_EQ(w.editor().frames().at(slot, d, 1), w.editor().frames().at(slot, 1, 1)) << d << "/" << slot;
    EXPECT_EQ(w.undoAction->text(), QStringLiteral("Отменить: кадры во всех направлениях"));
    // A single undo clears the copies in every direction.
    w.undoAction->trigger();
    EXPECT_EQ(w.editor().frames().at(1, 3, 1), 0);

    // Square frames: 400 / 40 = 10.
    w.squareFramesAction->trigger();
    EXPECT_EQ(w.editor().frameCount(), 10);
    EXPECT_EQ(w.seFrameCount->value(), 10);
}

TEST(ObjectsBar, LoadReloadAndSave)
{
    EditorFixture f;
    BarEditorWindow w(f.program.path(), f.dialogs);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Полоса"));
    // Neither orientation is checked at first; saving in that state writes "gor", and only the
    // vertical button gives "vert".
    EXPECT_FALSE(w.rbVertical->isChecked());
    EXPECT_FALSE(w.rbHorizontal->isChecked());

    w.saveClicked();
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.fileCalls.isEmpty());

    // The queue answers the first load with the bar picture and the second with an empty name, a
    // cancel that reloads the last picture.
    f.dialogs.files << f.barPicture << QString();
    w.loadPictureClicked();
    w.loadPictureClicked(); // cancelled: the last chosen picture is loaded again
    EXPECT_EQ(w.editor().picture().size(), QSize(60, 10));
    EXPECT_FALSE(w.previewLabel->pixmap().isNull());

    // A cancelled save changes nothing and keeps the editor open.
    f.dialogs.files << QString();
    w.saveClicked();
    // Result 0 means the editor is neither accepted nor closed after the cancelled save.
    EXPECT_EQ(w.result(), 0);

    const QString file = f.object(QStringLiteral("жизнь.obl"));
    f.dialogs.files << file;
    w.saveClicked();
    EXPECT_EQ(f.dialogs.fileCalls.last().filter, QStringLiteral("файл объекта жизней (*.obl)"));
    // Expected lines: the "lines" header, the picture named after the object, its 60 x 10 size and
    // the orientation.
    EXPECT_EQ(readAll(file), crlf({"lines", "жизнь.png", "60", "10", "gor"}));
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(QImage(f.object(QStringLiteral("жизнь.bmp"))).size(), QSize(60, 10));

    BarEditorWindow vertical(f.program.path(), f.dialogs);
    // One picture for the load and the same object file for the save, which overwrites the earlier
    // lines.
    f.dialogs.files << f.barPicture << file;
    vertical.loadPictureClicked();
    vertical.rbVertical->click();
    vertical.saveClicked();
    EXPECT_EQ(readAll(file), crlf({"lines", "жизнь.png", "60", "10", "vert"}));
}

TEST(ObjectsText, SaveWritesTheSettingsAndTheLines)
{
    EditorFixture f;
    // Each block uses a fresh editor writing the same file, first with the defaults and then with
    // every setting changed.
    const QString file = f.object(QStringLiteral("привет.obt"));
    {
        TextEditorWindow w(f.program.path(), f.dialogs);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Свойства шрифта"));
        f.dialogs.files << file;
        w.saveClicked();
        EXPECT_EQ(f.dialogs.fileCalls.last().filter, QStringLiteral("файл текстового объекта (*.obt)"));
        EXPECT_EQ(f.dialogs.fileCalls.last().suffix, QStringLiteral("obt"));
        EXPECT_EQ(readAll(file), crlf({"text", "0", "-1", "0", "0", "0", "0", "0"}));
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    }
    {
        TextEditorWindow w(f.program.path(), f.dialogs);
        w.rgType[2]->click();
        w.rgSize[1]->click();
        w.cbItalic->click();
        w.cbUnderline->click();
        // The colour queue answers the panel click with red and the second request with a cancel,
        // which keeps red.
        f.dialogs.colors << std::optional<QColor>(QColor(255, 0, 0)) << std::nullopt;
        QTest::mouseClick(w.colourPanel, Qt::LeftButton);
        w.colourClicked(); // cancelled: red stays
        w.linesEdit->setPlainText(QStringLiteral("Счёт: 0\n  жизни"));
        f.dialogs.files << file;
        w.saveClicked();
        // The settings lines follow the chosen type and size buttons and the italic and underline
        // boxes; red is written as 255, and the line count 2 comes before the lines, which keep
        // their leading spaces.
        EXPECT_EQ(readAll(file), crlf({"text", "2", "1", "0", "1", "1", "255", "2", "Счёт: 0", "  жизни"}));
    }
}

TEST(ObjectsText, MoreLinesThanALevelHoldsAreRefused)
{
    EditorFixture f;
    TextEditorWindow w(f.program.path(), f.dialogs);
    QStringList lines;
    // Eleven lines, one more than a level holds.
    for (int i = 1; i <= 11; ++i)
        lines << QString::number(i);
    w.linesEdit->setPlainText(lines.join(QLatin1Char('\n')));
    w.saveClicked();
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("не более 10 строк"))) << f.dialogs.errors[0].toStdString();
    EXPECT_TRUE(f.dialogs.fileCalls.isEmpty());
    EXPECT_NE(w.result(), int(QDialog::Accepted));

    // Ten lines pass: the count line reads 10 and the first text line follows it.
    lines.removeLast();
    w.linesEdit->setPlainText(lines.join(QLatin1Char('\n')));
    const QString file = f.object(QStringLiteral("ten.obt"));
    f.dialogs.files << file;
    w.saveClicked();
    EXPECT_TRUE(readAll(file).startsWith(crlf({"text", "0", "-1", "0", "0", "0", "0", "10", "1"})));
}
