#pragma once

#include "core/model/project.h"

#include <QString>

namespace torvane {

// The name of a kind: the one the designer gave it, else its object file's
// name without extension ("Призрак" for "Призрак.oba"), else its picture's.
QString kindName(const ActiveKind &kind);
QString kindName(const BackgroundKind &kind);

// How the editor names active kind (object group) `kind` of `level` and every
// placed object of it: "<name> <number>", the number being the one the events
// and the game's group table use ("Призрак 1"). "объект <number>" when the
// level has no such kind.
QString activeKindLabel(const Level &level, int kind);
// The same for background kind `kind`: "<name> <number>", or "фон <number>".
QString backgroundKindLabel(const Level &level, int kind);
// Placed active / placed background `placed` of `level`: the label of its kind.
QString placedActiveLabel(const Level &level, int placed);
QString placedBackgroundLabel(const Level &level, int placed);

// The placed actives (then backgrounds) that lie exactly on placed active
// (background) `placed`: visible, of the same kind, at the same position.
// Counts `placed` itself; 0 when it is not a visible placed object.
int activesStackedWith(const Level &level, int placed);
int backgroundsStackedWith(const Level &level, int placed);

// A condition or action caption of `level`'s events as the editor shows it:
// each object group the caption names by its bare number is named by its
// label ("столкновение 1 с 2" gives "столкновение Призрак 1 с Слизень 2"), and
// the groups that only the Java names (the one a detection watches, the
// target of a pursuit or attack) are added. `java` is the condition or action
// the caption belongs to. What is stored and generated keeps the numbers.
QString namedCaption(const Level &level, const QString &caption, const QString &java);

} // namespace torvane
