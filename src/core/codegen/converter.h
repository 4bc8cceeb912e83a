#pragma once

#include "core/model/project.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace torvane {

// Names of the templates in the program folder's "draft" folder.
inline constexpr const char *kLevelTemplate = "Etap0.java";
inline constexpr const char *kFixedClasses[] = {"qnmk.java", "MyGameCanvas.java"};

// The line a fixed class copied into a project starts with: "// torvane-template "
// and 16 hex digits of the SHA-256 of the template's bytes, so that a copy made
// from another version of the template can be told from a current one.
QByteArray templateStamp(const QByteArray &templ);

// A copy of a fixed class made from another version of its template (or
// before copies were stamped), replaced by the current template.
struct Replacement {
    QString file;              // the replaced class (full path)
    QString keptAs;            // where the designer's copy was kept: <file>.old, or <file>.<n>.old
                               // when an earlier one is there already
};

// What a conversion did, in the order it did it.
struct ConversionReport {
    QStringList written;       // files created or overwritten (full paths)
    QStringList deleted;       // stale classes removed from the program folder's "src" and
                               // classes of levels the project no longer has from the project's "src"
    QList<Replacement> replaced;
};

// The Russian line that tells the designer about a replacement, naming both files.
QString replacementMessage(const Replacement &r);

// Converts the open project into the game's sources and pictures:
// for each level 1..levelCount, its pictures into projectDir/res (each distinct
// picture decoded and encoded as PNG once per run), its data class
// projectDir/src/Etap<n>data.java and its behaviour class projectDir/src/Etap<n>.java
// (the program folder's draft/Etap0.java expanded, then the event lines, then "}}";
// with an interface layout the data class declares it and the behaviour class
// ends with hudLoadMethod(), and the layout's pictures go into res as well);
// then the lives picture res/lives.png (the project's objects/lives.png, or a
// default heart when it has none and res holds none), then the removal of
// projectDir/src/Etap<n>.java and Etap<n>data.java for every n >= levelCount,
// then the fixed classes qnmk.java and MyGameCanvas.java from draft/, each
// written as its templateStamp() line and the template's bytes. A copy in the
// project that carries the current stamp is left as it is (the designer's
// edits stay); one without it, or with another stamp, is first kept beside
// itself as "<name>.old" (not a .java file, so no build compiles it) and then
// replaced, and the report lists it in `replaced`. The program folder's
// src/Etap<n>.java and src/MyGameCanvas.java are deleted on the way. The folders
// "res" and "src" are created when missing.
//
// The whole project is checked before anything is written: without an open
// project, with a kind reference that names no kind, a picture name that cannot
// stand in a Java string, a fragment Windows-1251 cannot hold, a missing
// template or picture, a condition of an event row that is not a whole
// boolean Java expression or an action that is not a whole block of
// statements in braces (javaFault(); the message names the level, row,
// condition or action column, its caption and its text), the call throws
// Error and the disk is untouched. An input/output failure later throws Error
// naming the file; what was written before stays. The model is not changed.
ConversionReport convertProject(const Project &project, const QString &programDir);

} // namespace torvane
