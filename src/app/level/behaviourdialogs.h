#pragma once

#include "model/project.h"

#include <QDialog>

#include <functional>

class QAbstractButton;
class QPushButton;
class QRadioButton;
class TFrLevelEditor;

namespace torvane::level {
class LevelEditing;
}

// "Выбор типа движения": how a placed active moves. Each button stores its
// choice in the level's movementChoice and accepts; "Отмена" and the close box
// reject and leave it as it was. The caller applies movementChoice only when
// the dialog was accepted.
class TfmMovementType : public QDialog {
    Q_OBJECT
public:
    // `header` is the active header of the current level; `placed` the placed
    // active the dialog was opened for, kept for the caller. `openPlan` opens
    // the planned path dialog ("Запланированное").
    TfmMovementType(torvane::Tactive &header, int placed, std::function<void()> openPlan, QWidget *parent = nullptr);

    int placed() const { return m_placed; }

    void sbContrKlavClick();
    void sbContrWayClick();
    void sbContrStaticClick();
    void BitBtn1Click();

    QAbstractButton *sbContrKlav = nullptr;
    QAbstractButton *sbContrWay = nullptr;
    QAbstractButton *sbContrStatic = nullptr;
    QAbstractButton *BitBtn1 = nullptr;

private:
    torvane::Tactive &m_header;
    int m_placed;
    std::function<void()> m_openPlan;
};

// "Настройка заданного движения объекта": not modal; while it is open the
// level stays usable, and with "прямая" each press on the level adds a point
// to the path of the active being edited. "Да" ends path editing; closing it
// any other way leaves path editing on.
class TfmsbPlan : public QDialog {
    Q_OBJECT
public:
    // Redraws the level of `pane` on opening (call show()).
    explicit TfmsbPlan(TFrLevelEditor &pane);

    void SpeedButton1Click(); // "прямая"
    void SpeedButton2Click(); // "удалить"
    void SpeedButton3Click(); // "Да"
    void SpeedButton4Click(); // "Нет"

    QAbstractButton *SpeedButton1 = nullptr;
    QAbstractButton *SpeedButton2 = nullptr;
    QAbstractButton *SpeedButton3 = nullptr;
    QAbstractButton *SpeedButton4 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TFrLevelEditor &m_pane;
};

// "Настройка фонового объекта": whether a placed background blocks actives.
// "Да" writes the choice into the kind of the placed background; with neither
// button chosen nothing changes.
class TfmType_fon : public QDialog {
    Q_OBJECT
public:
    TfmType_fon(torvane::level::LevelEditing &editing, int placed, QWidget *parent = nullptr);

    void Button1Click();

    QRadioButton *RadioButton1 = nullptr; // blocks (no caption)
    QRadioButton *RadioButton2 = nullptr; // "не является припятствием"
    QPushButton *Button1 = nullptr;

private:
    torvane::level::LevelEditing &m_editing;
    int m_placed;
};
