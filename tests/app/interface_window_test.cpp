// "Редакторы" > "Интерфейс": indicators laid out through the window, kept
// with the project, refused when their file is damaged, and undone step by
// step.
#include "tests/app/scripteddialogs.h"
#include "app/hud/interfacewindow.h"
#include "app/level/leveleditorpane.h"
#include "app/shell/mainwindow.h"
#include "core/hud/hudediting.h"
#include "core/model/projectfile.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace torvane;

namespace {

// A main window with a new project in root/game: the hero on its level and
// two pictures of its own (a heart and a strip of weapons) in its objects.
struct InterfaceFixture {
    // The order matters. Images and hero.oba go into the program folder before MainWindow is
    // built. The project path is queued before newClick, which asks the scripted dialogs for it.
    // The pictures are saved only after newClick, because objectPath reads project().projectDir.
    // The heart is 6 x 5 and the weapons strip 24 x 8.
    InterfaceFixture()
    {
        program.installImages();
        QFile::copy(QStringLiteral(TORVANE_TEST_DATA "/objects/hero.oba"), QDir(program.objects()).filePath(QStringLiteral("hero.oba")));
        main = std::make_unique<MainWindow>(program.path(), &dialogs);
        dialogs.files << file();
        main->newClick();
        main->show();
        QImage heart(6, 5, QImage::Format_ARGB32);
        heart.fill(Qt::red);
        heart.save(objectPath(QStringLiteral("heart.png")));
        QImage weapons(24, 8, QImage::Format_ARGB32);
        weapons.fill(Qt::blue);
        weapons.save(objectPath(QStringLiteral("weapons.png")));
    }
    // The path given to the new project dialog; tests later copy it and open it again.
    QString file() const { return QDir(root.path()).filePath(QStringLiteral("game/project.prg")); }
    QString objectPath(const QString &name) const
    {
        // Resolves a name inside the current project's objects folder, wherever the project was
        // created.
        return QDir(main->project().projectDir).filePath(QStringLiteral("objects/") + name);
    }
    // Opens the window from the main menu, runs `act` in it and closes it.
    void inWindow(const std::function<void(InterfaceWindow &)> &act)
    {
        // Stays false if the modal that appears is not an InterfaceWindow. The modal is closed in
        // every case so that trigger returns.
        bool ran = false;
        whenModal([&](QWidget *modal) {
            auto *w = qobject_cast<InterfaceWindow *>(modal);
            if (w)
                act(*w);
            ran = w != nullptr;
            modal->close();
        });
        // The menu action opens the window modally; the queued handler acts in it and closes it
        // before this returns.
        main->menu().interfaceEditor->trigger();
        EXPECT_TRUE(ran) << "the window did not open";
    }

    ProgramFolder program;
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> main;
};

// Looks the item up by its data rather than its text. activated is emitted by hand because
// setCurrentIndex alone does not emit it, and the window reacts to activation.
void choose(QComboBox *box, const QVariant &data)
{
    const int index = box->findData(data);
    ASSERT_GE(index, 0) << data.toString().toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void type(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    // setText does not emit editingFinished, so it is sent here for the window to take the text.
    emit edit->editingFinished();
}

// Triggers the add menu item whose text is the kind's caption, and fails the test if no item
// matches.
void add(InterfaceWindow &w, hud::IndicatorKind kind)
{
    for (QAction *a : w.addButton->menu()->actions()) {
        if (a->text() == hud::kindCaption(kind)) {
            a->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no item for " << hud::kindCaption(kind).toStdString();
}

} // namespace

TEST(InterfaceWindow, EveryKindLaidOutThroughTheWindowComesBackAfterSaveAndOpen)
{
    InterfaceFixture f;
    f.main->levelEditorClick();
    // The game screen size, used as the preview size when indicator rectangles are compared.
    const QSize game = level::gameScreen(f.main->project());
    hud::HudLayout made;
    f.inWindow([&](InterfaceWindow &w) {
        // A project without a layout shows the lives as they have always been.
        EXPECT_EQ(w.hudLayout(), hud::defaultLayout(level::livesPictureHeight(f.main->project())));
        EXPECT_FALSE(f.main->project().hud.has_value()) << "looking changes nothing";
        EXPECT_EQ(w.indicatorList->count(), 1);

        w.bandSpin->setValue(20);
        // Lives: a row of hearts from the bottom-left corner.
        w.select(0);
        choose(w.pictureBox, QStringLiteral("heart.png"));
        EXPECT_EQ(w.styleBox->count(), 3) << "lives: bar, pictures or number";

        add(w, hud::IndicatorKind::Timer);
        EXPECT_EQ(w.selected(), 1);
        EXPECT_EQ(w.styleBox->count(), 1) << "a timer is a number";
        choose(w.countBox, true);
        w.secondsSpin->setValue(90);
        choose(w.fontBox, int(hud::FontSize::Large));
        // The colour is queued before the click; the scripted colour dialog returns it and the
        // timer takes 0xFFCC00.
        f.dialogs.colors << QColor(0xFF, 0xCC, 0x00);
        w.colorButton->click();

        add(w, hud::IndicatorKind::Score);
        type(w.captionEdit, QStringLiteral("Счёт "));
        choose(w.anchorBox, int(hud::Anchor::TopLeft));
        w.dxSpin->setValue(3);
        w.dySpin->setValue(4);

        add(w, hud::IndicatorKind::Ammo);
        choose(w.styleBox, int(hud::IndicatorStyle::Bar));
        w.maximumSpin->setValue(30);
        EXPECT_TRUE(w.maximumSpin->isEnabled());

        add(w, hud::IndicatorKind::Weapon);
        choose(w.pictureBox, QStringLiteral("weapons.png"));
        choose(w.anchorBox, int(hud::Anchor::Right));
        // Dragged with the pointer on the game's screen: it lies where it was put.
        const QRect before = w.indicatorRects(game)[4];
        w.screenPressed(before.center());
        w.screenMoved(before.center() + QPoint(-10, 7));
        w.screenReleased();
        EXPECT_EQ(w.indicatorRects(game)[4].topLeft(), before.topLeft() + QPoint(-10, 7));

        // Two more at one corner: the second lands clear of the first. Both
        // deleted again.
        add(w, hud::IndicatorKind::Score);
        add(w, hud::IndicatorKind::Score);
        const QList<QRect> rects = w.indicatorRects(w.screen());
        // 5 indicators plus the two new scores make 7. They must not overlap, even though both
        // were added at the same corner.
        ASSERT_EQ(rects.size(), 7);
        EXPECT_FALSE(rects[5].intersects(rects[6])) << "one score lies on the other";
        // Each click deletes the selected indicator; two clicks bring the count back to 5.
        w.deleteButton->click();
        w.deleteButton->click();
        EXPECT_EQ(w.indicatorList->count(), 5);

        w.pages->setCurrentIndex(1);
        choose(w.titlePictureBox, QStringLiteral("heart.png"));
        type(w.subtitleEdit, QStringLiteral("Жми любую"));
        EXPECT_TRUE(w.gameNameLabel->text().contains(QStringLiteral("«game»")));
        // The layout is copied before the handler closes the window.
        made = w.hudLayout();
    });
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(f.main->project().hud.has_value());
    EXPECT_EQ(*f.main->project().hud, made);

    // What was set, kind by kind.
    ASSERT_EQ(made.indicators.size(), 5);
    EXPECT_EQ(made.band, 20);
    const hud::Indicator &lives = made.indicators[0], &timer = made.indicators[1], &score = made.indicators[2],
                         &ammo = made.indicators[3], &weapon = made.indicators[4];
    EXPECT_EQ(lives.picture, QStringLiteral("heart.png"));
    EXPECT_EQ(timer.kind, hud::IndicatorKind::Timer);
    EXPECT_TRUE(timer.countDown);
    EXPECT_EQ(timer.seconds, 90);
    EXPECT_EQ(timer.font, hud::FontSize::Large);
    EXPECT_EQ(timer.color, 0xFFCC00u);
    EXPECT_EQ(score.caption, QStringLiteral("Счёт "));
    EXPECT_EQ(score.anchor, hud::Anchor::TopLeft);
    EXPECT_EQ(QPoint(score.dx, score.dy), QPoint(3, 4));
    EXPECT_EQ(ammo.style, hud::IndicatorStyle::Bar);
    EXPECT_EQ(ammo.maximum, 30);
    EXPECT_EQ(weapon.kind, hud::IndicatorKind::Weapon);
    EXPECT_EQ(weapon.anchor, hud::Anchor::Right);
    EXPECT_EQ(weapon.picture, QStringLiteral("weapons.png"));
    // With a right anchor, moving 10 pixels left raises dx by 10 from its starting 2.
    EXPECT_EQ(weapon.dx, 2 + 10);
    EXPECT_EQ(made.title, (hud::TitleScreen{QStringLiteral("heart.png"), QStringLiteral("Жми любую")}));

    // The level view's screen frame leaves the band to the indicators.
    EXPECT_EQ(f.main->project().current().firstFrame.rect.height(), game.height() - 20);

    // Saving writes the layout to its own file in the project folder. hud is reset afterwards so
    // that only reading that file can bring it back.
    ASSERT_TRUE(f.main->saveClick());
    EXPECT_TRUE(QFile::exists(QDir(f.main->project().projectDir).filePath(QString::fromLatin1(hud::kLayoutFileName))));
    f.main->project().hud.reset();
    ASSERT_TRUE(f.main->openProjectFile(f.file()));
    ASSERT_TRUE(f.main->project().hud.has_value());
    EXPECT_EQ(*f.main->project().hud, made);
    f.inWindow([&](InterfaceWindow &w) { EXPECT_EQ(w.hudLayout(), made); });
}

TEST(InterfaceWindow, ADamagedOrNewerLayoutFileIsRefusedAndTheOpenProjectStays)
{
    InterfaceFixture f;
    f.inWindow([&](InterfaceWindow &w) { add(w, hud::IndicatorKind::Score); });
    ASSERT_TRUE(f.main->saveClick());
    const hud::HudLayout layout = *f.main->project().hud;
    // The bytes of the valid saved layout are the base for the damaged copies.
    const QByteArray good = readAll(QDir(f.main->project().projectDir).filePath(QString::fromLatin1(hud::kLayoutFileName)));

    // Copies of the project whose layout file is damaged, or newer.
    const struct {
        const char *folder;
        QByteArray from, to;
        QString message;
    } cases[] = {
        {"newer", "interface\r\n1\r\n", "interface\r\n2\r\n", QStringLiteral("более новой версией программы")},
        {"damaged", "\r\nscore\r\n", "\r\nscor\r\n", QStringLiteral("прочитано «scor»")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = QDir(f.root.path()).filePath(QLatin1String(c.folder));
        QDir().mkpath(folder);
        // Each copy gets the project file and a layout file with the first occurrence of from
        // replaced by to.
        QFile::copy(f.file(), QDir(folder).filePath(QStringLiteral("project.prg")));
        QByteArray bad = good;
        bad.replace(bad.indexOf(c.from), c.from.size(), c.to);
        const QString badFile = QDir(folder).filePath(QString::fromLatin1(hud::kLayoutFileName));
        QFile out(badFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bad);
        out.close();

        f.dialogs.errors.clear();
        // Opening must fail with one error naming the layout file and a line. The open project's
        // folder and layout must be left as they were.
        EXPECT_FALSE(f.main->openProjectFile(folder));
        ASSERT_EQ(f.dialogs.errors.size(), 1);
        EXPECT_TRUE(f.dialogs.errors[0].contains(c.message)) << f.dialogs.errors[0].toStdString();
        EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("(файл %1, строка ").arg(QDir::toNativeSeparators(badFile))))
            << f.dialogs.errors[0].toStdString();
        EXPECT_EQ(QDir(f.main->project().projectDir), QFileInfo(f.file()).absoluteDir());
        ASSERT_TRUE(f.main->project().hud.has_value());
        EXPECT_EQ(*f.main->project().hud, layout);
    }
}

// "другой рисунок…": a PNG from anywhere becomes an indicator's or the
// title's picture, copied into the project; a file that is no PNG is refused
// with its name and the layout stays.
TEST(InterfaceWindow, APictureFromAnywhereIsTakenIntoTheProject)
{
    InterfaceFixture f;
    QTemporaryDir elsewhere;
    const QString shield = QDir(elsewhere.path()).filePath(QStringLiteral("щит.png"));
    QImage picture(9, 9, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(shield, "PNG"));
    // A text file with a .png name shows that the picture is refused by its content, not its
    // extension.
    const QString notPng = QDir(elsewhere.path()).filePath(QStringLiteral("заметка.png"));
    {
        QFile text(notPng);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
    }
    f.inWindow([&](InterfaceWindow &w) {
        add(w, hud::IndicatorKind::Weapon);
        const int weapon = w.selected();
        f.dialogs.files << shield;
        // Choosing the item with data 0 asks for a file; the scripted dialogs answer with the
        // queued path. The picture is copied into objects and becomes one undo step.
        choose(w.pictureBox, 0);
        ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(w.hudLayout().indicators[weapon].picture, QStringLiteral("щит.png"));
        // The copy must match the source pixel for pixel once both are in the same format.
        EXPECT_EQ(QImage(f.objectPath(QStringLiteral("щит.png"))).convertToFormat(QImage::Format_ARGB32), picture);
        EXPECT_EQ(w.pictureBox->currentText(), QStringLiteral("щит.png"));
        EXPECT_EQ(w.undoAction->text(), QStringLiteral("Отменить: рисунок индикатора"));

        // Refused: the message names the file, the picture stays, no step.
        f.dialogs.files << notPng;
        choose(w.pictureBox, 0);
        ASSERT_EQ(f.dialogs.errors.size(), 1);
        // The error names the rejected file in native separators. The picture, the combo text and
        // the undo text all stay as they were.
        EXPECT_TRUE(f.dialogs.errors[0].contains(QDir::toNativeSeparators(notPng))) << f.dialogs.errors[0].toStdString();
        EXPECT_EQ(w.hudLayout().indicators[weapon].picture, QStringLiteral("щит.png"));
        EXPECT_EQ(w.pictureBox->currentText(), QStringLiteral("щит.png"));
        EXPECT_EQ(w.undoAction->text(), QStringLiteral("Отменить: рисунок индикатора"));
        // Cancelled: nothing changes either.
        f.dialogs.files << QString();
        choose(w.pictureBox, 0);
        EXPECT_EQ(w.hudLayout().indicators[weapon].picture, QStringLiteral("щит.png"));

        w.pages->setCurrentIndex(1);
        f.dialogs.files << shield;
        choose(w.titlePictureBox, 0);
        EXPECT_EQ(w.hudLayout().title.picture, QStringLiteral("щит.png"));
        // Undoing the title picture leaves the title without one, as it started.
        w.undoAction->trigger();
        EXPECT_TRUE(w.hudLayout().title.picture.isEmpty());
    });
    // The one error from the non-PNG file is the only error over the whole session.
    EXPECT_EQ(f.dialogs.errors.size(), 1);
}

TEST(InterfaceWindow, EachEditIsOneStepUndoneAndRedone)
{
    InterfaceFixture f;
    f.inWindow([&](InterfaceWindow &w) {
        EXPECT_FALSE(w.undoAction->isEnabled());
        // Three steps: the band set to 0, a new score, and a drag made of two moves.
        w.bandSpin->setValue(0);
        add(w, hud::IndicatorKind::Score);
        const QRect at = w.indicatorRects(w.screen())[1];
        w.screenPressed(at.topLeft());
        w.screenMoved(at.topLeft() + QPoint(0, 5));
        w.screenMoved(at.topLeft() + QPoint(0, 9));
        w.screenReleased();
        EXPECT_EQ(w.undoAction->text(), QStringLiteral("Отменить: перемещение индикатора"));

        w.undoAction->trigger();
        // One undo must take back the whole drag, both moves together.
        EXPECT_EQ(w.indicatorRects(w.screen())[1], at) << "the whole move at once";
        EXPECT_EQ(w.undoAction->text(), QStringLiteral("Отменить: новый индикатор"));
        w.undoAction->trigger();
        EXPECT_EQ(w.hudLayout().indicators.size(), 1);
        EXPECT_EQ(w.indicatorList->count(), 1);
        EXPECT_EQ(w.hudLayout().band, 0);
        w.undoAction->trigger();
        // Undoing the band, the first edit, leaves the project without a layout again, and the
        // spin box follows.
        EXPECT_FALSE(f.main->project().hud.has_value());
        EXPECT_EQ(w.bandSpin->value(), w.hudLayout().band) << "the panel follows";

        w.redoAction->trigger();
        w.redoAction->trigger();
        EXPECT_EQ(w.hudLayout().indicators.size(), 2);
        EXPECT_EQ(w.hudLayout().band, 0);
        w.redoAction->trigger();
        // After three redos the drag is back at its full offset of (0, 9), and nothing is left to
        // redo.
        EXPECT_EQ(w.indicatorRects(w.screen())[1], at.translated(0, 9));
        EXPECT_FALSE(w.redoAction->isEnabled());

        // The arrow keys over the screen move the selected indicator by a
        // pixel, with Shift by ten, a step each.
        w.select(1);
        // Left moves 1 pixel and Shift+Down moves 10, so (0, 9) becomes (-1, 19). Each key press
        // is its own step.
        QTest::keyClick(w.view, Qt::Key_Left);
        QTest::keyClick(w.view, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(w.indicatorRects(w.screen())[1], at.translated(-1, 19));
        EXPECT_EQ(w.undoAction->text(), QStringLiteral("Отменить: перемещение индикатора"));
        w.undoAction->trigger();
        // One undo takes back only the Shift+Down step.
        EXPECT_EQ(w.indicatorRects(w.screen())[1], at.translated(-1, 9));
        // A second undo takes back the Left step, so the top of the history is the drag again, as
        // the main window's undo text then shows.
        w.undoAction->trigger();
    });
    // The main window's history holds the same steps.
    EXPECT_EQ(f.main->menu().undo->text(), QStringLiteral("Отменить: перемещение индикатора"));
    EXPECT_TRUE(f.main->isModified());
}

TEST(InterfaceWindow, EveryPreviewSizeIsOfferedAndAllCanBeShownSideBySide)
{
    InterfaceFixture f;
    f.inWindow([&](InterfaceWindow &w) {
        for (QSize s : hud::kPreviewSizes) {
            EXPECT_TRUE(w.screenChoices().contains(s));
            // A size's button id is its index in screenChoices().
            const int id = int(w.screenChoices().indexOf(s));
            w.sizeButtons->button(id)->click();
            EXPECT_EQ(w.screen(), s);
            EXPECT_EQ(w.screenPicture(s).size(), s);
            // The default lives sit in the band at the bottom-left corner at every size.
            const QRect lives = w.indicatorRects(s)[0];
            // Lives stay 4 pixels from the left and 2 pixels above the last row at every size.
            EXPECT_EQ(lives.left(), 4);
            EXPECT_EQ(lives.bottom(), s.height() - 1 - 2);
        }
        // Button id -2 shows all four preview sizes side by side.
        w.sizeButtons->button(-2)->click();
        EXPECT_EQ(w.shownScreens().size(), 4);
        EXPECT_EQ(w.view->screenAreas().size(), 4);
        // Nothing is carried on screens shown side by side.
        w.screenPressed(w.indicatorRects(w.screen())[0].center());
        w.screenMoved({0, 0});
        w.screenReleased();
        EXPECT_FALSE(f.main->project().hud.has_value());
    });
}
