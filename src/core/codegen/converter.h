#pragma once

#include "model/project.h"

#include <QString>
#include <QStringList>

namespace torvane {

// Names of the templates in the program folder's "draft" folder.
inline constexpr const char *kLevelTemplate = "Etap0.java";
inline constexpr const char *kFixedClasses[] = {"qnmk.java", "MyGameCanvas.java"};

// What a conversion did, in the order it did it.
struct ConversionReport {
    QStringList written;       // files created or overwritten (full paths)
    QStringList deleted;       // stale classes removed from the program folder's "src" and
                               // classes of levels the project no longer has from the project's "src"
};

// Converts the open project into the game's sources and pictures:
// for each level 1..levelCount, its pictures into projectDir/res (each distinct
// picture decoded and encoded as PNG once per run), its data class
// projectDir/src/Etap<n>data.java and its behaviour class projectDir/src/Etap<n>.java
// (the program folder's draft/Etap0.java expanded, then the event lines, then "}}");
// then the lives picture res/lives.png (the project's objects/lives.png, or a
// default heart when it has none and res holds none), then the removal of
// projectDir/src/Etap<n>.java and Etap<n>data.java for every n >= levelCount,
// then the fixed classes qnmk.java and MyGameCanvas.java from draft/, each copied
// only when the project does not have it yet. The program folder's
// src/Etap<n>.java and src/MyGameCanvas.java are deleted on the way. The folders
// "res" and "src" are created when missing.
//
// The whole project is checked before anything is written: without an open
// project, with a kind reference that names no kind, a picture name that cannot
// stand in a Java string, a fragment Windows-1251 cannot hold, a missing
// template or picture, the call throws Error and the disk is untouched. An
// input/output failure later throws Error naming the file; what was written
// before stays. The model is not changed.
ConversionReport convertProject(const Project &project, const QString &programDir);

} // namespace torvane
