// Shows every window of the editor with the demo project on the screen it is
// started on and saves a picture of the whole screen for each, window manager
// frame included, so that sizes and titles can be looked at:
//
//   windowshots <project dir> <out dir>
//
// The project dir holds project.prg and objects/ (a copy of examples/demo); the
// main window takes its pictures from the folder of this program, as the
// editor does.
// Each line printed names the window, its frame size, whether it fits the
// screen and whether its title fits the frame's width.

#include "core/build/projectcheck.h"
#include "core/events/objectnames.h"
#include "app/codegen/checkwindow.h"
#include "app/codegen/convertwindow.h"
#include "app/events/eventseditorpane.h"
#include "app/events/conditionchooser.h"
#include "app/events/objectpicker.h"
#include "app/events/phonekeydialog.h"
#include "app/events/valuedialogs.h"
#include "app/events/valuehelp.h"
#include "app/hud/interfacewindow.h"
#include "app/level/behaviourdialogs.h"
#include "app/level/itempropertiesdialog.h"
#include "app/level/leveleditorpane.h"
#include "app/level/objectpropertiesdialog.h"
#include "app/objects/activeeditorwindow.h"
#include "app/objects/texteditorwindow.h"
#include "app/objects/bareditorwindow.h"
#include "app/objects/backgroundeditorwindow.h"
#include "app/objects/newobjectdialog.h"
#include "app/shell/aboutdialog.h"
#include "app/shell/screensizedialog.h"
#include "app/shell/gamesettingsdialog.h"
#include "app/shell/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QMenu>
#include <QToolTip>

#include <cstdio>
#include <memory>

namespace {

// Answers the file dialogs from a list; every other dialog is cancelled.
class ListedDialogs : public StandardDialogs {
public:
    // Queue of answers for file dialogs, consumed front first. A caller must append a path before
    // the action that opens the dialog.
    QStringList files;
    QString openFile(QWidget *, const QString &, const QString &, const QString &) override { return next(); }
    QString saveFile(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return next();
    }
    std::optional<QColor> color(QWidget *, const QColor &) override { return std::nullopt; }
    Answer question(QWidget *, const QString &) override { return Answer::Cancel; }
    void error(QWidget *, const QString &text) override { std::printf("error: %s\n", qPrintable(text)); }
    void information(QWidget *, const QString &) override {}

private:
    // An empty queue gives an empty path, which an editor would take as a cancelled dialog.
    QString next() { return files.isEmpty() ? QString() : files.takeFirst(); }
};

// The output folder, set from the second argument in main and used by shot and by the Tiled export
// below.
QString out;

// Runs a local event loop for ms milliseconds so that window-system events are handled meanwhile.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Shows, raises and activates w, then waits for the window manager to frame it. It prints w's
// frame size, whether the frame fits the available screen and whether the title fits, then saves a
// grab of the whole screen as name.png under out.
void shot(QWidget *w, const QString &name)
{
    if (!w->isVisible())
        w->show();
    w->raise();
    w->activateWindow();
    // The window manager maps and frames the window.
    for (int i = 0; i < 20 && (w->frameGeometry().width() < 20 || i < 4); ++i)
        wait(100);
    const QSize screen = w->screen()->availableGeometry().size();
    const QRect frame = w->frameGeometry();
    const int titleWidth = w->fontMetrics().horizontalAdvance(w->windowTitle());
    // Room for the title: the frame less the window manager's buttons (about 100 points).
    const bool titleFits = titleWidth <= frame.width() - 100;
    // The frame is compared with the screen's available geometry, which leaves out panels and
    // docks.
    const bool fits = frame.width() <= screen.width() && frame.height() <= screen.height();
    std::printf("%-22s %4dx%-4d %-8s title %-10s «%s»\n", qPrintable(name), frame.width(), frame.height(),
                fits ? "fits" : "TOO BIG", titleFits ? "fits" : "CUT", qPrintable(w->windowTitle()));
    // Window id 0 grabs the whole screen, so the frame, the shadows and any menu or tooltip shown
    // at the time are all in the picture.
    w->screen()->grabWindow(0).save(QDir(out).filePath(name + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication is built before argc is checked because it removes Qt's own options from argc
    // and argv.
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: windowshots <project dir> <out dir>\n");
        return 2;
    }
    const QString projectDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString appDir = QCoreApplication::applicationDirPath();
    out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    std::printf("screen %dx%d\n", screen.width(), screen.height());

    ListedDialogs dialogs;
    // The main window gets the program's own folder, so it loads its pictures from beside this
    // executable.
    MainWindow w(appDir, &dialogs);
    w.show();
    w.setWindowState(Qt::WindowMaximized);
    // Exits with 1 when the project cannot be opened; no shots are taken in that case.
    if (!w.openProjectFile(QDir(projectDir).filePath(QStringLiteral("project.prg"))))
        return 1;
    shot(&w, QStringLiteral("main-script"));
    w.levelEditorClick();
    // A mouse move over the level view so that the position shown in the status bar has a value in
    // the shot.
    w.levelEditor()->levelMoved({60, 200});
    shot(&w, QStringLiteral("main-level"));
    w.levelEditor()->fitAction()->trigger();
    shot(&w, QStringLiteral("main-level-fitted"));
    // The zoom is put back to 100 before the selection shots, so the points used below match the
    // view.
    w.levelEditor()->setZoom(100);
    // The first placed active: selected (the status bar names it), its hint,
    // and the chooser of what lies under it.
    if (w.project().current().placedActives.count() > 0) {
        LevelEditorPane *pane = w.levelEditor();
        // A second copy lying exactly on the last active shows the count badge.
        torvane::Level &shown = w.project().current();
        shown.placedActives.append(shown.placedActives[shown.placedActives.count()], QString());
        const torvane::PlacedActive &a = w.project().current().placedActives[1];
        // The point lies 3 points inside the active's top left corner, so the press, click and
        // release land on it and select it.
        const QPoint at(a.x + 3, a.y + 3);
        pane->levelMoved(at);
        pane->levelPressed(at);
        pane->levelClicked();
        pane->levelReleased();
        // Focus goes to the view so that the selection is drawn as active in the shot.
        pane->levelView()->setFocus();
        QToolTip::showText(pane->levelView()->mapToGlobal(at + QPoint(12, 12)), pane->objectHint(at), pane->levelView());
        shot(&w, QStringLiteral("main-level-selected"));
        QToolTip::hideText();
        // Opens the context menu at the same point. Whether it appears as the chooser of
        // overlapping objects is checked before an item is highlighted.
        pane->levelContextMenu(at);
        wait(300);
        // The first item is highlighted only when the shown menu is the chooser and it has items;
        // otherwise the shot shows the menu as it opened.
        if (pane->chosenMenu() == pane->chooserMenu() && !pane->chooserMenu()->actions().isEmpty())
            pane->chooserMenu()->setActiveAction(pane->chooserMenu()->actions().first());
        shot(&w, QStringLiteral("main-level-chooser"));
        if (pane->chosenMenu())
            pane->chosenMenu()->hide();
    }
    // The zoom is reset again so that the later main-window shots start from the same view.
    w.levelEditor()->setZoom(100);
    w.eventsEditorClick();
    w.eventsEditor()->tableMoved({100, 50});
    shot(&w, QStringLiteral("main-events"));
    w.levelEditorClick();

    // The object editors work in the project's folder, where its objects are.
    const QString programDir = projectDir;
    const QString objects = QDir(programDir).filePath(QStringLiteral("objects"));
    const QList<ObjectChoice> choices = activeChoices(w.project());
    // Prepares a value dialog for its shot. If a spin box name is given, the object picker is
    // attached to that box. Any value field named valueEdit or secondValueEdit gets value help and
    // a sample expression. The dialog is returned so that it can be used inside each window's
    // factory.
    const auto valueDialog = [&](QDialog *d, const char *numberField) {
        if (numberField)
            attachPicker(d, d->findChild<QSpinBox *>(QString::fromLatin1(numberField)), choices);
        for (const char *e : {"valueEdit", "secondValueEdit"}) {
            if (auto *field = d->findChild<QLineEdit *>(QString::fromLatin1(e))) {
                addValueHelp(field, vocabulary(placedActiveChoices(w.project())));
                field->setText(QStringLiteral("Х[объект1]+2"));
            }
        }
        return d;
    };

    // Each entry pairs a factory with the name of the picture. Windows are built one at a time,
    // just before their shot, so that earlier shots do not show them.
    struct Window {
        std::function<QWidget *()> make;
        QString name;
    };
    const std::vector<Window> windows = {
        {[&] { return valueDialog(new CompareOneDialog(dialogs, &w), nullptr); }, "value-compare-one"},
        {[&] { return valueDialog(new CompareTwoDialog(dialogs, &w), nullptr); }, "value-compare-two"},
        {[&] { return valueDialog(new ValueDialog(dialogs, &w), nullptr); }, "value-enter"},
        {[&] { return new TimeDialog(dialogs, &w); }, "value-timer"},
        {[&] { return valueDialog(new DetectionDialog(dialogs, &w), "SpinEdit3"); }, "value-detection"},
        {[&] { return valueDialog(new CollisionObjectDialog(dialogs, &w), "SpinEdit1"); }, "value-number-obj"},
        {[&] { return valueDialog(new PursuitTargetDialog(dialogs, &w), "SpinEdit1"); }, "value-number-object"},
        {[&] { return new PhoneKeyDialog(&w); }, "select-key"},
        {[&] { return new ConditionChooser(w.project(), appDir, dialogs, &w); }, "new-event"},
        {[&] { return new MovementTypeDialog(w.project().current().activeState, 1, {}, &w); }, "movement-type"},
        {[&] { return new PathDialog(w.levelEditor(), torvane::placedActiveLabel(w.project().current(), 2)); }, "plan"},
        {[&] { return new ObstacleDialog(w.levelEditor()->editing(), 1, &w); }, "obstacle"},
        {[&] {
             return new ObjectPropertiesDialog(w.project().current(), {torvane::level::SlotSort::Active, 1},
                                               QImage(QDir(objects).filePath(w.project().current().activeKinds[1].bmpName)), &w);
         },
         "object-properties-active"},
        {[&] {
             return new ObjectPropertiesDialog(w.project().current(), {torvane::level::SlotSort::Background, 1},
                                               QImage(QDir(objects).filePath(w.project().current().backgroundKinds[1].bmpName)),
                                               &w);
         },
         "object-properties-background"},
        {[&] { return new ItemPropertiesDialog(w.project().current(), {torvane::level::ItemSort::Text, 1}, &w); },
         "text-properties"},
        {[&] { return new ItemPropertiesDialog(w.project().current(), {torvane::level::ItemSort::Bar, 1}, &w); },
         "bar-properties"},
        {[&] { return new NewObjectDialog(programDir, dialogs, &w); }, "new-object"},
        {[&] {
             auto *e = new BackgroundEditorWindow(programDir, dialogs, &w);
             // The path is queued before openClicked, which then takes it from ListedDialogs
             // instead of asking.
             dialogs.files << QDir(objects).filePath(QStringLiteral("demo_walls1.obf"));
             e->openClicked();
             return e;
         },
         "background-editor"},
        {[&] {
             // The solid-tile mode with the first tile marked.
             auto *e = new BackgroundEditorWindow(programDir, dialogs, &w);
             dialogs.files << QDir(objects).filePath(QStringLiteral("demo_walls1.obf"));
             e->openClicked();
             // Solid mode is switched on after the file is opened, and cell (0, 0) is marked so
             // that the shot shows a solid tile.
             e->solidModeBox->setChecked(true);
             e->paletteCellSelected(0, 0);
             return e;
         },
         "background-editor-solid"},
        {[&] {
             // A map exported to Tiled and imported back, its solid tiles shown.
             BackgroundEditorWindow from(programDir, dialogs, &w);
             dialogs.files << QDir(objects).filePath(QStringLiteral("demo_walls1.obf"));
             from.openClicked();
             from.solidModeBox->setChecked(true);
             from.paletteCellSelected(0, 0);
             const QString tmx = QDir(out).filePath(QStringLiteral("walls.tmx"));
             // The same path is queued twice: first for the export's save dialog, then for the
             // import's open dialog.
             dialogs.files << tmx;
             from.exportTiledClicked();
             auto *e = new BackgroundEditorWindow(programDir, dialogs, &w);
             dialogs.files << tmx;
             e->importTiledClicked();
             e->solidModeBox->setChecked(true);
             return e;
         },
         "background-editor-tiled"},
        {[&] {
             auto *e = new ActiveEditorWindow(programDir, dialogs, &w);
             dialogs.files << QDir(objects).filePath(QStringLiteral("demo_hero.oba"));
             e->openClicked();
             return e;
         },
         "active-editor"},
        {[&] { return new FrameNumberDialog(&w); }, "frame-number"},
        {[&] { return new BarEditorWindow(programDir, dialogs, &w); }, "bar-editor"},
        {[&] { return new TextEditorWindow(programDir, dialogs, &w); }, "text-editor"},
        {[&] { return new GameSettingsDialog(w.project(), dialogs, &w); }, "game-settings"},
        {[&] { return new ScreenSizeDialog(dialogs, &w); }, "display"},
        {[&] { return new AboutDialog(&w); }, "about"},
        {[&] {
             auto *c = new ConvertWindow(&w);
             // Converts a single listed source file, so that the window shows a finished
             // conversion.
             c->convert([] { return QStringList{QStringLiteral("src/Etap1.java")}; });
             return c;
         },
         "convert"},
        {[&] { return new CheckWindow(torvane::checkProject(w.project()), true, &w); }, "check"},
        {[&] {
             // The project's own layout, its second indicator selected.
             auto *i = new InterfaceWindow(w, &w);
             // Selects the indicator at index 1, which the comment above calls the second one.
             i->select(1);
             return i;
         },
         "interface"},
        {[&] {
             auto *i = new InterfaceWindow(w, &w);
             i->showAllSizes();
             return i;
         },
         "interface-sizes"},
        {[&] {
             auto *i = new InterfaceWindow(w, &w);
             // Switches to the second page of the window's page stack.
             i->pages->setCurrentIndex(1);
             return i;
         },
         "interface-title"},
        {[&] {
             // The kinds the project lacks added, the weapon selected.
             auto *i = new InterfaceWindow(w, &w);
             for (torvane::hud::IndicatorKind kind : {torvane::hud::IndicatorKind::Lives, torvane::hud::IndicatorKind::Ammo,
                                                      torvane::hud::IndicatorKind::Weapon})
                 i->addIndicator(kind);
             return i;
         },
         "interface-every-kind"},
    };
    // The unique_ptr deletes each window after its shot, and Qt removes a deleted child from its
    // parent, the main window. Hiding it first keeps it out of the next grab.
    for (const Window &window : windows) {
        std::unique_ptr<QWidget> dialog(window.make());
        shot(dialog.get(), window.name);
        dialog->hide();
    }
    return 0;
}
