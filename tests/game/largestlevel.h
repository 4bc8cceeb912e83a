#pragma once

// A level holding as much as the editor allows (every table at its capacity),
// for the capacity test and the frame benchmark.

#include "core/model/project.h"

#include <QString>

namespace largest {

// Fills level 1 of `project`, whose project folder must exist, and writes the
// pictures it names into the project's "objects" folder: 100 background kinds
// of 100 x 100 cells placed once each, 100 active kinds placed once each with
// 40-point paths and every animation slot filled, 20 texts of 10 lines, 20
// bars and 20 event rows of 20 actions. The maps fill every cell with opaque
// tiles, or, when `sparse`, every other cell only (so that no map hides the
// ones below it). Throws torvane::Error on failure.
// With `everyTileSolid` every tile of every map is marked solid, so that
// every painted cell blocks actives.
void fill(torvane::Project &project, bool sparse = false, bool everyTileSolid = false);

} // namespace largest
