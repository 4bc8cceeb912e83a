#pragma once

// The demo game of examples/demo: its pictures, its object files and its
// two-level project, made the way the editor makes them (object editors,
// import, placing, behaviour settings, the events catalogue, the project
// writer), so that the committed demo always matches the current formats.

#include "core/model/hudlayout.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace demo {

// Size of a tile and of an active object's frame.
constexpr int kTile = 16;

// Tiles of the sheet, numbered from 1 as the maps use them.
enum Tile { Grass = 1, Brick = 2, Sand = 3, Water = 4 };

// Object files of the demo, in the order a level imports them. The active
// kinds are numbered like this in both levels: 1 hero, 2 slime, 3 door, 4 heart.
inline const QStringList kBackgrounds = {QStringLiteral("demo_grass.obf"), QStringLiteral("demo_walls1.obf"),
                                         QStringLiteral("demo_sand.obf"), QStringLiteral("demo_walls2.obf")};
inline const QStringList kActives = {QStringLiteral("demo_hero.oba"), QStringLiteral("demo_slime.oba"),
                                     QStringLiteral("demo_door.oba"), QStringLiteral("demo_heart.oba")};
inline const QString kBar = QStringLiteral("demo_bar.obl");
inline const QString kText = QStringLiteral("demo_hint.obt");

// Group numbers of the active kinds.
enum Kind { Hero = 1, Slime = 2, Door = 3, Heart = 4 };

// Hand-drawn pictures: the tile sheet (the four tiles in a row), the frame
// strips of the actives and the bar.
QImage tileSheet();
QImage heroStrip();    // right, right step, up, up step, left, left step, down, down step, fallen
QImage slimeStrip();   // crawling, squeezed, flattened
QImage doorStrip();    // two frames of a shimmering portal
QImage heartStrip();   // beating: big, small
QImage barPicture();
QImage titlePicture(); // the actives in a row on grass, for the title screen

// The interface layout: a band along the bottom with the points (each heart
// gives 100) on the left and a countdown of kSeconds on the right, whose end
// takes every life; the title screen shows titlePicture.
inline const QString kTitlePicture = QStringLiteral("demo_title.png");
constexpr int kSeconds = 90;
torvane::hud::HudLayout layout();

// Wall and floor layout of each level: rows of map text, one character a
// cell: '#' brick, '~' water, '.' empty (only the walls have empty cells).
QStringList wallRows(int level);

// Writes every object file of the demo with its two companion pictures into
// `programDir`/objects, as the object editors save them.
void writeObjects(const QString &programDir);

// Makes the demo project in `projectFolder` (which must hold no project.prg and no
// objects folder): writes the objects into a scratch program folder, creates the
// project there, imports, places and configures the objects of both levels,
// fills their events tables from the catalogue and saves "project.prg".
// Throws torvane::Error on failure.
void writeProject(const QString &projectFolder);

} // namespace demo
