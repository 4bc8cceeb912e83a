#pragma once

#include "core/model/hudlayout.h"
#include "core/model/table.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace torvane {

// Capacities of the project tables.
namespace limits {
constexpr int levels = 20;
constexpr int kinds = 100;        // background kinds, active kinds per level
constexpr int placed = 100;       // placed backgrounds, placed actives per level
constexpr int texts = 20;
constexpr int bars = 20;
constexpr int mapSide = 100;      // tile map columns and rows
constexpr int textLines = 10;
constexpr int pathPoints = 40;
constexpr int eventRows = 20;
constexpr int actionColumns = 20;
constexpr int cellActions = 10;     // actions of one events cell
constexpr int references = 5;
constexpr int animationSlots = 6;
constexpr int directions = 4;
constexpr int modes = 4;
constexpr int pictureSize = 100000;   // width or height of a tile, frame or bar in pixels
constexpr int coordinate = 1000000;   // a position on a level, either way from the origin
} // namespace limits

// Background header of a level (the counts are those of the level's tables).
struct BackgroundEditState {
    bool dragging = false;     // a background kind is being carried from the palette
    QString dragPicture;       // bmpName of the carried kind
    int movingIndex = 0;       // placed background being moved, 0 for none
    int lastX = 0, lastY = 0;  // last pointer position over the level

    bool operator==(const BackgroundEditState &) const = default;
};

// Background kind: a tile map imported from a ".obf" file.
struct BackgroundKind {
    QString objectFile;
    QString name;              // given by the designer; empty: the object file's name
    QString bmpName;
    QString pngName;
    QString tilePicture;       // picture name read from the object file
    int tileWidth = 0, tileHeight = 0;
    int columns = 0, rows = 0;
    int paletteIndex = 0;
    int kindIndex = 0;
    int obstacle = 0;          // 1 when the background blocks actives
    QList<int> cells;          // rows x columns, row by row; shared between copies
    QList<int> solidTiles;     // tiles that block actives, ascending
    bool loaded = false;

    // Whether a cell holding `tile` blocks actives: any painted cell of an
    // obstacle background, else the cells of its solid tiles.
    bool blocks(int tile) const
    {
        return tile != 0 && (obstacle == 1 || std::binary_search(solidTiles.begin(), solidTiles.end(), tile));
    }
    bool hasSolidCells() const { return obstacle == 1 || !solidTiles.isEmpty(); }

    // Tile number at row r, column c (both from 1); 0 outside the map.
    int cell(int r, int c) const
    {
        if (r < 1 || r > rows || c < 1 || c > columns)
            return 0;
        return cells.value((r - 1) * columns + (c - 1));
    }

    bool operator==(const BackgroundKind &) const = default;
};

// Placed background.
struct PlacedBackground {
    QString kindRef;           // kindIndex of its kind as decimal text
    int x = 0, y = 0;
    int layer = 0;             // paletteIndex of its kind: drawing order
    int kind = 0;              // kindIndex of its kind
    QString picture;           // bmpName of its kind
    int width = 0, height = 0;
    bool visible = false;

    bool operator==(const PlacedBackground &) const = default;
};

// Active header of a level.
struct ActiveEditState {
    int movementChoice = 0;    // last choice of the movement-type dialog
    Array1<int, limits::kinds> movementType; // per active kind
    QString controlChoice;
    int dragKind = 0;
    bool dragging = false;
    QString dragPicture;
    int movingIndex = 0;
    int lastX = 0, lastY = 0;

    bool operator==(const ActiveEditState &) const = default;
};

// Frame table of an active kind: slot 1..6, direction 1..4, mode 1..4.
struct Animation {
    std::array<int, limits::animationSlots * limits::directions * limits::modes> frames{};

    static int offset(int slot, int direction, int mode);
    int at(int slot, int direction, int mode) const { return frames[static_cast<size_t>(offset(slot, direction, mode))]; }
    int &at(int slot, int direction, int mode) { return frames[static_cast<size_t>(offset(slot, direction, mode))]; }
    bool operator==(const Animation &) const = default;
};

// Active kind: an animated sprite imported from a ".oba" file.
struct ActiveKind {
    QString objectFile;
    QString name;              // given by the designer; empty: the object file's name
    QString bmpName;
    QString pngName;
    QString control;           // control code set by the behaviour dialogs
    QString sheetPicture;      // picture name read from the object file
    int frameWidth = 0, frameHeight = 0;
    int frameCount = 0;
    int paletteIndex = 0;
    int kindIndex = 0;
    Animation animation;

    bool operator==(const ActiveKind &) const = default;
};

// Placed active.
struct PlacedActive {
    QString kindRef;
    int x = 0, y = 0;
    int layer = 0;
    int kind = 0;
    QString picture;
    int width = 0, height = 0;
    bool visible = false;
    Table<QPoint, limits::pathPoints> path; // planned path points

    int pathCount() const { return path.count(); }

    bool operator==(const PlacedActive &) const = default;
};

// Where a text or a bar is shown: on the screen (its position counts from the
// screen's top left corner, and it never scrolls) or on the level (its
// position is a level position, and it scrolls with the level like an object).
enum class ItemPlace { Screen, Level };

// Text header of a level.
struct TextEditState {
    bool dragging = false;
    int lastX = 0, lastY = 0;
    int movingIndex = 0;

    bool operator==(const TextEditState &) const = default;
};

// Text object.
struct TextItem {
    int paletteIndex = 0;
    int fontType = 0;          // 0 system, 1 monospace, 2 proportional
    int fontSize = 0;          // 0 small, 1 medium, 2 large, -1 none chosen
    int bold = 0, italic = 0, underline = 0;
    int color = 0;             // red + 256 * green + 65536 * blue
    Table<QString, limits::textLines> lines;
    int x = 0, y = 0;
    ItemPlace place = ItemPlace::Screen;
    // False once the text was deleted from the level: it stays in the palette
    // (and keeps its number), and neither the level view nor the game shows it
    // until it is put on the level again.
    bool placed = true;

    int lineCount() const { return lines.count(); }

    bool operator==(const TextItem &) const = default;
};

// Bar header of a level.
struct BarEditState {
    bool dragging = false;
    int lastX = 0, lastY = 0;
    QString dragPicture;
    int movingIndex = 0;

    bool operator==(const BarEditState &) const = default;
};

// Bar object.
struct BarItem {
    int paletteIndex = 0;
    int index = 0;             // own position in the level's bars
    int barWidth = 0, barHeight = 0;
    QString direction;         // "vert" or "gor"
    QString name;              // picture file name
    int x = 0, y = 0;
    ItemPlace place = ItemPlace::Screen;

    bool operator==(const BarItem &) const = default;
};

using References = Array1<QString, limits::references>;

// One action of an events cell: what the table shows, the Java it runs and
// the object groups that Java loops over.
struct CellAction {
    QString caption;
    QString code;
    References refs;

    bool operator==(const CellAction &) const = default;
};

// One row of a level's events table.
struct EventRow {
    QString caption;
    QString condition;
    QString condition2, condition3; // auxiliary texts, kept empty
    References condRefs;
    Array1<QString, limits::actionColumns> actionCaptions; // non-empty marks an action
    Array1<QString, limits::actionColumns> actionCode;
    Array1<References, limits::actionColumns> actionRefs;
    QString kind;              // "event", "group" or "comment"
    Array1<int, limits::references> condNumbers;

    // The actions of a cell after its first (which the three arrays above
    // hold), in the order they run. Only a cell that has an action has more.
    Array1<QList<CellAction>, limits::actionColumns> moreActions;

    bool hasAction(int column) const { return !actionCaptions[column].isEmpty(); }
    // Number of actions in cell `column`.
    int actionCount(int column) const { return hasAction(column) ? 1 + int(moreActions[column].size()) : 0; }
    // Action `index` (1..actionCount) of cell `column`.
    CellAction action(int column, int index) const;
    // Every action of cell `column`, in order.
    QList<CellAction> actions(int column) const;
    // Cell `column` holds `actions` afterwards (none when empty). Throws Error,
    // changing nothing, for more than limits::cellActions.
    void setActions(int column, const QList<CellAction> &actions);

    bool operator==(const EventRow &) const = default;
};

// Everything one level holds.
struct Level {
    int paletteCount = 0;

    BackgroundEditState backgroundState;
    Table<BackgroundKind, limits::kinds> backgroundKinds;
    Table<PlacedBackground, limits::placed> placedBackgrounds;

    ActiveEditState activeState;
    Table<ActiveKind, limits::kinds> activeKinds;
    Table<PlacedActive, limits::placed> placedActives;

    TextEditState textState;
    Table<TextItem, limits::texts> textItems;

    BarEditState barState;
    Table<BarItem, limits::bars> barItems;

    Table<EventRow, limits::eventRows> events;
    int actionCount = 0;       // action marks made in this level

    // Rows shown in the events table; every row is stored, so this is also the
    // number of rows the project file keeps.
    int rowCount() const { return events.count(); }
    int eventCount() const { return events.count(); }

    // Picture of the level as the level editor last showed it (the scenario's
    // thumbnail); not part of the project file.
    QImage thumbnail;

    // The play area of the game's first frame (level coordinates) as the
    // level view last drew it (core/level/gameframe.h): texts and bars on the
    // screen are placed and hit inside it. Derived from the rest, so never a
    // difference between two levels (an undo step is not made of a redraw).
    struct DrawnFrame {
        QRect rect;
        bool operator==(const DrawnFrame &) const { return true; }
    } firstFrame;

    bool operator==(const Level &) const = default;
};

// Settings of the built phone game ("Настройки игры"). Empty texts mean the
// defaults that the build derives from the project folder's name.
struct GameSettings {
    QString name;
    QString vendor;
    QString version;
    QString icon;              // bare picture file name in the project's "objects", or empty

    bool operator==(const GameSettings &) const = default;
};

// The longest name a kind may be given.
constexpr int kKindNameLimit = 40;

// Empty when `name` may be given to a kind, else a Russian message naming it:
// a name with a control character or a character Windows-1251 cannot hold,
// with spaces at either end, or longer than kKindNameLimit. An empty name
// stands for the object file's name.
QString kindNameError(const QString &name);

// The project held in memory: the levels and the project-wide values.
class Project {
public:
    Project();

    // The level numbered 1..limits::levels. Throws Error for any other number.
    Level &level(int number);
    const Level &level(int number) const;
    Level &current() { return level(currentLevel); }
    const Level &current() const { return level(currentLevel); }

    // Empties every table of every level and the scenario (one level, level 1
    // selected). The project folder, screen size and last saved file stay.
    void resetContent();

    static bool isOpenFolder(const QString &dir) { return dir != QLatin1String(kNoProject); }
    bool isOpen() const { return isOpenFolder(projectDir); }

    static constexpr const char *kNoProject = "c:";

    QString projectDir = QString::fromLatin1(kNoProject);
    int currentLevel = 1;
    int levelCount = 1;
    int selectedLevel = 1;
    QString importFile;
    QString importPicture;
    bool saveAs = false;
    int screenWidth = 0, screenHeight = 0;
    int pathEditMode = 0;
    QString lastSavedFile;     // file of the last save in this run, empty before
    GameSettings game;
    // The layout of the game's indicators and title screen, from the project
    // folder's layout file; empty when the folder has none (the game then
    // shows the lives as level::layoutShown says).
    std::optional<hud::HudLayout> hud;

private:
    std::array<std::unique_ptr<Level>, limits::levels> m_levels;
};

} // namespace torvane
