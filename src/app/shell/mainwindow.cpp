/*
 * Runs the editor's main window: it builds the menus, hosts the script, level and events panes
 * stacked in one central widget, and routes every menu command to the project, its undo history
 * and the session state. Undo stack signals and historyChanged keep menu states, undo texts and
 * the title in step with the history. Handlers that can fail go through runCommand, which turns
 * torvane::Error and std::exception into an error dialog and reports success as a bool. Opening,
 * creating and closing pass through confirmDiscard first. Successful opens and saves update the
 * recent-projects list kept by m_places.
 */
#include "app/shell/mainwindow.h"

#include "app/hud/interfacewindow.h"

#include "core/codegen/converter.h"
#include "app/codegen/convertwindow.h"
#include "app/events/eventseditorpane.h"
#include "app/level/leveleditorpane.h"
#include "core/level/levelgeometry.h"
#include "core/level/levelrenderer.h"
#include "core/model/filenames.h"
#include "core/model/objectimport.h"
#include "core/model/projectfile.h"
#include "app/objects/newobjectdialog.h"
#include "app/shell/aboutdialog.h"
#include "app/shell/gamesettingsdialog.h"
#include "core/shell/scenario.h"
#include "app/shell/scenariopane.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTime>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

const QString kScriptCaption = QStringLiteral("Torvane - Редактор сценария");
const QString kLevelCaption = QStringLiteral("Torvane - Редактор уровня");
const QString kEventsCaption = QStringLiteral("Torvane - Редактор событий");
const QString kProjectFilter = QStringLiteral("файл проекта (*.prg)");
// Each ";;" separates one file dialog filter; the first combines all four object extensions.
const QString kObjectFilter = QStringLiteral(
    "все объекты (*.obf *.oba *.obl *.obt);;файл фонового объекта (*.obf);;файл активного объекта (*.oba);;"
    "файл  объекта полосы (*.obl);;файл  текстового объекта (*.obt)");

} // namespace

MainWindow::MainWindow(QString programDir, StandardDialogs *dialogs, QWidget *parent)
    : QMainWindow(parent), m_programDir(std::move(programDir)), m_dialogs(dialogs)
{
    // Without caller-supplied dialogs the window creates and owns real Qt dialogs; supplied ones
    // stay the caller's.
    if (!m_dialogs) {
        m_ownDialogs = std::make_unique<QtStandardDialogs>();
        m_dialogs = m_ownDialogs.get();
    }
    // The user's folders are remembered between runs only with the real dialogs.
    m_places = std::make_unique<RecentPlaces>(m_ownDialogs != nullptr);
    resize(1024, 768);
    createMenu();
    auto historyShown = [this] {
        updateMenus();
        updateTitle();
    };
    // Both signals refresh menus and title: an undo or redo changes the step texts, and reaching
    // or leaving the saved state changes the title's asterisk.
    connect(&m_document.undoStack(), &QUndoStack::indexChanged, this, historyShown);
    connect(&m_document.undoStack(), &QUndoStack::cleanChanged, this, historyShown);

    m_panes = new QWidget(this);
    // The filter makes resizes of the central widget re-lay the three panes, which are placed by
    // hand rather than by a layout.
    m_panes->installEventFilter(this);
    setCentralWidget(m_panes);
    m_scriptEditor = new ScenarioPane(*this, m_panes);
    m_levelEditor = new LevelEditorPane(*this, m_panes);
    m_eventsEditor = new EventsEditorPane(*this, m_panes);

    m_pointerStatus = new QLabel(this);
    m_pointerStatus->setObjectName(QStringLiteral("pointerStatus"));
    m_savedStatus = new QLabel(QStringLiteral("Проект не открыт"), this);
    m_savedStatus->setObjectName(QStringLiteral("savedStatus"));
    statusBar()->addWidget(m_pointerStatus, 1);
    statusBar()->addPermanentWidget(m_savedStatus);

    // The project starts without a folder ("c:") and with level 1 current.
    layoutPanes();
    m_eventsEditor->start();
    // With no pane visible and no project open, updateTitle falls back to the script editor
    // caption.
    showPane(Pane::None);
    updateTitle();
    m_scriptEditor->start();
    m_levelEditor->start();
    updateMenus();
}

MainWindow::~MainWindow() = default;

void MainWindow::createMenu()
{
    // Creates a menu action with an optional shortcut (an empty sequence sets none) and binds it
    // to a no-argument member handler; the action is returned so it can be stored in m_menu.
    auto add = [this](QMenu *menu, const QString &text, void (MainWindow::*handler)(), QKeySequence keys = {}) {
        QAction *a = menu->addAction(text);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    Menu &m = m_menu;
    m.file = menuBar()->addMenu(QStringLiteral("Файл"));
    m.open = add(m.file, QStringLiteral("Открыть"), &MainWindow::openClick, QKeySequence(Qt::CTRL | Qt::Key_O));
    m.create = add(m.file, QStringLiteral("Новый"), &MainWindow::newClick, QKeySequence(Qt::CTRL | Qt::Key_N));
    m.recent = m.file->addMenu(QStringLiteral("Последние проекты"));
    fillRecentMenu();
    m.file->addSeparator();
    // Save is wired by hand because saveClick returns bool and does not fit the add helper's
    // handler type.
    m.save = m.file->addAction(QStringLiteral("Сохранить"));
    m.save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m.save, &QAction::triggered, this, [this] { saveClick(); });
    m.saveAs = add(m.file, QStringLiteral("Сохранить как ..."), &MainWindow::saveAsClick,
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m.file->addSeparator();
    m.gameSettings = add(m.file, QStringLiteral("Настройки игры"), &MainWindow::gameSettingsClick);
    m.file->addSeparator();
    m.exit = m.file->addAction(QStringLiteral("Выход"));
    m.exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Closing goes through closeEvent, so Exit also asks about unsaved changes.
    connect(m.exit, &QAction::triggered, this, &QWidget::close);

    m.edit = menuBar()->addMenu(QStringLiteral("Правка"));
    m.undo = add(m.edit, QStringLiteral("Отменить"), &MainWindow::undoClick, QKeySequence(Qt::CTRL | Qt::Key_Z));
    m.redo = add(m.edit, QStringLiteral("Повторить"), &MainWindow::redoClick);
    m.redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    m.objects = menuBar()->addMenu(QStringLiteral("Объекты"));
    m.newObject = add(m.objects, QStringLiteral("Создать"), &MainWindow::newObjectClick);
    m.importObject = add(m.objects, QStringLiteral("Загрузить"), &MainWindow::importObjectClick);

    m.editors = menuBar()->addMenu(QStringLiteral("Редакторы"));
    m.scriptEditor = add(m.editors, QStringLiteral("Редактор сценария"), &MainWindow::scriptEditorClick);
    m.levelEditor = add(m.editors, QStringLiteral("Редактор уровня"), &MainWindow::levelEditorClick);
    m.eventsEditor = add(m.editors, QStringLiteral("Редактор событий"), &MainWindow::eventsEditorClick);
    m.interfaceEditor = add(m.editors, QStringLiteral("Интерфейс"), &MainWindow::interfaceEditorClick);

    m.run = menuBar()->addMenu(QStringLiteral("Запуск"));
    m.convert = add(m.run, QStringLiteral("Конвертировать"), &MainWindow::convertClick);

    createProjectMenu();

    m.help = menuBar()->addMenu(QStringLiteral("Справка"));
    m.about = add(m.help, QStringLiteral("Об авторах"), &MainWindow::aboutClick);
}

void MainWindow::markModified()
{
    // The session flag feeds isModified, and updateTitle adds the asterisk from it.
    m_session.markModified();
    updateTitle();
}

void MainWindow::showPointer(const QString &text)
{
    m_pointerStatus->setText(text);
}

void MainWindow::updateTitle()
{
    QString caption = kScriptCaption;
    // Script and None share the default caption.
    switch (visiblePane()) {
    case Pane::Level:
        caption = kLevelCaption;
        break;
    case Pane::Events:
        caption = kEventsCaption;
        break;
    case Pane::Script:
    case Pane::None:
        break;
    }
    if (!m_session.projectOpen()) {
        setWindowTitle(caption);
        return;
    }
    // The first arg call fills %1 and %2, the next ones %3 and %4. For a folder "race", modified,
    // level 2, level pane: "race* — уровень 2 — Torvane - Редактор уровня".
    setWindowTitle(QStringLiteral("%1%2 — уровень %3 — %4")
                       .arg(QFileInfo(project().projectDir).fileName(),
                            isModified() ? QStringLiteral("*") : QString())
                       .arg(project().currentLevel)
                       .arg(caption));
}

void MainWindow::fillRecentMenu()
{
    // The submenu is rebuilt from scratch each time, so it always matches m_places' list.
    m_menu.recent->clear();
    const QStringList &files = m_places->recentProjects();
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        const QFileInfo info(file);
        QAction *a = m_menu.recent->addAction(
            QStringLiteral("&%1 %2 — %3").arg(i + 1).arg(info.dir().dirName(), info.absolutePath()));
        a->setToolTip(file);
        // The path is captured by value so each action opens its own project even after the list
        // changes.
        connect(a, &QAction::triggered, this, [this, file] {
            if (confirmDiscard())
                openProjectFile(file);
        });
    }
    // An empty list disables the submenu.
    m_menu.recent->menuAction()->setEnabled(!files.isEmpty());
}

void MainWindow::rememberProject(const QString &file)
{
    // The "project" folder remembered here is where later Open and New dialogs start.
    m_places->remember(QStringLiteral("project"), file);
    m_places->addRecentProject(file);
    fillRecentMenu();
}

void MainWindow::updateMenus()
{
    const torvane::MenuStates s = m_session.menus();
    m_menu.open->setEnabled(s.open);
    m_menu.create->setEnabled(s.create);
    m_menu.exit->setEnabled(s.exit);
    m_menu.about->setEnabled(s.about);
    m_menu.save->setEnabled(s.save);
    m_menu.saveAs->setEnabled(s.saveAs);
    m_menu.gameSettings->setEnabled(s.gameSettings);
    // Enables or disables a menu's title and every action in it together.
    auto whole = [](QMenu *menu, bool on) {
        menu->menuAction()->setEnabled(on);
        for (QAction *a : menu->actions())
            a->setEnabled(on);
    };
    whole(m_menu.objects, s.objects);
    whole(m_menu.editors, s.editors);
    whole(m_menu.run, s.run);
    // The project menu follows the run state.
    whole(m_menu.project, s.run);

    const torvane::Document &doc = m_document;
    m_menu.undo->setEnabled(doc.canUndo());
    m_menu.redo->setEnabled(doc.canRedo());
    // Example: an undo step named "настройки игры" reads "Отменить: настройки игры"; with no step
    // the plain word is shown.
    m_menu.undo->setText(doc.undoText().isEmpty() ? QStringLiteral("Отменить")
                                                  : QStringLiteral("Отменить: %1").arg(doc.undoText()));
    m_menu.redo->setText(doc.redoText().isEmpty() ? QStringLiteral("Повторить")
                                                  : QStringLiteral("Повторить: %1").arg(doc.redoText()));
}

bool MainWindow::isModified() const
{
    // Document changes count only while a project is open; the session flag counts at any time.
    return m_session.modified() || (m_session.projectOpen() && m_document.isModified());
}

bool MainWindow::step(const QString &name, const std::function<void()> &body)
{
    // Runs body as one named undo step; the Project argument is ignored since body works through
    // project(). Returns false if body threw, after the error has been shown.
    return runCommand([&] { m_document.change(name, [&](torvane::Project &) { body(); }); });
}

void MainWindow::undoClick()
{
    // Guards let the keyboard shortcuts fire safely when the actions are disabled.
    if (!m_document.canUndo())
        return;
    m_document.undo();
    historyChanged();
}

void MainWindow::redoClick()
{
    if (!m_document.canRedo())
        return;
    m_document.redo();
    historyChanged();
}

void MainWindow::historyChanged()
{
    updateMenus();
    updateTitle();
    // The level picture or table on screen may show what was undone.
    runCommand([this] {
        switch (visiblePane()) {
        case Pane::Script:
            m_scriptEditor->rebuild();
            break;
        case Pane::Level:
            m_levelEditor->historyChanged();
            break;
        case Pane::Events:
            m_eventsEditor->reloadObjects();
            break;
        case Pane::None:
            break;
        }
    });
    // The events table is redrawn even when reloading its objects failed.
    if (visiblePane() == Pane::Events)
        m_eventsEditor->redraw();
}

void MainWindow::saveThumbnails(const QString &folder)
{
    // Levels are numbered from 1 to levelCount; a level with a null thumbnail gets no file.
    for (int n = 1; n <= project().levelCount; ++n) {
        if (!project().level(n).thumbnail.isNull())
            torvane::scenario::saveThumbnail(project().level(n).thumbnail, folder, n);
    }
}

bool MainWindow::runCommand(const std::function<void()> &command)
{
    // torvane::Error is caught first so its own message is shown; other standard exceptions show
    // what() read in the local 8-bit encoding. Anything else propagates.
    try {
        command();
        return true;
    } catch (const torvane::Error &e) {
        m_dialogs->error(this, e.message());
    } catch (const std::exception &e) {
        m_dialogs->error(this, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

MainWindow::Pane MainWindow::visiblePane() const
{
    // Checked in this order; showPane leaves at most one pane shown.
    if (!m_scriptEditor->isHidden())
        return Pane::Script;
    if (!m_levelEditor->isHidden())
        return Pane::Level;
    if (!m_eventsEditor->isHidden())
        return Pane::Events;
    return Pane::None;
}

void MainWindow::showPane(Pane pane)
{
    m_scriptEditor->setVisible(pane == Pane::Script);
    m_levelEditor->setVisible(pane == Pane::Level);
    m_eventsEditor->setVisible(pane == Pane::Events);
    // The pointer text describes positions on the level, so other panes clear it.
    if (pane != Pane::Level)
        m_pointerStatus->clear();
    // None keeps the current title; callers update it themselves.
    if (pane != Pane::None)
        updateTitle();
}

void MainWindow::layoutPanes()
{
    // All three panes cover the whole central area; only visibility tells them apart.
    const QRect all = m_panes->rect();
    m_scriptEditor->setGeometry(all);
    m_levelEditor->setGeometry(all);
    m_eventsEditor->setGeometry(all);
    // The events table is told the full height explicitly.
    m_eventsEditor->setTableHeight(all.height());
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panes && event->type() == QEvent::Resize)
        layoutPanes();
    // The event is passed on, not consumed.
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::confirmDiscard()
{
    // Nothing unsaved means nothing to ask.
    if (!isModified())
        return true;
    switch (m_dialogs->question(this, QStringLiteral("Сохранить изменения в проекте?"))) {
    case StandardDialogs::Answer::Yes:
        // Yes returns the save's result, so a failed save cancels the action that asked.
        return saveClick();
    case StandardDialogs::Answer::No:
        return true;
    case StandardDialogs::Answer::Cancel:
        break;
    }
    return false;
}

void MainWindow::projectReplaced()
{
    // The session and the document are reset before the panes are rebuilt from the new project.
    m_session.opened();
    m_document.replaced();
    m_savedStatus->setText(QStringLiteral("Открыт: %1").arg(QFileInfo(project().projectDir).fileName()));
    m_scriptEditor->rebuild();
    m_levelEditor->clear();
    m_eventsEditor->clear();
    updateMenus();
    // Every open or new project starts in the script editor.
    showPane(Pane::Script);
    layoutPanes();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open when the user cancels or the save fails.
    if (confirmDiscard())
        event->accept();
    else
        event->ignore();
}

void MainWindow::openClick()
{
    if (!confirmDiscard())
        return;
    // The dialog starts in the last project folder, or the program's "проект" folder the first
    // time.
    const QString file = m_dialogs->openFile(
        this, QStringLiteral("Открыть проект"),
        m_places->folder(QStringLiteral("project"), torvane::joinPath(m_programDir, QStringLiteral("проект"))),
        QString());
    if (file.isEmpty())
        return;
    openProjectFile(file);
}

bool MainWindow::openProjectFile(const QString &path)
{
    QString file = path;
    // A folder, as a recent entry may be, is turned into the project file inside it.
    if (QFileInfo(file).isDir())
        file = torvane::joinPath(file, QString::fromLatin1(torvane::kProjectFileName));
    const bool ok = runCommand([this, file] {
        torvane::openProject(project(), file, m_programDir);
        // Levels without a thumbnail file (never left for the scenario, or a
        // project from elsewhere) get one drawn from their content.
        torvane::level::LevelRenderer renderer(m_programDir);
        // Every level gets a thumbnail: from its saved file, or drawn from the level content when
        // that file cannot be loaded.
        for (int n = 1; n <= project().levelCount; ++n) {
            QImage thumbnail(torvane::scenario::thumbnailFile(project().projectDir, n));
            if (thumbnail.isNull())
                thumbnail = renderer.thumbnail(project(), n);
            project().level(n).thumbnail = thumbnail;
        }
        // Problems collected by the renderer are taken and dropped here.
        renderer.takeProblems(); // the level editor reports unreadable pictures
        projectReplaced();
    });
    // The resolved file path is what goes into the recent list.
    if (ok) {
        rememberProject(file);
    } else if (!QFileInfo::exists(file)) {
        m_places->removeRecentProject(file);
        fillRecentMenu();
    }
    return ok;
}

void MainWindow::newClick()
{
    if (!confirmDiscard())
        return;
    // The dialog's "prg" default suffix is added to names typed without one.
    const QString file = m_dialogs->saveFile(
        this, QStringLiteral("Новый проект"),
        m_places->folder(QStringLiteral("project"), torvane::joinPath(m_programDir, QStringLiteral("проект"))),
        kProjectFilter, QStringLiteral("prg"));
    if (file.isEmpty())
        return;
    // The name given is the name of the project's folder.
    const QString projectFile = torvane::newProjectFile(file);
    if (QFileInfo::exists(projectFile)) {
        const QString folder = QDir::toNativeSeparators(QFileInfo(projectFile).absolutePath());
        // Only Yes replaces the existing project; No and Cancel both stop here.
        if (m_dialogs->question(this, QStringLiteral("Заменить проект в папке %1?").arg(folder))
            != StandardDialogs::Answer::Yes)
            return;
    }
    // The project is remembered only when creating it succeeded.
    if (runCommand([this, projectFile] {
            torvane::newProject(project(), projectFile);
            projectReplaced();
        }))
        rememberProject(projectFile);
}

bool MainWindow::saveClick()
{
    return runCommand([this] {
        // Clearing saveAs marks this as a plain save into the project's own file.
        project().saveAs = false;
        torvane::saveProject(project());
        m_session.saved();
        m_document.saved();
        savedNow();
        // Thumbnails are written after the project file, into the project folder; a throw in
        // saveProject skips every later step.
        saveThumbnails(project().projectDir);
    });
}

void MainWindow::saveAsClick()
{
    // Save As starts in the remembered project folder, or the program's "src" folder.
    const QString file = m_dialogs->saveFile(
        this, QStringLiteral("Сохранить проект как"),
        m_places->folder(QStringLiteral("project"), torvane::joinPath(m_programDir, QStringLiteral("src"))), QString(),
        QStringLiteral("prg"));
    // A cancelled dialog writes the file of the last save again, if this
    // project has one (Open forgets the previous project's file).
    runCommand([this, file] {
        project().saveAs = true;
        // The save is marked done, and the file remembered, only when saveProjectAs reports
        // success.
        if (torvane::saveProjectAs(project(), file)) {
            m_session.saved();
            m_document.saved();
            savedNow();
            // Thumbnails go next to the file actually written.
            saveThumbnails(QFileInfo(project().lastSavedFile).absolutePath());
            rememberProject(project().lastSavedFile);
        }
    });
}

void MainWindow::savedNow()
{
    // Without a last-saved file the status shows the project folder's standard project file.
    const QString file = project().lastSavedFile.isEmpty()
        ? torvane::joinPath(project().projectDir, QString::fromLatin1(torvane::kProjectFileName))
        : project().lastSavedFile;
    // The save time is shown on a 24-hour clock.
    m_savedStatus->setText(QStringLiteral("Сохранено: %1 в %2")
                               .arg(QFileInfo(file).absoluteFilePath(), QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
    updateTitle();
}

void MainWindow::gameSettingsClick()
{
    // Whatever the window changes of the project is one step.
    const bool own = m_document.begin();
    GameSettingsDialog feature(project(), *m_dialogs, this);
    const bool accepted = feature.exec() == QDialog::Accepted;
    // The step is committed even when the dialog was cancelled; the dialog writes the project only
    // when confirmed.
    if (own)
        m_document.commit(QStringLiteral("настройки игры"));
    // The level view draws the screen frame, so it is redrawn when the settings may have changed
    // it.
    if (accepted && visiblePane() == Pane::Level)
        runCommand([this] { m_levelEditor->redrawLevel(); });
}

void MainWindow::interfaceEditorClick()
{
    InterfaceWindow window(*this, this);
    window.exec();
    // Its steps may have changed the band the level view shows.
    historyChanged();
}

void MainWindow::newObjectClick()
{
    NewObjectDialog::execute(m_programDir, *m_dialogs, this);
}

void MainWindow::importObjectClick()
{
    const QString file = m_dialogs->openFile(
        this, QStringLiteral("Загрузить объект"),
        m_places->folder(QStringLiteral("object"), torvane::joinPath(m_programDir, QStringLiteral("objects"))),
        kObjectFilter);
    if (file.isEmpty())
        return;
    // The import fields are saved so a failed import can put them back.
    const QString oldFile = project().importFile;
    const QString oldPicture = project().importPicture;
    const bool ok = step(QStringLiteral("загрузка объекта"), [this, file] {
        project().importFile = QFileInfo(file).fileName();
        // The picture name is the object's file name with its extension changed to ".png".
        project().importPicture = torvane::changeExtension(project().importFile, QStringLiteral(".png"));
        torvane::importObject(project(), m_programDir, QFileInfo(file).absolutePath());
    });
    if (!ok) {
        project().importFile = oldFile;
        project().importPicture = oldPicture;
        return;
    }
    // The object folder is remembered only after a successful import.
    m_places->remember(QStringLiteral("object"), file);
    // The palette is rebuilt so the imported object can be picked.
    runCommand([this] { m_levelEditor->rebuildPalette(); });
}

void MainWindow::scriptEditorClick()
{
    showPane(Pane::Script);
    runCommand([this] {
        // The part of the level that holds something, so that a thumbnail
        // shows it large enough to recognise. The thumbnail belongs to the
        // level: it moves with it and is saved into the project's own folder.
        const QImage picture = m_levelEditor->levelPicture().copy(torvane::level::contentBounds(project()));
        m_scriptEditor->setThumbnail(project().currentLevel, picture);
        // The thumbnail is written to disk only when a project is open; otherwise it lives only in
        // the script pane.
        if (project().isOpen())
            torvane::scenario::saveThumbnail(picture, project().projectDir, project().currentLevel);
    });
    // Rebuilding happens even when taking the thumbnail failed.
    m_scriptEditor->rebuild();
    layoutPanes();
}

void MainWindow::levelEditorClick()
{
    showPane(Pane::Level);
    // The palette and the level picture are rebuilt in case objects or settings changed while
    // another pane was shown.
    runCommand([this] {
        m_levelEditor->rebuildPalette();
        m_levelEditor->redrawLevel();
    });
    layoutPanes();
}

void MainWindow::eventsEditorClick()
{
    showPane(Pane::Events);
    // A picture that cannot be loaded is reported; the table is drawn all the same.
    runCommand([this] { m_eventsEditor->reloadObjects(); });
    m_eventsEditor->redraw();
    layoutPanes();
}

void MainWindow::newEventRowClick()
{
    // Forwards to the events pane.
    m_eventsEditor->newRowClicked();
}

QStringList MainWindow::convertProject(QStringList *notes)
{
    const torvane::ConversionReport report = torvane::convertProject(project(), m_programDir);
    // Replacement messages are collected only when the caller passes a list; a null pointer skips
    // them.
    if (notes) {
        for (const torvane::Replacement &r : report.replaced)
            notes->append(torvane::replacementMessage(r));
    }
    // The list of files written is returned.
    return report.written;
}

void MainWindow::convertClick()
{
    ConvertWindow window(this);
    QStringList notes;
    // convertProject appends the conversion's replacement notes to notes, which are then handed to
    // showNotes.
    window.convert([this, &notes] { return convertProject(&notes); });
    window.showNotes(notes);
    window.exec();
}

void MainWindow::aboutClick()
{
    // The about box runs modally and is destroyed when it closes.
    AboutDialog about(this);
    about.exec();
}
