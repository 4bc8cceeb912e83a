#pragma once

#include <QString>
#include <QUndoCommand>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>

namespace torvane {

// The undo history of an object editor. The editors hold their state in one
// copyable object (pictures and tables are implicitly shared); each step keeps
// that state before and after. The stack's clean state is the saved object.
template <typename State>
class EditorHistory {
public:
    explicit EditorHistory(State &state) : m_state(state), m_stack(std::make_unique<QUndoStack>()) {}

    QUndoStack &stack() { return *m_stack; }
    const QUndoStack &stack() const { return *m_stack; }

    // Opens a step (a drag); does nothing while one is open.
    bool begin()
    {
        if (m_before)
            return false;
        m_before = m_state;
        return true;
    }
    bool stepOpen() const { return m_before.has_value(); }
    // Closes the open step; pushes it when the state changed.
    bool commit(const QString &name)
    {
        if (!m_before)
            return false;
        State before = std::move(*m_before);
        m_before.reset();
        if (before == m_state)
            return false;
        m_stack->push(new Step(m_state, name, std::move(before), m_state));
        return true;
    }

    // Runs `change` as one step; on an exception the state is put back and the
    // exception goes on. Inside an open step the change joins it.
    bool change(const QString &name, const std::function<void()> &change)
    {
        const bool own = begin();
        try {
            change();
        } catch (...) {
            if (own) {
                m_state = std::move(*m_before);
                m_before.reset();
            }
            throw;
        }
        return own && commit(name);
    }

    void undo()
    {
        if (m_before) {
            m_state = std::move(*m_before);
            m_before.reset();
            return;
        }
        m_stack->undo();
    }
    void redo()
    {
        if (!m_before)
            m_stack->redo();
    }

    // The object was opened or saved: this state is the saved one.
    void saved() { m_stack->setClean(); }
    bool isModified() const { return !m_stack->isClean(); }

private:
    class Step : public QUndoCommand {
    public:
        Step(State &state, const QString &name, State before, State after)
            : QUndoCommand(name), m_state(state), m_before(std::move(before)), m_after(std::move(after))
        {
        }
        void undo() override { m_state = m_before; }
        void redo() override
        {
            if (m_pushed) {
                m_pushed = false;
                return;
            }
            m_state = m_after;
        }

    private:
        State &m_state;
        State m_before, m_after;
        bool m_pushed = true;
    };

    State &m_state;
    std::unique_ptr<QUndoStack> m_stack;
    std::optional<State> m_before;
};

} // namespace torvane
