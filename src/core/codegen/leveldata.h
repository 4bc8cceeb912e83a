#pragma once

#include "core/model/project.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace torvane {

// A game picture named by a level: copied from the project's "objects" folder
// into its "res" folder.
struct GamePicture {
    QString name;              // bare file name with extension ".png"
    QString usedBy;            // the first object naming it, for messages
    QString object;            // that object in the designer's words: "активный объект hero.oba"
};

// The data class "Etap<n>data" of one level (n = level number - 1).
struct LevelDataClass {
    QString fileName;          // "Etap<n>data.java"
    QByteArray bytes;          // the whole file: Windows-1251, CR LF line ends
    QList<GamePicture> pictures; // distinct pictures in the order the declarations name them
};

// The name under which a kind's picture goes into the game: `pngName` with its
// extension replaced by ".png". Throws Error naming `where` when `pngName` is not
// a bare file name or the result cannot stand as it is inside a Java string
// literal (quote, backslash, control character) or in a Windows-1251 file.
QString gamePictureName(const QString &pngName, const QString &where);

// The kind number a placed object names through `kindRef`: the text read as a
// number and rounded half to even. Throws Error (with "'<text>' is not a valid
// floating point value" for a text that is no number) naming `where`, and when the
// number is not one of 1..`kindCount`.
int referencedKind(const QString &kindRef, int kindCount, const QString &where);

// The game's name: the game settings' name, or else the project folder's name.
QString gameNameOf(const Project &project);

// Builds the data class of level `levelNumber` (1-based) from the model: every
// declaration in its fixed order, one line each, up to the two key methods;
// then the declarations of what the game also shows (deleted objects, planned
// paths, texts, bars, the soft keys that pause, the game's name, the number of
// levels, where texts and bars are shown, blocking tiles; then, only when the
// project has an interface layout, the layout: band, each indicator's kind,
// style, anchor, distances, picture, caption, colour, font, count direction,
// seconds and maximum, the title picture and the line under the name), and a
// last line "}" that closes the class (the key release line
// leaves it open for them). Placed objects
// of both sorts take their kind from `kindRef`, and a placed background its
// obstacle flag from that kind too. A table too large for the data class's
// constructor (pole, the frame tables, path_obj) is written as packed text
// that the game reads at level start. Bar pictures are named among the
// pictures. Throws Error naming the file, level and object or text at fault;
// writes nothing.
LevelDataClass levelDataClass(const Project &project, int levelNumber);

// The method the level class of level index `n` (from 0) has when the project
// has an interface layout: it copies the layout's declarations of the data
// class into the level, "void loadHud(){hud_band=etap<n>data.hud_band;...}".
QByteArray hudLoadMethod(int n);

} // namespace torvane
