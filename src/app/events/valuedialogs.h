#pragma once

#include "core/events/catalogue.h"
#include "app/events/objectpicker.h"
#include "core/events/valueexpr.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QLineEdit;
class QSpinBox;
class StandardDialogs;

// Base of the small dialogs that ask for the value of a condition or action.
// The confirm button stores the dialog's result and closes it as accepted; a
// result the core refuses (a value outside the vocabulary, a number that is no
// number, a check of the caller failing) is shown as a message and the dialog
// stays open. Closing it any other way rejects it: the caller cancels.
class EventValueDialog : public QDialog {
    Q_OBJECT
public:
    // `check` runs after the confirm button stored the result (it usually
    // builds the condition or action from it); an Error it throws keeps the
    // dialog open with the message.
    void setCheck(std::function<void()> check) { m_check = std::move(check); }

protected:
    EventValueDialog(StandardDialogs &dialogs, QWidget *parent);
    // Runs `store`, then the check; accepts when both pass.
    void confirm(const std::function<void()> &store);

private:
    StandardDialogs &m_dialogs;
    std::function<void()> m_check;
};

// One-value comparison: a relation and a value ("Да": partCaption, partCode).
class CompareOneDialog : public EventValueDialog {
    Q_OBJECT
public:
    CompareOneDialog(StandardDialogs &dialogs, QWidget *parent = nullptr);
    // partCaption = relation + value as typed, partCode = relation + Java.
    const torvane::ValueResult &result() const { return m_result; }
    void confirmClicked();

private:
    QButtonGroup *m_relations = nullptr;
    QLineEdit *m_valueEdit = nullptr;
    torvane::ValueResult m_result;
};

// Two-value comparison: first value, relation, second value.
class CompareTwoDialog : public EventValueDialog {
    Q_OBJECT
public:
    CompareTwoDialog(StandardDialogs &dialogs, QWidget *parent = nullptr);
    const torvane::ValueResult &result() const { return m_result; }
    void confirmClicked();

private:
    QButtonGroup *m_relations = nullptr;
    QLineEdit *m_valueEdit = nullptr, *m_secondValueEdit = nullptr;
    torvane::ValueResult m_result;
};

// The value of an action: valueText (caption) and valueCode (Java).
class ValueDialog : public EventValueDialog {
    Q_OBJECT
public:
    ValueDialog(StandardDialogs &dialogs, QWidget *parent = nullptr);
    const torvane::ValueResult &result() const { return m_result; }
    void confirmClicked();

private:
    QLineEdit *m_valueEdit = nullptr;
    torvane::ValueResult m_result;
};

// A time of minutes, seconds and hundredths.
class TimeDialog : public EventValueDialog {
    Q_OBJECT
public:
    TimeDialog(StandardDialogs &dialogs, QWidget *parent = nullptr);
    const torvane::TimeResult &result() const { return m_result; }
    void confirmClicked();

private:
    QLineEdit *m_eMin = nullptr, *m_eSec = nullptr, *m_eSot = nullptr;
    torvane::TimeResult m_result;
};

// Detection settings: minimum and maximum radius and the object to detect.
class DetectionDialog : public EventValueDialog {
    Q_OBJECT
public:
    DetectionDialog(StandardDialogs &dialogs, QWidget *parent = nullptr);
    const torvane::DetectionSetup &result() const { return m_result; }
    void confirmClicked();

private:
    QSpinBox *m_min = nullptr, *m_max = nullptr, *m_object = nullptr;
    torvane::DetectionSetup m_result;
};

// The other object of a collision condition.
class CollisionObjectDialog : public EventValueDialog {
    Q_OBJECT
public:
    CollisionObjectDialog(StandardDialogs &dialogs, QWidget *parent = nullptr);
    int number() const { return m_number; }
    void confirmClicked();

private:
    QSpinBox *m_spin = nullptr;
    int m_number = 0;
};

// The target object of the pursuit and attack actions.
class PursuitTargetDialog : public EventValueDialog {
    Q_OBJECT
public:
    PursuitTargetDialog(StandardDialogs &dialogs, QWidget *parent = nullptr);
    int targetObject() const { return m_targetObject; }
    void confirmClicked();

private:
    QSpinBox *m_spin = nullptr;
    int m_targetObject = 0;
};

// Asks the designer for what `entry` needs (ValueKind) in the dialog of that
// kind, modal over `parent`, and stores the answer in `input`. The dialog
// stays open while `entry` cannot be built from its answer. Returns false when
// the dialog was closed without its confirm button: the command is cancelled.
// A dialog that asks for an object number lists `objects` to choose from and
// names the object of the icon or column it asks for (input.object); a value
// field offers the positions of the `placed` objects to insert.
bool askValue(const torvane::EventEntry &entry, torvane::EventInput &input, StandardDialogs &dialogs,
              QWidget *parent, const QList<ObjectChoice> &objects = {}, const QList<PlacedChoice> &placed = {});
