#include "app/scripteddialogs.h"
#include "objects/cellgrid.h"
#include "objects/createactive.h"
#include "objects/font.h"
#include "objects/lines.h"
#include "objects/newfon.h"
#include "objects/newobject.h"
#include "shell/mainform.h"
#include "support/testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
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
    EditorFixture()
    {
        // Tile sheet 5 x 2 tiles of 20 pixels: tile t is coloured colours[t - 1].
        QImage tiles(100, 40, QImage::Format_ARGB32);
        QPainter p(&tiles);
        for (int t = 1; t <= 10; ++t)
            p.fillRect(QRect(((t - 1) % 5) * 20, ((t - 1) / 5) * 20, 20, 20), QColor::fromHsv(t * 36 - 36, 255, 200));
        p.end();
        tileSheet = picture(QStringLiteral("tiles.png"), tiles);

        // Strip of 16 frames of 25 x 40: frame f (from 1) is red when odd, blue when even.
        QImage frames(400, 40, QImage::Format_ARGB32);
        QPainter q(&frames);
        for (int f = 0; f < 16; ++f)
            q.fillRect(QRect(f * 25, 0, 25, 40), f % 2 ? Qt::blue : Qt::red);
        q.end();
        strip = picture(QStringLiteral("hero.png"), frames);

        QImage bar(60, 10, QImage::Format_ARGB32);
        bar.fill(Qt::green);
        barPicture = picture(QStringLiteral("bar.png"), bar);
    }

    QString picture(const QString &name, const QImage &image) const
    {
        QDir(program.path()).mkpath(QStringLiteral("images"));
        const QString path = QDir(program.path()).filePath(QStringLiteral("images/") + name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QString object(const QString &name) const { return QDir(program.objects()).filePath(name); }

    ProgramFolder program;
    ScriptedDialogs dialogs;
    QString tileSheet, strip, barPicture;
};

void clickCell(CellGrid *grid, int column, int row)
{
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(column, row).center());
}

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
    TMainform main(f.program.path(), &f.dialogs);
    const struct {
        QPushButton *TFmNewObject::*button;
        const char *editorClass;
    } cases[] = {
        {&TFmNewObject::sbFonCreate, "TfmNewFon"},
        {&TFmNewObject::sbActiveCreate, "TfmCreateActive"},
        {&TFmNewObject::SpeedButton3, "TfmLines"},
        {&TFmNewObject::SpeedButton1, "TfrmFont"},
    };
    for (const auto &c : cases) {
        QString chooserTitle, opened;
        bool chooserGone = false;
        whenModal([&](QWidget *w) {
            auto *chooser = qobject_cast<TFmNewObject *>(w);
            ASSERT_NE(chooser, nullptr);
            chooserTitle = chooser->windowTitle();
            whenModal(
                [&](QWidget *editor) {
                    opened = QString::fromLatin1(editor->metaObject()->className());
                    const QWidgetList windows = QApplication::topLevelWidgets();
                    chooserGone = std::none_of(windows.cbegin(), windows.cend(), [](QWidget *t) {
                        return qobject_cast<TFmNewObject *>(t) != nullptr;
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
    TfmNewFon w(f.program.path(), f.dialogs);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Torvane - Редактор карт"));
    EXPECT_FALSE(w.N6->isEnabled());

    f.dialogs.files << f.tileSheet;
    w.N5Click();
    EXPECT_EQ(f.dialogs.fileCalls.last().folder, QDir(f.program.path()).filePath(QStringLiteral("images")));
    EXPECT_EQ(f.dialogs.fileCalls.last().filter, QStringLiteral("PNG image (*.png)"));
    EXPECT_TRUE(w.N6->isEnabled());
    EXPECT_EQ(w.editor().tileCount(), 25); // 5 x 5 at the start: 20 x 8 tiles
    w.SpinEdit2->setValue(2);
    EXPECT_EQ(w.editor().tileCount(), 10);
    EXPECT_EQ(w.tileWidthEdit->value(), 20);
    EXPECT_EQ(w.tileHeightEdit->value(), 20);

    // The cut told by the tile size in points: the frame count follows, and
    // a size that does not divide the sheet shows the size the cut gives.
    w.tileWidthEdit->setValue(50);
    EXPECT_EQ(w.SpinEdit1->value(), 2);
    EXPECT_EQ(w.editor().tileCount(), 4);
    EXPECT_TRUE(w.cutInfo->text().contains(QStringLiteral("плитки 50 x 20 точек, 2 x 2 плиток")));
    w.tileWidthEdit->setValue(30); // 3.3 frames -> 3, tiles of 33
    EXPECT_EQ(w.SpinEdit1->value(), 3);
    EXPECT_EQ(w.tileWidthEdit->value(), 33);
    EXPECT_TRUE(w.cutInfo->text().contains(QStringLiteral("не совпадают с краем")));
    w.SpinEdit1->setValue(5);
    EXPECT_EQ(w.tileWidthEdit->value(), 20);
    EXPECT_EQ(w.editor().tileCount(), 10);
    EXPECT_EQ(w.DrawGrid2->cellSize(), QSize(20, 20));
    // The cut is drawn over the loaded sheet: 5 x 2 tiles of 20 x 20.
    {
        const QImage sheet = w.Image1->pixmap().toImage();
        EXPECT_EQ(sheet.pixelColor(20, 4), QColor(255, 0, 255));
        EXPECT_EQ(sheet.pixelColor(10, 20), QColor(255, 0, 255));
        EXPECT_NE(sheet.pixelColor(10, 4), QColor(255, 0, 255));
    }

    // The palette is laid out like the sheet: tile 3 is third in the top row.
    EXPECT_EQ(w.DrawGrid1->columns(), 5);
    EXPECT_EQ(w.DrawGrid1->rows(), 2);
    clickCell(w.DrawGrid1, 2, 0);
    EXPECT_EQ(w.editor().currentTile(), 3);
    EXPECT_FALSE(w.Image2->pixmap().isNull());
    w.SpinEdit3->stepUp();
    w.SpinEdit3->stepUp();
    w.SpinEdit4->stepUp();
    EXPECT_EQ(w.DrawGrid2->columns(), 3);
    EXPECT_EQ(w.DrawGrid2->rows(), 2);
    clickCell(w.DrawGrid2, 1, 0);
    EXPECT_EQ(w.editor().mapTile(1, 0), 3);

    // The grid shows the painted cell in a plain paint.
    const QImage shown = w.DrawGrid2->grab().toImage();
    const QRgb tile3 = QColor::fromHsv(72, 255, 200).rgb();
    EXPECT_EQ(shown.pixel(w.DrawGrid2->cellRect(1, 0).center()), tile3);
    EXPECT_NE(shown.pixel(w.DrawGrid2->cellRect(0, 0).center()), tile3);
    // Zoomed, the same cell is under the pointer and shows the same tile.
    w.mapZoom->setCurrentIndex(1);
    EXPECT_EQ(w.DrawGrid2->cellSize(), QSize(40, 40));
    EXPECT_EQ(w.DrawGrid2->cellAt(w.DrawGrid2->cellRect(1, 0).center()), QPoint(1, 0));
    EXPECT_EQ(w.DrawGrid2->grab().toImage().pixel(w.DrawGrid2->cellRect(1, 0).center()), tile3);
    w.mapZoom->setCurrentIndex(0);

    // A click paints over whatever the cell holds; the right button erases.
    clickCell(w.DrawGrid2, 1, 0);
    EXPECT_EQ(w.editor().mapTile(1, 0), 3);
    QTest::mouseClick(w.DrawGrid2, Qt::RightButton, {}, w.DrawGrid2->cellRect(1, 0).center());
    EXPECT_EQ(w.editor().mapTile(1, 0), 0);
    clickCell(w.DrawGrid2, 2, 1);
    clickCell(w.DrawGrid1, 4, 1); // tile 10
    clickCell(w.DrawGrid2, 0, 0);

    const QString file = f.object(QStringLiteral("луг.obf"));
    f.dialogs.files << file;
    w.N3Click();
    const auto &save = f.dialogs.fileCalls.last();
    EXPECT_EQ(save.kind, QStringLiteral("save"));
    EXPECT_EQ(save.folder, f.program.objects());
    EXPECT_EQ(save.filter, QStringLiteral("файл фонового объекта (*.obf)"));
    EXPECT_EQ(save.suffix, QStringLiteral("obf"));
    EXPECT_EQ(readAll(file), crlf({"fon", "луг.png", "20", "20", "3", "2", "10", "0", "0", "0", "0", "3"}));
    EXPECT_EQ(QImage(f.object(QStringLiteral("луг.bmp"))).size(), QSize(137, 129));
    EXPECT_EQ(QImage(f.object(QStringLiteral("луг.png"))).size(), QSize(100, 40));
    EXPECT_TRUE(f.dialogs.errors.isEmpty());

    // Reopened in a new editor, the fields and the grid follow the file.
    TfmNewFon again(f.program.path(), f.dialogs);
    f.dialogs.files << file;
    again.N2Click();
    EXPECT_EQ(again.SpinEdit1->value(), 5);
    EXPECT_EQ(again.SpinEdit2->value(), 2);
    EXPECT_EQ(again.SpinEdit3->value(), 3);
    EXPECT_EQ(again.SpinEdit4->value(), 2);
    EXPECT_EQ(again.DrawGrid2->columns(), 3);
    EXPECT_EQ(again.editor().mapTile(2, 1), 3);
    EXPECT_TRUE(again.N6->isEnabled());
}

TEST(ObjectsBackground, EveryTileOfAFinelyCutSheetCanBePicked)
{
    EditorFixture f;
    TfmNewFon w(f.program.path(), f.dialogs);
    f.dialogs.files << f.tileSheet;
    w.N5Click();
    w.SpinEdit1->setValue(20);
    w.SpinEdit2->setValue(20);
    ASSERT_EQ(w.editor().tileCount(), 400);
    EXPECT_EQ(w.DrawGrid1->columns(), 20);
    EXPECT_EQ(w.DrawGrid1->rows(), 20);
    clickCell(w.DrawGrid1, 19, 19);
    EXPECT_EQ(w.editor().currentTile(), 400);
}

TEST(ObjectsBackground, TypedMapSizesResizeTheMapOnceConfirmed)
{
    EditorFixture f;
    TfmNewFon w(f.program.path(), f.dialogs);
    w.SpinEdit3->stepUp();
    w.SpinEdit3->stepUp();
    ASSERT_EQ(w.editor().mapColumns(), 3);

    auto typeSize = [](QSpinBox *box, const char *digits) {
        box->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(box, QLatin1String(digits));
        return box;
    };
    typeSize(w.SpinEdit3, "12");
    EXPECT_EQ(w.editor().mapColumns(), 3) << "not before the number is confirmed";
    QTest::keyClick(w.SpinEdit3, Qt::Key_Enter);
    EXPECT_EQ(w.editor().mapColumns(), 12);
    EXPECT_EQ(w.DrawGrid2->columns(), 12);
    QTest::keyClick(typeSize(w.SpinEdit4, "7"), Qt::Key_Return);
    EXPECT_EQ(w.editor().mapRows(), 7);
    EXPECT_EQ(w.SpinEdit3->maximum(), 100);

    // Each size is one step.
    w.undoClick();
    EXPECT_EQ(w.editor().mapRows(), 1);
    EXPECT_EQ(w.SpinEdit4->value(), 1);
    w.undoClick();
    EXPECT_EQ(w.editor().mapColumns(), 3);
    EXPECT_EQ(w.SpinEdit3->value(), 3);
}

TEST(ObjectsBackground, SaveWithoutPictureIsRefusedAndOpenOfOtherFilesSaysSo)
{
    EditorFixture f;
    TfmNewFon w(f.program.path(), f.dialogs);
    w.N3Click();
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("загрузите изображение")));
    EXPECT_TRUE(f.dialogs.fileCalls.isEmpty());

    // A cancelled load still cuts, which without a picture does nothing.
    f.dialogs.files << QString();
    w.N5Click();
    EXPECT_EQ(w.editor().tileCount(), 0);
    EXPECT_FALSE(w.N6->isEnabled());

    const QString text = f.program.write(QStringLiteral("objects/t.obt"), crlf({"text", "0", "-1", "0", "0", "0", "0", "0"}));
    f.dialogs.files << text;
    w.N2Click();
    ASSERT_EQ(f.dialogs.errors.size(), 2);
    EXPECT_TRUE(f.dialogs.errors[1].contains(QStringLiteral("t.obt")));
    EXPECT_FALSE(w.editor().pictureLoaded());
}

TEST(ObjectsActive, DirectionModeSlotsAndSave)
{
    EditorFixture f;
    TfmCreateActive w(f.program.path(), f.dialogs);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Создание активного объекта"));
    EXPECT_EQ(w.cbAnimation->count(), 4);
    EXPECT_EQ(w.cbAnimation->itemText(3), QStringLiteral("Уничтожение"));
    EXPECT_EQ(w.seFrameCount->value(), 16);
    EXPECT_GE(w.seFrameCount->minimum(), 1);

    // Without a strip slot clicks and saving do nothing but say why.
    w.Panel1Click();
    w.N4Click();
    EXPECT_TRUE(f.dialogs.fileCalls.isEmpty());
    EXPECT_EQ(f.dialogs.errors.size(), 1);

    f.dialogs.files << f.strip;
    w.N5Click();
    EXPECT_EQ(f.dialogs.fileCalls.last().filter, QStringLiteral("PNG Image File (*.png)"));
    ASSERT_TRUE(w.editor().stripLoaded());
    EXPECT_FALSE(w.slotImages[0]->isHidden());
    // Lines between the frames of the shown strip follow the frame count (the
    // 40 points high strip is shown 72 high: frames of 25 are 45 wide).
    EXPECT_EQ(w.Image1->pixmap().toImage().pixelColor(45, 30), QColor(255, 0, 255));
    w.seFrameCount->setValue(8);
    EXPECT_EQ(w.Image1->pixmap().toImage().pixelColor(90, 30), QColor(255, 0, 255));
    EXPECT_NE(w.Image1->pixmap().toImage().pixelColor(45, 30), QColor(255, 0, 255));
    w.seFrameCount->setValue(16);
    EXPECT_EQ(w.stripFrameAt({44, 30}), 1);
    EXPECT_EQ(w.stripFrameAt({46, 30}), 2);

    QTest::mouseRelease(w.imCourse, Qt::LeftButton, {}, QPoint(68, 10)); // up
    EXPECT_EQ(w.editor().direction(), 2);
    w.cbAnimation->setCurrentIndex(2); // "Атака"
    EXPECT_EQ(w.editor().mode(), 3);

    whenModal([](QWidget *d) {
        auto *dialog = qobject_cast<TfmNumberCadre *>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Введите номер кадра"));
        EXPECT_EQ(dialog->seNumberCadre->value(), 0);
        dialog->seNumberCadre->setValue(4);
        QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
    });
    QTest::mouseClick(w.panels[2], Qt::LeftButton);
    EXPECT_EQ(w.editor().frames().at(3, 2, 3), 4);
    EXPECT_EQ(w.slotImages[2]->pixmap().toImage().pixelColor(28, 28), QColor(Qt::blue));

    // Closing the dialog without "Да" keeps the slot.
    whenModal([](QWidget *d) {
        qobject_cast<TfmNumberCadre *>(d)->seNumberCadre->setValue(9);
        d->close();
    });
    w.Panel3Click();
    EXPECT_EQ(w.editor().frames().at(3, 2, 3), 4);

    // Another direction shows its own, empty slots.
    QTest::mouseRelease(w.imCourse, Qt::LeftButton, {}, QPoint(130, 64));
    EXPECT_EQ(w.editor().direction(), 1);
    EXPECT_EQ(w.slotImages[2]->pixmap().toImage().pixelColor(28, 28), QColor(Qt::white));

    const QString file = f.object(QStringLiteral("hero.oba"));
    f.dialogs.files << file;
    w.N4Click();
    EXPECT_EQ(f.dialogs.fileCalls.last().filter, QStringLiteral("файл активного объекта (*.oba)"));
    EXPECT_EQ(f.dialogs.fileCalls.last().suffix, QStringLiteral("oba"));
    QStringList lines = QStringList{"active", "hero.png", "16", "25", "40"} + zeros(96);
    lines[5 + 16 * 2 + 4 * 1 + 2] = "4";
    EXPECT_EQ(readAll(file), crlf(lines));
    const QImage bmp(f.object(QStringLiteral("hero.bmp")));
    EXPECT_EQ(bmp.size(), QSize(25, 40));
    EXPECT_EQ(bmp.pixelColor(12, 20), QColor(Qt::red));
}

TEST(ObjectsActive, FramesClickedOrDroppedOntoSlotsAndCopiedToEveryDirection)
{
    EditorFixture f;
    TfmCreateActive w(f.program.path(), f.dialogs);
    f.dialogs.files << f.strip; // 16 frames of 25 x 40
    w.N5Click();
    ASSERT_TRUE(w.editor().stripLoaded());

    // Clicks on the strip fill the slots of "вправо", "Спокойствие" in turn.
    const auto frameCentre = [&](int frame) { return QPoint(int((frame - 0.5) * 45), 30); };
    QTest::mouseClick(w.Image1, Qt::LeftButton, {}, frameCentre(3));
    QTest::mouseClick(w.Image1, Qt::LeftButton, {}, frameCentre(1));
    EXPECT_EQ(w.editor().frames().at(1, 1, 1), 3);
    EXPECT_EQ(w.editor().frames().at(2, 1, 1), 1);
    EXPECT_EQ(w.slotNumbers[0]->text(), QStringLiteral("3"));
    EXPECT_FALSE(w.slotNumbers[0]->isHidden());
    EXPECT_TRUE(w.slotNumbers[2]->isHidden());
    EXPECT_TRUE(w.hint->text().contains(QStringLiteral("вправо")));

    // A frame dropped onto a slot replaces that slot's frame only.
    w.dropFrame(1, 2);
    w.dropFrame(4, 99); // not a frame of the strip
    EXPECT_EQ(w.editor().frames().at(1, 1, 1), 2);
    EXPECT_EQ(w.editor().frames().at(4, 1, 1), 0);
    for (int i = 0; i < 6; ++i)
        w.stripClick(5);
    EXPECT_EQ(w.editor().frames().at(6, 1, 1), 5);
    EXPECT_TRUE(w.hint->text().contains(QStringLiteral("заняты")));

    // One command gives the other three directions the same frames, one undo step.
    w.copyDirectionAction->trigger();
    for (int d = 2; d <= 4; ++d)
        for (int slot = 1; slot <= 6; ++slot)
            EXPECT_EQ(w.editor().frames().at(slot, d, 1), w.editor().frames().at(slot, 1, 1)) << d << "/" << slot;
    EXPECT_EQ(w.undoAction->text(), QStringLiteral("Отменить: кадры во всех направлениях"));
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
    TfmLines w(f.program.path(), f.dialogs);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Полоса"));
    EXPECT_FALSE(w.rbVertical->isChecked());
    EXPECT_FALSE(w.rbHorizontal->isChecked());

    w.N3Click();
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.fileCalls.isEmpty());

    f.dialogs.files << f.barPicture << QString();
    w.N5Click();
    w.N5Click(); // cancelled: the last chosen picture is loaded again
    EXPECT_EQ(w.editor().picture().size(), QSize(60, 10));
    EXPECT_FALSE(w.Image1->pixmap().isNull());

    // A cancelled save changes nothing and keeps the editor open.
    f.dialogs.files << QString();
    w.N3Click();
    EXPECT_EQ(w.result(), 0);

    const QString file = f.object(QStringLiteral("жизнь.obl"));
    f.dialogs.files << file;
    w.N3Click();
    EXPECT_EQ(f.dialogs.fileCalls.last().filter, QStringLiteral("файл объекта жизней (*.obl)"));
    EXPECT_EQ(readAll(file), crlf({"lines", "жизнь.png", "60", "10", "gor"}));
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(QImage(f.object(QStringLiteral("жизнь.bmp"))).size(), QSize(60, 10));

    TfmLines vertical(f.program.path(), f.dialogs);
    f.dialogs.files << f.barPicture << file;
    vertical.N5Click();
    vertical.rbVertical->click();
    vertical.N3Click();
    EXPECT_EQ(readAll(file), crlf({"lines", "жизнь.png", "60", "10", "vert"}));
}

TEST(ObjectsText, SaveWritesTheSettingsAndTheLines)
{
    EditorFixture f;
    const QString file = f.object(QStringLiteral("привет.obt"));
    {
        TfrmFont w(f.program.path(), f.dialogs);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Свойства шрифта"));
        f.dialogs.files << file;
        w.N2Click();
        EXPECT_EQ(f.dialogs.fileCalls.last().filter, QStringLiteral("файл текстового объекта (*.obt)"));
        EXPECT_EQ(f.dialogs.fileCalls.last().suffix, QStringLiteral("obt"));
        EXPECT_EQ(readAll(file), crlf({"text", "0", "-1", "0", "0", "0", "0", "0"}));
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    }
    {
        TfrmFont w(f.program.path(), f.dialogs);
        w.rgType[2]->click();
        w.rgSize[1]->click();
        w.cbItalic->click();
        w.cbUnderline->click();
        f.dialogs.colors << std::optional<QColor>(QColor(255, 0, 0)) << std::nullopt;
        QTest::mouseClick(w.pcolor, Qt::LeftButton);
        w.pcolorClick(); // cancelled: red stays
        w.Memo1->setPlainText(QStringLiteral("Счёт: 0\n  жизни"));
        f.dialogs.files << file;
        w.N2Click();
        EXPECT_EQ(readAll(file), crlf({"text", "2", "1", "0", "1", "1", "255", "2", "Счёт: 0", "  жизни"}));
    }
}

TEST(ObjectsText, MoreLinesThanALevelHoldsAreRefused)
{
    EditorFixture f;
    TfrmFont w(f.program.path(), f.dialogs);
    QStringList lines;
    for (int i = 1; i <= 11; ++i)
        lines << QString::number(i);
    w.Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    w.N2Click();
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("не более 10 строк"))) << f.dialogs.errors[0].toStdString();
    EXPECT_TRUE(f.dialogs.fileCalls.isEmpty());
    EXPECT_NE(w.result(), int(QDialog::Accepted));

    lines.removeLast();
    w.Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    const QString file = f.object(QStringLiteral("ten.obt"));
    f.dialogs.files << file;
    w.N2Click();
    EXPECT_TRUE(readAll(file).startsWith(crlf({"text", "0", "-1", "0", "0", "0", "0", "10", "1"})));
}
