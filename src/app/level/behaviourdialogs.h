#pragma once

#include "core/model/project.h"

#include <QDialog>

#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QRadioButton;

namespace torvane::level {
class LevelEditing;
}

// "Выбор типа движения": how a placed active moves. Each button stores its
// choice in the level's movementChoice and accepts; "Отмена" and the close box
// reject and leave it as it was. The caller applies movementChoice only when
// the dialog was accepted.
class MovementTypeDialog : public QDialog {
    Q_OBJECT
public:
    // `header` is the active header of the current level; `placed` the placed
    // active the dialog was opened for, kept for the caller. `openPlan` opens
    // the planned path dialog ("Запланированное").
    MovementTypeDialog(torvane::ActiveEditState &header, int placed, std::function<void()> openPlan, QWidget *parent = nullptr);

    int placed() const { return m_placed; }

    void playerClicked();
    void pathClicked();
    void staticClicked();
    void cancelClicked();

    QAbstractButton *playerButton = nullptr;
    QAbstractButton *pathButton = nullptr;
    QAbstractButton *staticButton = nullptr;
    QAbstractButton *cancelButton = nullptr;
    // Says, before a type is chosen, that pursuit and attack work with every type.
    QLabel *modesNote = nullptr;

private:
    torvane::ActiveEditState &m_header;
    int m_placed;
    std::function<void()> m_openPlan;
};

// "Настройка заданного движения объекта": not modal; while it is open the
// level stays usable, and with "прямая" each press on the level adds a point
// to the path of the active being edited. "Да" ends path editing; closing it
// any other way leaves path editing on. The dialog edits nothing itself: the
// level editor that opens it connects its signals before show().
class PathDialog : public QDialog {
    Q_OBJECT
public:
    // A tool window of `level`, the level editor, titled with the label of the
    // object whose path is drawn ("Путь: <label>"; "Путь объекта" without one).
    explicit PathDialog(QWidget *level, const QString &objectLabel = {});

    void lineClicked(); // "прямая"
    void removePointClicked(); // "удалить"
    void confirmClicked(); // "Да", then closes
    void cancelClicked(); // "Нет"

    QAbstractButton *lineButton = nullptr;
    QAbstractButton *removePointButton = nullptr;
    QAbstractButton *confirmButton = nullptr;
    QAbstractButton *cancelButton = nullptr;

signals:
    void shown();              // on opening: the level is redrawn
    void lineChosen();         // path editing starts
    void removePointChosen();  // the last point goes
    void confirmed();          // path editing ends

protected:
    void showEvent(QShowEvent *event) override;
};

// "Настройка фонового объекта": whether a placed background blocks actives.
// "Да" writes the choice into the kind of the placed background; with neither
// button chosen nothing changes.
class ObstacleDialog : public QDialog {
    Q_OBJECT
public:
    ObstacleDialog(torvane::level::LevelEditing &editing, int placed, QWidget *parent = nullptr);

    void confirmClicked();

    QRadioButton *blocksButton = nullptr; // blocks (no caption)
    QRadioButton *passableButton = nullptr; // "не является припятствием"
    QPushButton *confirmButton = nullptr;

private:
    torvane::level::LevelEditing &m_editing;
    int m_placed;
};
