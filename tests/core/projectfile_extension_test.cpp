// The block after the last level: game settings, the movement types of every
// kind and the planned paths. Files without it (written before it existed)
// open as they always did; a reader of the level blocks alone still reads
// every value of files written now.

#include "tests/core/fixtures.h"
#include "core/events/catalogue.h"
#include "core/model/error.h"
#include "core/model/objectimport.h"
#include "core/model/projectfile.h"
#include "core/model/textfile.h"

#include <QDir>
#include <QFile>
#include <QSize>

using namespace torvane;

namespace {

// Checks that the block a project file carries after its last level block round-trips everything
// the level blocks cannot hold, while those level blocks stay readable by a reader built from the
// layout alone. fillProject builds a two-level project through ImportFixture. Each test saves it,
// then either reopens it with openProject and compares the model and the bytes projectFileBytes
// writes again, or edits the saved bytes to imitate an older block version, a malformed block or a
// cut file. LayoutReader walks the level blocks line by line, and expectLayoutValues matches what
// it read against the Project model. Refusal tests check the Error message and that the project
// already open stays unchanged.
QString projectFile(const Project &p) { return QDir(p.projectDir).filePath(QStringLiteral("project.prg")); }

// ---- A reader of the level blocks, written from the file's layout alone ----
//
// It knows the signature, "numb_level", the level count and the ten sections of
// a level block, reads them the way the layout says (keyword lines of the first
// six sections compared, blank lines before number lines skipped, past the end
// empty texts and zeros), and stops after the last level.

struct LayoutKind {
    // One kind entry: the object file line, a user line (the obstacle number for background kinds,
    // the control text for active kinds, as expectLayoutValues compares them) and a palette
    // number.
    QString file, user;
    int palette = 0;
};
// One placed object in the nine-line order placed() reads.
struct LayoutPlaced {
    QString kindRef;
    int x = 0, y = 0, layer = 0, kind = 0;
    QString picture;
    int width = 0, height = 0;
    // Set true only when its line is exactly "TRUE".
    bool visible = false;
};
struct LayoutText {
    int palette = 0;
    // Six numbers, compared in order with fontType, fontSize, bold, italic, underline and color.
    QList<int> style;
    int x = 0, y = 0;
    QStringList lines;
};
struct LayoutBar {
    int palette = 0, index = 0;
    QString name;
    int width = 0, height = 0;
    QString direction;
    int x = 0, y = 0;
};
struct LayoutRow {
    QString condition, caption, kind;
    // Filled from the "action" section as 40 lines, a code line then a caption line for each
    // column.
    QStringList actions; // code, caption of columns 1..20
};
struct LayoutLevel {
    int palette = 0;
    QList<LayoutKind> backgroundKinds, activeKinds;
    QList<LayoutPlaced> placedBackgrounds, placedActives;
    QList<int> movement;
    QList<LayoutText> texts;
    QList<LayoutBar> bars;
    QList<LayoutRow> rows;
};

// Keeps all decoded lines and a cursor m_next; every read moves the cursor forward, so the order
// of calls in level() is the file's layout.
class LayoutReader {
public:
    // Splitting on CRLF after the windows-1251 decode gives an empty last element when the file
    // ends with a line end; dropping it lets rest() end at "end".
    explicit LayoutReader(const QByteArray &bytes) : m_lines(decode1251(bytes).split(QStringLiteral("\r\n")))
    {
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast(); // after the last line end
    }

    // Skips the signature and keyword lines without checking them and reads as many level blocks
    // as the count says.
    QList<LayoutLevel> read()
    {
        line(); // signature
        line(); // "numb_level"
        const int levels = number();
        QList<LayoutLevel> out;
        for (int n = 0; n < levels; ++n)
            out.append(level());
        return out;
    }
    // The lines not read.
    QStringList rest() const { return m_lines.mid(m_next); }

private:
    // Past the end it returns an empty text and leaves the cursor where it is, so a short file
    // reads as empty texts instead of failing.
    QString line() { return m_next < m_lines.size() ? m_lines[m_next++] : QString(); }
    // Skips blank lines before the number; at the end of the lines it gives 0. After line() the
    // cursor equals the 1-based number of the line just read, which is what the failure message
    // reports.
    int number()
    {
        QString l;
        do {
            if (m_next >= m_lines.size())
                return 0;
            l = line();
        } while (l.trimmed().isEmpty());
        bool ok = false;
        const int v = l.trimmed().toInt(&ok);
        EXPECT_TRUE(ok) << "not a number at line " << m_next << ": " << l.toStdString();
        return v;
    }
    LayoutPlaced placed()
    {
        LayoutPlaced p;
        p.kindRef = line();
        p.x = number();
        p.y = number();
        p.layer = number();
        p.kind = number();
        p.picture = line();
        p.width = number();
        p.height = number();
        p.visible = line() == QLatin1String("TRUE");
        return p;
    }
    LayoutKind kind()
    {
        LayoutKind k;
        k.file = line();
        k.user = line();
        k.palette = number();
        return k;
    }

    // Each of the first six sections is read only when its keyword line matches, but the keyword
    // line is used up either way. A mismatched "fon" leaves b and p at 0, so no background kinds
    // or placed backgrounds are read.
    LayoutLevel level()
    {
        LayoutLevel l;
        l.palette = number();
        // b and p count background kinds and placed backgrounds; q counts placed actives and a
        // counts active kinds.
        int b = 0, p = 0, q = 0, a = 0;
        if (line() == QLatin1String("fon")) {
            b = number();
            p = number();
        }
        if (line() == QLatin1String("fon_gr")) {
            for (int k = 0; k < b; ++k)
                l.backgroundKinds.append(kind());
        }
        if (line() == QLatin1String("fon_ob")) {
            for (int k = 0; k < p; ++k)
                l.placedBackgrounds.append(placed());
        }
        if (line() == QLatin1String("active")) {
            q = number();
            a = number();
        }
        // The movement numbers come before "active_gr", one per placed active (q), not one per
        // kind. With three kinds and one placed active, only entry 1 is here.
        for (int k = 0; k < q; ++k)
            l.movement.append(number());
        if (line() == QLatin1String("active_gr")) {
            for (int k = 0; k < a; ++k)
                l.activeKinds.append(kind());
        }
        // Placed actives use q again, the same count as the movement numbers.
        if (line() == QLatin1String("active_ob")) {
            for (int k = 0; k < q; ++k)
                l.placedActives.append(placed());
        }
        // From here on, keyword lines are skipped without being compared.
        line(); // "text"
        const int texts = number();
        for (int k = 0; k < texts; ++k) {
            LayoutText t;
            t.palette = number();
            for (int i = 0; i < 6; ++i)
                t.style.append(number());
            t.x = number();
            t.y = number();
            // A count, then that many text lines taken as they stand, blank ones included.
            const int n = number();
            for (int i = 0; i < n; ++i)
                t.lines.append(line());
            l.texts.append(t);
        }
        line(); // "lines"
        const int bars = number();
        for (int k = 0; k < bars; ++k) {
            LayoutBar r;
            r.palette = number();
            r.index = number();
            r.name = line();
            r.width = number();
            r.height = number();
            r.direction = line();
            r.x = number();
            r.y = number();
            l.bars.append(r);
        }
        line(); // "events"
        const int rows = number();
        for (int e = 0; e < rows; ++e) {
            LayoutRow r;
            r.condition = line();
            r.caption = line();
            r.kind = line();
            l.rows.append(r);
        }
        // The action rows come after all event rows, so they are matched to rows by position.
        line(); // "action"
        const int actionRows = number();
        for (int e = 0; e < actionRows; ++e) {
            QStringList pairs;
            // Twenty columns of a code and a caption each make 40 lines per row.
            for (int c = 0; c < 40; ++c)
                pairs.append(line());
            // Action rows beyond the event count are still read, to keep the cursor in place, but
            // are dropped.
            if (e < l.rows.size())
                l.rows[e].actions = pairs;
        }
        return l;
    }

    QStringList m_lines;
    // Index of the next unread line; rest() starts here.
    qsizetype m_next = 0;
};

// The model tables are indexed from 1 and the read lists from 0, hence read[k - 1] against
// model[k].
template <typename Placed>
void expectPlaced(const QList<LayoutPlaced> &read, const Table<Placed, limits::placed> &model, int level)
{
    ASSERT_EQ(read.size(), model.count()) << "level " << level;
    for (int k = 1; k <= model.count(); ++k) {
        const LayoutPlaced &r = read[k - 1];
        const Placed &m = model[k];
        EXPECT_EQ(r.kindRef, m.kindRef);
        EXPECT_EQ(QPoint(r.x, r.y), QPoint(m.x, m.y));
        EXPECT_EQ(r.layer, m.layer);
        EXPECT_EQ(r.kind, m.kind);
        EXPECT_EQ(r.picture, m.picture);
        EXPECT_EQ(QSize(r.width, r.height), QSize(m.width, m.height));
        EXPECT_EQ(r.visible, m.visible) << "level " << level << " placed " << k;
    }
}

// Every value the level blocks hold, compared with the model they were written from.
void expectLayoutValues(const QList<LayoutLevel> &read, const Project &p)
{
    // ASSERT stops the comparison before the index loops can run past either side when the level
    // counts differ.
    ASSERT_EQ(read.size(), p.levelCount);
    for (int n = 1; n <= p.levelCount; ++n) {
        const LayoutLevel &r = read[n - 1];
        const Level &l = p.level(n);
        EXPECT_EQ(r.palette, l.paletteCount);
        ASSERT_EQ(r.backgroundKinds.size(), l.backgroundKinds.count());
        for (int k = 1; k <= l.backgroundKinds.count(); ++k) {
            EXPECT_EQ(r.backgroundKinds[k - 1].file, l.backgroundKinds[k].objectFile);
            // The obstacle is written as its decimal text, so it is compared as a string.
            EXPECT_EQ(r.backgroundKinds[k - 1].user, QString::number(l.backgroundKinds[k].obstacle));
            EXPECT_EQ(r.backgroundKinds[k - 1].palette, l.backgroundKinds[k].paletteIndex);
        }
        expectPlaced(r.placedBackgrounds, l.placedBackgrounds, n);
        // Only as many movement entries as placed actives: types set for kinds beyond that count
        // are checked by the round-trip test, not here.
        ASSERT_EQ(r.movement.size(), l.placedActives.count());
        for (int k = 1; k <= l.placedActives.count(); ++k)
            EXPECT_EQ(r.movement[k - 1], l.activeState.movementType[k]) << "level " << n << " entry " << k;
        ASSERT_EQ(r.activeKinds.size(), l.activeKinds.count());
        for (int k = 1; k <= l.activeKinds.count(); ++k) {
            EXPECT_EQ(r.activeKinds[k - 1].file, l.activeKinds[k].objectFile);
            EXPECT_EQ(r.activeKinds[k - 1].user, l.activeKinds[k].control);
            EXPECT_EQ(r.activeKinds[k - 1].palette, l.activeKinds[k].paletteIndex);
        }
        expectPlaced(r.placedActives, l.placedActives, n);
        ASSERT_EQ(r.texts.size(), l.textItems.count());
        for (int k = 1; k <= l.textItems.count(); ++k) {
            const TextItem &t = l.textItems[k];
            EXPECT_EQ(r.texts[k - 1].palette, t.paletteIndex);
            EXPECT_EQ(r.texts[k - 1].style, (QList<int>{t.fontType, t.fontSize, t.bold, t.italic, t.underline, t.color}));
            EXPECT_EQ(QPoint(r.texts[k - 1].x, r.texts[k - 1].y), QPoint(t.x, t.y));
            QStringList lines;
            for (const QString &s : t.lines)
                lines << s;
            EXPECT_EQ(r.texts[k - 1].lines, lines);
        }
        ASSERT_EQ(r.bars.size(), l.barItems.count());
        for (int k = 1; k <= l.barItems.count(); ++k) {
            const BarItem &b = l.barItems[k];
            const LayoutBar &rb = r.bars[k - 1];
            EXPECT_EQ(rb.palette, b.paletteIndex);
            EXPECT_EQ(rb.index, b.index);
            EXPECT_EQ(rb.name, b.name);
            EXPECT_EQ(QSize(rb.width, rb.height), QSize(b.barWidth, b.barHeight));
            EXPECT_EQ(rb.direction, b.direction);
            EXPECT_EQ(QPoint(rb.x, rb.y), QPoint(b.x, b.y));
        }
        ASSERT_EQ(r.rows.size(), l.eventCount());
        for (int e = 1; e <= l.eventCount(); ++e) {
            const EventRow &m = l.events[e];
            const LayoutRow &rr = r.rows[e - 1];
            // Conditions of collision and detection open in their current form.
            EXPECT_EQ(currentObjectTest(rr.condition), m.condition);
            EXPECT_EQ(rr.caption, m.caption);
            EXPECT_EQ(rr.kind, m.kind);
            ASSERT_EQ(rr.actions.size(), 40);
            for (int c = 1; c <= limits::actionColumns; ++c) {
                EXPECT_EQ(rr.actions[2 * (c - 1)], m.actionCode[c]);
                EXPECT_EQ(rr.actions[2 * (c - 1) + 1], m.actionCaptions[c]);
            }
        }
    }
}

// Two levels holding every sort, with what only the block after the levels
// keeps: movement types of kinds beyond the placed actives, planned paths and
// the game settings.
void fillProject(ImportFixture &f)
{
    // Both levels must exist before importing, since imports go to currentLevel.
    Project &p = f.project;
    p.levelCount = 2;
    p.currentLevel = 1;
    // The three imports of hero.oba give level 1 its three active kinds, which the control, name
    // and movement settings below rely on.
    for (const char *file : {"map.obf", "hero.oba", "hero.oba", "hero.oba", "hello.obt", "life.obl"})
        f.import(QLatin1String(file));
    Level &l = p.level(1);
    l.backgroundKinds[1].obstacle = 1;
    // 400 is kept as the highest accepted tile; the malformed-block test turns it into 401 to get
    // a refusal.
    l.backgroundKinds[1].solidTiles = {1, 4, 400};
    l.activeKinds[3].control = QStringLiteral("2");
    // A name with non-Latin letters and quotation marks, checked to come back unchanged after
    // reopening.
    l.activeKinds[2].name = QStringLiteral("Призрак «Ночной»");
    l.backgroundKinds[1].name = QStringLiteral("Stena");
    PlacedBackground b;
    b.kindRef = QStringLiteral("1");
    b.kind = 1;
    b.layer = l.backgroundKinds[1].paletteIndex;
    b.picture = l.backgroundKinds[1].bmpName;
    b.x = -3;
    b.y = 9;
    b.width = 16;
    b.height = 8;
    // A placed background the layout stores with visible false.
    l.placedBackgrounds.append(b, {}); // deleted: visible false
    PlacedActive a;
    a.kindRef = QStringLiteral("3");
    a.kind = 3;
    a.layer = l.activeKinds[3].paletteIndex;
    a.picture = l.activeKinds[3].bmpName;
    a.x = 100;
    a.y = -5;
    a.visible = true;
    // Point i is (7i, −i), so the last of 40 points is (273, −39), as the round-trip tests expect
    // at path[40].
    for (int i = 0; i < limits::pathPoints; ++i)
        a.path.append(QPoint(i * 7, -i), {});
    l.placedActives.append(a, {});
    // Three kinds, one placed active: the level block holds entry 1 only.
    l.activeState.movementType[1] = 1;
    l.activeState.movementType[2] = 3;
    l.activeState.movementType[3] = 2;
    l.textItems[1].x = 30;
    l.barItems[1].y = 50;
    EventRow e;
    e.kind = QStringLiteral("event");
    e.caption = QStringLiteral("Всегда");
    // The condition and the column-3 action give the level block one event row with one action row
    // (actionCount 1).
    e.condition = QStringLiteral("(obtime>0)");
    e.actionCaptions[3] = QStringLiteral("уровень+1");
    e.actionCode[3] = QStringLiteral("{etap=etap+1;}");
    l.events.append(e, {});
    l.actionCount = 1;

    // Switching the current level sends the next import to level 2.
    p.currentLevel = 2;
    f.import(QStringLiteral("hero.oba"));
    Level &l2 = p.level(2);
    // Copies of the level-1 active with no path and with one point, so empty and one-point paths
    // are both written.
    PlacedActive c = a;
    c.kindRef = QStringLiteral("1");
    c.kind = 1;
    c.path.clear();
    l2.placedActives.append(c, {});
    c.path.append(QPoint(3, 4), {});
    l2.placedActives.append(c, {});
    l2.activeState.movementType[1] = 2;
    l2.activeState.movementType[7] = 3; // set beyond the kinds: kept too
    // Back to level 1, as currentLevel was set at the start.
    p.currentLevel = 1;

    // Non-default game settings, which only the block keeps.
    p.game = {QStringLiteral("Лесная прогулка"), QStringLiteral("Студия «Ёж»"), QStringLiteral("1.2.3"),
              QStringLiteral("icon.png")};
}

} // namespace

TEST(ProjectFileBlock, FilesOfThePreviousVersionOpenUnchanged)
{
    ImportFixture f;
    const QByteArray previous = readAll(QStringLiteral(TORVANE_TEST_DATA "/project/previous.prg"));
    // The stored file has no block, so it stands for a file written before the block existed.
    ASSERT_FALSE(previous.contains("torvane"));
    const QString file = f.program.write(QStringLiteral("old/project.prg"), previous);
    Project p;
    openProject(p, file, f.program.path());

    const Level &l = p.level(1);
    ASSERT_EQ(l.activeKinds.count(), 2);
    ASSERT_EQ(l.placedActives.count(), 3);
    // Entries 1..Q of the level block, Q = 3 placed actives.
    EXPECT_EQ(l.activeState.movementType[1], 1);
    EXPECT_EQ(l.activeState.movementType[2], 2);
    EXPECT_EQ(l.activeState.movementType[3], 3);
    EXPECT_EQ(l.activeKinds[2].control, QStringLiteral("2"));
    EXPECT_EQ(l.backgroundKinds[1].obstacle, 1);
    EXPECT_FALSE(l.placedActives[2].visible);
    EXPECT_EQ(l.placedActives[1].pathCount(), 0);
    EXPECT_EQ(l.events[1].actionCode[3], QStringLiteral("{etap=etap+1;}"));
    // Level 2 is read too, so its movement entries also come from the level block.
    EXPECT_EQ(p.level(2).activeState.movementType[1], 3);
    // No block means default game settings.
    EXPECT_EQ(p.game, GameSettings());

    // Saved again, the level blocks are the same bytes; the block follows them.
    const QByteArray again = projectFileBytes(p, QStringLiteral("fdgdf"));
    // Rewriting changes none of the old bytes; only the block is added after them.
    EXPECT_TRUE(again.startsWith(previous));
    // The block opens with its keyword, version 4 and the game section.
    EXPECT_TRUE(again.mid(previous.size()).startsWith("torvane\r\n4\r\ngame\r\n"));
    // Its text and bar lie inside the screen frame: the game showed them on the screen, and so it goes on.
    EXPECT_EQ(l.textItems[1].place, ItemPlace::Screen);
    EXPECT_EQ(l.barItems[1].place, ItemPlace::Screen);
    // Solid tiles and names exist only in the block, so an old file has none.
    EXPECT_TRUE(l.backgroundKinds[1].solidTiles.isEmpty());
    EXPECT_TRUE(l.activeKinds[1].name.isEmpty() && l.activeKinds[2].name.isEmpty());
}

TEST(ProjectFileBlock, PlacesOfTextsAndBarsRoundTripAndOlderFilesSettleThemByTheScreenFrame)
{
    ImportFixture f;
    fillProject(f);
    Level &l = f.project.level(1);
    // The text lies inside the default screen yet is stored as Level, and the bar lies outside yet
    // is stored as Screen; only a stored place can bring these back.
    l.textItems[1].x = 30;
    l.textItems[1].y = 200;
    l.textItems[1].place = ItemPlace::Level;
    l.barItems[1].x = 200;
    l.barItems[1].y = 250;
    l.barItems[1].place = ItemPlace::Screen;
    saveProject(f.project);
    const QByteArray written = readAll(projectFile(f.project));

    Project p;
    openProject(p, projectFile(f.project), f.program.path());
    EXPECT_EQ(p.level(1).textItems[1].place, ItemPlace::Level);
    EXPECT_EQ(p.level(1).barItems[1].place, ItemPlace::Screen);
    EXPECT_EQ(projectFileBytes(p, QStringLiteral("fdgdf")), written);

    // The same project as version 1 of the block wrote it: no places, no solid tiles, no names.
    QByteArray old = written;
    const qsizetype block = old.indexOf("torvane\r\n4\r\n");
    ASSERT_GT(block, 0);
    // 12 is the length of "torvane\r\n4\r\n": seven letters, a line end, one digit, a line end.
    old.replace(block, 12, "torvane\r\n1\r\n");
    const qsizetype solid = old.indexOf("\r\nsolid\r\n");
    ASSERT_GT(solid, block);
    // Removes from the "solid" keyword through the line end before "end", so the block still ends
    // with "end".
    old.remove(solid + 2, old.indexOf("\r\nend\r\n", solid) - solid);
    // Each "places" section: the keyword, T, T words, R, R words.
    for (qsizetype at; (at = old.indexOf("\r\nplaces\r\n")) >= 0;) {
        // Splitting on '\n' leaves each line's '\r' on it; adding 1 per line counts the '\n'. With
        // T = 1 and R = 1, the 3 + 1 + 1 = 5 lines from "places" on are removed.
        QList<QByteArray> lines = old.mid(at + 2).split('\n');
        const int texts = lines[1].trimmed().toInt();
        const int bars = lines[2 + texts].trimmed().toInt();
        qsizetype length = 0;
        for (int i = 0; i < 3 + texts + bars; ++i)
            length += lines[i].size() + 1;
        old.remove(at + 2, length);
    }
    // Confirms that every places section was found and removed.
    ASSERT_FALSE(old.contains("places"));
    const QString file = f.program.write(QStringLiteral("old/project.prg"), old);

    // Text (30, 200) lies inside a 176 x 208 screen, bar (200, 250) outside it.
    const struct {
        // Default 176 x 208: text (30, 200) is inside and bar x 200 is outside. 240 x 320 holds
        // both; 128 x 128 holds neither, since the text's y of 200 passes 128.
        QSize screen;          // chosen in the editor when the file is opened; none: 176 x 208
        ItemPlace text, bar;
    } cases[] = {
        {{}, ItemPlace::Screen, ItemPlace::Level},
        {{240, 320}, ItemPlace::Screen, ItemPlace::Screen},
        {{128, 128}, ItemPlace::Level, ItemPlace::Level},
    };
    for (const auto &c : cases) {
        Project opened;
        opened.screenWidth = c.screen.width();
        opened.screenHeight = c.screen.height();
        openProject(opened, file, f.program.path());
        EXPECT_EQ(opened.level(1).textItems[1].place, c.text) << c.screen.width();
        EXPECT_EQ(opened.level(1).barItems[1].place, c.bar) << c.screen.width();
        // Only the place is settled from the screen; the coordinates are read as written.
        EXPECT_EQ(QPoint(opened.level(1).barItems[1].x, opened.level(1).barItems[1].y), QPoint(200, 250))
            << "positions stay as they were";
    }
}

TEST(ProjectFileBlock, AReaderOfTheLevelBlocksReadsEverySpecifiedValueOfFilesWrittenNow)
{
    ImportFixture f;
    fillProject(f);
    saveProject(f.project);
    const QByteArray bytes = readAll(projectFile(f.project));

    LayoutReader reader(bytes);
    const QList<LayoutLevel> levels = reader.read();
    expectLayoutValues(levels, f.project);
    // It stops where the block begins.
    ASSERT_FALSE(reader.rest().isEmpty());
    EXPECT_EQ(reader.rest().first(), QStringLiteral("torvane"));
    EXPECT_EQ(reader.rest().last(), QStringLiteral("end"));
}

TEST(ProjectFileBlock, MovementTypesOfEveryKindPathsAndGameSettingsRoundTrip)
{
    ImportFixture f;
    fillProject(f);
    saveProject(f.project);
    const QByteArray first = readAll(projectFile(f.project));

    Project p;
    openProject(p, projectFile(f.project), f.program.path());
    for (int n : {1, 2}) {
        const Level &saved = f.project.level(n);
        const Level &read = p.level(n);
        // The whole movement-type table is compared, including entry 7 of level 2, set beyond its
        // kinds.
        EXPECT_EQ(read.activeState.movementType, saved.activeState.movementType) << "level " << n;
        ASSERT_EQ(read.placedActives.count(), saved.placedActives.count());
        for (int k = 1; k <= saved.placedActives.count(); ++k) {
            ASSERT_EQ(read.placedActives[k].pathCount(), saved.placedActives[k].pathCount()) << n << "/" << k;
            for (int i = 1; i <= saved.placedActives[k].pathCount(); ++i)
                EXPECT_EQ(read.placedActives[k].path[i], saved.placedActives[k].path[i]);
        }
    }
    EXPECT_EQ(p.level(1).activeState.movementType[3], 2) << "a kind numbered above the placed actives";
    EXPECT_EQ(p.level(2).activeState.movementType[7], 3);
    EXPECT_EQ(p.level(1).placedActives[1].path[40], QPoint(39 * 7, -39));
    EXPECT_EQ(p.level(1).backgroundKinds[1].solidTiles, (QList<int>{1, 4, 400}));
    EXPECT_EQ(p.level(1).activeKinds[2].name, QStringLiteral("Призрак «Ночной»"));
    EXPECT_TRUE(p.level(1).activeKinds[1].name.isEmpty());
    EXPECT_EQ(p.level(1).backgroundKinds[1].name, QStringLiteral("Stena"));
    EXPECT_EQ(p.game, f.project.game);
    // Reopening and writing again gives the same bytes as the first save.
    EXPECT_EQ(projectFileBytes(p, QStringLiteral("fdgdf")), first);
}

// A block of version 3 (before names) reads as it did: every kind keeps the
// name of its object file.
TEST(ProjectFileBlock, ABlockOfVersion3ReadsWithoutNames)
{
    ImportFixture f;
    fillProject(f);
    saveProject(f.project);
    QByteArray bytes = readAll(projectFile(f.project));
    // Version 4 is what saveProject writes now.
    const qsizetype block = bytes.indexOf("torvane\r\n4\r\n");
    // Version 4 added the further actions of a cell, then the names.
    const qsizetype names = bytes.indexOf("\r\nactions\r\n", block);
    const qsizetype end = bytes.lastIndexOf("\r\nend\r\n");
    ASSERT_TRUE(block > 0 && names > block && end >= names);
    // Removes from the line end before "actions" up to the one before "end", so the further
    // actions and the names go while solid tiles and everything before them stay.
    bytes.remove(names, end - names);
    bytes.replace(block, 12, "torvane\r\n3\r\n");
    const QString file = f.program.write(QStringLiteral("v3/project.prg"), bytes);

    Project p;
    openProject(p, file, f.program.path());
    EXPECT_TRUE(p.level(1).activeKinds[2].name.isEmpty());
    EXPECT_TRUE(p.level(1).backgroundKinds[1].name.isEmpty());
    // Solid tiles lie before the removed part and survive.
    EXPECT_EQ(p.level(1).backgroundKinds[1].solidTiles, (QList<int>{1, 4, 400}));
    EXPECT_EQ(p.level(1).activeState.movementType, f.project.level(1).activeState.movementType);
}

// A block of version 2 (before solid tiles) reads as it did: the same values,
// no solid tiles.
TEST(ProjectFileBlock, ABlockOfVersion2ReadsWithoutSolidTiles)
{
    ImportFixture f;
    fillProject(f);
    saveProject(f.project);
    QByteArray bytes = readAll(projectFile(f.project));
    const qsizetype block = bytes.indexOf("torvane\r\n4\r\n");
    const qsizetype solid = bytes.indexOf("\r\nsolid\r\n", block);
    const qsizetype end = bytes.lastIndexOf("\r\nend\r\n");
    ASSERT_TRUE(block > 0 && solid > block && end >= solid);
    // Removing from "solid" to "end" also takes the actions and names after it; the movement
    // types, paths and game settings before it remain.
    bytes.remove(solid, end - solid);
    bytes.replace(block, 12, "torvane\r\n2\r\n");
    const QString file = f.program.write(QStringLiteral("v2/project.prg"), bytes);

    Project p;
    openProject(p, file, f.program.path());
    EXPECT_TRUE(p.level(1).backgroundKinds[1].solidTiles.isEmpty());
    // The obstacle is still read from the level block.
    EXPECT_EQ(p.level(1).backgroundKinds[1].obstacle, 1);
    EXPECT_EQ(p.level(1).activeState.movementType, f.project.level(1).activeState.movementType);
    EXPECT_EQ(p.level(1).placedActives[1].path[40], QPoint(39 * 7, -39));
    EXPECT_EQ(p.game, f.project.game);
}

// A cell of several actions: the level block holds the first, as its layout
// says; the block after the levels the others. A block from before them reads
// one action a cell, as it always did.
TEST(ProjectFileBlock, SeveralActionsOfACellRoundTripAndOlderBlocksHoldOneACell)
{
    ImportFixture f;
    fillProject(f);
    Level &l = f.project.level(1);
    References ghost;
    ghost[1] = QStringLiteral("2");
    // Column 3 already holds the action set in fillProject; these two appends make it three.
    appendAction(l, 1, 3, {QStringLiteral("жизни = 5"), QStringLiteral("{life=5;}"), {}});
    appendAction(l, 1, 3, {QStringLiteral("режим: смерть"), QStringLiteral("{objtip[gr_obj[2][kr2]]=5;}"), ghost});
    // Column 6 starts empty, so its first action is placed and a second one appended.
    placeAction(l, 1, 6, {QStringLiteral("скорость = 4"), QStringLiteral("{score=4;}"), {}});
    appendAction(l, 1, 6, {QStringLiteral("жизни = 1"), QStringLiteral("{life=1;}"), {}});
    const EventRow row = l.events[1];
    // The row is copied before saving, so the later comparison is against values the save did not
    // touch.
    ASSERT_EQ(row.actionCount(3), 3);
    saveProject(f.project);
    const QByteArray written = readAll(projectFile(f.project));

    LayoutReader reader(written);
    expectLayoutValues(reader.read(), f.project); // the first action of each cell, where the layout puts it

    Project opened;
    openProject(opened, projectFile(f.project), f.program.path());
    // Everything past the first action of a cell comes back only from the block.
    EXPECT_EQ(opened.level(1).events[1], row) << "every action, its order and its references";
    EXPECT_EQ(projectFileBytes(opened, QStringLiteral("fdgdf")), written);

    // The same file as version 3 of the block wrote it.
    QByteArray old = written;
    const qsizetype block = old.indexOf("torvane\r\n4\r\n");
    const qsizetype actions = old.indexOf("\r\nactions\r\n", block);
    const qsizetype end = old.lastIndexOf("\r\nend\r\n");
    ASSERT_TRUE(block > 0 && actions > block && end > actions);
    // Drops the actions section and what follows it up to "end", as a version-3 block would be
    // written.
    old.remove(actions, end - actions);
    old.replace(block, 12, "torvane\r\n3\r\n");
    Project older;
    openProject(older, f.program.write(QStringLiteral("v3/project.prg"), old), f.program.path());
    const EventRow &one = older.level(1).events[1];
    // Without the block's actions, each cell holds just the action of the level block, which is
    // its first.
    EXPECT_EQ(one.actionCount(3), 1);
    EXPECT_EQ(one.action(3, 1), row.action(3, 1));
    EXPECT_EQ(one.actionCount(6), 1);
    EXPECT_EQ(one.action(6, 1), row.action(6, 1));
}

TEST(ProjectFileBlock, AMalformedBlockIsRefusedAndNothingChanges)
{
    ImportFixture f;
    fillProject(f);
    saveProject(f.project);
    const QByteArray good = readAll(projectFile(f.project));
    // The first "torvane" line marks where the block begins.
    const qsizetype block = good.indexOf("torvane\r\n");
    ASSERT_GT(block, 0);

    const struct {
        QByteArray from, to;    // replaced within the block
        QString message;
    } cases[] = {
        {"torvane\r\n4\r\n", "torvane\r\n5\r\n", QStringLiteral("Версия 5")},
        {"torvane\r\n4\r\n", "torvane\r\n0\r\n", QStringLiteral("Версия 0")},
        {"\r\nnames\r\n3\r\n", "\r\nnames\r\n4\r\n", QStringLiteral("Число имён активных объектов 4")},
        {"\r\nStena\r\n", "\r\n Stena\r\n", QStringLiteral("пробелом")},
        {"\r\nnames\r\n", "\r\nname\r\n", QStringLiteral("«names»")},
        {"\r\nplaces\r\n1\r\n", "\r\nplaces\r\n2\r\n", QStringLiteral("не совпадает")},
        {"\r\nplaces\r\n1\r\nscreen\r\n", "\r\nplaces\r\n1\r\nscreens\r\n", QStringLiteral("«screens»")},
        {"\r\nplaces\r\n", "\r\nplace\r\n", QStringLiteral("«places»")},
        {"solid\r\n1\r\n3\r\n", "solid\r\n2\r\n3\r\n", QStringLiteral("Число видов фона 2")},
        {"solid\r\n1\r\n3\r\n1\r\n", "solid\r\n1\r\n3\r\n0\r\n", QStringLiteral("0 вне")},
        {"\r\n400\r\n", "\r\n401\r\n", QStringLiteral("401 вне")},
        {"\r\nsolid\r\n", "\r\nsolids\r\n", QStringLiteral("«solid»")},
        {"\r\nactions\r\n", "\r\nactionz\r\n", QStringLiteral("«actions»")},
        {"actions\r\n1\r\n", "actions\r\n2\r\n", QStringLiteral("Число строк событий 2")},
        {"actions\r\n1\r\n0\r\n", "actions\r\n1\r\n1\r\n5\r\n1\r\nx\r\n{}\r\n", QStringLiteral("нет первого действия")},
        {"actions\r\n1\r\n0\r\n", "actions\r\n1\r\n1\r\n3\r\n10\r\n", QStringLiteral("10 вне")},
        {"torvane\r\n", "torvan\r\n", QStringLiteral("torvan")},
        {"\r\ngame\r\n", "\r\ngames\r\n", QStringLiteral("«game»")},
        {"\r\nicon.png\r\n", "\r\n../icon.png\r\n", QStringLiteral("../icon.png")},
        {"level\r\n2\r\n", "level\r\n3\r\n", QStringLiteral("Ожидался уровень 2")},
        {"movement\r\n3\r\n", "movement\r\n101\r\n", QStringLiteral("101")},
        {"movement\r\n3\r\n", "movement\r\n-1\r\n", QStringLiteral("-1")},
        {"paths\r\n1\r\n40\r\n", "paths\r\n2\r\n40\r\n", QStringLiteral("не совпадает")},
        {"paths\r\n1\r\n40\r\n", "paths\r\n1\r\n41\r\n", QStringLiteral("41")},
        {"paths\r\n1\r\n40\r\n0\r\n", "paths\r\n1\r\n40\r\nx\r\n", QStringLiteral("«x»")},
        {"\r\nend\r\n", "\r\n", QStringLiteral("«end»")},
        {"\r\nend\r\n", "\r\nend\r\nmore\r\n", QStringLiteral("more")},
    };
    // Opened once from the good file; every refused open below must leave these bytes as they are.
    Project current;
    openProject(current, projectFile(f.project), f.program.path());
    const QByteArray before = projectFileBytes(current, QStringLiteral("x"));
    for (const auto &c : cases) {
        QByteArray bytes = good;
        // Searching from just before the block keeps each edit inside the block, out of the level
        // blocks, where the same text could also occur.
        const qsizetype at = bytes.indexOf(c.from, block - 2);
        ASSERT_GE(at, 0) << c.from.toStdString();
        bytes.replace(at, c.from.size(), c.to);
        const QString bad = f.program.write(QStringLiteral("bad/project.prg"), bytes);
        try {
            openProject(current, bad, f.program.path());
            // Reached only if the edited file opened without an Error.
            ADD_FAILURE() << "accepted: " << c.to.toStdString();
        } catch (const Error &e) {
            // The message must hold the case's fragment, the word for line, and the file's path in
            // native separators.
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("строка"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(bad))) << e.message().toStdString();
        }
        // A refused open must not change the project that was already open.
        EXPECT_EQ(projectFileBytes(current, QStringLiteral("x")), before) << c.to.toStdString();
    }
    // Blank lines after the block are no fault.
    const QString trailing = f.program.write(QStringLiteral("ok/project.prg"), good + "\r\n\r\n");
    openProject(current, trailing, f.program.path());
    EXPECT_EQ(current.game, f.project.game);
}

TEST(ProjectFileBlock, AFileThatIsNoProjectIsRefusedWithAShortPrintableMessage)
{
    ImportFixture f;
    // An eight-byte PNG signature followed by 3000 control bytes.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += QByteArray(3000, '\x01');
    // Starts like a project but holds a 5000-character line ending in a control character; its
    // message may differ from the others but must stay short and printable.
    const QByteArray longJunk = "fdgdf\r\nnumb_level\r\n1\r\n" + QByteArray(5000, 'z') + "\x07\r\n";
    const struct {
        const char *name;
        QByteArray bytes;
        bool noProject;
    } cases[] = {
        {"picture.prg", png, true},
        {"object.prg", readAll(QStringLiteral(TORVANE_TEST_DATA "/objects/map.obf")), true},
        {"empty.prg", QByteArray(), true},
        {"signature.prg", "fdgdf\r\nnumb_level\r\n", true},
        {"letters.prg", "proekt\r\nnumb_level\r\nтри\r\n", true},
        {"junk.prg", longJunk, false},
    };
    Project current;
    for (const auto &c : cases) {
        const QString file = f.program.write(QLatin1String(c.name), c.bytes);
        try {
            openProject(current, file, f.program.path());
            ADD_FAILURE() << "accepted " << c.name;
        } catch (const Error &e) {
            const QString m = e.message();
            if (c.noProject) {
                EXPECT_EQ(m, QStringLiteral("Файл %1 не является проектом").arg(QDir::toNativeSeparators(file)));
            }
            // The 200-character allowance beyond the path keeps a 5000-character line from being
            // echoed into the message.
            EXPECT_LT(m.size(), 200 + file.size()) << c.name;
            // Control bytes such as 0x01 or 0x07 from the file must not reach the message.
            for (QChar ch : m)
                EXPECT_TRUE(ch.isPrint()) << c.name << " holds U+" << std::hex << int(ch.unicode());
        }
        // The project was never opened, and a refused file must not open it.
        EXPECT_FALSE(current.isOpen());
    }
}

namespace {

QString demoFolder() { return QStringLiteral(TORVANE_TEST_DATA "/../../examples/demo"); }

} // namespace

// Files written before the block after the levels, and the demo, read as the
// layout says: every value of the level blocks, nothing more, nothing less.
TEST(ProjectFileBlock, StoredProjectsReadAsTheLayoutSays)
{
    ImportFixture f;
    const struct {
        const char *name;
        QString file;
        QString programDir;
    } cases[] = {
        {"previous.prg", QStringLiteral(TORVANE_TEST_DATA "/project/previous.prg"), f.program.path()},
        {"empty.prg", QStringLiteral(TORVANE_TEST_DATA "/../../fuzz/corpus/project/empty.prg"), f.program.path()},
        {"full.prg", QStringLiteral(TORVANE_TEST_DATA "/../../fuzz/corpus/project/full.prg"), f.program.path()},
        {"full-block.prg", QStringLiteral(TORVANE_TEST_DATA "/../../fuzz/corpus/project/full-block.prg"), f.program.path()},
        {"examples/demo", demoFolder() + QStringLiteral("/project.prg"), demoFolder()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = readAll(c.file);
        ASSERT_FALSE(bytes.isEmpty());
        // Read with the real reader and compared value by value with what the layout reader finds,
        // so neither reader can drift from the layout alone.
        const Project p = readProjectFile(c.file, c.programDir);
        LayoutReader reader(bytes);
        expectLayoutValues(reader.read(), p);
    }
}

// The demo's project file cut after each of its lines, and after each line's
// text without its line end: a cut inside the level blocks or inside the
// block after them is refused, naming the line the file ends at; a cut after
// "end" reads as the whole file. The one cut that cannot be told from a whole
// file is the one right before the block: it reads as a file of the versions
// before the block, with the level blocks whole (and without the names and
// further actions the block holds).
TEST(ProjectFileBlock, TheDemoCutAtAnyLineIsRefusedOrReadsWhole)
{
    const QString file = demoFolder() + QStringLiteral("/project.prg");
    const QByteArray whole = readAll(file);
    const QByteArray expected = projectFileBytes(readProjectFile(file, demoFolder()), QStringLiteral("x"));
    // Byte offset where each line starts; the last entry is the offset past the final line end.
    QList<qsizetype> lineStarts = {0};
    for (qsizetype i = whole.indexOf('\n'); i >= 0; i = whole.indexOf('\n', i + 1))
        lineStarts.append(i + 1);
    // Every cut is then a whole number of lines or lacks only the last line's two-byte CRLF.
    ASSERT_EQ(lineStarts.last(), whole.size()) << "the file ends with a line end";
    const int lineCount = static_cast<int>(lineStarts.size()) - 1;
    // The index of the start offset of "torvane" in lineStarts is the number of lines before the
    // block.
    const int blockStart = static_cast<int>(lineStarts.indexOf(whole.indexOf("\r\ntorvane\r\n") + 2));
    // The number of lines through "end"; the next check requires that to be every line of the
    // file.
    const int endLine = static_cast<int>(lineStarts.indexOf(whole.lastIndexOf("\r\nend\r\n") + 2)) + 1;
    ASSERT_GT(blockStart, 3);
    ASSERT_EQ(endLine, lineCount);

    for (int lines = 0; lines <= lineCount; ++lines) {
        for (const bool lineEnd : {true, false}) {
            // With no lines there is no line end to drop.
            if (!lineEnd && lines == 0)
                continue;
            SCOPED_TRACE(testing::Message() << lines << " lines" << (lineEnd ? "" : ", the last without its line end"));
            // Without its line end the last kept line loses its two CRLF bytes: with lines = 3 the
            // cut keeps three lines, the third without "\r\n".
            const QByteArray cut = whole.left(lineStarts[lines] - (lineEnd ? 0 : 2));
            TextReader in(cut, QStringLiteral("project.prg"));
            QString refusal;
            QByteArray read;
            try {
                read = projectFileBytes(readProjectFile(in, demoFolder(), demoFolder()), QStringLiteral("x"));
            } catch (const Error &e) {
                refusal = e.message();
            }
            // Without its line end an empty last line is no line at all.
            const int present = lineEnd || lineStarts[lines] - lineStarts[lines - 1] > 2 ? lines : lines - 1;
            // A cut after "end" must read exactly as the whole file.
            if (present >= endLine) {
                EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
                EXPECT_EQ(read, expected);
            } else if (present == blockStart) {
                // As a file of the versions before the block: its level blocks whole.
                EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
                // Only the level blocks are compared, since the re-written block lacks what this
                // cut dropped.
                const QByteArray levels = expected.left(expected.indexOf("\r\ntorvane\r\n"));
                EXPECT_EQ(read.left(read.indexOf("\r\ntorvane\r\n")), levels);
            } else if (present < 3) {
                EXPECT_EQ(refusal, QStringLiteral("Файл project.prg не является проектом"));
            } else {
                // Any other cut names the line the file ends at.
                EXPECT_TRUE(refusal.contains(QStringLiteral("файл обрывается на строке %1: ожидалось ").arg(present)))
                    << refusal.toStdString();
            }
        }
    }
}
