/*
 * Builds the three small dialogs behind the level editor's object menus and turns their buttons
 * into stored choices or signals. The movement type dialog writes a number into the shared
 * header's movementChoice and then accepts, so the caller reads that field only after exec()
 * returns Accepted. The path dialog is a modeless tool window that edits nothing itself: it only
 * emits signals, and whoever connected them does the work. The obstacle dialog writes through the
 * level editing object when "Да" is pressed. Every push button comes from one helper, so none of
 * them becomes the default button.
 */
#include "app/level/behaviourdialogs.h"

#include "core/level/levelediting.h"
#include "app/common/hints.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Gives the button an object name so it can be found by name, and turns auto-default off so that
// Enter in the dialog does not press whichever button last took focus.
QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

MovementTypeDialog::MovementTypeDialog(torvane::ActiveEditState &header, int placed, std::function<void()> openPlan,
                                 QWidget *parent)
    : QDialog(parent), m_header(header), m_placed(placed), m_openPlan(std::move(openPlan))
{
    setWindowTitle(QStringLiteral("Тип движения"));
    resize(249, 479);

    auto *player = new QGroupBox(QStringLiteral("Контроль игроком"), this);
    playerButton = button(QStringLiteral("8 направлений"), "playerButton", player);
    playerButton->setMinimumHeight(60);
    (new QVBoxLayout(player))->addWidget(playerButton);

    auto *phone = new QGroupBox(QStringLiteral("Контроль телефоном"), this);
    pathButton = button(QStringLiteral("Запланированное"), "pathButton", phone);
    pathButton->setMinimumHeight(60);
    (new QVBoxLayout(phone))->addWidget(pathButton);

    staticButton = button(QStringLiteral("Статический"), "staticButton", this);
    staticButton->setMinimumHeight(60);
    cancelButton = button(QStringLiteral("Отмена"), "cancelButton", this);
    // The game lets the pursuit and attack modes steer an object of any type;
    // said here so that nobody changes the type to make a chaser move.
    modesNote = new QLabel(QStringLiteral("Преследование и атака из событий работают при любом типе движения: "
                                          "пока включён такой режим, объект сам идёт к цели."),
                           this);
    modesNote->setObjectName(QStringLiteral("modesNote"));
    modesNote->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(player);
    layout->addWidget(phone);
    layout->addWidget(staticButton);
    layout->addStretch();
    layout->addWidget(modesNote);
    layout->addWidget(cancelButton);

    connect(playerButton, &QAbstractButton::clicked, this, &MovementTypeDialog::playerClicked);
    connect(pathButton, &QAbstractButton::clicked, this, &MovementTypeDialog::pathClicked);
    connect(staticButton, &QAbstractButton::clicked, this, &MovementTypeDialog::staticClicked);
    connect(cancelButton, &QAbstractButton::clicked, this, &MovementTypeDialog::cancelClicked);
    hints::reserveTitleWidth(this);
}

void MovementTypeDialog::playerClicked()
{
    // Codes stored in movementChoice: 1 for player control, 2 for the planned path, 3 for static;
    // nothing is applied here, the caller does that once exec() returns Accepted.
    m_header.movementChoice = 1;
    accept();
}

void MovementTypeDialog::pathClicked()
{
    // The plan is opened before the choice is stored and the dialog accepted. An empty callback is
    // skipped, and then only the choice is stored. A modeless window opened by the callback stays
    // open after this dialog closes.
    if (m_openPlan)
        m_openPlan();
    m_header.movementChoice = 2;
    accept();
}

void MovementTypeDialog::staticClicked()
{
    m_header.movementChoice = 3;
    accept();
}

void MovementTypeDialog::cancelClicked()
{
    // Rejecting leaves movementChoice as it was, which is the same outcome as the close box.
    reject();
}

PathDialog::PathDialog(QWidget *level, const QString &objectLabel) : QDialog(level, Qt::Tool)
{
    // For a label L the title reads "Путь: L"; an empty label gives the generic title.
    setWindowTitle(objectLabel.isEmpty() ? QStringLiteral("Путь объекта") : QStringLiteral("Путь: %1").arg(objectLabel));
    // The dialog deletes itself once it is closed, so any pointer kept to it must not be used
    // after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Not modal, so presses on the level keep reaching the editor while the path is being drawn.
    setModal(false);
    resize(285, 121);

    lineButton = button(QStringLiteral("прямая"), "lineButton", this);
    removePointButton = button(QStringLiteral("удалить"), "removePointButton", this);
    confirmButton = button(QStringLiteral("Да"), "confirmButton", this);
    cancelButton = button(QStringLiteral("Нет"), "cancelButton", this);
    auto *path = new QHBoxLayout;
    path->addWidget(lineButton);
    path->addWidget(removePointButton);
    auto *answer = new QHBoxLayout;
    answer->addStretch();
    answer->addWidget(confirmButton);
    answer->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(path);
    layout->addStretch();
    layout->addLayout(answer);

    connect(lineButton, &QAbstractButton::clicked, this, &PathDialog::lineClicked);
    connect(removePointButton, &QAbstractButton::clicked, this, &PathDialog::removePointClicked);
    connect(confirmButton, &QAbstractButton::clicked, this, &PathDialog::confirmClicked);
    connect(cancelButton, &QAbstractButton::clicked, this, &PathDialog::cancelClicked);
    hints::reserveTitleWidth(this);
}

void PathDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Emitted after the base class has handled the show, so the window is already up when the
    // connected redraw runs.
    emit shown();
}

void PathDialog::lineClicked()
{
    emit lineChosen();
}

void PathDialog::removePointClicked()
{
    emit removePointChosen();
}

void PathDialog::confirmClicked()
{
    // Emitted before close(), while the dialog still exists; close() then deletes it because of
    // WA_DeleteOnClose.
    emit confirmed();
    close();
}

void PathDialog::cancelClicked() {}

ObstacleDialog::ObstacleDialog(torvane::level::LevelEditing &editing, int placed, QWidget *parent)
    : QDialog(parent), m_editing(editing), m_placed(placed)
{
    setWindowTitle(QStringLiteral("Препятствие"));
    // Fixed size, because every child below is placed at absolute coordinates rather than through
    // a layout.
    setFixedSize(244, 210);

    auto *group = new QGroupBox(QStringLiteral("Отношение к активным объектам"), this);
    group->setGeometry(8, 8, 228, 130);
    // Both radio buttons share the group box as their parent, so they are auto-exclusive and at
    // most one of them is checked.
    blocksButton = new QRadioButton(QStringLiteral("является препятствием"), group);
    blocksButton->setObjectName(QStringLiteral("blocksButton"));
    blocksButton->setGeometry(16, 40, 200, 20);
    passableButton = new QRadioButton(QStringLiteral("не является припятствием"), group);
    passableButton->setObjectName(QStringLiteral("passableButton"));
    passableButton->setGeometry(16, 64, 200, 20);

    confirmButton = button(QStringLiteral("Да"), "confirmButton", this);
    confirmButton->setGeometry(84, 160, 75, 28);
    connect(confirmButton, &QAbstractButton::clicked, this, &ObstacleDialog::confirmClicked);
    hints::reserveTitleWidth(this);
}

void ObstacleDialog::confirmClicked()
{
    // Blocking is written as 1 and passable as 0. With neither button checked, no setObstacle call
    // happens and the dialog still accepts.
    if (blocksButton->isChecked())
        m_editing.setObstacle(m_placed, 1);
    if (passableButton->isChecked())
        m_editing.setObstacle(m_placed, 0);
    accept();
}
