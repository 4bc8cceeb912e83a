#pragma once

#include "core/model/document.h"
#include "core/model/project.h"

#include <QString>

#include <functional>

class StandardDialogs;

// What an editor pane needs of the window that hosts it: the open project with
// its history, the standard dialogs, the program folder, the way a command or a
// step runs, and the status bar and title. The main window implements it; a
// pane knows the window through this and nothing else.
class EditorContext {
public:
    virtual ~EditorContext() = default;

    // The open project, and the same with its undo history.
    virtual torvane::Project &project() = 0;
    virtual torvane::Document &document() = 0;
    // The folder of the program (images, objects, draft beside it).
    virtual const QString &programDir() const = 0;
    virtual StandardDialogs &dialogs() = 0;

    // Runs one command: an error of the core (or any other exception) is shown
    // in a message box and stops the command. Returns whether it completed.
    virtual bool runCommand(const std::function<void()> &command) = 0;
    // Runs `body` as one undoable step named `name` ("удаление строки"), as a
    // command: on an error everything the step changed is put back. Returns
    // whether the body completed.
    virtual bool step(const QString &name, const std::function<void()> &body) = 0;

    // The status bar text for the pointer over the level.
    virtual void showPointer(const QString &text) = 0;
    // The title follows the project, its current level and the visible pane;
    // called when one of them changes.
    virtual void updateTitle() = 0;
};
