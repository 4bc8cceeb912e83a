/*
 * Builds the dialogs that ask for the value a condition or action needs, and askValue routes each
 * entry to the right one. Every dialog but the key chooser derives from EventValueDialog. Its
 * confirm button calls confirmClicked, which hands a storing lambda to confirm. confirm runs that
 * lambda, then the check that ask installs, which copies the result into the EventInput and builds
 * the entry; it accepts only if neither throws torvane::Error. Object-number dialogs get a picker
 * and a line naming their subject, and value fields get the insert menu and live check from
 * valuehelp.
 */
#include "app/events/valuedialogs.h"

#include "app/events/phonekeydialog.h"
#include "app/events/valuehelp.h"
#include "core/model/error.h"
#include "app/common/standarddialogs.h"
#include "app/common/hints.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

// Turning off auto-default means Enter presses only the button marked default, not whichever
// button happens to have focus.
QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The row of buttons at the bottom right of a dialog.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

QLineEdit *edit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// A value field with the hidden, disabled "Редакт." button beside it.
QGroupBox *valueGroup(const QString &title, const char *groupName, QLineEdit *field, QWidget *parent)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(groupName));
    // Adding the field to this layout makes the group its parent, which addValueHelp relies on to
    // find this row and append its insert button.
    auto *row = new QHBoxLayout(g);
    row->addWidget(field);
    QPushButton *edit = button(QStringLiteral("Редакт."), "", g);
    edit->setEnabled(false);
    edit->hide();
    row->addWidget(edit);
    return g;
}

// "Выберите способ отношения": the six relations, "равно" selected.
QGroupBox *relationGroup(QButtonGroup *&group, QWidget *parent)
{
    auto *box = new QGroupBox(QStringLiteral("Выберите способ отношения"), parent);
    box->setObjectName(QStringLiteral("valueGroup"));
    auto *grid = new QGridLayout(box);
    // The button group is owned by `parent`, not by the box. Each radio's id is its index in
    // torvane::relations(), which chosenRelation maps back to a relation.
    group = new QButtonGroup(parent);
    const QList<torvane::RelationChoice> &choices = torvane::relations();
    for (int i = 0; i < choices.size(); ++i) {
        auto *r = new QRadioButton(choices[i].caption, box);
        r->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        // Three per row: the fifth choice (i = 4) lands at row 1, column 1.
        grid->addWidget(r, i / 3, i % 3);
        group->addButton(r, i);
    }
    group->button(0)->setChecked(true);
    return box;
}

torvane::Relation chosenRelation(const QButtonGroup *group)
{
    // checkedId() is -1 when no radio is checked, and the clamp then falls back to the first
    // relation.
    return torvane::relations()[std::max(0, group->checkedId())].relation;
}

QSpinBox *numberField(const char *name, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    // The full int range lets any number, negative ones included, be typed; a QSpinBox otherwise
    // stops at 0..99.
    s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    s->setValue(0);
    return s;
}

// Lays out a dialog that asks for one object number: a caption, the number
// field and "Да". Returns the field; `yes` receives the button.
QSpinBox *objectNumberLayout(QDialog *dialog, const QString &caption, QPushButton *&yes)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(caption, dialog));
    // askValue finds this field by the name "SpinEdit1" to attach the object picker to it.
    QSpinBox *spin = numberField("SpinEdit1", dialog);
    layout->addWidget(spin);
    layout->addStretch();
    yes = button(QStringLiteral("Да"), "confirmButton", dialog);
    yes->setDefault(true);
    layout->addLayout(buttonRow({yes}));
    return spin;
}

} // namespace

EventValueDialog::EventValueDialog(StandardDialogs &dialogs, QWidget *parent) : QDialog(parent), m_dialogs(dialogs) {}

// The result is stored first so that the check reads this click's result. A torvane::Error from
// either step shows its message and returns before accept(), so the dialog stays open for another
// try. Other exceptions pass through to the caller.
void EventValueDialog::confirm(const std::function<void()> &store)
{
    try {
        store();
        if (m_check)
            m_check();
    } catch (const torvane::Error &e) {
        m_dialogs.error(this, e.message());
        return;
    }
    accept();
}

CompareOneDialog::CompareOneDialog(StandardDialogs &dialogs, QWidget *parent) : EventValueDialog(dialogs, parent)
{
    setObjectName(QStringLiteral("compareOneDialog"));
    setWindowTitle(QStringLiteral("Сравнение"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(relationGroup(m_relations, this));
    m_valueEdit = edit("valueEdit", this);
    layout->addWidget(valueGroup(QStringLiteral("Введите первое значение"), "firstValueGroup", m_valueEdit, this));
    layout->addStretch();
    QPushButton *yes = button(QStringLiteral("Да"), "confirmButton", this);
    QPushButton *no = button(QStringLiteral("Нет"), "cancelButton", this);
    yes->setDefault(true);
    layout->addLayout(buttonRow({yes, no}));
    connect(yes, &QPushButton::clicked, this, &CompareOneDialog::confirmClicked);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    resize(353, 264);
    // Focus starts in the value field so the designer can type at once.
    m_valueEdit->setFocus();
    hints::reserveTitleWidth(this);
}

void CompareOneDialog::confirmClicked()
{
    // The relation is read at confirm time, so changing the radio after an error and confirming
    // again uses the new one. An Error from compareOneValue is reported by confirm.
    confirm([this] { m_result = torvane::compareOneValue(chosenRelation(m_relations), m_valueEdit->text()); });
}

CompareTwoDialog::CompareTwoDialog(StandardDialogs &dialogs, QWidget *parent) : EventValueDialog(dialogs, parent)
{
    setObjectName(QStringLiteral("compareTwoDialog"));
    setWindowTitle(QStringLiteral("Сравнение двух значений"));
    auto *layout = new QVBoxLayout(this);
    m_valueEdit = edit("valueEdit", this);
    m_secondValueEdit = edit("secondValueEdit", this);
    layout->addWidget(valueGroup(QStringLiteral("Введите первое значение"), "firstValueGroup", m_valueEdit, this));
    layout->addWidget(relationGroup(m_relations, this));
    layout->addWidget(valueGroup(QStringLiteral("Введите второе значение"), "secondValueGroup", m_secondValueEdit, this));
    layout->addStretch();
    QPushButton *yes = button(QStringLiteral("Да"), "confirmButton", this);
    QPushButton *no = button(QStringLiteral("Нет"), "cancelButton", this);
    yes->setDefault(true);
    layout->addLayout(buttonRow({yes, no}));
    connect(yes, &QPushButton::clicked, this, &CompareTwoDialog::confirmClicked);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    resize(321, 301);
    m_valueEdit->setFocus();
    hints::reserveTitleWidth(this);
}

void CompareTwoDialog::confirmClicked()
{
    confirm([this] {
        // The arguments follow the layout from top to bottom: first value, relation, second value.
        m_result = torvane::compareTwoValues(m_valueEdit->text(), chosenRelation(m_relations), m_secondValueEdit->text());
    });
}

ValueDialog::ValueDialog(StandardDialogs &dialogs, QWidget *parent) : EventValueDialog(dialogs, parent)
{
    setObjectName(QStringLiteral("valueDialog"));
    setWindowTitle(QStringLiteral("Значение"));
    auto *layout = new QVBoxLayout(this);
    m_valueEdit = edit("valueEdit", this);
    layout->addWidget(valueGroup(QStringLiteral("Введите значение"), "valueGroup", m_valueEdit, this));
    layout->addStretch();
    QPushButton *yes = button(QStringLiteral("Да"), "confirmButton", this);
    QPushButton *no = button(QStringLiteral("Нет"), "cancelButton", this);
    yes->setDefault(true);
    layout->addLayout(buttonRow({yes, no}));
    connect(yes, &QPushButton::clicked, this, &ValueDialog::confirmClicked);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    resize(332, 163);
    m_valueEdit->setFocus();
    hints::reserveTitleWidth(this);
}

void ValueDialog::confirmClicked()
{
    confirm([this] { m_result = torvane::enterValue(m_valueEdit->text()); });
}

TimeDialog::TimeDialog(StandardDialogs &dialogs, QWidget *parent) : EventValueDialog(dialogs, parent)
{
    setObjectName(QStringLiteral("timeDialog"));
    setWindowTitle(QStringLiteral("Таймер"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Введите значение времени"), this);
    group->setObjectName(QStringLiteral("valueGroup"));
    auto *row = new QHBoxLayout(group);
    // Each call adds an edit and its unit label to the same row, so the order of the three calls
    // below sets the on-screen order: minutes, seconds, hundredths. `e` receives the new edit.
    auto field = [&](QLineEdit *&e, const char *name, const QString &unit) {
        e = edit(name, group);
        row->addWidget(e);
        row->addWidget(new QLabel(unit, group));
    };
    field(m_eMin, "eMin", QStringLiteral("минут"));
    field(m_eSec, "eSec", QStringLiteral("секунд"));
    field(m_eSot, "eSot", QStringLiteral("сотых"));
    layout->addWidget(group);
    layout->addStretch();
    QPushButton *yes = button(QStringLiteral("Да"), "bOk", this);
    QPushButton *cancel = button(QStringLiteral("Отмена"), "bCancel", this);
    yes->setDefault(true);
    layout->addLayout(buttonRow({yes, cancel}));
    connect(yes, &QPushButton::clicked, this, &TimeDialog::confirmClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(301, 173);
    m_eMin->setFocus();
    hints::reserveTitleWidth(this);
}

void TimeDialog::confirmClicked()
{
    // The three texts go to timerValue as typed, and any Error it throws is reported by confirm.
    confirm([this] { m_result = torvane::timerValue(m_eMin->text(), m_eSec->text(), m_eSot->text()); });
}

namespace {

// A label and a number field on one row of a form.
void numberRow(QGridLayout *grid, int row, const QString &label, QSpinBox *field)
{
    // The label takes the field's parent because the grid has no widget of its own until it is
    // added to the dialog's layout.
    grid->addWidget(new QLabel(label, field->parentWidget()), row, 0);
    grid->addWidget(field, row, 1);
}

} // namespace

DetectionDialog::DetectionDialog(StandardDialogs &dialogs, QWidget *parent) : EventValueDialog(dialogs, parent)
{
    setObjectName(QStringLiteral("detectionDialog"));
    setWindowTitle(QStringLiteral("Обнаружение"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_min = numberField("SpinEdit1", this);
    m_max = numberField("SpinEdit2", this);
    // SpinEdit3 is the object-number field, and askValue attaches the object picker to it by that
    // name.
    m_object = numberField("SpinEdit3", this);
    numberRow(grid, 0, QStringLiteral("радиус обнаружения мин."), m_min);
    numberRow(grid, 1, QStringLiteral("радиус обнаружения макс."), m_max);
    numberRow(grid, 2, QStringLiteral("номер объекта"), m_object);
    layout->addLayout(grid);
    auto *obstacles = new QCheckBox(QStringLiteral("С учетом припятствий"), this);
    obstacles->setObjectName(QStringLiteral("obstaclesCheck"));
    obstacles->setEnabled(false);
    obstacles->hide();
    layout->addStretch();
    QPushButton *yes = button(QStringLiteral("Да"), "confirmButton", this);
    yes->setDefault(true);
    // There is only a confirm button: the dialog is cancelled by closing its window, which rejects
    // it.
    layout->addLayout(buttonRow({yes}));
    connect(yes, &QPushButton::clicked, this, &DetectionDialog::confirmClicked);
    resize(278, 261);
    hints::reserveTitleWidth(this);
}

void DetectionDialog::confirmClicked()
{
    // Spin box values are always numbers, so only the check set by askValue can keep this dialog
    // open.
    confirm([this] { m_result = {m_min->value(), m_max->value(), m_object->value()}; });
}

CollisionObjectDialog::CollisionObjectDialog(StandardDialogs &dialogs, QWidget *parent) : EventValueDialog(dialogs, parent)
{
    setObjectName(QStringLiteral("objectNumberDialog"));
    setWindowTitle(QStringLiteral("Номер объекта"));
    QPushButton *yes = nullptr;
    // The caption is a plain label; nameSubject may later put a question about the subject above
    // it.
    m_spin = objectNumberLayout(this, QStringLiteral("Номер объекта"), yes);
    connect(yes, &QPushButton::clicked, this, &CollisionObjectDialog::confirmClicked);
    resize(174, 176);
    hints::reserveTitleWidth(this);
}

void CollisionObjectDialog::confirmClicked()
{
    confirm([this] { m_number = m_spin->value(); });
}

PursuitTargetDialog::PursuitTargetDialog(StandardDialogs &dialogs, QWidget *parent) : EventValueDialog(dialogs, parent)
{
    setObjectName(QStringLiteral("FmNumberObject"));
    setWindowTitle(QStringLiteral("Номер объекта"));
    QPushButton *yes = nullptr;
    m_spin = objectNumberLayout(this, QStringLiteral("Введите номер объекта"), yes);
    connect(yes, &QPushButton::clicked, this, &PursuitTargetDialog::confirmClicked);
    resize(251, 238);
    hints::reserveTitleWidth(this);
}

void PursuitTargetDialog::confirmClicked()
{
    confirm([this] { m_targetObject = m_spin->value(); });
}

namespace {

// A line above the question of an object dialog saying which object of the
// icon or column it is asked for, named as the list names it; nothing when
// that object is not among `objects`.
void nameSubject(QDialog &dialog, const QString &question, int subject, const QList<ObjectChoice> &objects)
{
    // Without a vertical box layout the line has nowhere to go, and nothing is added. The name is
    // the kind's name followed by its number, or just the number for an unnamed kind. For example,
    // subject 3 of a kind named "Враг" gives "Враг 3", filled into the question's %1. The line
    // goes in at index 0, above everything else.
    auto *layout = qobject_cast<QVBoxLayout *>(dialog.layout());
    for (const ObjectChoice &o : objects) {
        if (o.number != subject || !layout)
            continue;
        const QString name = o.name.isEmpty() ? QString::number(o.number) : QStringLiteral("%1 %2").arg(o.name).arg(o.number);
        auto *line = new QLabel(question.arg(name), &dialog);
        line->setObjectName(QStringLiteral("subjectLabel"));
        line->setWordWrap(true);
        layout->insertWidget(0, line);
        return;
    }
}

// Shows `dialog` with a check that stores its answer and builds `entry`.
template <typename Dialog, typename Store>
bool ask(Dialog &dialog, const torvane::EventEntry &entry, torvane::EventInput &input, Store store)
{
    // The lambda captures by reference, which holds because exec() runs the whole dialog inside
    // this call. store copies the answer into `input` before build reads it, and an Error from
    // build keeps the dialog open.
    dialog.setCheck([&] {
        store(dialog);
        entry.build(input);
    });
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool askValue(const torvane::EventEntry &entry, torvane::EventInput &input, StandardDialogs &dialogs,
              QWidget *parent, const QList<ObjectChoice> &objects, const QList<PlacedChoice> &placed)
{
    using torvane::ValueKind;
    switch (entry.value) {
    case ValueKind::None:
        // Nothing to ask: the command goes on without a dialog.
        return true;
    case ValueKind::OneValue: {
        CompareOneDialog d(dialogs, parent);
        // The field gets an insert menu and a check line; the vocabulary includes the coordinates
        // of the placed objects.
        addValueHelp(d.findChild<QLineEdit *>(QStringLiteral("valueEdit")), vocabulary(placed));
        return ask(d, entry, input, [&](CompareOneDialog &x) { input.value = x.result(); });
    }
    case ValueKind::TwoValue: {
        CompareTwoDialog d(dialogs, parent);
        for (const char *field : {"valueEdit", "secondValueEdit"})
            addValueHelp(d.findChild<QLineEdit *>(QLatin1String(field)), vocabulary(placed));
        return ask(d, entry, input, [&](CompareTwoDialog &x) { input.value = x.result(); });
    }
    case ValueKind::ActionValue: {
        ValueDialog d(dialogs, parent);
        addValueHelp(d.findChild<QLineEdit *>(QStringLiteral("valueEdit")), vocabulary(placed));
        return ask(d, entry, input, [&](ValueDialog &x) { input.value = x.result(); });
    }
    case ValueKind::Time: {
        TimeDialog d(dialogs, parent);
        return ask(d, entry, input, [&](TimeDialog &x) { input.time = x.result(); });
    }
    case ValueKind::Key: {
        // The key dialog has no check and does not build the entry. Only the chosen key's name
        // goes into `input`.
        PhoneKeyDialog d(parent);
        if (d.exec() != QDialog::Accepted)
            return false;
        input.keyName = d.keyName();
        return true;
    }
    case ValueKind::Detection: {
        DetectionDialog d(dialogs, parent);
        // attachPicker adds nothing when `objects` is empty, and the plain number field remains.
        attachPicker(&d, d.findChild<QSpinBox *>(QStringLiteral("SpinEdit3")), objects);
        return ask(d, entry, input, [&](DetectionDialog &x) { input.detection = x.result(); });
    }
    case ValueKind::ObjectNumber: {
        CollisionObjectDialog d(dialogs, parent);
        // input.object is the object the icon or column belongs to; the other object of the
        // collision goes to input.otherObject.
        nameSubject(d, QStringLiteral("С каким объектом сталкивается %1?"), input.object, objects);
        attachPicker(&d, d.findChild<QSpinBox *>(QStringLiteral("SpinEdit1")), objects);
        return ask(d, entry, input, [&](CollisionObjectDialog &x) { input.otherObject = x.number(); });
    }
    case ValueKind::TargetObject: {
        PursuitTargetDialog d(dialogs, parent);
        // The two-argument arg substitutes in one pass, so the first argument leaves a literal %1
        // for nameSubject. %2 becomes the last element of entry.path, or empty when the path is
        // empty; a path ending in "X" gives "К какому объекту идёт %1 (X)?".
        nameSubject(d, QStringLiteral("К какому объекту идёт %1 (%2)?").arg(QStringLiteral("%1"), entry.path.value(entry.path.size() - 1)),
                    input.object, objects);
        attachPicker(&d, d.findChild<QSpinBox *>(QStringLiteral("SpinEdit1")), objects);
        return ask(d, entry, input, [&](PursuitTargetDialog &x) { input.otherObject = x.targetObject(); });
    }
    }
    // This is reached only for a ValueKind not handled above, and the command is treated as
    // cancelled.
    return false;
}
