#include "tests/app/events_support.h"
#include "app/codegen/convertwindow.h"
#include "app/events/phonekeydialog.h"
#include "app/events/valuedialogs.h"
#include "app/level/behaviourdialogs.h"
#include "app/level/leveleditorpane.h"
#include "app/objects/activeeditorwindow.h"
#include "app/objects/texteditorwindow.h"
#include "app/objects/bareditorwindow.h"
#include "app/objects/backgroundeditorwindow.h"
#include "app/objects/newobjectdialog.h"
#include "app/shell/aboutdialog.h"
#include "app/shell/screensizedialog.h"
#include "app/shell/gamesettingsdialog.h"

#include "app/common/hints.h"

#include <QScrollArea>
#include <QScrollBar>

// Every window fits a 1024 x 600 screen, its title bar included: none needs
// more room than that to show all of its controls (larger contents scroll).
TEST(SmallScreen, EveryWindowFits1024x600)
{
    EventsFixture f(2, 1, 1);
    const QSize screen(1024, 600 - 32);
    const QString program = f.program.path();
    StandardDialogs &d = f.dialogs;
    std::vector<std::pair<std::unique_ptr<QWidget>, const char *>> windows;
    auto add = [&](QWidget *w, const char *name) { windows.emplace_back(w, name); };
    add(new CompareOneDialog(d), "compare one");
    add(new CompareTwoDialog(d), "compare two");
    add(new ValueDialog(d), "value");
    add(new TimeDialog(d), "timer");
    add(new DetectionDialog(d), "detection");
    add(new CollisionObjectDialog(d), "object number");
    add(new PursuitTargetDialog(d), "target object");
    add(new PhoneKeyDialog, "key");
    add(new ConditionChooser(f.project(), program, d), "condition chooser");
    add(new MovementTypeDialog(f.level().activeState, 1, {}), "movement");
    add(new ObstacleDialog(f.main->levelEditor()->editing(), 1), "obstacle");
    add(new NewObjectDialog(program, d), "new object");
    add(new BackgroundEditorWindow(program, d), "background editor");
    add(new ActiveEditorWindow(program, d), "active editor");
    add(new BarEditorWindow(program, d), "bar editor");
    add(new TextEditorWindow(program, d), "text editor");
    add(new GameSettingsDialog(f.project(), d), "game settings");
    add(new ScreenSizeDialog(d), "screen size");
    add(new AboutDialog, "about");
    auto *convert = new ConvertWindow;
    convert->convert([] { return QStringList(); });
    add(convert, "convert");
    for (const auto &[w, name] : windows) {
        const QSize needed = w->minimumSizeHint().expandedTo(w->minimumSize());
        EXPECT_LE(needed.width(), screen.width()) << name;
        EXPECT_LE(needed.height(), screen.height()) << name;
        // Shown, no control is squeezed below what it needs.
        w->show();
        QApplication::processEvents();
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name;
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
        w->hide();
        // Wide enough for the window manager to show the whole title.
        w->adjustSize();
        EXPECT_GE(w->width(), hints::titleWindowWidth(w->windowTitle(), w->font())) << name;
    }

    // The main window at that size: the level view and the events table scroll to their far corners.
    f.main->resize(screen);
    f.main->levelEditorClick();
    QApplication::processEvents();
    QScrollArea *frame = f.main->levelEditor()->levelFrame();
    EXPECT_LE(frame->geometry().bottom(), f.main->levelEditor()->height());
    EXPECT_GT(frame->verticalScrollBar()->maximum(), 0);
    f.main->eventsEditorClick();
    QApplication::processEvents();
    EXPECT_GT(f.main->eventsEditor()->tableArea()->verticalScrollBar()->maximum(), 0) << "rows 13 to 20 reachable";
    EXPECT_LE(f.main->eventsEditor()->details()->geometry().bottom(), f.main->eventsEditor()->height());
}
