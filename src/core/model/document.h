#pragma once

#include "core/model/project.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QUndoStack;

namespace torvane {

// What undo keeps of a project: the levels, the scenario, the game settings
// and the layout of the indicators. The pointer and dialog state held in the level headers (what is
// carried or moved, the last pointer position, the last choices of the
// behaviour dialogs) is not content: undo leaves it as it is.
struct ProjectContent {
    int levelCount = 1;
    int selectedLevel = 1;
    GameSettings game;
    std::optional<hud::HudLayout> hud;
    std::vector<Level> levels;     // levels 1..limits::levels, at index n - 1

    static ProjectContent of(const Project &project);
};

// Whether two levels hold the same content (headers' pointer state and the
// thumbnail aside).
bool sameContent(const Level &a, const Level &b);

// Puts `content` into `live`, keeping the pointer and dialog state of `live`.
void restoreContent(Level &live, const Level &content);

// The open project with its undo history. Every change of the model is one
// step: the step keeps the levels it changed as they were before and after
// (the tables are implicitly shared, so this costs little), and undo and redo
// put one or the other back. Steps are pushed on a QUndoStack whose clean
// state is the saved state of the project.
class Document {
public:
    Document();
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    Project &project() { return m_project; }
    const Project &project() const { return m_project; }
    QUndoStack &undoStack() { return *m_stack; }
    const QUndoStack &undoStack() const { return *m_stack; }

    // Opens a step: undo returns to the content as it is now. Steps do not
    // nest; while one is open this does nothing and returns false.
    bool begin();
    bool stepOpen() const { return m_before.has_value(); }
    // Closes the open step. When the content changed since begin(), pushes an
    // undoable step named `name` ("перемещение объекта") and returns true.
    bool commit(const QString &name);
    // Closes the open step, putting back the content it started from.
    void rollback();

    // Runs `change` on the project as one step named `name`. When `change`
    // throws, the content is put back and the exception goes on. Inside an
    // open step the change simply becomes part of it. Returns whether a step
    // was pushed.
    bool change(const QString &name, const std::function<void(Project &)> &change);

    // Undo of the last step; an open step is rolled back instead.
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    QString undoText() const;
    QString redoText() const;

    // The model was replaced (New, Open): the history is emptied and the
    // project counts as saved.
    void replaced();
    // The project file was written: this is the saved state.
    void saved();
    // Whether the content differs from the saved state by the history.
    bool isModified() const;

private:
    Project m_project;
    std::unique_ptr<QUndoStack> m_stack;
    std::optional<ProjectContent> m_before;
};

} // namespace torvane
