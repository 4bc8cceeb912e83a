#pragma once

#include <QString>

namespace torvane {

// True when `name` can stand as a file name inside a folder of ours: not empty,
// no '/' or '\\', not "." or "..", no control characters.
bool isBareFileName(const QString &name);

// Throws Error naming `name` (and `where`, e.g. "файл X, строка 5", when given)
// unless isBareFileName(name).
void requireBareFileName(const QString &name, const QString &where = {});

// `name` with its extension (from the last '.') replaced by `ext` (".png");
// appended when there is none.
QString changeExtension(const QString &name, const QString &ext);

// Joins a folder and a bare name with the platform separator rules of QDir.
QString joinPath(const QString &folder, const QString &name);

// Joins folder / sub / name.
QString joinPath(const QString &folder, const QString &sub, const QString &name);

} // namespace torvane
