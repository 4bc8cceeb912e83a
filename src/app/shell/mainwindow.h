#pragma once

#include "core/build/phonebuild.h"
#include "core/build/projectcheck.h"
#include "core/model/document.h"
#include "core/model/project.h"
#include "core/shell/session.h"
#include "app/common/editorcontext.h"
#include "app/common/standarddialogs.h"

#include <QMainWindow>
#include <QUrl>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class EventsEditorPane;
class LevelEditorPane;
class ScenarioPane;

// The main window: holds the project and hosts the three editor panes, of
// which at most one is visible, and runs every command of the main menu. The
// panes reach it as their EditorContext.
class MainWindow : public QMainWindow, public EditorContext {
    Q_OBJECT
public:
    enum class Pane { None, Script, Level, Events };

    // Items of the main menu, for the windows that enable them and for tests.
    struct Menu {
        QMenu *file = nullptr, *recent = nullptr, *edit = nullptr, *objects = nullptr, *editors = nullptr, *run = nullptr, *help = nullptr;
        QAction *open = nullptr, *create = nullptr, *save = nullptr, *saveAs = nullptr, *gameSettings = nullptr,
                *exit = nullptr;
        QAction *undo = nullptr, *redo = nullptr;
        QAction *newObject = nullptr, *importObject = nullptr;
        QAction *scriptEditor = nullptr, *levelEditor = nullptr, *eventsEditor = nullptr, *interfaceEditor = nullptr;
        QAction *convert = nullptr;
        QAction *about = nullptr;
        QMenu *project = nullptr;
        QAction *checkProject = nullptr, *buildGame = nullptr, *play = nullptr, *playLevel = nullptr;
        QAction *debugBuild = nullptr; // checked: builds and plays show the errors of the events on the screen
        QAction *buildWeb = nullptr, *playWeb = nullptr;
    };

    // `programDir` is the folder of the program (images, objects, draft beside
    // it). `dialogs` answers the standard dialogs; null means Qt's own.
    explicit MainWindow(QString programDir, StandardDialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    torvane::Project &project() override { return m_document.project(); }
    const torvane::Project &project() const { return m_document.project(); }
    // The project with its undo history.
    torvane::Document &document() override { return m_document; }
    const QString &programDir() const override { return m_programDir; }
    StandardDialogs &dialogs() override { return *m_dialogs; }
    // Start folders of the file dialogs and the recent projects of "Файл".
    RecentPlaces &places() { return *m_places; }

    // Every window that changes the project calls this; the change is then
    // offered for saving before Exit, New and Open.
    // Changes made as steps (step()) need not call it: their history tells.
    void markModified();
    bool isModified() const;

    // Runs `body` as one undoable step named `name` ("удаление строки"): an
    // error is shown and everything the step changed is put back. Returns
    // whether the body completed.
    bool step(const QString &name, const std::function<void()> &body) override;

    // Runs one command: an error of the core (or any other exception) is shown
    // in a message box and stops the command; the program goes on. Returns
    // whether the command completed.
    bool runCommand(const std::function<void()> &command) override;

    // Opens the project file `path` (or the project.prg of the folder `path`),
    // as "Открыть" does after its dialog. Returns whether it was opened.
    bool openProjectFile(const QString &path);

    // The status bar: what was saved last, and where the pointer is over the
    // level with what lies under it.
    QLabel *savedStatus() const { return m_savedStatus; }
    QLabel *pointerStatus() const { return m_pointerStatus; }
    void showPointer(const QString &text) override;
    // The title: the project's folder name with "*" while it has unsaved
    // changes, the current level and the pane's caption; the caption alone
    // while no project is open. Called whenever one of them changes.
    void updateTitle() override;

    ScenarioPane *scriptEditor() const { return m_scriptEditor; }
    LevelEditorPane *levelEditor() const { return m_levelEditor; }
    EventsEditorPane *eventsEditor() const { return m_eventsEditor; }
    Pane visiblePane() const;
    const Menu &menu() const { return m_menu; }

    // Menu commands.
    void undoClick();
    void redoClick();
    void openClick();
    void newClick();
    bool saveClick();
    void saveAsClick();
    void gameSettingsClick();
    void newObjectClick();
    void importObjectClick();
    void scriptEditorClick();
    void levelEditorClick();
    void eventsEditorClick();
    // "Интерфейс": the window of the game's indicators and title screen
    // (modal); what it changed shows in the level view afterwards.
    void interfaceEditorClick();
    // "новая строка" of the events pane's row menu.
    void newEventRowClick();
    void convertClick();
    void aboutClick();

    // Writes the game's Java sources for the project; returns the files written.
    // `notes` (when given) receives a line for each fixed class replaced by its newer template.
    QStringList convertProject(QStringList *notes = nullptr);

    // "Проект" menu. "Проверить проект" lists the problems of the project;
    // "Собрать игру" checks, then builds the JAR and JAD (a window lists the
    // problems first, and the places of compile errors after a failure);
    // "Запустить" builds and plays the game in the desktop player;
    // "Запустить с этого уровня" starts it at the current level;
    // "Собрать для браузера" builds the phone game and its web game beside it
    // (<name>-web and <name>-web.zip); "Запустить в браузере" builds the web
    // game and opens its page in the system's browser.
    void checkProjectClick();
    void buildGameClick();
    void playClick();
    void playLevelClick();
    void buildWebClick();
    void playWebClick();
    // Shows the place of a problem: its level in the level editor, or the
    // event row in the events editor.
    void goToProblem(const torvane::Problem &problem);
    // Starts a program without waiting for it (the player); tests replace it.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    // Opens a page in the system's browser; tests replace it.
    using UrlOpener = std::function<bool(const QUrl &url)>;
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    // Whether the problem window offers the build after a check (tests answer it).
    using CheckWindowHook = std::function<void(class CheckWindow &)>;
    void setCheckWindowHook(CheckWindowHook hook) { m_checkHook = std::move(hook); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenu();
    // "Последние проекты": one item per recent project, opening it.
    void fillRecentMenu();
    // A project file was opened, created or saved: it heads the recent
    // projects and its folder becomes the start folder of project dialogs.
    void rememberProject(const QString &file);
    void createProjectMenu();
    // Checks and builds; the JAR's path, or empty when the build did not happen.
    QString buildGame(bool tellSuccess);
    // The check, then `build` under the wait cursor: false after a refusal,
    // with the refused places listed (or the error shown).
    bool checkAndBuild(const std::function<void(QList<torvane::Problem> *refused)> &build);
    // Release, or Debug while "Отладочная сборка" is checked.
    torvane::BuildKind buildKind() const;
    // Checks and builds the phone and the web game; the page's path (index.html),
    // or empty when the build did not happen.
    QString buildWebGame(bool tellSuccess);
    // Shows the problem window (modal, or answered by the test hook); true
    // when the user chose "Собрать". A double-click goes to the place.
    bool showProblems(const QList<torvane::Problem> &problems, bool offerBuild);
    void play(int startLevel);
    void updateMenus();
    void layoutPanes();
    void showPane(Pane pane);
    // Asks "Сохранить изменения в проекте?" when the project changed; false
    // when the command that would drop the project must not go on.
    bool confirmDiscard();
    // After New or Open replaced the model: the panes show it, menus enabled.
    void projectReplaced();
    // After a save: the status bar names the file, the title loses its mark.
    void savedNow();
    // Writes the level thumbnails of the model into the project folder `folder`.
    void saveThumbnails(const QString &folder);
    // After undo or redo: the menu texts, and the visible pane shows the model.
    void historyChanged();

    QString m_programDir;
    std::unique_ptr<StandardDialogs> m_ownDialogs;
    StandardDialogs *m_dialogs = nullptr;
    std::unique_ptr<RecentPlaces> m_places;
    torvane::Document m_document;
    torvane::Session m_session;
    Menu m_menu;
    QWidget *m_panes = nullptr;
    ScenarioPane *m_scriptEditor = nullptr;
    LevelEditorPane *m_levelEditor = nullptr;
    EventsEditorPane *m_eventsEditor = nullptr;
    QLabel *m_savedStatus = nullptr;
    QLabel *m_pointerStatus = nullptr;
    Launcher m_launcher;
    UrlOpener m_urlOpener;
    CheckWindowHook m_checkHook;
};
