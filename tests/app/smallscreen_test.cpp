#include "app/events_support.h"
#include "codegen/convertwindow.h"
#include "events/selectkey.h"
#include "events/valuedialogs.h"
#include "level/behaviourdialogs.h"
#include "level/leveleditor.h"
#include "objects/createactive.h"
#include "objects/font.h"
#include "objects/lines.h"
#include "objects/newfon.h"
#include "objects/newobject.h"
#include "shell/about.h"
#include "shell/display.h"
#include "shell/feature.h"

#include "shell/hints.h"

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
    add(new TfmCompare_one(d), "compare one");
    add(new TfmCompare1(d), "compare two");
    add(new TfmEnter_value(d), "value");
    add(new TfmTimerSetup(d), "timer");
    add(new TfmDetectionSetup(d), "detection");
    add(new TfmNumber_obj(d), "object number");
    add(new TFmNumberObject(d), "target object");
    add(new TfmSelectKey1, "key");
    add(new TfmNewEvent(f.project(), program, d), "condition chooser");
    add(new TfmMovementType(f.level().activeLevel, 1, {}), "movement");
    add(new TfmType_fon(f.main->levelEditor()->editing(), 1), "obstacle");
    add(new TFmNewObject(program, d), "new object");
    add(new TfmNewFon(program, d), "background editor");
    add(new TfmCreateActive(program, d), "active editor");
    add(new TfmLines(program, d), "bar editor");
    add(new TfrmFont(program, d), "text editor");
    add(new TfmFeature(f.project(), d), "game settings");
    add(new TfmDisplay(d), "screen size");
    add(new TAbout, "about");
    auto *convert = new TfmConvert;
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
