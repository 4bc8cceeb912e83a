/*
 * Implements the model's checked accessors. Animation frames are addressed by slot, direction and
 * mode as one flat array offset. The first action of an events cell lives in the row's three
 * parallel arrays and any further ones in moreActions. Levels are looked up by their 1-based
 * number. Content can be reset in place, and a kind name can be validated.
 */
#include "core/model/project.h"

#include "core/model/error.h"
#include "core/model/textfile.h"

namespace torvane {

int Animation::offset(int slot, int direction, int mode)
{
    if (slot < 1 || slot > limits::animationSlots || direction < 1 || direction > limits::directions || mode < 1
        || mode > limits::modes)
        throw Error(QStringLiteral("Кадр (ячейка %1, направление %2, режим %3) вне таблицы анимации")
                        .arg(slot)
                        .arg(direction)
                        .arg(mode));
    // Each slot spans 16 entries and each direction 4, so the result runs from 0 to 95. For
    // example, slot 2, direction 3, mode 1 gives 16 + 8 + 0 = 24.
    return (slot - 1) * 16 + (direction - 1) * 4 + (mode - 1);
}

CellAction EventRow::action(int column, int index) const
{
    if (index < 1 || index > actionCount(column))
        throw Error(QStringLiteral("В ячейке столбца %1 нет действия %2 (действий: %3)")
                        .arg(column)
                        .arg(index)
                        .arg(actionCount(column)));
    // Action 1 is assembled from the three first-action arrays. Action k ≥ 2 is
    // moreActions[column][k - 2], so action 3 is element 1.
    if (index == 1)
        return {actionCaptions[column], actionCode[column], actionRefs[column]};
    return moreActions[column][index - 2];
}

QList<CellAction> EventRow::actions(int column) const
{
    QList<CellAction> all;
    for (int k = 1; k <= actionCount(column); ++k)
        all.append(action(column, k));
    return all;
}

void EventRow::setActions(int column, const QList<CellAction> &actions)
{
    if (actions.size() > limits::cellActions)
        throw Error(QStringLiteral("В ячейке помещается не больше %1 действий").arg(limits::cellActions));
    // An action always has a caption: it is what marks the cell.
    for (const CellAction &a : actions) {
        if (a.caption.isEmpty())
            throw Error(QStringLiteral("Действие без подписи в ячейке столбца %1").arg(column));
    }
    // An empty list yields a default CellAction here. Its empty caption makes hasAction false, and
    // mid(1) empties moreActions, so the cell ends up with no action.
    const CellAction first = actions.value(0);
    actionCaptions[column] = first.caption;
    actionCode[column] = first.code;
    actionRefs[column] = first.refs;
    moreActions[column] = actions.mid(1);
}

Project::Project()
{
    // Each level is allocated once here. resetContent later overwrites the pointed-to levels
    // rather than replacing the pointers.
    for (auto &l : m_levels)
        l = std::make_unique<Level>();
}

Level &Project::level(int number)
{
    // Delegates to the const overload so that the range check lives in one place.
    return const_cast<Level &>(std::as_const(*this).level(number));
}

const Level &Project::level(int number) const
{
    if (number < 1 || number > limits::levels)
        throw Error(QStringLiteral("Уровень %1 вне диапазона 1..%2").arg(number).arg(limits::levels));
    return *m_levels[static_cast<size_t>(number - 1)];
}

void Project::resetContent()
{
    for (auto &l : m_levels)
        *l = Level();
    // The scenario shrinks back to a single level, which is both selected and current.
    levelCount = 1;
    selectedLevel = 1;
    currentLevel = 1;
    importFile.clear();
    importPicture.clear();
    pathEditMode = 0;
    game = GameSettings();
}

} // namespace torvane

namespace torvane {

QString kindNameError(const QString &name)
{
    const QString shown = printableExcerpt(name);
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("Имя «%1» содержит управляющий символ").arg(shown);
    }
    // trimmed() strips whitespace at both ends, so any difference means the name has leading or
    // trailing whitespace.
    if (name.trimmed() != name)
        return QStringLiteral("Имя «%1» начинается или кончается пробелом").arg(shown);
    if (name.size() > kKindNameLimit)
        return QStringLiteral("Имя «%1» длиннее %2 знаков").arg(shown).arg(kKindNameLimit);
    try {
        // The encoding result is discarded. The call only serves to raise Error for a character
        // Windows-1251 cannot hold, and that message is returned as is.
        encode1251(name);
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace torvane
