/*
 * Keeps decoded pictures per full path. Each file's size and modification time are checked at most
 * once per pass, and the file is decoded again only when that stamp changes. get refuses names
 * with a folder part, and empty or relative folders, without touching the disk. getFirst searches
 * several folders in order. Every failure ends as a null image with a message rather than an
 * exception, and each newly taken content gets a fresh serial. ProblemLog filters out problem
 * messages already shown on an earlier redraw.
 */
#include "core/level/picturecache.h"

#include "core/model/filenames.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <filesystem>
#include <system_error>

namespace torvane::level {

QImage drawable(const QImage &image)
{
    if (image.isNull())
        return {};
    // Pictures with an alpha channel keep it, premultiplied; others become RGB32. A null image
    // stays null.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

PictureCache::Stamp PictureCache::stampOf(const QString &path)
{
    namespace fs = std::filesystem;
    const fs::path p(QFile::encodeName(path).toStdString());
    std::error_code ec;
    Stamp s;
    // A non-regular file or any filesystem error gives a stamp with exists false and zero time and
    // size, so all such failures compare equal to each other.
    if (!fs::is_regular_file(p, ec))
        return s;
    const auto time = fs::last_write_time(p, ec);
    if (ec)
        return s;
    const auto size = fs::file_size(p, ec);
    if (ec)
        return s;
    s.exists = true;
    // The raw tick count of the file clock is kept; here it is only compared for equality.
    s.modified = static_cast<std::int64_t>(time.time_since_epoch().count());
    s.size = static_cast<std::int64_t>(size);
    return s;
}

PictureCache::Entry &PictureCache::entryFor(const QString &path)
{
    Entry &e = m_entries[path];
    // Within one pass a loaded entry is returned without touching the disk; beginPass bumps m_pass
    // so that the next call checks the file again.
    if (e.loaded && e.checkedInPass == m_pass)
        return e;
    const Stamp stamp = stampOf(path);
    e.checkedInPass = m_pass;
    // With an unchanged stamp, the decoded picture and its serial stay as they were.
    if (e.loaded && stamp == e.stamp)
        return e;

    e.loaded = true;
    e.stamp = stamp;
    // A new serial is given even when the file turns out missing, so a holder of the old serial
    // sees the switch from picture to error.
    e.picture.serial = ++m_serials;
    e.picture.image = QImage();
    e.picture.error.clear();
    const QString shown = QDir::toNativeSeparators(path);
    if (!stamp.exists) {
        e.picture.error = QStringLiteral("Рисунок %1 не найден").arg(shown);
        return e;
    }
    ++m_decodes;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage read = reader.read();
    if (read.isNull())
        e.picture.error = QStringLiteral("Не удалось прочитать рисунок %1").arg(shown);
    else
        e.picture.image = drawable(read);
    return e;
}

const PictureCache::Picture &PictureCache::get(const QString &folder, const QString &name)
{
    // Nothing is read with such a name or from an unknown folder (never the
    // working directory); the entry only carries the refusal.
    auto refuse = [&](const QString &key, const QString &why) -> const Picture & {
        // Refusals are keyed by a leading '?', apart from joined paths. They are filled in only
        // once, so repeated calls keep one serial.
        Entry &e = m_entries[key];
        if (!e.loaded) {
            e.loaded = true;
            e.picture.serial = ++m_serials;
            e.picture.error = why;
        }
        return e.picture;
    };
    if (!isBareFileName(name))
        return refuse(QStringLiteral("?") + name,
                      QStringLiteral("Имя рисунка \"%1\" не годится: ожидается имя файла без папки").arg(name));
    // Relative folders are refused so that nothing is resolved against the working directory.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return refuse(QStringLiteral("?/") + name,
                      QStringLiteral("Рисунок %1 не найден: не открыт проект, в папке которого он лежит").arg(name));
    return entryFor(joinPath(folder, name)).picture;
}

const PictureCache::Picture &PictureCache::getFirst(const QStringList &folders, const QString &name)
{
    // Bad names and an empty folder list go through get, which gives the matching refusal;
    // folders.value(0) is an empty string when there are no folders.
    if (!isBareFileName(name) || folders.isEmpty())
        return get(folders.value(0), name);
    for (const QString &folder : folders) {
        Entry &e = entryFor(joinPath(folder, name));
        // The first folder whose file exists wins even if that file cannot be decoded; its error
        // is then the decode error.
        if (e.stamp.exists)
            return e.picture;
    }
    // Nowhere: report the name with every folder looked in.
    Entry &first = entryFor(joinPath(folders.first(), name));
    QStringList shown;
    for (const QString &f : folders)
        shown << QDir::toNativeSeparators(f);
    // This message replaces the first folder's plain not-found error on that cached entry.
    first.picture.error = QStringLiteral("Рисунок %1 не найден ни в одной из папок: %2").arg(name, shown.join(QStringLiteral("; ")));
    return first.picture;
}

QStringList ProblemLog::fresh(const QStringList &current)
{
    QStringList out;
    for (const QString &p : current) {
        // Returns only problems absent from the previous call, each once even if current repeats
        // it. For example, previous [A, B] and current [B, C] give [C]; a following [A] gives [A]
        // again.
        if (!m_shown.contains(p) && !out.contains(p))
            out << p;
    }
    m_shown = current;
    return out;
}

} // namespace torvane::level
