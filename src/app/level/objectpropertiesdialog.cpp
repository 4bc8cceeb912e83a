/*
 * Builds a modal form for one placed active or background of a level, pre-filled from
 * objectProperties(level, object), and hands the edited values back through properties() after it
 * closes. The constructor follows object.index to the placed item's kind to fill the name, picture
 * and kind rows. It then adds either the movement, path and control rows of an active or the
 * obstacle radios of a background. m_shown keeps the values as opened so properties() can carry
 * back a movement type that no radio shows. The "Задать путь…" button accepts the dialog with
 * m_pathWanted set, so the caller can tell that request apart from a plain "Да".
 */
#include "app/level/objectpropertiesdialog.h"

#include "app/common/hints.h"
#include "core/events/objectnames.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using torvane::level::SlotSort;

namespace {

// Turns a kind's control code into display text. An empty code reads as unset and "2" as phone
// control along the planned path. Any other value is shown as it stands, so "5" gives «код «5»».
QString controlText(const QString &control)
{
    if (control.isEmpty())
        return QStringLiteral("не задано");
    if (control == QLatin1String("2"))
        return QStringLiteral("телефоном, по запланированному пути");
    return QStringLiteral("код «%1»").arg(control);
}

} // namespace

// object.index is used unchecked as an index into placedActives or placedBackgrounds, chosen by
// object.sort, so it must be valid for that list. m_object keeps the sort so that properties()
// reads the matching widgets.
ObjectPropertiesDialog::ObjectPropertiesDialog(const torvane::Level &level, const torvane::level::LevelItem &object,
                                               const QImage &picture, QWidget *parent)
    : QDialog(parent), m_object(object), m_shown(torvane::level::objectProperties(level, object))
{
    // Any sort other than Active is handled as a background throughout this dialog.
    const bool active = object.sort == SlotSort::Active;
    const torvane::level::ObjectProperties &now = m_shown;
    const QString label = active ? torvane::placedActiveLabel(level, object.index)
                                 : torvane::placedBackgroundLabel(level, object.index);
    setWindowTitle(QStringLiteral("Свойства: %1").arg(label));

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    // The name the kind has without one of its own.
    QString fileName;
    // kindName is asked about a copy of the kind with its name cleared, so the level's kind stays
    // untouched. The result is the name an empty field falls back to, and it becomes the field's
    // placeholder and is shown in the tooltip.
    if (active) {
        torvane::ActiveKind kind = level.activeKinds[level.placedActives[object.index].kind];
        kind.name.clear();
        fileName = torvane::kindName(kind);
    } else {
        torvane::BackgroundKind kind = level.backgroundKinds[level.placedBackgrounds[object.index].kind];
        kind.name.clear();
        fileName = torvane::kindName(kind);
    }
    // Starts from the current name; properties() trims it, so a name made only of spaces comes
    // back empty.
    nameField = new QLineEdit(now.name, this);
    nameField->setObjectName(QStringLiteral("nameField"));
    nameField->setPlaceholderText(fileName);
    nameField->setMaxLength(torvane::kKindNameLimit);
    nameField->setToolTip(QStringLiteral("Имя вида объекта, которым его называют уровень, события и проверка; пустое — "
                                         "имя файла объекта (%1). Относится ко всем объектам этого вида.")
                              .arg(fileName));
    form->addRow(QStringLiteral("Имя:"), nameField);

    pictureLabel = new QLabel(this);
    pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
    const QString pictureFile = active ? level.activeKinds[level.placedActives[object.index].kind].bmpName
                                       : level.backgroundKinds[level.placedBackgrounds[object.index].kind].bmpName;
    // With no picture the label names the missing bitmap file. Otherwise the picture is fitted
    // into 64×64 keeping its proportions, so a 128×32 picture shows as 64×16.
    if (picture.isNull())
        pictureLabel->setText(QStringLiteral("нет рисунка %1").arg(pictureFile));
    else
        pictureLabel->setPixmap(QPixmap::fromImage(picture.scaled(64, 64, Qt::KeepAspectRatio)));
    pictureLabel->setToolTip(pictureFile);
    form->addRow(QStringLiteral("Рисунок:"), pictureLabel);

    const QString objectFile = active ? level.activeKinds[level.placedActives[object.index].kind].objectFile
                                      : level.backgroundKinds[level.placedBackgrounds[object.index].kind].objectFile;
    // An empty objectFile shows as a dash, so the sentence always has all four parts.
    kindLabel = new QLabel(QStringLiteral("%1 %2, файл %3; размещённый объект %4")
                               .arg(active ? QStringLiteral("активный объект") : QStringLiteral("фоновый объект"), label,
                                    objectFile.isEmpty() ? QStringLiteral("—") : objectFile, QString::number(object.index)),
                           this);
    kindLabel->setObjectName(QStringLiteral("kindLabel"));
    kindLabel->setWordWrap(true);
    form->addRow(QStringLiteral("Вид:"), kindLabel);

    // box->layout() must already exist, which is why each group box gets its QVBoxLayout right
    // after it is created.
    auto radio = [this](QWidget *box, const QString &text, const char *name, bool checked) {
        auto *b = new QRadioButton(text, box);
        b->setObjectName(QLatin1String(name));
        b->setChecked(checked);
        box->layout()->addWidget(b);
        return b;
    };
    if (active) {
        const torvane::PlacedActive &placed = level.placedActives[object.index];
        const torvane::ActiveKind &kind = level.activeKinds[placed.kind];
        auto *movement = new QGroupBox(QStringLiteral("Тип движения (для всех объектов вида)"), this);
        new QVBoxLayout(movement);
        // Exactly one radio ends up checked: 1, 2 and 3 select player, path and static, and any
        // other value, such as 0 or 7, checks "не задан".
        playerButton = radio(movement, QStringLiteral("игрок: 8 направлений клавишами"), "playerButton", now.movementType == 1);
        pathButton = radio(movement, QStringLiteral("запланированный путь"), "pathButton", now.movementType == 2);
        staticButton = radio(movement, QStringLiteral("статический"), "staticButton", now.movementType == 3);
        noMovementButton = radio(movement, QStringLiteral("не задан"), "noMovementButton",
                                 now.movementType < 1 || now.movementType > 3);
        // The game lets the pursuit and attack modes steer an object of any type;
        // said here so that nobody changes the type to make a chaser move.
        auto *modesNote = new QLabel(QStringLiteral("Преследование и атака из событий работают при любом типе "
                                                    "движения: пока включён такой режим, объект сам идёт к цели."),
                                     this);
        modesNote->setObjectName(QStringLiteral("modesNote"));
        modesNote->setWordWrap(true);
        layout->addWidget(movement);
        layout->addWidget(modesNote);

        auto *pathRow = new QHBoxLayout;
        pathLabel = new QLabel(placed.pathCount() == 0 ? QStringLiteral("Путь: нет точек")
                                                       : QStringLiteral("Путь: точек %1").arg(placed.pathCount()),
                               this);
        pathLabel->setObjectName(QStringLiteral("pathLabel"));
        editPathButton = new QPushButton(QStringLiteral("Задать путь…"), this);
        editPathButton->setObjectName(QStringLiteral("editPathButton"));
        // Without auto-default, focusing this button does not take Enter away from "Да", the
        // dialog's default button.
        editPathButton->setAutoDefault(false);
        editPathButton->setToolTip(QStringLiteral("Закрыть свойства (тип движения — запланированный путь) и ставить "
                                                  "точки пути щелчками по уровню"));
        pathRow->addWidget(pathLabel);
        pathRow->addStretch();
        pathRow->addWidget(editPathButton);
        layout->addLayout(pathRow);

        controlLabel = new QLabel(QStringLiteral("Управление: %1").arg(controlText(kind.control)), this);
        controlLabel->setObjectName(QStringLiteral("controlLabel"));
        layout->addWidget(controlLabel);
        // Checking the path radio first makes properties() report movement type 2. The caller then
        // sees Accepted, and pathWanted() tells it to start path entry.
        connect(editPathButton, &QPushButton::clicked, this, [this] {
            pathButton->setChecked(true);
            m_pathWanted = true;
            accept();
        });
    } else {
        auto *obstacle = new QGroupBox(QStringLiteral("Препятствие (для всех объектов вида)"), this);
        new QVBoxLayout(obstacle);
        // Only the value 1 checks "blocks". Any other value checks "passable", and properties()
        // writes 0 back for it, so an opened 2 is saved as 0.
        blocksButton = radio(obstacle, QStringLiteral("является препятствием: не пройти ни одну клетку"), "blocksButton",
                             now.obstacle == 1);
        passableButton = radio(obstacle, QStringLiteral("не является препятствием (непроходимые плитки — в редакторе фона)"),
                               "passableButton", now.obstacle != 1);
        layout->addWidget(obstacle);
    }

    auto *buttons = new QHBoxLayout;
    confirmButton = new QPushButton(QStringLiteral("Да"), this);
    confirmButton->setObjectName(QStringLiteral("confirmButton"));
    confirmButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(confirmButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    hints::reserveTitleWidth(this);
}

torvane::level::ObjectProperties ObjectPropertiesDialog::properties() const
{
    torvane::level::ObjectProperties p;
    p.name = nameField->text().trimmed();
    // Worked cases: opened as 2 and switched to "не задан" gives 0; opened as 5 and left alone
    // gives 5 again.
    if (m_object.sort == SlotSort::Active)
        p.movementType = playerButton->isChecked() ? 1
            : pathButton->isChecked()              ? 2
            : staticButton->isChecked()            ? 3
            // "не задан" keeps whatever other value the kind has.
            : (m_shown.movementType >= 1 && m_shown.movementType <= 3 ? 0 : m_shown.movementType);
    else
        p.obstacle = blocksButton->isChecked() ? 1 : 0;
    return p;
}
