#include "level/levelediting.h"

#include "model/error.h"

namespace torvane::level {

void LevelEditing::start()
{
    Level &level = m_project.current();
    level.fonLevel.dragging = false;
    level.activeLevel.dragging = false;
}

void LevelEditing::reset()
{
    palettePointer = {};
    fonPick = activePick = textPick = barPick = Pick();
    downPoint = {};
    cancelDragPending = false;
    selectedObject = 0;
    selectionRect = {};
    editedObject = 0;
}

SlotSort LevelEditing::paletteRelease(const QList<PaletteSlot> &palette)
{
    const int n = slotAt(palette, palettePointer);
    if (n == 0)
        return SlotSort::None;
    const PaletteSlot &slot = palette[n - 1];
    Level &level = m_project.current();
    const int s = slot.kind;
    const QString ref = QString::number(s);
    // A palette built for another level may name kinds this level lacks.
    switch (slot.sort) {
    case SlotSort::Background:
        if (!level.fonKinds.contains(s))
            return SlotSort::None;
        level.fonLevel.dragging = true;
        level.fonLevel.dragPicture = level.fonKinds[s].bmpName;
        fonPick = {ref, level.fonKinds[s].paletteIndex, level.fonKinds[s].kindIndex};
        break;
    case SlotSort::Active:
        if (!level.activeKinds.contains(s))
            return SlotSort::None;
        level.activeLevel.dragging = true;
        level.activeLevel.dragKind = level.activeKinds[s].kindIndex;
        level.activeLevel.dragPicture = level.activeKinds[s].bmpName;
        activePick = {ref, level.activeKinds[s].paletteIndex, level.activeKinds[s].kindIndex};
        break;
    case SlotSort::Text:
        if (!level.textItems.contains(s))
            return SlotSort::None;
        level.textLevel.dragging = true;
        textPick = {ref, level.textItems[s].paletteIndex, 0};
        break;
    case SlotSort::Bar: {
        if (!level.lineItems.contains(s))
            return SlotSort::None;
        const int index = level.lineItems[s].index;
        level.lineLevel.dragging = true;
        barPick = {ref, level.lineItems[s].paletteIndex, index};
        level.lineLevel.dragPicture = level.lineItems.contains(index) ? level.lineItems[index].name : QString();
        break;
    }
    case SlotSort::None:
        return SlotSort::None;
    }
    return slot.sort;
}

QString LevelEditing::move(QPoint p)
{
    Level &level = m_project.current();
    if (cancelDragPending) {
        level.activeLevel.movingIndex = 0;
        level.activeLevel.dragging = false;
        level.fonLevel.movingIndex = 0;
        level.fonLevel.dragging = false;
        cancelDragPending = false;
    }

    auto shift = [&](int &x, int &y, int lastX, int lastY) {
        set(x, x + p.x() - lastX);
        set(y, y + p.y() - lastY);
    };
    if (level.fonPlaced.contains(level.fonLevel.movingIndex)) {
        Tfon2 &b = level.fonPlaced[level.fonLevel.movingIndex];
        shift(b.x, b.y, level.fonLevel.lastX, level.fonLevel.lastY);
    }
    level.fonLevel.lastX = p.x();
    level.fonLevel.lastY = p.y();
    if (level.activePlaced.contains(level.activeLevel.movingIndex)) {
        Tactive2 &a = level.activePlaced[level.activeLevel.movingIndex];
        shift(a.x, a.y, level.activeLevel.lastX, level.activeLevel.lastY);
    }
    level.activeLevel.lastX = p.x();
    level.activeLevel.lastY = p.y();
    if (level.textItems.contains(level.textLevel.movingIndex)) {
        Ttext1 &t = level.textItems[level.textLevel.movingIndex];
        shift(t.x, t.y, level.textLevel.lastX, level.textLevel.lastY);
    }
    level.textLevel.lastX = p.x();
    level.textLevel.lastY = p.y();
    if (level.lineItems.contains(level.lineLevel.movingIndex)) {
        Tline1 &b = level.lineItems[level.lineLevel.movingIndex];
        shift(b.x, b.y, level.lineLevel.lastX, level.lineLevel.lastY);
    }
    level.lineLevel.lastX = p.x();
    level.lineLevel.lastY = p.y();

    return QStringLiteral("%1x%2").arg(p.x()).arg(p.y());
}

void LevelEditing::press(QPoint p)
{
    Level &level = m_project.current();
    if (m_project.pathEditMode == 1) {
        if (!level.activePlaced.contains(editedObject))
            return;
        level.activePlaced[editedObject].path.append(
            p, QStringLiteral("Путь объекта %1 уже содержит %2 точек: больше добавить нельзя")
                   .arg(editedObject)
                   .arg(limits::pathPoints));
        m_changed = true;
        return;
    }

    selectionRect = {};
    downPoint = p;
    for (int k = 1; k <= level.fonPlaced.count(); ++k) {
        if (level.fonPlaced[k].visible && hitsBackground(level, k, p, false))
            level.fonLevel.movingIndex = k;
    }
    for (int k = 1; k <= level.activePlaced.count(); ++k) {
        if (level.activePlaced[k].visible && hitsActive(level, k, p)) {
            level.activeLevel.movingIndex = k;
            level.fonLevel.movingIndex = 0;
        }
    }
    for (int k = 1; k <= level.textItems.count(); ++k) {
        if (hitsText(level, k, p)) {
            level.textLevel.movingIndex = k;
            level.fonLevel.movingIndex = 0;
            level.lineLevel.movingIndex = 0;
            level.activeLevel.movingIndex = 0;
        }
    }
    for (int k = 1; k <= level.lineItems.count(); ++k) {
        if (hitsBar(level, k, p)) {
            level.lineLevel.movingIndex = k;
            level.fonLevel.movingIndex = 0;
            level.textLevel.movingIndex = 0;
            level.activeLevel.movingIndex = 0;
        }
    }
}

int LevelEditing::click()
{
    Level &level = m_project.current();
    // Refuse before anything changes.
    if (level.fonLevel.dragging && level.fonPlaced.isFull())
        throw Error(QStringLiteral("На уровне уже %1 фоновых объектов: больше поставить нельзя").arg(limits::placed));
    if (level.activeLevel.dragging && level.activePlaced.isFull())
        throw Error(QStringLiteral("На уровне уже %1 активных объектов: больше поставить нельзя").arg(limits::placed));

    int placed = 0;
    if (level.fonLevel.dragging) {
        Tfon2 b;
        b.x = level.fonLevel.lastX;
        b.y = level.fonLevel.lastY;
        b.kindRef = fonPick.kindRef;
        b.layer = fonPick.paletteIndex;
        b.kind = fonPick.kindIndex;
        b.picture = level.fonLevel.dragPicture;
        b.visible = true;
        level.fonPlaced.append(std::move(b), {});
        level.fonLevel.dragging = false;
        m_changed = true;
        ++placed;
    }
    if (level.activeLevel.dragging) {
        Tactive2 a;
        a.x = level.activeLevel.lastX;
        a.y = level.activeLevel.lastY;
        a.kindRef = activePick.kindRef;
        a.layer = activePick.paletteIndex;
        a.picture = level.activeLevel.dragPicture;
        a.kind = level.activeLevel.dragKind;
        a.visible = true;
        level.activePlaced.append(std::move(a), {});
        level.activeLevel.dragging = false;
        m_changed = true;
        ++placed;
    }
    if (level.textLevel.dragging) {
        const int s = textPick.kindRef.toInt();
        if (level.textItems.contains(s)) {
            set(level.textItems[s].x, level.textLevel.lastX);
            set(level.textItems[s].y, level.textLevel.lastY);
        }
        level.textLevel.dragging = false;
        ++placed;
    }
    if (level.lineLevel.dragging) {
        const int s = barPick.kindRef.toInt();
        if (level.lineItems.contains(s)) {
            set(level.lineItems[s].x, level.lineLevel.lastX);
            set(level.lineItems[s].y, level.lineLevel.lastY);
        }
        level.lineLevel.dragging = false;
        ++placed;
    }
    return placed;
}

void LevelEditing::release()
{
    Level &level = m_project.current();
    level.fonLevel.movingIndex = 0;
    level.activeLevel.movingIndex = 0;
    level.textLevel.movingIndex = 0;
    level.lineLevel.movingIndex = 0;
    if (m_project.pathEditMode == 0)
        editedObject = 0;

    for (int k = 1; k <= level.fonPlaced.count(); ++k) {
        const Tfon2 &b = level.fonPlaced[k];
        if (b.visible && hitsBackground(level, k, downPoint, true)) {
            const Tfon1 &kind = level.fonKinds[b.kind];
            selectedObject = k + 1000;
            selectionRect = {b.x, b.y, b.x + b.width * kind.columns, b.y + b.height * kind.rows};
        }
    }
    for (int k = 1; k <= level.activePlaced.count(); ++k) {
        const Tactive2 &a = level.activePlaced[k];
        if (a.visible && hitsActive(level, k, downPoint)) {
            selectedObject = k;
            selectionRect = {a.x, a.y, a.x + a.width, a.y + a.height};
        }
    }
    cancelDragPending = true;
}

LevelMenu LevelEditing::contextMenu(QPoint p)
{
    const Level &level = m_project.current();
    LevelMenu menu = LevelMenu::None;
    for (int k = 1; k <= level.fonPlaced.count(); ++k) {
        if (level.fonPlaced[k].visible && hitsBackground(level, k, p, false)) {
            menu = LevelMenu::Background;
            selectedObject = k;
        }
    }
    for (int k = 1; k <= level.activePlaced.count(); ++k) {
        if (level.activePlaced[k].visible && hitsActive(level, k, p)) {
            menu = LevelMenu::Active;
            selectedObject = k;
        }
    }
    return menu;
}

void LevelEditing::deleteBackground()
{
    Level &level = m_project.current();
    if (level.fonPlaced.contains(selectedObject))
        set(level.fonPlaced[selectedObject].visible, false);
    // No frame around what is gone.
    selectionRect = {};
}

void LevelEditing::deleteActive()
{
    Level &level = m_project.current();
    if (level.activePlaced.contains(selectedObject))
        set(level.activePlaced[selectedObject].visible, false);
    selectionRect = {};
}

QList<int> LevelEditing::backgroundsForProperties()
{
    const Level &level = m_project.current();
    QList<int> out;
    for (int k = 1; k <= level.fonPlaced.count(); ++k) {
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
    for (int k = 1; k <= level.activePlaced.count(); ++k) {
        if (hitsActive(level, k, downPoint))
            out << k;
    }
    return out;
}

void LevelEditing::applyMovement(int placed)
{
    Level &level = m_project.current();
    if (!level.activePlaced.contains(placed))
        return;
    const int kind = level.activePlaced[placed].kind;
    if (kind >= 1 && kind <= limits::kinds)
        set(level.activeLevel.movementType[kind], level.activeLevel.movementChoice);
    if (level.activeKinds.contains(kind))
        set(level.activeKinds[kind].control, level.activeLevel.controlChoice);
}

void LevelEditing::setObstacle(int placed, int value)
{
    Level &level = m_project.current();
    if (!level.fonPlaced.contains(placed))
        return;
    const int kind = level.fonPlaced[placed].kind;
    if (level.fonKinds.contains(kind))
        set(level.fonKinds[kind].obstacle, value);
}

void LevelEditing::finishPath()
{
    Level &level = m_project.current();
    m_project.pathEditMode = 0;
    level.activeLevel.controlChoice = QStringLiteral("2");
    if (level.activePlaced.contains(editedObject)) {
        const int kind = level.activePlaced[editedObject].kind;
        if (level.activeKinds.contains(kind))
            set(level.activeKinds[kind].control, level.activeLevel.controlChoice);
    }
}

void LevelEditing::removeLastPathPoint()
{
    Level &level = m_project.current();
    if (!level.activePlaced.contains(editedObject))
        return;
    auto &path = level.activePlaced[editedObject].path;
    if (path.count() > 0) {
        path.resize(path.count() - 1, {});
        m_changed = true;
    }
}

} // namespace torvane::level
