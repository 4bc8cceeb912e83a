#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace torvane {

// One file of a JAR: its path inside the archive ("META-INF/MANIFEST.MF",
// "qnmk.class", "hero.png") and its bytes.
struct JarEntry {
    QString name;
    QByteArray data;
};

// The manifest text of `attributes` (name, value pairs in order): UTF-8, CR LF,
// lines longer than 72 bytes continued on lines that start with a blank, a
// blank line at the end. Never splits a UTF-8 character.
QByteArray manifestText(const QList<QPair<QString, QString>> &attributes);

// Writes a JAR (a ZIP archive) at `path` holding `entries` in the given order,
// deflated, every entry dated 1980-01-01 00:00, so the same entries always give
// the same bytes. The archive replaces `path` only when it is complete. Throws
// Error naming the file when it cannot be written.
void writeJar(const QString &path, const QList<JarEntry> &entries);

// The entries of the JAR at `path`, in archive order. Throws Error naming the
// file when it is no readable ZIP archive.
QList<JarEntry> readJar(const QString &path);

} // namespace torvane
