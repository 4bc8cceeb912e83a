#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <unordered_map>

namespace torvane::level {

// Pictures of the level editor, decoded once and kept. A file is decoded again
// only when it changed on disk (modification time or size); within one pass
// (one redraw) each file is looked at no more than once, however many objects
// show it.
class PictureCache {
public:
    struct Picture {
        QImage image;          // with its transparency, as the game draws it; null when unreadable
        QString error;         // why the picture could not be read, empty when it could
        quint64 serial = 0;    // new number each time different content is taken in
        bool ok() const { return !image.isNull(); }
    };

    // Starts a pass: every file is looked at again at its next use.
    void beginPass() { ++m_pass; }

    // The picture `name` in `folder`. Never throws: a name that is not a bare
    // file name, a missing file or one that cannot be decoded gives a null
    // image and an error naming the file.
    const Picture &get(const QString &folder, const QString &name);

    // The picture `name` from the first of `folders` that holds a file of that
    // name; when none does, the error names every folder.
    const Picture &getFirst(const QStringList &folders, const QString &name);

    // Forgets every picture.
    void clear() { m_entries.clear(); }

    // Number of decodes so far (files actually read and decoded).
    int decodeCount() const { return m_decodes; }

private:
    struct Stamp {
        bool exists = false;
        std::int64_t modified = 0;
        std::int64_t size = 0;
        bool operator==(const Stamp &) const = default;
    };
    struct Entry {
        Picture picture;
        Stamp stamp;
        quint64 checkedInPass = 0;
        bool loaded = false;
    };
    static Stamp stampOf(const QString &path);
    Entry &entryFor(const QString &path);

    std::unordered_map<QString, Entry> m_entries; // references stay valid as it grows
    quint64 m_pass = 1;
    quint64 m_serials = 0;
    int m_decodes = 0;
};

// `image` in the format drawn fastest: premultiplied ARGB32 when it has
// transparency (kept: the game draws pictures with it), else RGB32.
QImage drawable(const QImage &image);

// Remembers which picture problems were already shown, so that a problem is
// shown once and not again on every redraw while it lasts; a problem that went
// away and comes back is shown again.
class ProblemLog {
public:
    // The problems of `current` not shown before. `current` becomes what is
    // remembered.
    QStringList fresh(const QStringList &current);
    // Everything will be shown again.
    void forget() { m_shown.clear(); }

private:
    QStringList m_shown;
};

} // namespace torvane::level
