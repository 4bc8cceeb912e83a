#pragma once

#include "core/model/project.h"
#include "core/model/objectfiles.h"

#include <QHash>
#include <QString>

#include <vector>

namespace torvane {

enum class ObjectSort { Background, Active, Bar, Text };

ObjectSort sortOf(const ObjectFile &object);

// What an import added to a level.
struct ImportResult {
    ObjectSort sort = ObjectSort::Background;
    int index = 0;             // kind number (backgrounds, actives) or item number
    int paletteIndex = 0;
};

// A copy of an object's files into the project that waits until the command succeeds.
struct PendingCopy {
    QString from;
    QString to;
};

// Finds and reads object files: from the program folder's "objects" folder and,
// when missing there, from the project's own copy. Keeps what it read, so a file
// that several kinds name is read once.
class ObjectLibrary {
public:
    ObjectLibrary(QString programDir, QString projectDir);

    struct Entry {
        ObjectFile content;
        QString folder;        // folder the file was read from
    };

    // Reads (or returns the kept copy of) the object file `name`. Throws Error
    // when the name is not a bare file name, the file is in neither folder, it
    // cannot be read, or its first line is no object keyword.
    const Entry &load(const QString &name);

private:
    QString m_programObjects;
    QString m_projectObjects;
    QHash<QString, Entry> m_entries;
};

// Throws Error naming the file and the character when the project file could
// not store `objectFile` (a character without a Windows-1251 code).
void requireStorableName(const QString &objectFile);

// The PNG `file`, chosen by the designer anywhere, taken into the objects
// folder of the project in `projectDir`: copied there unless it lies there
// already or the same picture does under its name; returns its name there.
// Throws Error naming the file, and copies nothing, when no project is open,
// when it cannot be read as a PNG, or when the objects folder holds a
// different file of that name (nothing there is overwritten).
QString takePictureIntoObjects(const QString &projectDir, const QString &file);

// Adds `content`, read from the object file `objectFile`, to `level` as a new kind
// or item stamped with the next palette number. Nothing changes when the table
// is full or the name cannot be stored (Error). Picture names are derived from `objectFile`.
ImportResult addObject(Level &level, const QString &objectFile, const ObjectFile &content);

// The copies an import makes into `projectDir`/objects: the object file and its
// ".png" and ".bmp" pictures (none for texts).
std::vector<PendingCopy> objectCopies(const QString &sourceFolder, const QString &projectDir,
                                      const QString &objectFile, ObjectSort sort);

// Performs the copies; an existing target is never replaced and a copy that
// cannot be made is skipped.
void performCopies(const std::vector<PendingCopy> &copies);

// "Объекты" > "Загрузить": imports project.importFile into project.currentLevel.
// `sourceFolder` is the folder the designer chose the file in: the file is
// read there, and its pictures are copied from beside it (companionPicturePath).
// Without one, the file is looked up as ObjectLibrary does. Sets importPicture
// as the editor expects (".bmp" name for backgrounds, actives and bars).
// All-or-nothing: on Error the model is unchanged.
ImportResult importObject(Project &project, const QString &programDir, const QString &sourceFolder = {});

} // namespace torvane
