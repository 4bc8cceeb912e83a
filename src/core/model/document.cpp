/*
 * Gives the project an undo history by snapshotting content. begin copies every level and the
 * project-wide values. commit compares the snapshot with the live project and pushes one
 * QUndoStack command holding only the levels that differ. rollback copies the snapshot back. Undo
 * and redo restore whole levels through restoreContent, which keeps each live level's pointer and
 * dialog state. change wraps a callable in begin and commit or joins a step already open; while a
 * step is open, undo rolls it back and redo does nothing.
 */
#include "core/model/document.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

namespace torvane {

namespace {

// The level with its pointer and dialog state emptied, for comparing.
Level comparable(const Level &level)
{
    // Every edit state is reset except movement types, which count as content. The thumbnail is
    // dropped here, but ContentStep compares it separately.
    Level l = level;
    l.backgroundState = BackgroundEditState();
    l.textState = TextEditState();
    l.barState = BarEditState();
    ActiveEditState header;
    header.movementType = level.activeState.movementType;
    l.activeState = header;
    l.thumbnail = QImage();
    return l;
}

void apply(Project &project, int levelCount, int selectedLevel, const GameSettings &game,
           const std::optional<hud::HudLayout> &hud)
{
    project.hud = hud;
    project.levelCount = levelCount;
    // The selection is clamped to the restored level count and the current level follows it; for
    // example, selectedLevel 5 with 3 levels becomes 3.
    project.selectedLevel = std::clamp(selectedLevel, 1, levelCount);
    project.currentLevel = project.selectedLevel;
    project.game = game;
}

// One step: the changed levels before and after, and the project-wide values.
class ContentStep : public QUndoCommand {
public:
    struct LevelChange {
        int number;
        Level before, after;
    };

    // Looks at all limits::levels slots and keeps both copies only of levels whose content or
    // thumbnail changed; the after copy is moved out of the by-value argument.
    ContentStep(Project &project, const QString &name, const ProjectContent &before, ProjectContent after)
        : QUndoCommand(name), m_project(project), m_countBefore(before.levelCount),
          m_countAfter(after.levelCount), m_selectedBefore(before.selectedLevel),
          m_selectedAfter(after.selectedLevel), m_gameBefore(before.game), m_gameAfter(after.game), m_hudBefore(before.hud), m_hudAfter(after.hud)
    {
        for (int n = 1; n <= limits::levels; ++n) {
            const Level &b = before.levels[size_t(n - 1)];
            Level &a = after.levels[size_t(n - 1)];
            if (!sameContent(b, a) || b.thumbnail != a.thumbnail)
                m_levels.push_back({n, b, std::move(a)});
        }
    }

    bool changed() const
    {
        // The selected level is not compared, so a change of selection alone pushes no step.
        return !m_levels.empty() || m_countBefore != m_countAfter || !(m_gameBefore == m_gameAfter)
            || m_hudBefore != m_hudAfter;
    }

    void undo() override
    {
        // Only the changed levels are restored; apply then puts back the count, selection, game
        // settings and layout.
        for (const LevelChange &c : m_levels)
            restoreContent(m_project.level(c.number), c.before);
        apply(m_project, m_countBefore, m_selectedBefore, m_gameBefore, m_hudBefore);
    }

    void redo() override
    {
        // The change itself was made before the step was pushed.
        if (m_pushed) {
            m_pushed = false;
            return;
        }
        for (const LevelChange &c : m_levels)
            restoreContent(m_project.level(c.number), c.after);
        apply(m_project, m_countAfter, m_selectedAfter, m_gameAfter, m_hudAfter);
    }

private:
    Project &m_project;
    std::vector<LevelChange> m_levels;
    int m_countBefore, m_countAfter;
    int m_selectedBefore, m_selectedAfter;
    GameSettings m_gameBefore, m_gameAfter;
    std::optional<hud::HudLayout> m_hudBefore, m_hudAfter;
    bool m_pushed = true;
};

} // namespace

ProjectContent ProjectContent::of(const Project &project)
{
    ProjectContent c;
    c.levelCount = project.levelCount;
    c.selectedLevel = project.selectedLevel;
    c.game = project.game;
    c.hud = project.hud;
    c.levels.reserve(limits::levels);
    for (int n = 1; n <= limits::levels; ++n)
        c.levels.push_back(project.level(n));
    return c;
}

bool sameContent(const Level &a, const Level &b)
{
    return comparable(a) == comparable(b);
}

void restoreContent(Level &live, const Level &content)
{
    // Content comes from the snapshot and the edit states from the live level. The exception is
    // movement types, which are content and so are taken from the snapshot.
    Level next = content;
    next.backgroundState = live.backgroundState;
    next.textState = live.textState;
    next.barState = live.barState;
    next.activeState = live.activeState;
    next.activeState.movementType = content.activeState.movementType;
    live = std::move(next);
}

Document::Document() : m_stack(std::make_unique<QUndoStack>()) {}

Document::~Document() = default;

bool Document::begin()
{
    // Steps do not nest: an open step keeps its earlier snapshot.
    if (m_before)
        return false;
    m_before = ProjectContent::of(m_project);
    return true;
}

bool Document::commit(const QString &name)
{
    if (!m_before)
        return false;
    // The snapshot is taken out before the step is built, so the step is closed even when nothing
    // changed and false is returned.
    const ProjectContent before = std::move(*m_before);
    m_before.reset();
    auto step = std::make_unique<ContentStep>(m_project, name, before, ProjectContent::of(m_project));
    if (!step->changed())
        return false;
    m_stack->push(step.release());
    return true;
}

void Document::rollback()
{
    if (!m_before)
        return;
    const ProjectContent before = std::move(*m_before);
    m_before.reset();
    for (int n = 1; n <= limits::levels; ++n)
        restoreContent(m_project.level(n), before.levels[size_t(n - 1)]);
    apply(m_project, before.levelCount, before.selectedLevel, before.game, before.hud);
}

bool Document::change(const QString &name, const std::function<void(Project &)> &change)
{
    // own is false inside an open step. The change then joins that step and is neither committed
    // nor rolled back here, and false is returned.
    const bool own = begin();
    try {
        change(m_project);
    } catch (...) {
        // Only a step opened here is rolled back; an outer step stays open with the change partly
        // made.
        if (own)
            rollback();
        throw;
    }
    return own && commit(name);
}

void Document::undo()
{
    if (m_before) {
        rollback();
        return;
    }
    m_stack->undo();
}

void Document::redo()
{
    if (m_before)
        return;
    m_stack->redo();
}

bool Document::canUndo() const
{
    // An open step counts as undoable because undo rolls it back.
    return m_before.has_value() || m_stack->canUndo();
}

bool Document::canRedo() const
{
    return !m_before && m_stack->canRedo();
}

QString Document::undoText() const
{
    return m_stack->undoText();
}

QString Document::redoText() const
{
    return m_stack->redoText();
}

void Document::replaced()
{
    m_before.reset();
    m_stack->clear();
    // The empty history is marked as the saved state.
    m_stack->setClean();
}

void Document::saved()
{
    m_stack->setClean();
}

bool Document::isModified() const
{
    // Modified means the stack index is away from the clean one, so undoing back to the saved step
    // counts as unmodified.
    return !m_stack->isClean();
}

} // namespace torvane
