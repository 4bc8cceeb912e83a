/*
 * Lays out and draws the scenario pane's level table and edits the project's level list. The
 * geometry functions turn a 1-based level number into rectangles and points, and buttonAt and
 * contentHeight invert and sum them. addLevel, deleteLevel and moveLevel change levelCount and the
 * fixed level slots. Before slots move, deleteLevel and moveLevel rewrite every level number that
 * event code names, so conditions and level changes keep pointing at the same level. selectLevel
 * and applySelection keep selectedLevel and currentLevel equal, and the thumbnail functions read
 * and write one BMP per level under the project's objects folder.
 */
#include "core/shell/scenario.h"

#include "core/model/error.h"
#include "core/model/filenames.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

#include <functional>

namespace torvane::scenario {

namespace {

// A rectangle given as (left, top)-(right, bottom) with right and bottom
// exclusive, outlined one pixel inside those bounds and filled with the brush.
void frame(QPainter &p, int left, int top, int right, int bottom)
{
    // With an unantialiased one-pixel pen, drawRect outlines width + 1 by height + 1 pixels. The
    // minus one puts the right and bottom lines on right - 1 and bottom - 1.
    p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

} // namespace

QRect levelButton(int i, int levelCount)
{
    // Rows are rowHeight (97) apart from tableTop (32): button 1 starts at y 32, and button 2 at y
    // 129.
    const int top = tableTop + rowHeight * (i - 1);
    // Only the add-level button, one past the last level, is shorter. With two levels, button 3
    // spans y 226 to 258.
    return QRect(0, top, buttonWidth, i == levelCount + 1 ? addButtonHeight : rowHeight);
}

QRect thumbnail(int i)
{
    // Level 2's thumbnail has its top-left corner at (40, 137).
    return QRect(QPoint(40, 40 + rowHeight * (i - 1)), thumbnailSize);
}

QPoint caption(int i)
{
    // Level 2's caption is placed at (208, 145).
    return QPoint(208, 48 + rowHeight * (i - 1));
}

QString captionText(int i)
{
    return QStringLiteral("Этап №%1").arg(i);
}

int buttonAt(QPoint panePos, int levelCount)
{
    // Buttons are stacked without gaps, so the row follows from y alone.
    if (panePos.x() < 0 || panePos.x() >= buttonWidth || panePos.y() < tableTop)
        return 0;
    // Integer division picks the row. For example, y = 231 gives (231 - 32) / 97 + 1 = 3.
    const int i = (panePos.y() - tableTop) / rowHeight + 1;
    // Rows past the add-level button hold no button.
    if (i > levelCount + 1)
        return 0;
    // The containment test is needed for the short add-level button. With two levels, y 270 falls
    // in row 3 by division, but it lies below the button's 33 pixels, so the result is 0.
    return levelButton(i, levelCount).contains(panePos) ? i : 0;
}

int contentHeight(int levelCount)
{
    // bottom() is inclusive, so + 1 gives the first pixel below the add-level button, and half a
    // row is added as margin. With two levels this is 258 + 1 + 48 = 307.
    return levelButton(levelCount + 1, levelCount).bottom() + 1 + rowHeight / 2;
}

void drawTable(QPainter &p, QSize surface, int levelCount)
{
    // save and restore keep the caller's pen, brush and hints unchanged after the table is drawn.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(QPoint(0, 0), surface), Qt::white);
    QPen pen(Qt::black);
    pen.setWidth(0);
    // A cosmetic pen of width 0 always draws one pixel wide, whatever transform the painter has.
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::white);
    // Each row's rectangles reach down to the end of the table and are filled
    // white, so a later row wipes the inside of the earlier ones: what remains
    // is one line at the top of each row and the column edges.
    const int bottom = rowHeight * levelCount + tableTop;
    for (int i = 1; i <= levelCount; ++i) {
        // Row i's rectangles start at 97i - 66, so row 1 starts at y 31 and row 2 at y 128. The
        // first rectangle's right edge, 185 exclusive, lands on x 184, which is also the second
        // rectangle's left edge, so the two columns share one line.
        frame(p, 33, rowHeight * i - 66, 185, bottom);
        frame(p, 184, rowHeight * i - 66, tableRight, bottom);
    }
    // These are drawn after the loop, so the first row's boxes (outlined from y 33 to 128) stay
    // whole above every row's fill. They are drawn even when levelCount is 0.
    frame(p, 33, 33, 185, 129);
    frame(p, 184, 33, tableRight, 129);
    p.restore();
}

void addLevel(Project &project)
{
    // The check comes before the increment, so a refused add leaves levelCount unchanged.
    if (project.levelCount >= limits::levels)
        throw Error(QStringLiteral("В проекте не может быть больше %1 уровней").arg(limits::levels));
    ++project.levelCount;
}

namespace {

const QString kGoToCaption = QStringLiteral("уровень = ");

// "{etap=N-1;}": the Java of a change to level N typed as a plain number.
int goToLevel(const QString &java)
{
    // Only a whole string of this exact form matches. "{etap=3-1;}" gives 3, while
    // "{etap=etap+1;}" gives 0. At most six digits are allowed, so toInt cannot overflow.
    static const QRegularExpression re(QStringLiteral("^\\{etap=(\\d{1,6})-1;\\}$"));
    const QRegularExpressionMatch m = re.match(java);
    // 0 means "not a plain level change". It can never be a real target, because levels start at
    // 1.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Rewrites the level numbers of every event of the project: old level n
// becomes newNumber(n).
void renumber(Project &project, const std::function<int(int)> &newNumber)
{
    // This matches level numbers inside names such as "etap1data" in "(etap1data.keyCode1==53)".
    // Only the digits, capture group 1, are replaced.
    static const QRegularExpression dataClass(QStringLiteral("etap(\\d{1,6})data"));
    auto rewrite = [&](QString &java) {
        QString out;
        qsizetype last = 0;
        auto it = dataClass.globalMatch(java);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // The text before each match is copied unchanged, up to where the digits start, and
            // then the new number is appended.
            out += java.mid(last, m.capturedStart(1) - last) + QString::number(newNumber(m.captured(1).toInt()));
            last = m.capturedEnd(1);
        }
        // last stays 0 only when nothing matched, so strings without a match are never rebuilt.
        if (last > 0)
            java = out + java.mid(last);
    };
    // Every level is visited, because an event in any level may name any other level.
    for (int n = 1; n <= project.levelCount; ++n) {
        for (EventRow &e : project.level(n).events) {
            rewrite(e.condition);
            for (int a = 1; a <= limits::actionColumns; ++a) {
                // A column without actions still has its raw actionCode rewritten directly, so no
                // stored text keeps an old number.
                if (!e.hasAction(a)) {
                    rewrite(e.actionCode[a]);
                    continue;
                }
                // The actions are copied, edited and then written back whole with setActions.
                QList<CellAction> actions = e.actions(a);
                for (CellAction &action : actions) {
                    rewrite(action.code);
                    // A plain level change contains no "etap<digits>data", so the rewrite above
                    // leaves it alone and it is handled here.
                    const int target = goToLevel(action.code);
                    if (target == 0)
                        continue;
                    const int moved = newNumber(target);
                    // An unchanged target leaves both the code and the caption untouched.
                    if (moved == target)
                        continue;
                    action.code = QStringLiteral("{etap=%1-1;}").arg(moved);
                    // Only a caption that still reads "уровень = <old number>" is renumbered. A
                    // caption in any other form stays as it is.
                    if (action.caption == kGoToCaption + QString::number(target))
                        action.caption = kGoToCaption + QString::number(moved);
                }
                e.setActions(a, actions);
            }
        }
    }
}

void requireLevel(const Project &project, int level)
{
    if (level < 1 || level > project.levelCount)
        throw Error(QStringLiteral("Уровня %1 нет в сценарии").arg(level));
}

} // namespace

void deleteLevel(Project &project, int level)
{
    requireLevel(project, level);
    // Checked after requireLevel, so a level number out of range gets the "no such level" message
    // instead.
    if (project.levelCount == 1)
        throw Error(QStringLiteral("Единственный уровень сценария удалить нельзя"));
    // A change to the deleted level keeps its number.
    renumber(project, [level](int n) { return n > level ? n - 1 : n; });
    // Every later slot, up to the fixed limit, moves up by one.
    for (int n = level; n < limits::levels; ++n)
        project.level(n) = std::move(project.level(n + 1));
    // The last slot was moved from, so it is reset to an empty Level.
    project.level(limits::levels) = Level();
    --project.levelCount;
    // A selection past the deleted level moves up with its level. Selecting the last level and
    // then deleting it moves the selection to the new last level. For example, with 3 levels and
    // level 3 selected, deleting level 3 leaves level 2 selected.
    if (project.selectedLevel > level || project.selectedLevel > project.levelCount)
        --project.selectedLevel;
    applySelection(project);
}

void moveLevel(Project &project, int level, int delta)
{
    requireLevel(project, level);
    const int other = level + delta;
    // The target must be a level that exists. The same check refuses a delta that would jump past
    // the first or last level.
    if (other < 1 || other > project.levelCount)
        throw Error(delta < 0 ? QStringLiteral("Уровень %1 уже первый").arg(level)
                              : QStringLiteral("Уровень %1 уже последний").arg(level));
    // The renumbering is a swap: numbers naming `level` become `other` and the reverse, and every
    // other number stays. It runs before the slots swap, for the same reason as in deleteLevel.
    renumber(project, [level, other](int n) { return n == level ? other : n == other ? level : n; });
    std::swap(project.level(level), project.level(other));
    // The selection follows the level it was on.
    if (project.selectedLevel == level)
        project.selectedLevel = other;
    else if (project.selectedLevel == other)
        project.selectedLevel = level;
    applySelection(project);
}

int actionsGoingTo(const Project &project, int level)
{
    int count = 0;
    // Level changes are counted in every level, including those inside `level` itself.
    for (int n = 1; n <= project.levelCount; ++n) {
        for (const EventRow &e : project.level(n).events) {
            for (int a = 1; a <= limits::actionColumns; ++a) {
                for (const CellAction &action : e.actions(a))
                    count += goToLevel(action.code) == level ? 1 : 0;
            }
        }
    }
    return count;
}

void selectLevel(Project &project, int level)
{
    if (level < 1 || level > project.levelCount)
        throw Error(QStringLiteral("Уровня %1 нет в сценарии").arg(level));
    project.selectedLevel = level;
    applySelection(project);
}

void applySelection(Project &project)
{
    project.currentLevel = project.selectedLevel;
}

QString thumbnailFile(const QString &projectDir, int level)
{
    return joinPath(projectDir, QStringLiteral("objects"), QStringLiteral("etap%1.bmp").arg(level));
}

void saveThumbnail(const QImage &picture, const QString &projectDir, int level)
{
    const QString file = thumbnailFile(projectDir, level);
    // The objects folder may not exist yet. A failed mkpath shows up as a failed save below.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // A null picture is refused without trying to write it.
    if (picture.isNull() || !picture.save(file, "BMP"))
        throw Error(QStringLiteral("Не удалось записать миниатюру уровня %1").arg(QDir::toNativeSeparators(file)));
}

QImage loadThumbnail(const QString &projectDir, int level)
{
    const QString file = thumbnailFile(projectDir, level);
    // The BMP format is forced. errorString tells why a read failed.
    QImageReader reader(file, "BMP");
    QImage image = reader.read();
    if (image.isNull())
        throw Error(QStringLiteral("Не удалось прочитать миниатюру уровня %1: %2")
                        .arg(QDir::toNativeSeparators(file), reader.errorString()));
    return image;
}

} // namespace torvane::scenario
