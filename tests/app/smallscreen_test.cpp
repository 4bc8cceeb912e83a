#include "tests/app/events_support.h"
#include "app/codegen/checkwindow.h"
#include "app/codegen/convertwindow.h"
#include "app/events/phonekeydialog.h"
#include "app/events/valuedialogs.h"
#include "app/level/behaviourdialogs.h"
#include "app/level/itempropertiesdialog.h"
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

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The least size a layout gives `w`, worked out as QLayout does from its
// minimum size, size hints and size policy; a widget whose height follows its
// width (wrapped text) needs the height its width asks for. A maximum size
// below that squeezes the widget as much as a layout would.
QSize leastSize(const QWidget *w)
{
    const QSize hint = w->sizeHint();
    const QSize minHint = w->minimumSizeHint();
    const QSizePolicy policy = w->sizePolicy();
    auto least = [](QSizePolicy::Policy p, int hint, int minHint, int minimum) {
        if (minimum > 0)
            return minimum;
        if (p == QSizePolicy::Ignored)
            return 0;
        return (p & QSizePolicy::ShrinkFlag) ? minHint : std::max(hint, minHint);
    };
    QSize s(least(policy.horizontalPolicy(), hint.width(), minHint.width(), w->minimumWidth()),
            least(policy.verticalPolicy(), hint.height(), minHint.height(), w->minimumHeight()));
    if (w->hasHeightForWidth() && w->minimumHeight() == 0)
        s.setHeight(w->heightForWidth(w->width()));
    return s.expandedTo(QSize(0, 0));
}

// Whether layout `layout` or one inside it places `w`.
bool places(const QLayout *layout, const QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && places(item->layout(), w)))
            return true;
    }
    return false;
}

// The room the text of a control placed by hand needs (its width, the height of
// a line); empty for other controls.
QSize textRoom(const QWidget *w)
{
    QString text;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    else if (const auto *g = qobject_cast<const QGroupBox *>(w))
        text = g->title();
    else if (const auto *l = qobject_cast<const QLabel *>(w); l && !l->wordWrap())
        text = l->text();
    if (text.isEmpty())
        return {};
    int width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = std::max(width, w->fontMetrics().horizontalAdvance(line));
    return {width, w->fontMetrics().height()};
}

// What the user sees of the controls of window `window`: each control shown
// whole inside the control that holds it; one placed by a layout no smaller
// than the layout lets it be, one placed by hand wide and high enough for its
// text. What a scroll area, a spin box or a combo box holds is theirs to
// show (contents scroll), and so are Qt's own parts of a control ("qt_...").
void expectControlsWhole(const QWidget *window, const char *name)
{
    const QList<QWidget *> children = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *c : children) {
        if (c->isWindow() || !c->isVisibleTo(window) || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QWidget *parent = c->parentWidget();
        const QString what = QStringLiteral("%1 «%2» in %3")
                                 .arg(QLatin1String(c->metaObject()->className()), c->objectName(),
                                      QLatin1String(parent->metaObject()->className()));
        EXPECT_TRUE(parent->rect().contains(c->geometry()))
            << name << ": " << what.toStdString() << " at " << c->geometry().x() << "," << c->geometry().y() << " "
            << c->width() << "x" << c->height() << " is cut off by " << parent->width() << "x" << parent->height();
        const QSize least = parent->layout() && places(parent->layout(), c) ? leastSize(c) : textRoom(c);
        EXPECT_GE(c->width(), least.width()) << name << ": " << what.toStdString() << " squeezed";
        EXPECT_GE(c->height(), least.height()) << name << ": " << what.toStdString() << " squeezed";
        if (!qobject_cast<const QAbstractScrollArea *>(c) && !qobject_cast<const QAbstractSpinBox *>(c)
            && !qobject_cast<const QComboBox *>(c))
            expectControlsWhole(c, name);
    }
}

} // namespace

// Every window on a 1024 x 600 screen, its title bar taking 32 of it: shown at
// the size it opens with, held to the screen as a window manager holds it, it
// fits, and it shows all of its controls whole at their least size (larger
// contents scroll).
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
    add(new FrameNumberDialog, "frame number");
    add(new BarEditorWindow(program, d), "bar editor");
    add(new TextEditorWindow(program, d), "text editor");
    add(new GameSettingsDialog(f.project(), d), "game settings");
    add(new ScreenSizeDialog(d), "screen size");
    add(new AboutDialog, "about");
    add(new ItemPropertiesDialog(f.level(), {torvane::level::ItemSort::Text, 1}), "text properties");
    add(new ItemPropertiesDialog(f.level(), {torvane::level::ItemSort::Bar, 1}), "bar properties");
    add(new PathDialog(f.main->levelEditor()), "path");
    // A check before a build: long texts of errors and warnings, more lines than show at once.
    QList<torvane::Problem> problems;
    for (int i = 1; i <= 40; ++i) {
        torvane::Problem p;
        p.severity = i % 3 ? torvane::Problem::Severity::Warning : torvane::Problem::Severity::Error;
        p.place = torvane::Problem::Place::Event;
        p.level = 1 + i % 20;
        p.eventRow = i % 20 + 1;
        p.column = i % 21;
        p.text = QStringLiteral("событие называет объект группы %1, а на этапе нет ни одного объекта этой группы: ").arg(i)
                 + QString(200, QChar(u'ж'));
        problems << p;
    }
    add(new CheckWindow(problems, true), "check");
    auto *convert = new ConvertWindow;
    convert->convert([] { return QStringList(); });
    add(convert, "convert");
    for (const auto &[w, name] : windows) {
        SCOPED_TRACE(name);
        const QSize needed = w->minimumSizeHint().expandedTo(w->minimumSize());
        EXPECT_LE(needed.width(), screen.width()) << name;
        EXPECT_LE(needed.height(), screen.height()) << name;
        // Shown as it opens, then held to the screen.
        w->show();
        QApplication::processEvents();
        w->resize(w->size().boundedTo(screen));
        QApplication::processEvents();
        EXPECT_LE(w->width(), screen.width()) << name << " is wider than the screen";
        EXPECT_LE(w->height(), screen.height()) << name << " is higher than the screen";
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name;
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
        expectControlsWhole(w.get(), name);
        w->hide();
        // Wide enough for the window manager to show the whole title.
        w->adjustSize();
        EXPECT_GE(w->width(), hints::titleWindowWidth(w->windowTitle(), w->font())) << name;
    }

    // The main window at that size: the level view and the events table scroll to their far corners.
    f.main->resize(screen);
    f.main->levelEditorClick();
    QApplication::processEvents();
    EXPECT_EQ(f.main->size(), screen);
    QScrollArea *frame = f.main->levelEditor()->levelFrame();
    EXPECT_LE(frame->geometry().bottom(), f.main->levelEditor()->height());
    EXPECT_GT(frame->verticalScrollBar()->maximum(), 0);
    expectControlsWhole(f.main.get(), "main window, level editor");
    f.main->eventsEditorClick();
    QApplication::processEvents();
    EXPECT_GT(f.main->eventsEditor()->tableArea()->verticalScrollBar()->maximum(), 0) << "rows 13 to 20 reachable";
    EXPECT_LE(f.main->eventsEditor()->details()->geometry().bottom(), f.main->eventsEditor()->height());
    expectControlsWhole(f.main.get(), "main window, events editor");
}
