/*
 * Builds a test project from copied object files and generated pictures, then shows the events
 * pane. The other helpers drive the interface as a user would. They find controls by object name,
 * and DialogAnswer lambdas fill in and confirm a modal dialog. chooseCondition, addRow and
 * placeAction open a context or popup menu and look up an item by its caption path. They register
 * the answer with whenModal before triggering the item, because the item is what opens the dialog.
 * A missing control, menu or item is reported as a non-fatal test failure, so the test goes on.
 */
#pragma once

// A project with objects and the events pane shown, and helpers that drive the
// condition chooser, the action menus and their dialogs as a user would.

#include "tests/app/scripteddialogs.h"
#include "app/events/catalogmenus.h"
#include "app/events/eventseditorpane.h"
#include "app/events/conditionchooser.h"
#include "app/events/objectpicker.h"
#include "core/model/objectimport.h"
#include "app/shell/mainwindow.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

using DialogAnswer = std::function<void(QWidget *)>;

inline QStringList items(std::initializer_list<const char *> captions)
{
    QStringList l;
    for (const char *c : captions)
        l << QString::fromUtf8(c);
    return l;
}

// References is indexed from 1 up to and including References::size. Empty slots are skipped, so
// the list holds only the filled references in slot order.
inline QStringList filled(const torvane::References &refs)
{
    QStringList l;
    for (int i = 1; i <= torvane::References::size; ++i) {
        if (!refs[i].isEmpty())
            l << refs[i];
    }
    return l;
}

inline void savePicture(const QString &path, QColor color, QSize size = QSize(40, 40))
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    // A picture that cannot be saved is reported, but the fixture keeps building, so later steps
    // may fail on the missing file.
    if (!img.save(path))
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

// Members are destroyed in reverse order of declaration. The window, which holds a pointer to
// dialogs, therefore goes before dialogs, root and program.
struct EventsFixture {
    // A new project whose level 1 holds `actives` active kinds ("hero",
    // "ghost", ...), `texts` texts and `bars` bars, with the events pane shown.
    explicit EventsFixture(int actives = 2, int texts = 1, int bars = 1)
    {
        program.installImages();
        const QString data = QStringLiteral(TORVANE_TEST_DATA "/objects/");
        const QDir objects(program.objects());
        QStringList imports;
        // The first active is named "hero" and the rest "ghost2", "ghost3" and so on; there is no
        // "ghost1". Each gets its own hue, 40 * k, so k = 2 gives 80, which keeps the pictures
        // apart.
        for (int k = 1; k <= actives; ++k) {
            const QString name = k == 1 ? QStringLiteral("hero") : QStringLiteral("ghost%1").arg(k);
            QFile::copy(data + QStringLiteral("hero.oba"), objects.filePath(name + QStringLiteral(".oba")));
            savePicture(objects.filePath(name + QStringLiteral(".bmp")), QColor::fromHsv(40 * k, 200, 220));
            imports << name + QStringLiteral(".oba");
        }
        // The text and bar files are copied once but listed once per requested object. For
        // example, texts = 3 imports hello.obt three times.
        QFile::copy(data + QStringLiteral("hello.obt"), objects.filePath(QStringLiteral("hello.obt")));
        for (int t = 1; t <= texts; ++t)
            imports << QStringLiteral("hello.obt");
        QFile::copy(data + QStringLiteral("life.obl"), objects.filePath(QStringLiteral("life.obl")));
        savePicture(objects.filePath(QStringLiteral("life.bmp")), Qt::red, QSize(60, 8));
        savePicture(objects.filePath(QStringLiteral("life.png")), Qt::red, QSize(60, 8));
        for (int b = 1; b <= bars; ++b)
            imports << QStringLiteral("life.obl");

        main = std::make_unique<MainWindow>(program.path(), &dialogs);
        // The project path is queued in the scripted dialogs before newClick, so it is already
        // there when the new project is created.
        dialogs.files << QDir(root.path()).filePath(QStringLiteral("game/project.prg"));
        main->newClick();
        for (const QString &name : imports) {
            // importFile is set before each importObject call, so each listed name, repeats
            // included, is imported as its own object.
            project().importFile = name;
            torvane::importObject(project(), program.path());
        }
        main->show();
        main->eventsEditorClick();
        // The pane pointer is read only after eventsEditorClick has shown the editor, and it is
        // owned by the window.
        pane = main->eventsEditor();
    }

    torvane::Project &project() { return main->project(); }
    torvane::Level &level() { return project().current(); }

    ProgramFolder program;
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> main;
    EventsEditorPane *pane = nullptr;
};

// findChild searches all descendants by object name. On a miss it returns null after reporting a
// failure, and each caller below skips its action.
template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        ADD_FAILURE() << "no control " << name << " in " << w->objectName().toStdString();
    return c;
}

inline void click(QWidget *w, const char *button)
{
    if (auto *b = child<QAbstractButton>(w, button))
        b->click();
}

inline void type(QWidget *w, const char *field, const QString &text)
{
    if (auto *e = child<QLineEdit>(w, field))
        e->setText(text);
}

inline void setNumber(QWidget *w, const char *field, int value)
{
    if (auto *s = child<QSpinBox>(w, field))
        s->setValue(value);
}

// Answers of the value dialogs.
inline DialogAnswer compareOne(const char *relationButton, const QString &value)
{
    return [=](QWidget *w) {
        click(w, relationButton);
        type(w, "valueEdit", value);
        click(w, "confirmButton");
    };
}

inline DialogAnswer compareTwo(const QString &first, const char *relationButton, const QString &second)
{
    return [=](QWidget *w) {
        type(w, "valueEdit", first);
        click(w, relationButton);
        type(w, "secondValueEdit", second);
        click(w, "confirmButton");
    };
}

inline DialogAnswer enterValue(const QString &value)
{
    return [=](QWidget *w) {
        type(w, "valueEdit", value);
        click(w, "confirmButton");
    };
}

// The three fields are filled in order and confirmed with bOk, not confirmButton.
inline DialogAnswer timeValue(const QString &min, const QString &sec, const QString &sot)
{
    return [=](QWidget *w) {
        type(w, "eMin", min);
        type(w, "eSec", sec);
        type(w, "eSot", sot);
        click(w, "bOk");
    };
}

inline DialogAnswer key(const char *button)
{
    return [=](QWidget *w) { click(w, button); };
}

inline DialogAnswer detection(int minRadius, int maxRadius, int object)
{
    return [=](QWidget *w) {
        setNumber(w, "SpinEdit1", minRadius);
        setNumber(w, "SpinEdit2", maxRadius);
        setNumber(w, "SpinEdit3", object);
        click(w, "confirmButton");
    };
}

// Only the first spin box is set; detection sets all three.
inline DialogAnswer number(int n)
{
    return [=](QWidget *w) {
        setNumber(w, "SpinEdit1", n);
        click(w, "confirmButton");
    };
}

// Chooses the object at `row` of the dialog's object list (collecting what
// the list shows into `listed` when given) and confirms with `confirm`.
inline DialogAnswer pickObject(int row, const char *confirm, QStringList *listed = nullptr)
{
    // The answer stores the listed pointer, so the caller's list must still exist when the dialog
    // opens.
    return [=](QWidget *w) {
        auto *picker = w->findChild<ObjectPicker *>();
        if (!picker) {
            ADD_FAILURE() << "no object list in " << w->windowTitle().toStdString();
            // Closing the dialog when there is no object list keeps the modal dialog from staying
            // open.
            w->close();
            return;
        }
        if (listed) {
            // The captions are collected before the selection changes, in list order.
            for (int i = 0; i < picker->count(); ++i)
                *listed << picker->item(i)->text();
        }
        picker->setCurrentRow(row);
        click(w, confirm);
    };
}

inline DialogAnswer pressButton(const char *button)
{
    return [=](QWidget *w) { click(w, button); };
}

inline DialogAnswer closeBox()
{
    return [](QWidget *w) { w->close(); };
}

// In an open chooser: context click on `icon`, then the item `path` of the
// menu `menu` that opened; `answer` handles the dialog the item opens.
// Returns whether the menu opened and held the item.
inline bool chooseCondition(ConditionChooser *chooser, const char *icon, const char *menu, const QStringList &path,
                            const DialogAnswer &answer)
{
    QLabel *iconWidget = chooser->icon(QLatin1String(icon));
    if (!iconWidget) {
        ADD_FAILURE() << "no icon " << icon;
        return false;
    }
    // The event is sent at local point (5,5) of the icon, with the matching global position, as a
    // right click would deliver it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), iconWidget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(iconWidget, &event);
    QMenu *m = chooser->popupMenu(QLatin1String(menu));
    // A menu that did not open returns false without a failure of its own; addRow's EXPECT_TRUE
    // reports it.
    if (!m || !m->isVisible())
        return false;
    QAction *item = menuItem(m, path);
    // The menu is hidden before the item is triggered, so the popup is not left open behind the
    // dialog the item opens.
    m->hide();
    if (!item) {
        ADD_FAILURE() << "no item " << path.join(QStringLiteral(" > ")).toStdString();
        return false;
    }
    if (answer)
        whenModal(answer, chooser);
    item->trigger();
    return true;
}

// "новая строка" with the condition `path` of the menu of `icon`.
inline void addRow(MainWindow &main, const char *icon, const char *menu, const QStringList &path,
                   const DialogAnswer &answer = {})
{
    // The lambda captures the arguments by reference. That is sound only because it runs while
    // newEventRowClick is still executing.
    whenModal([&](QWidget *w) {
        auto *chooser = qobject_cast<ConditionChooser *>(w);
        if (!chooser) {
            ADD_FAILURE() << "the chooser did not open";
            w->close();
            return;
        }
        EXPECT_TRUE(chooseCondition(chooser, icon, menu, path, answer)) << icon;
        // A chooser still visible after the condition, for example after a failed lookup, is
        // rejected, so the modal loop ends.
        if (chooser->isVisible())
            chooser->reject();
    });
    main.newEventRowClick();
}

inline void addRow(EventsFixture &f, const char *icon, const char *menu, const QStringList &path,
                   const DialogAnswer &answer = {})
{
    addRow(*f.main, icon, menu, path, answer);
}

// The middle of cell (row, column); for the condition column a point well
// left of column 1, whose cells reach 32 pixels into the caption.
inline QPoint cellCentre(int row, int column)
{
    // Cells are 33 pixels square, and 16 is their middle. Column 3, row 2 gives x = 201 + 66 + 16
    // = 283 and y = 82; column 0 always gives x = 100.
    return {column == 0 ? 100 : 201 + 33 * (column - 1) + 16, 33 * row + 16};
}

// A press on cell (row, column) of the table; returns the menu that opened.
inline QMenu *pressCell(EventsEditorPane *pane, int row, int column)
{
    QTest::mousePress(pane->eventsSurface(), Qt::LeftButton, {}, cellCentre(row, column));
    QMenu *open = nullptr;
    // All eight cell menus are checked, and at most one is expected to be visible. The function
    // returns null when none opened.
    for (const char *name : {"PopupMenu2", "pmSpecial", "pmSound", "pmScript", "pmObject", "pmControl",
                             "pmPlayer", "pmObjects"}) {
        QMenu *m = pane->popupMenu(QLatin1String(name));
        if (m->isVisible()) {
            EXPECT_EQ(open, nullptr) << "two menus open";
            open = m;
        }
    }
    return open;
}

inline QMenu *pressCell(EventsFixture &f, int row, int column)
{
    return pressCell(f.pane, row, column);
}

// Places the action `path` of the cell's menu `menu` in cell (row, column).
inline void placeAction(EventsEditorPane *pane, int row, int column, const char *menu, const QStringList &path,
                        const DialogAnswer &answer = {})
{
    QMenu *m = pressCell(pane, row, column);
    // The cell must open exactly the expected menu. A wrong menu is hidden so that it does not
    // capture the next interactions.
    if (!m || m != pane->popupMenu(QLatin1String(menu))) {
        ADD_FAILURE() << "menu " << menu << " did not open on cell " << row << "," << column;
        if (m)
            m->hide();
        return;
    }
    QAction *item = menuItem(m, path);
    m->hide();
    if (!item) {
        ADD_FAILURE() << "no item " << path.join(QStringLiteral(" > ")).toStdString();
        return;
    }
    // Unlike chooseCondition, the answer is registered with whenModal without a chooser argument.
    if (answer)
        whenModal(answer);
    item->trigger();
}

inline void placeAction(EventsFixture &f, int row, int column, const char *menu, const QStringList &path,
                        const DialogAnswer &answer = {})
{
    placeAction(f.pane, row, column, menu, path, answer);
}
