#pragma once

#include "core/model/project.h"

namespace torvane {

// Texts and bars of a level as its events name them: by number (from 1), in
// the Java of conditions and actions ("vis_text[N]", "vis_bar[N]") and in the
// captions built with them ("текст N видимый", "индикатор N невидимый").
enum class NumberedItem { Text, Bar };

// How many conditions and actions of `level` name item `number` of `sort`.
int eventsNaming(const Level &level, NumberedItem sort, int number);

// Item `deleted` of `sort` has left `level` and the later ones moved up by
// one: every condition and action naming a later item follows it (Java and
// caption). What names the deleted item keeps its number.
void renumberAfterDeletion(Level &level, NumberedItem sort, int deleted);

} // namespace torvane
