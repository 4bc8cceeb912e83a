#pragma once

namespace torvane {

// Which commands of the main menu can be used.
struct MenuStates {
    bool open = true, create = true, exit = true, about = true; // always
    bool save = false, saveAs = false, gameSettings = false;
    bool objects = false, editors = false, run = false;       // whole menus

    bool operator==(const MenuStates &) const = default;
};

// What the editor knows about the project beyond the model: whether one is open
// in this run (New confirmed or Open succeeded) and whether it changed since it
// was last written or read.
class Session {
public:
    bool projectOpen() const { return m_open; }
    bool modified() const { return m_open && m_modified; }

    // A project was created or read: open and unchanged.
    void opened()
    {
        m_open = true;
        m_modified = false;
    }
    // The project file was written.
    void saved() { m_modified = false; }
    // The model changed. Ignored while no project is open: there is nothing to save.
    void markModified()
    {
        if (m_open)
            m_modified = true;
    }

    // Before the command that drops the open project (Exit, New, Open): ask
    // whether to save it first.
    bool mustAskBeforeDiscard() const { return modified(); }

    MenuStates menus() const
    {
        MenuStates m;
        m.save = m.saveAs = m.gameSettings = m.objects = m.editors = m.run = m_open;
        return m;
    }

private:
    bool m_open = false;
    bool m_modified = false;
};

} // namespace torvane
