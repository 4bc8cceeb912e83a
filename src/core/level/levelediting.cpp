/*
 * Turns pointer and menu actions on the level view into changes to the project's current level. A
 * drag from the palette starts in paletteRelease. It follows the pointer in move, which stores the
 * last pointer position in each sort's state, and click puts it down at that position. press picks
 * the placed object under the pointer for move to shift; release ends that move and selects what
 * lay under the press point. release also sets cancelDragPending, and the next move ends any
 * active or background drag still carried, unless a palette pick came in between.
 */
#include "core/level/levelediting.h"

#include "core/model/error.h"

#include <algorithm>

namespace torvane::level {

void LevelEditing::start()
{
    Level &level = m_project.current();
    // Only background and active drags are cleared here; text and bar drag flags are left as they
    // are.
    level.backgroundState.dragging = false;
    level.activeState.dragging = false;
}

void LevelEditing::reset()
{
    // Clears the editor's own picks, selection and path target. The level's drag states are not
    // touched here.
    palettePointer = {};
    backgroundPick = activePick = textPick = barPick = Pick();
    downPoint = {};
    cancelDragPending = false;
    selectedObject = 0;
    selectionRect = {};
    editedObject = 0;
}

SlotSort LevelEditing::paletteRelease(const QList<PaletteSlot> &palette)
{
    // slotAt numbers slots from 1, and 0 means the pointer was over none, so nothing starts.
    const int n = slotAt(palette, palettePointer);
    if (n == 0)
        return SlotSort::None;
    const PaletteSlot &slot = palette[n - 1];
    Level &level = m_project.current();
    const int s = slot.kind;
    // The pick keeps the kind as text; click reads it back with toInt for texts and bars.
    const QString ref = QString::number(s);
    // A palette built for another level may name kinds this level lacks.
    switch (slot.sort) {
    case SlotSort::Background:
        if (!level.backgroundKinds.contains(s))
            return SlotSort::None;
        level.backgroundState.dragging = true;
        level.backgroundState.dragPicture = level.backgroundKinds[s].bmpName;
        backgroundPick = {ref, level.backgroundKinds[s].paletteIndex, level.backgroundKinds[s].kindIndex};
        break;
    case SlotSort::Active:
        if (!level.activeKinds.contains(s))
            return SlotSort::None;
        level.activeState.dragging = true;
        level.activeState.dragKind = level.activeKinds[s].kindIndex;
        level.activeState.dragPicture = level.activeKinds[s].bmpName;
        activePick = {ref, level.activeKinds[s].paletteIndex, level.activeKinds[s].kindIndex};
        break;
    case SlotSort::Text:
        if (!level.textItems.contains(s))
            return SlotSort::None;
        level.textState.dragging = true;
        textPick = {ref, level.textItems[s].paletteIndex, 0};
        break;
    case SlotSort::Bar: {
        if (!level.barItems.contains(s))
            return SlotSort::None;
        // A bar slot names another bar item by `index`. The dragged picture is that item's name,
        // or empty when the level has no such item.
        const int index = level.barItems[s].index;
        level.barState.dragging = true;
        barPick = {ref, level.barItems[s].paletteIndex, index};
        level.barState.dragPicture = level.barItems.contains(index) ? level.barItems[index].name : QString();
        break;
    }
    case SlotSort::None:
        return SlotSort::None;
    }
    // A release on the level ends what was carried then at the next move; a
    // pick made since is carried on (the pointer may have left the level
    // without a move over it).
    cancelDragPending = false;
    return slot.sort;
}

QString LevelEditing::move(QPoint p)
{
    Level &level = m_project.current();
    if (cancelDragPending) {
        // What was carried when the pointer was released on the level is dropped here, at the
        // first move after, rather than in release.
        level.activeState.movingIndex = 0;
        level.activeState.dragging = false;
        level.backgroundState.movingIndex = 0;
        level.backgroundState.dragging = false;
        cancelDragPending = false;
    }

    // Moves a pair of coordinates by the pointer's travel since the last stored position.
    auto shift = [&](int &x, int &y, int lastX, int lastY) {
        set(x, x + p.x() - lastX);
        set(y, y + p.y() - lastY);
    };
    // The item each sort is moving (if any) follows the pointer; every sort
    // remembers where the pointer was.
    auto follow = [&](auto &items, auto &state) {
        if (items.contains(state.movingIndex)) {
            auto &item = items[state.movingIndex];
            shift(item.x, item.y, state.lastX, state.lastY);
        }
        state.lastX = p.x();
        state.lastY = p.y();
    };
    follow(level.placedBackgrounds, level.backgroundState);
    // A planned path belongs to its object: dragged, the object takes it along.
    if (level.placedActives.contains(level.activeState.movingIndex)) {
        // A drag from (10, 10) to (13, 15) moves every path point by (3, 5).
        const QPoint delta = p - QPoint(level.activeState.lastX, level.activeState.lastY);
        if (!delta.isNull()) {
            for (QPoint &point : level.placedActives[level.activeState.movingIndex].path)
                point += delta;
        }
    }
    follow(level.placedActives, level.activeState);
    follow(level.textItems, level.textState);
    follow(level.barItems, level.barState);
    // A text or bar on the screen stays inside the screen's play area.
    const QRect play = level.firstFrame.rect;
    auto keepInside = [&](auto &item, QSize size) {
        if (item.place != ItemPlace::Screen || play.isEmpty())
            return;
        // An item without a size is kept inside by the hit size instead: with a play area 176 wide
        // and a bar 40 wide, x stays within 0 to 136.
        size = size.isEmpty() ? QSize(kItemHitWidth, kItemHitHeight) : size;
        set(item.x, std::clamp(item.x, 0, std::max(0, play.width() - size.width())));
        set(item.y, std::clamp(item.y, 0, std::max(0, play.height() - size.height())));
    };
    if (level.textItems.contains(level.textState.movingIndex))
        keepInside(level.textItems[level.textState.movingIndex], QSize(kItemHitWidth, kItemHitHeight));
    if (level.barItems.contains(level.barState.movingIndex)) {
        BarItem &b = level.barItems[level.barState.movingIndex];
        keepInside(b, QSize(b.barWidth, b.barHeight));
    }

    // The pointer position as text, e.g. "120x45".
    return QStringLiteral("%1x%2").arg(p.x()).arg(p.y());
}

void LevelEditing::press(QPoint p)
{
    Level &level = m_project.current();
    // In path edit mode 1, a press adds a point to the edited object's path and does nothing else.
    // The message passed with it names the limit limits::pathPoints.
    if (m_project.pathEditMode == 1) {
        if (!level.placedActives.contains(editedObject))
            return;
        level.placedActives[editedObject].path.append(
            p, QStringLiteral("Путь объекта %1 уже содержит %2 точек: больше добавить нельзя")
                   .arg(editedObject)
                   .arg(limits::pathPoints));
        m_changed = true;
        return;
    }

    selectionRect = {};
    downPoint = p;
    // Each later hit replaces the earlier one, so within a sort the highest index under the
    // pointer wins.
    for (int k = 1; k <= level.placedBackgrounds.count(); ++k) {
        if (level.placedBackgrounds[k].visible && hitsBackground(level, k, p, false))
            level.backgroundState.movingIndex = k;
    }
    for (int k = 1; k <= level.placedActives.count(); ++k) {
        if (level.placedActives[k].visible && hitsActive(level, k, p)) {
            // An active wins over a background, a text over an active or background, and a bar
            // over every other sort, because the later loops clear the earlier sorts' choices.
            level.activeState.movingIndex = k;
            level.backgroundState.movingIndex = 0;
        }
    }
    for (int k = 1; k <= level.textItems.count(); ++k) {
        if (hitsText(level, k, p)) {
            level.textState.movingIndex = k;
            level.backgroundState.movingIndex = 0;
            level.barState.movingIndex = 0;
            level.activeState.movingIndex = 0;
        }
    }
    for (int k = 1; k <= level.barItems.count(); ++k) {
        if (hitsBar(level, k, p)) {
            level.barState.movingIndex = k;
            level.backgroundState.movingIndex = 0;
            level.textState.movingIndex = 0;
            level.activeState.movingIndex = 0;
        }
    }
}

int LevelEditing::click()
{
    Level &level = m_project.current();
    // Refuse before anything changes.
    if (level.backgroundState.dragging && level.placedBackgrounds.isFull())
        throw Error(QStringLiteral("На уровне уже %1 фоновых объектов: больше поставить нельзя").arg(limits::placed));
    if (level.activeState.dragging && level.placedActives.isFull())
        throw Error(QStringLiteral("На уровне уже %1 активных объектов: больше поставить нельзя").arg(limits::placed));

    int placed = 0;
    // One click can place both a background and an active if both drags are on.
    if (level.backgroundState.dragging) {
        PlacedBackground b;
        b.x = level.backgroundState.lastX;
        b.y = level.backgroundState.lastY;
        // One kind, in both of the fields that name it.
        b.kind = backgroundPick.kindIndex;
        b.kindRef = QString::number(b.kind);
        b.layer = backgroundPick.paletteIndex;
        b.picture = level.backgroundState.dragPicture;
        b.visible = true;
        level.placedBackgrounds.append(std::move(b), {});
        level.backgroundState.dragging = false;
        m_changed = true;
        ++placed;
    }
    if (level.activeState.dragging) {
        PlacedActive a;
        a.x = level.activeState.lastX;
        a.y = level.activeState.lastY;
        a.kindRef = activePick.kindRef;
        a.layer = activePick.paletteIndex;
        a.picture = level.activeState.dragPicture;
        a.kind = level.activeState.dragKind;
        a.visible = true;
        level.placedActives.append(std::move(a), {});
        level.activeState.dragging = false;
        m_changed = true;
        ++placed;
    }
    // A text or bar put down inside the screen frame goes on the screen, one
    // put down outside it on the level.
    auto putDown = [&](auto &item, QPoint at) {
        const QRect play = level.firstFrame.rect;
        const bool screen = play.contains(at);
        set(item.place, screen ? ItemPlace::Screen : ItemPlace::Level);
        if (screen)
            at -= play.topLeft();
        set(item.x, at.x());
        set(item.y, at.y());
    };
    if (level.textState.dragging) {
        const int s = textPick.kindRef.toInt();
        if (level.textItems.contains(s)) {
            putDown(level.textItems[s], {level.textState.lastX, level.textState.lastY});
            set(level.textItems[s].placed, true);
        }
        level.textState.dragging = false;
        // The drag counts as placed even if the picked text is no longer in the level; the flag is
        // cleared either way.
        ++placed;
    }
    if (level.barState.dragging) {
        const int s = barPick.kindRef.toInt();
        if (level.barItems.contains(s))
            putDown(level.barItems[s], {level.barState.lastX, level.barState.lastY});
        level.barState.dragging = false;
        ++placed;
    }
    // The count of drags ended by this click, from 0 to 4.
    return placed;
}

void LevelEditing::release()
{
    Level &level = m_project.current();
    // Every sort stops moving; drags from the palette are ended by the next move, after
    // cancelDragPending is set below.
    level.backgroundState.movingIndex = 0;
    level.activeState.movingIndex = 0;
    level.textState.movingIndex = 0;
    level.barState.movingIndex = 0;
    if (m_project.pathEditMode == 0)
        editedObject = 0;

    // The selection is taken at the press point, not where the pointer was released.
    for (int k = 1; k <= level.placedBackgrounds.count(); ++k) {
        const PlacedBackground &b = level.placedBackgrounds[k];
        if (b.visible && hitsBackground(level, k, downPoint, true)) {
            const BackgroundKind &kind = level.backgroundKinds[b.kind];
            // A background is selected as its index plus 1000; an active is selected by its plain
            // index.
            selectedObject = k + 1000;
            selectionRect = {b.x, b.y, b.x + b.width * kind.columns, b.y + b.height * kind.rows};
        }
    }
    // Actives are checked after backgrounds, so an active under the press point takes the
    // selection.
    for (int k = 1; k <= level.placedActives.count(); ++k) {
        const PlacedActive &a = level.placedActives[k];
        if (a.visible && hitsActive(level, k, downPoint)) {
            selectedObject = k;
            selectionRect = {a.x, a.y, a.x + a.width, a.y + a.height};
        }
    }
    cancelDragPending = true;
}

// Actives are checked after backgrounds, so an active under the point decides the menu. The plain
// index stored here is what deleteBackground and deleteActive read.
LevelMenu LevelEditing::contextMenu(QPoint p)
{
    const Level &level = m_project.current();
    LevelMenu menu = LevelMenu::None;
    for (int k = 1; k <= level.placedBackgrounds.count(); ++k) {
        if (level.placedBackgrounds[k].visible && hitsBackground(level, k, p, false)) {
            menu = LevelMenu::Background;
            selectedObject = k;
        }
    }
    for (int k = 1; k <= level.placedActives.count(); ++k) {
        if (level.placedActives[k].visible && hitsActive(level, k, p)) {
            menu = LevelMenu::Active;
            selectedObject = k;
        }
    }
    return menu;
}

void LevelEditing::deleteBackground()
{
    Level &level = m_project.current();
    // The background is hidden, not removed. The hit tests in press, release and contextMenu skip
    // hidden backgrounds.
    if (level.placedBackgrounds.contains(selectedObject))
        set(level.placedBackgrounds[selectedObject].visible, false);
    // No frame around what is gone.
    selectionRect = {};
}

void LevelEditing::deleteActive()
{
    Level &level = m_project.current();
    if (level.placedActives.contains(selectedObject))
        set(level.placedActives[selectedObject].visible, false);
    selectionRect = {};
}

QList<int> LevelEditing::backgroundsForProperties()
{
    const Level &level = m_project.current();
    QList<int> out;
    for (int k = 1; k <= level.placedBackgrounds.count(); ++k) {
        // Tested at the last press point rather than at the menu point.
        if (hitsBackground(level, k, downPoint, true))
            out << k;
        cancelDragPending = true;
    }
    return out;
}

QList<int> LevelEditing::activesForProperties() const
{
    const Level &level = m_project.current();
    QList<int> out;
    for (int k = 1; k <= level.placedActives.count(); ++k) {
        if (hitsActive(level, k, downPoint))
            out << k;
    }
    return out;
}

// Sets the movement and control of the object's kind, so every placed active of that kind changes
// with it.
void LevelEditing::applyMovement(int placed)
{
    Level &level = m_project.current();
    if (!level.placedActives.contains(placed))
        return;
    const int kind = level.placedActives[placed].kind;
    // movementType is only written for kinds within 1..limits::kinds, and control only for kinds
    // the level holds.
    if (kind >= 1 && kind <= limits::kinds)
        set(level.activeState.movementType[kind], level.activeState.movementChoice);
    if (level.activeKinds.contains(kind))
        set(level.activeKinds[kind].control, level.activeState.controlChoice);
}

void LevelEditing::setObstacle(int placed, int value)
{
    Level &level = m_project.current();
    if (!level.placedBackgrounds.contains(placed))
        return;
    const int kind = level.placedBackgrounds[placed].kind;
    // The obstacle value belongs to the kind, so every placed background of that kind changes with
    // it.
    if (level.backgroundKinds.contains(kind))
        set(level.backgroundKinds[kind].obstacle, value);
}

void LevelEditing::finishPath()
{
    Level &level = m_project.current();
    // Leaving path edit mode 1 means the next press selects objects again instead of adding
    // points.
    m_project.pathEditMode = 0;
    // The choice is also written to the edited object's kind, when the level holds that kind.
    level.activeState.controlChoice = QStringLiteral("2");
    if (level.placedActives.contains(editedObject)) {
        const int kind = level.placedActives[editedObject].kind;
        if (level.activeKinds.contains(kind))
            set(level.activeKinds[kind].control, level.activeState.controlChoice);
    }
}

void LevelEditing::removeLastPathPoint()
{
    Level &level = m_project.current();
    if (!level.placedActives.contains(editedObject))
        return;
    auto &path = level.placedActives[editedObject].path;
    // An empty path is left as it is, and m_changed is not set.
    if (path.count() > 0) {
        path.resize(path.count() - 1, {});
        m_changed = true;
    }
}

} // namespace torvane::level
