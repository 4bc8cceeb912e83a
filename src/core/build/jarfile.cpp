/*
 * Writes and reads JAR archives through libzip and builds the manifest text stored in them.
 * manifestText turns attribute pairs into bytes that the caller adds as an entry. writeJar adds
 * the entries in order with a fixed date and maximum deflate, and commits them on zip_close.
 * readJar loads every entry fully into memory. All of them report failures as Error, naming the
 * path in native form.
 */
#include "core/build/jarfile.h"

#include "core/model/error.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <memory>

namespace torvane {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString zipMessage(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

} // namespace

QByteArray manifestText(const QList<QPair<QString, QString>> &attributes)
{
    QByteArray out;
    for (const auto &[name, value] : attributes) {
        const QByteArray line = name.toUtf8() + ": " + value.toUtf8();
        qsizetype at = 0;
        // The first line holds up to 72 bytes. Each continuation line holds 71 after the blank
        // added at 604, so 72 in all. A 100-byte line becomes 72 bytes, then a blank and the
        // remaining 28.
        int room = 72;
        while (at < line.size()) {
            qsizetype take = qMin<qsizetype>(room, line.size() - at);
            // Step back to the start of a UTF-8 character.
            while (take > 0 && at + take < line.size() && (static_cast<unsigned char>(line[at + take]) & 0xC0) == 0x80)
                --take;
            if (at > 0)
                out += ' ';
            out += line.mid(at, take);
            out += "\r\n";
            at += take;
            room = 71;
        }
    }
    out += "\r\n";
    return out;
}

void writeJar(const QString &path, const QList<JarEntry> &entries)
{
    // libzip writes a temporary file beside `path` and renames it on close, so
    // a failed write leaves the previous archive whole.
    int errorCode = 0;
    const QByteArray file = QFile::encodeName(path);
    zip_t *zip = zip_open(file.constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        const QString why = zipMessage(&error);
        zip_error_fini(&error);
        throw Error(QStringLiteral("Не удалось создать архив %1: %2").arg(native(path), why));
    }
    // Discards the archive before throwing, so nothing partly written replaces `path`.
    auto fail = [&](const QString &what) {
        const QString why = zipMessage(zip_get_error(zip));
        zip_discard(zip);
        throw Error(QStringLiteral("Не удалось записать архив %1 (%2): %3").arg(native(path), what, why));
    };
    for (const JarEntry &e : entries) {
        // The final 0 tells libzip not to free the buffer, which stays owned by `entries`.
        zip_source_t *source = zip_source_buffer(zip, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        if (!source)
            fail(e.name);
        const QByteArray name = e.name.toUtf8();
        const zip_int64_t index = zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The source is freed here only because zip_file_add did not take it over.
            zip_source_free(source);
            fail(e.name);
        }
        const auto i = static_cast<zip_uint64_t>(index);
        // DOS date 1980-01-01, time 00:00.
        if (zip_file_set_dostime(zip, i, 0, (0 << 9) | (1 << 5) | 1, 0) < 0
            || zip_set_file_compression(zip, i, ZIP_CM_DEFLATE, 9) < 0)
            fail(e.name);
    }
    // The buffers above belong to `entries`, which outlive zip_close.
    if (zip_close(zip) < 0)
        fail(QStringLiteral("закрытие"));
}

QList<JarEntry> readJar(const QString &path)
{
    int errorCode = 0;
    const QByteArray name = QFile::encodeName(path);
    zip_t *zip = zip_open(name.constData(), ZIP_RDONLY, &errorCode);
    if (!zip)
        throw Error(QStringLiteral("Файл %1 не является архивом JAR").arg(native(path)));
    // Closes the archive on every exit, including each throw below.
    std::unique_ptr<zip_t, int (*)(zip_t *)> guard(zip, zip_close);
    QList<JarEntry> entries;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // The size is needed to allocate the buffer, so an entry without one counts as damage, as
        // does a short read at 679.
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
            throw Error(QStringLiteral("Архив %1 повреждён").arg(native(path)));
        JarEntry e;
        e.name = QString::fromUtf8(st.name);
        e.data.resize(static_cast<qsizetype>(st.size));
        zip_file_t *f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!f)
            throw Error(QStringLiteral("Архив %1 повреждён (%2)").arg(native(path), e.name));
        const zip_int64_t got = zip_fread(f, e.data.data(), st.size);
        zip_fclose(f);
        if (got != static_cast<zip_int64_t>(st.size))
            throw Error(QStringLiteral("Архив %1 повреждён (%2)").arg(native(path), e.name));
        entries.append(e);
    }
    return entries;
}

} // namespace torvane
