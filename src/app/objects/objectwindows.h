#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QUndoStack;
class QWidget;
class StandardDialogs;

// Runs one command of an object editor window: an error of the core is shown
// in a message box and ends the command. Returns whether it completed.
bool runEditorCommand(QWidget *window, StandardDialogs &dialogs, const std::function<void()> &command);

// Before an object editor saves `objectFile`: when its companion pictures
// belong to another object file, asks whether to replace them. Returns
// whether saving may go on.
bool confirmPictureOwners(QWidget *window, StandardDialogs &dialogs, const QString &objectFile);

// "Сохранить" of an object editor that writes its pictures beside the file:
// `require` first (its error ends the command), the save dialog in the
// objects folder with `filter` and `suffix`, the question about pictures of
// another object, then `save` of the chosen file. Returns whether it saved.
bool saveObjectWithPictures(QWidget *window, StandardDialogs &dialogs, const QString &programDir,
                            const QString &filter, const QString &suffix, const std::function<void()> &require,
                            const std::function<void(const QString &file)> &save);

// Closing an object editor with unsaved edits: asks "Сохранить изменения?";
// "Да" saves through `save` (closing only when it saved), "Нет" closes,
// "Отмена" stays. Returns whether the window may close.
bool confirmClose(QWidget *window, StandardDialogs &dialogs, bool modified, const std::function<bool()> &save);

// The "Отменить" / "Повторить" items of an editor's "Правка" menu (Ctrl+Z;
// Ctrl+Shift+Z and Ctrl+Y), named after the step they undo or redo and
// enabled while there is one.
struct UndoActions {
    QAction *undo = nullptr, *redo = nullptr;
};
UndoActions addUndoActions(QMenu *menu, const QUndoStack &stack, const std::function<void()> &undo,
                           const std::function<void()> &redo);

// File dialog filters of the object editors.
namespace objectfilters {
inline const QString background = QStringLiteral("файл фонового объекта (*.obf)");
inline const QString active = QStringLiteral("файл активного объекта (*.oba)");
inline const QString bar = QStringLiteral("файл объекта жизней (*.obl)");
inline const QString text = QStringLiteral("файл текстового объекта (*.obt)");
inline const QString tiledMap = QStringLiteral("карта Tiled (*.tmx)");
inline const QString tileSheet = QStringLiteral("PNG image (*.png)");
inline const QString png = QStringLiteral("PNG Image File (*.png)");
} // namespace objectfilters
