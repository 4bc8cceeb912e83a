#pragma once

#include "core/model/project.h"

#include <QImage>
#include <QList>
#include <QListWidget>
#include <QPoint>
#include <QString>

class QDialog;
class QSpinBox;

// An object a dialog may name by its number: an active kind of the level.
struct ObjectChoice {
    int number = 0;
    QString name;
    QImage picture;
};

// The active kinds of the current level of `project`, numbered as the events
// name them, with their palette pictures (blank when a picture cannot be read).
QList<ObjectChoice> activeChoices(const torvane::Project &project);

// A placed active object, as a value names it: "Х[объектN]" is placed object
// N of the level (not kind N).
struct PlacedChoice {
    int number = 0;            // the placed object's number in the level, from 1
    QString kindName;          // the name of its kind
    QImage picture;            // its kind's picture
    QPoint position;           // where it was placed on the level
};

// The placed active objects of the current level of `project` that are not
// deleted, by their numbers, with their kinds' pictures.
QList<PlacedChoice> placedActiveChoices(const torvane::Project &project);

// A list of objects with pictures and names beside a number field: choosing an
// object fills in its number, and typing a number chooses its object.
class ObjectPicker : public QListWidget {
    Q_OBJECT
public:
    ObjectPicker(const QList<ObjectChoice> &objects, QSpinBox *number, QWidget *parent = nullptr);
    // The number of the object at row `row`.
    int numberAt(int row) const;

private:
    QSpinBox *m_number;
};

// Puts an ObjectPicker for `number` into `dialog`'s layout, just after the
// part that holds the field, and makes the dialog tall enough for it. Does
// nothing when there are no objects.
ObjectPicker *attachPicker(QDialog *dialog, QSpinBox *number, const QList<ObjectChoice> &objects);
