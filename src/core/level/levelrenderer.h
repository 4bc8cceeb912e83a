#pragma once

#include "core/level/gameframe.h"
#include "core/level/levelgeometry.h"
#include "core/level/picturecache.h"
#include "core/model/project.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <vector>

class QPainter;

namespace torvane::level {

// Colour of the selection frame. It takes one step per redraw: while rising
// R and B grow by 10 and G falls by 10, while falling the reverse; R at 255 or
// more turns it to falling, R at 0 or less to rising. Components are used
// modulo 256.
struct BlinkColor {
    int r = 0, g = 255, b = 0;
    bool rising = true;

    void step();
    QColor color() const;
    bool operator==(const BlinkColor &) const = default;
};

// Editor state the level picture shows besides the model.
struct Overlay {
    Ltrb selection;            // frame around the selected object; none when null
    int editedObject = 0;      // placed active whose path is drawn while path editing is on
    // Marks for the designer: a badge on each active with a movement type
    // (kMovementBadgeColors, letters "И", "П", "С"; at its top right corner)
    // and on each obstacle background (kObstacleBadgeColor, a cross inside
    // its top right corner), the count of objects lying exactly on one
    // another (kStackBadgeColor, stackBadgeRect), and each text's lines
    // beside its marker.
    bool marks = false;
    // Only what the game draws, as its first frame shows it: no border, no
    // selection, screen frame, HUD band, text markers, badges or path.
    bool gameView = false;
    // Cells that block actives in the game (kSolidCellColor over each), in
    // every shown background: all painted cells of an obstacle background,
    // the cells of the solid tiles of the others.
    bool solidCells = false;
};

// Badge colours of the movement types player, path and static, and of obstacles.
inline const QColor kMovementBadgeColors[3] = {{30, 110, 230}, {230, 130, 20}, {110, 110, 110}};
inline const QColor kObstacleBadgeColor{200, 30, 30};
inline const QColor kSolidCellColor{220, 0, 0, 110};
// The count badge of objects lying exactly on one another (stackBadgeRect).
inline const QColor kStackBadgeColor{20, 20, 20};
constexpr int kBadgeSide = 11;

// Colours of the level picture.
inline const QColor kScreenFrameColor{100, 200, 150};
inline const QColor kHudBandColor{100, 200, 150};  // dashed top edge of the HUD band inside the screen frame
// Badges of a text's or bar's place: on the screen, on the level.
inline const QColor kPlaceBadgeColors[2] = {{0, 140, 90}, {140, 80, 200}};
inline const QColor kPathPointColor{25, 0, 255};
inline const QColor kSlotFaceColor{240, 240, 240};
// Field and edge / letters of the placeholder of a missing picture.
inline const QColor kPlaceholderFill{250, 246, 226};
inline const QColor kPlaceholderInk{80, 70, 50};

// Draws the level picture of the current level and the palette pictures.
// Pictures come from a PictureCache: a redraw decodes only files that changed,
// and the backgrounds, the costly part, are kept composed between redraws, so
// that a redraw with unchanged backgrounds copies no tile, and moving one
// background redraws only that one. A picture that cannot be read is drawn as a
// placeholder and its error is collected (takeProblems) instead of stopping
// the redraw.
class LevelRenderer {
public:
    explicit LevelRenderer(QString programDir);

    // The whole level picture of project.current() into `picture` (made
    // 1000 x 1000 RGB32 when it is not): white with a border, backgrounds by
    // layer, actives (their first frame, with transparency), the selection
    // frame with the next blink colour, the screen frame where the game's
    // first frame lies with its HUD band marked and, when the project has a
    // layout of indicators, each indicator's place dotted, texts with their markers,
    // bars, and the path while path editing is on, all by the rules of
    // gameframe.h. Sets width and height of every placed background and
    // active drawn, and the level's firstFrame.
    void draw(Project &project, const Overlay &overlay, QImage &picture);

    // A thumbnail of level `level`: its picture without editor marks, cut to
    // contentBounds. The project is left as it was; the kept backgrounds then
    // belong to that level, so a renderer of its own suits. Null for a level
    // outside the project.
    QImage thumbnail(Project &project, int level);

    // The pictures of the sorts being carried, top left corner at `at`.
    void drawCarried(const Project &project, QPoint at, QImage &picture);

    // The 38 x 40 picture of a palette slot: button face with a black line
    // along its top and left edges when empty, otherwise the slot's picture
    // scaled to fit, keeping proportions, at the top left.
    QImage slotImage(const PaletteSlot &slot);

    // Back to the start-up colour of the selection frame (R 0, G 255, B 0, rising).
    void resetBlink() { m_blink = BlinkColor(); }
    const BlinkColor &blink() const { return m_blink; }

    // Errors of pictures that could not be read since the last call, each once.
    QStringList takeProblems();

    PictureCache &pictures() { return m_pictures; }
    // A picture of the project's objects by file name, from the cache; a null
    // image when there is none or it cannot be read (the interface layout's
    // pictures are looked up so).
    QImage projectPicture(const Project &project, const QString &fileName);

    // Work counters, for tests and the benchmark.
    struct Stats {
        qint64 tileCopies = 0;
        int fullRebuilds = 0;  // background layers drawn from scratch
    };
    const Stats &stats() const { return m_stats; }

    // One placed background as drawn: position and everything its look depends on.
    struct BgEntry {
        int placed = 0;
        int x = 0, y = 0;
        quint64 serial = 0;    // tile picture content
        int tileWidth = 0, tileHeight = 0, columns = 0, rows = 0;
        QList<int> cells;
        QImage tiles;          // the tile picture (not compared: serial stands for it)
        QString picture;       // its file name, for the placeholder
        QString problem;

        bool sameLook(const BgEntry &o) const;
        bool operator==(const BgEntry &o) const { return placed == o.placed && x == o.x && y == o.y && sameLook(o); }
    };

private:
    struct Layer {
        QImage image;
        std::vector<BgEntry> entries;
        QColor border;
        bool valid = false;
    };

    std::vector<BgEntry> backgroundEntries(Project &project);
    void drawBackgrounds(Project &project, QImage &picture);
    void drawEntry(QPainter &p, const BgEntry &e);
    void drawMarks(QPainter &p, const Level &level);
    void drawSolidCells(QPainter &p, const Level &level);
    void drawTextLines(QPainter &p, const TextItem &text, QPoint at);
    void drawActives(QPainter &p, Level &level, const QString &objects);
    void drawItems(QPainter &p, const Project &project, const GameFrame &frame, const Overlay &overlay);
    void drawScreenFrame(QPainter &p, const GameFrame &frame);
    // Where each indicator of the project's layout lies on the first frame,
    // dotted, so that what they cover of the play area is seen.
    void drawIndicatorFrames(QPainter &p, const Project &project, const GameFrame &game);
    void drawEntryMap(QPainter &p, const BgEntry &e);
    void fillBase(QImage &image, const QColor &border);
    void addProblem(const QString &text);
    QString projectObjects(const Project &project) const;

    QString m_programDir;
    PictureCache m_pictures;
    BlinkColor m_blink;
    QColor m_pen = Qt::black;  // pen colour of the picture: black until the first screen frame
    QColor m_border = Qt::black; // border of the picture in this redraw
    QStringList m_problems;
    Stats m_stats;

    Layer m_base;              // every background, opaque
    Layer m_below;             // while one background moves: those drawn before it, opaque
    Layer m_above;             // ... and those drawn after it, transparent
    QImage m_map;              // the whole map of the moving background
    BgEntry m_mapKey;
    bool m_mapValid = false;
};

// Size of text lines as the level view writes them (no size without fonts).
QSize textSize(const TextItem &text);

// What the placeholder of the picture file `file` says: "нет рисунка <file>".
QString placeholderText(const QString &file);

// Draws the placeholder of the picture file `file`, which could not be read,
// over `r`: a pale field with a dashed edge and placeholderText(file) in it
// (the text only where fonts are available: in a GUI application). With
// `labelBeyond`, a field too small for the text shows it on a label that
// reaches beyond the field; without, the text stays inside.
void drawPlaceholder(QPainter &p, const QRect &r, const QString &file, bool labelBeyond = true);

} // namespace torvane::level
