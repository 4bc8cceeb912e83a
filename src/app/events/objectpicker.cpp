/*
 * Builds the lists of active objects a value dialog can offer, and an icon list that lets the user
 * pick one instead of typing its number. activeChoices gives one choice per active kind of the
 * current level, with its picture. placedActiveChoices gives the visible placed actives, each with
 * the name and picture of the kind its kindRef points at. ObjectPicker keeps its current item and
 * a spin box in step both ways, and attachPicker inserts it into a dialog's box layout right after
 * that spin box.
 */
#include "app/events/objectpicker.h"

#include "core/codegen/leveldata.h"
#include "core/events/eventstable.h"
#include "core/model/error.h"
#include "core/model/filenames.h"
#include "app/common/hints.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPainter>
#include <QSpinBox>

namespace {

constexpr int kIconSide = 40;

// Draws the picture scaled to fit a 40 by 40 white square and centred in it; for example, an 80 by
// 20 picture becomes 40 by 10, drawn at (0, 15). A null picture gives a grey frame instead.
QIcon iconOf(const QImage &picture)
{
    QPixmap pixmap(kIconSide, kIconSide);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    if (picture.isNull()) {
        p.setPen(Qt::gray);
        p.drawRect(0, 0, kIconSide - 1, kIconSide - 1);
    } else {
        const QSize fitted = picture.size().scaled(kIconSide, kIconSide, Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((kIconSide - fitted.width()) / 2, (kIconSide - fitted.height()) / 2), fitted), picture);
    }
    return QIcon(pixmap);
}

} // namespace

QList<ObjectChoice> activeChoices(const torvane::Project &project)
{
    QList<ObjectChoice> choices;
    const torvane::Level &level = project.current();
    const QString folder = torvane::joinPath(project.projectDir, QStringLiteral("objects"));
    // Kinds are numbered from 1, and each choice stores that index k as its number.
    for (int k = 1; k <= level.activeKinds.count(); ++k) {
        const torvane::ActiveKind &kind = level.activeKinds[k];
        QImage picture;
        // A picture that fails to load leaves a null image, which iconOf draws as an empty frame.
        try {
            picture = torvane::eventstable::loadPicture(folder, kind.bmpName);
        } catch (const torvane::Error &) {
            // The events table reports pictures that cannot be read.
        }
        choices.append({k, hints::kindName(kind), picture});
    }
    return choices;
}

QList<PlacedChoice> placedActiveChoices(const torvane::Project &project)
{
    const QList<ObjectChoice> kinds = activeChoices(project);
    const torvane::Level &level = project.current();
    QList<PlacedChoice> placed;
    // i counts every placed active, hidden ones too, so the numbers in the list can skip values.
    for (int i = 1; i <= level.placedActives.count(); ++i) {
        const torvane::PlacedActive &a = level.placedActives[i];
        if (!a.visible)
            continue;
        PlacedChoice c{i, {}, {}, QPoint(a.x, a.y)};
        // The game takes the picture from kindRef; the list shows the same.
        try {
            // The kind found here is used 1-based against kinds, which holds one choice per kind
            // in order. When the lookup throws, the name and picture stay empty, but the object is
            // still listed.
            const int kind = torvane::referencedKind(a.kindRef, kinds.size(), {});
            c.kindName = kinds[kind - 1].name;
            c.picture = kinds[kind - 1].picture;
        } catch (const torvane::Error &) {
            // The check of the project reports a kind that does not exist.
        }
        placed.append(c);
    }
    return placed;
}

ObjectPicker::ObjectPicker(const QList<ObjectChoice> &objects, QSpinBox *number, QWidget *parent)
    : QListWidget(parent), m_number(number)
{
    setObjectName(QStringLiteral("objectPicker"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setIconSize(QSize(kIconSide, kIconSide));
    setGridSize(QSize(92, kIconSide + 36));
    setWordWrap(true);
    setToolTip(QStringLiteral("Выберите объект: его номер подставится в поле"));
    for (const ObjectChoice &o : objects) {
        // Named as the level view and the events name it: "<name> <number>".
        const QString label = o.name.isEmpty() ? QString::number(o.number) : QStringLiteral("%1 %2").arg(o.name).arg(o.number);
        auto *item = new QListWidgetItem(iconOf(o.picture), label, this);
        item->setData(Qt::UserRole, o.number);
        item->setToolTip(QStringLiteral("Активный объект %1").arg(label));
    }
    // Choosing an item writes its number into the spin box; row -1 (no current item) leaves the
    // box as it is.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_number->setValue(numberAt(row));
    });
    // A typed number selects the first item holding it, or clears the selection when no item does.
    // A value set by the handler above finds the same row again, so the two handlers settle.
    connect(number, &QSpinBox::valueChanged, this, [this](int value) {
        for (int row = 0; row < count(); ++row) {
            if (numberAt(row) == value) {
                setCurrentRow(row);
                return;
            }
        }
        setCurrentRow(-1);
    });
    setMinimumHeight(gridSize().height() + 8);
}

int ObjectPicker::numberAt(int row) const
{
    const QListWidgetItem *i = item(row);
    // Returns 0 for a row with no item.
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

ObjectPicker *attachPicker(QDialog *dialog, QSpinBox *number, const QList<ObjectChoice> &objects)
{
    auto *box = qobject_cast<QBoxLayout *>(dialog->layout());
    // Returns null and adds nothing when there are no objects, the dialog's layout is not a box
    // layout, or no spin box is given.
    if (objects.isEmpty() || !box || !number)
        return nullptr;
    auto *picker = new ObjectPicker(objects, number, dialog);
    // The picker goes at the end of the layout unless the spin box is found there, directly or
    // inside a nested layout; then it goes just after it.
    int at = box->count();
    for (int i = 0; i < box->count(); ++i) {
        QLayoutItem *item = box->itemAt(i);
        if (item->widget() == number || (item->layout() && item->layout()->indexOf(number) >= 0)) {
            at = i + 1;
            break;
        }
    }
    box->insertWidget(at, picker, 1);
    // The dialog grows by at most two grid rows, counting four items to a row: 3 objects give 1
    // row, 5 give (5+3)/4 = 2, and 20 still give 2. Its width becomes at least 4*92+40 = 408.
    const int rows = std::min<int>((objects.size() + 3) / 4, 2);
    dialog->resize(std::max(dialog->width(), 4 * 92 + 40), dialog->height() + rows * picker->gridSize().height() + 12);
    return picker;
}
