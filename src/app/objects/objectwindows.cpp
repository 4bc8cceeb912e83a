/*
 * Holds steps shared by the object editor windows, each asking and reporting through the
 * StandardDialogs passed in and keeping no state of its own. runEditorCommand turns a command's
 * errors into message boxes, and confirmPictureOwners asks about pictures that belong to another
 * object. saveObjectWithPictures chains those two around the file dialog. confirmClose asks about
 * unsaved edits, and addUndoActions makes menu items that follow a QUndoStack.
 */
#include "app/objects/objectwindows.h"

#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/objects/pictures.h"
#include "app/common/standarddialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QUndoStack>
#include <QStringList>

bool runEditorCommand(QWidget *window, StandardDialogs &dialogs, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const torvane::Error &e) {
        dialogs.error(window, e.message());
    } catch (const std::exception &e) {
        dialogs.error(window, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

bool confirmPictureOwners(QWidget *window, StandardDialogs &dialogs, const QString &objectFile)
{
    const QStringList owners = torvane::otherPictureOwners(objectFile);
    if (owners.isEmpty())
        return true;
    // The question names the companion pictures: the saved file's name with its extension changed
    // to ".png", then that name changed to ".bmp".
    const QString png = torvane::changeExtension(QFileInfo(objectFile).fileName(), QStringLiteral(".png"));
    const QString bmp = torvane::changeExtension(png, QStringLiteral(".bmp"));
    return dialogs.question(window, QStringLiteral("Рисунки %1 и %2 принадлежат объекту %3. Заменить их?")
                                        .arg(png, bmp, owners.join(QStringLiteral(", "))))
        == StandardDialogs::Answer::Yes;
}

bool saveObjectWithPictures(QWidget *window, StandardDialogs &dialogs, const QString &programDir,
                            const QString &filter, const QString &suffix, const std::function<void()> &require,
                            const std::function<void(const QString &file)> &save)
{
    // The check runs before the file dialog, so nobody is asked for a name when the object can't
    // be saved.
    if (!runEditorCommand(window, dialogs, require))
        return false;
    const QString file = dialogs.saveFile(window, QStringLiteral("Сохранить как"), torvane::objectsFolder(programDir),
                                          filter, suffix);
    // An empty name is a cancelled file dialog, and a "No" to the pictures question also ends
    // without saving.
    if (file.isEmpty() || !confirmPictureOwners(window, dialogs, file))
        return false;
    return runEditorCommand(window, dialogs, [&] { save(file); });
}

bool confirmClose(QWidget *window, StandardDialogs &dialogs, bool modified, const std::function<bool()> &save)
{
    if (!modified)
        return true;
    switch (dialogs.question(window, QStringLiteral("Сохранить изменения?"))) {
    case StandardDialogs::Answer::Yes:
        return save();
    case StandardDialogs::Answer::No:
        return true;
    // Cancel falls out of the switch to the false below, so the window stays open.
    case StandardDialogs::Answer::Cancel:
        break;
    }
    return false;
}

UndoActions addUndoActions(QMenu *menu, const QUndoStack &stack, const std::function<void()> &undo,
                           const std::function<void()> &redo)
{
    UndoActions a;
    a.undo = menu->addAction(QStringLiteral("Отменить"));
    a.undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QObject::connect(a.undo, &QAction::triggered, menu, undo);
    a.redo = menu->addAction(QStringLiteral("Повторить"));
    a.redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    QObject::connect(a.redo, &QAction::triggered, menu, redo);
    // The lambda captures the two action pointers by value and the stack by reference, so the
    // stack must outlive the menu. The connections below use menu as context and end when the menu
    // is destroyed. Calling show once sets the items before any stack change.
    const auto show = [a, &stack] {
        a.undo->setEnabled(stack.canUndo());
        a.redo->setEnabled(stack.canRedo());
        a.undo->setText(stack.canUndo() ? QStringLiteral("Отменить: %1").arg(stack.undoText())
                                        : QStringLiteral("Отменить"));
        a.redo->setText(stack.canRedo() ? QStringLiteral("Повторить: %1").arg(stack.redoText())
                                        : QStringLiteral("Повторить"));
    };
    QObject::connect(&stack, &QUndoStack::indexChanged, menu, show);
    QObject::connect(&stack, &QUndoStack::cleanChanged, menu, show);
    show();
    return a;
}
