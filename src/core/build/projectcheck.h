#pragma once

#include "core/model/project.h"

#include <QList>
#include <QString>

namespace torvane {

// A problem of a project found before or during a build, with the place it
// is at, so that the editor can go there.
struct Problem {
    enum class Severity { Error, Warning };
    enum class Place { Project, Level, Object, Event };

    Severity severity = Severity::Warning;
    Place place = Place::Project;
    int level = 0;             // 1-based; 0 for the whole project
    int eventRow = 0;          // row of the level's events table (Place::Event)
    int column = -1;           // 0 the condition, 1..20 an action (Place::Event); -1 none
    int object = 0;            // placed active (Place::Object), 0 none
    QString text;              // Russian, names the place and the value at fault
    QString objectName;        // "<name> <number>" of that active, or of the group of an action's column

    bool operator==(const Problem &) const = default;
};

// Where a problem is, in the words of the editor: "Этап 2, событие 3, действие 1",
// "Этап 1, Призрак 1 (активный объект 3)".
QString problemPlace(const Problem &p);

// Fills in objectName of `p` from `project`: the label of the placed active
// of Place::Object, or of the object group whose column holds the action of
// Place::Event (columns 8 on). Left empty for anything else.
void nameProblemObject(const Project &project, Problem &p);

// JARs larger than this may not install on older phones.
inline constexpr qint64 kJarSizeLimit = 1024 * 1024;

// The longest game name: it names the JAR and JAD files too, and the file
// system takes no more than 255 bytes for a name.
inline constexpr int kGameNameLimit = 64;

// The game settings a build uses: those of the project, with the empty ones
// filled in: the name from the project folder's name, the vendor "Torvane",
// the version "1.0.0".
GameSettings effectiveGameSettings(const Project &project);

// Empty when `settings` can go into a manifest, else a Russian message naming
// the value at fault: a name or vendor that is empty or holds a line break or
// another character a manifest cannot hold (a control character, half of a
// surrogate pair, U+FFFE or U+FFFF), a name longer than kGameNameLimit, a name
// with a comma (it would split the MIDlet-1 attribute), a version other than
// two or three numbers 0..99 separated by points, an icon that is no bare file
// name.
QString gameSettingsError(const GameSettings &settings);

// Every problem of the open project that a build would meet or that leaves a
// level unplayable: first the game settings (gameSettingsError of the
// effective settings, an icon missing from the project's "objects" folder or
// no picture), then the interface layout when the project has one (a picture
// it names that is missing or not PNG, an error; an indicator that lies,
// even partly, off the smallest preview screen, measured with the values the
// game starts with, a warning naming the indicator and where it lies), then
// level by level: pictures missing from the project's
// "objects" folder (each once, named with the first object that shows it; a
// kind's palette bitmap only as a warning) or not PNG, tile, frame or bar
// sizes of what the level shows that are under 1 or larger than their
// pictures, levels without any object, events naming an object group the
// level has no placed object of, levels without a player (no placed active
// whose kind moves by movement type 1), conditions and actions that are not
// whole Java of their form (each one, at its row and column), pursuit whose
// target group has no object, levels no event leaves (no level change, no
// change of the lives), a player or path-moving object that starts on a
// blocking cell, a player that cannot take a step, a path that runs into
// blocking cells, and pictures that together exceed kJarSizeLimit. Settings,
// missing game pictures, sizes, unreadable object references and faulty
// fragments are errors (the build cannot go on), the rest warnings. Each
// names its object (nameProblemObject). Never throws for the project's
// content.
QList<Problem> checkProject(const Project &project);

} // namespace torvane
