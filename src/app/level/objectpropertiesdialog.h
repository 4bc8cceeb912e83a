#pragma once

#include "core/level/objectproperties.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Свойства объекта": everything that decides how one placed active or
// background behaves, each with its value as it stands: name, picture, kind,
// movement type, path and control of an active, obstacle of a background.
// Read after it closes with "Да"; the caller applies properties() as one step.
class ObjectPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // `object` is a placed active or background of `level`; `picture` its kind's
    // palette picture (null when it cannot be read).
    ObjectPropertiesDialog(const torvane::Level &level, const torvane::level::LevelItem &object, const QImage &picture,
                           QWidget *parent = nullptr);

    torvane::level::ObjectProperties properties() const;
    // Whether "Задать путь…" closed the dialog: the path dialog is to open.
    bool pathWanted() const { return m_pathWanted; }

    QLineEdit *nameField = nullptr;
    QLabel *pictureLabel = nullptr;
    QLabel *kindLabel = nullptr;
    // Movement type of an active: player, path, static, none set (null for a background).
    QRadioButton *playerButton = nullptr;
    QRadioButton *pathButton = nullptr;
    QRadioButton *staticButton = nullptr;
    QRadioButton *noMovementButton = nullptr;
    QLabel *pathLabel = nullptr;
    QPushButton *editPathButton = nullptr;
    QLabel *controlLabel = nullptr;
    // Obstacle of a background (null for an active).
    QRadioButton *blocksButton = nullptr;
    QRadioButton *passableButton = nullptr;
    QPushButton *confirmButton = nullptr;
    QPushButton *cancelButton = nullptr;

private:
    torvane::level::LevelItem m_object;
    torvane::level::ObjectProperties m_shown;
    bool m_pathWanted = false;
};
