/*
 * Reads and writes the project's line-oriented text files in Windows-1251, with UTF-8 after a
 * byte-order mark accepted on reading. Two lookup tables, each built once from the platform codec,
 * turn bytes into UTF-16 units and back, so lines are converted without making a codec per line;
 * unencodable() rescans a rejected text to name its first bad character. TextReader holds the
 * whole file in memory: start() looks for a byte-order mark and picks the line end, nextRaw() cuts
 * out and counts the next line, and decodeLine() turns it into text for the read and require
 * methods. TextWriter appends encoded lines ending in CR LF to one byte string, trying an
 * ASCII-only pass before the table pass, and save() hands the bytes to saveFileAtomically().
 */
#include "core/model/textfile.h"

#include "core/model/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <limits>

namespace torvane {

namespace {

// Codec name given to every QStringDecoder and QStringEncoder made here.
constexpr auto kCodec = "windows-1251";

// Every byte from 0 to 32 counts as blank, so tabs and other control bytes are skipped like
// spaces; bytes from 0x80 up are never blank because of the unsigned cast.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Windows-1251 code of every UTF-16 unit (0 where there is none), made once
// from the platform's codec.
const std::array<unsigned char, 65536> &encodeTable()
{
    // The 64 KiB table lives on the heap and is built once by the static initialiser; the loop
    // starts at byte 1, so entry 0 means "no code", and U+0000 is handled by the callers as a case
    // of its own.
    static const auto table = [] {
        auto t = std::make_unique<std::array<unsigned char, 65536>>();
        t->fill(0);
        QStringDecoder dec(kCodec);
        for (int b = 1; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString s = dec.decode(QByteArrayView(&byte, 1));
            // A byte is recorded only when it decodes to exactly one unit without error and not to
            // U+FFFD, so bytes the codec leaves undefined add no entry.
            if (s.size() == 1 && !dec.hasError() && s.at(0) != QChar::ReplacementCharacter)
                (*t)[s.at(0).unicode()] = static_cast<unsigned char>(b);
            // Cleared after each byte so an error from one byte is not reported for the next.
            dec.resetState();
        }
        return t;
    }();
    return *table;
}

// The character of every Windows-1251 byte, made once from the platform's
// codec. The code has one byte per character and no state, so a line decodes
// byte by byte to what the codec gives for the whole line, without making a
// codec for every file read.
const std::array<char16_t, 256> &decodeTable()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        QStringDecoder dec(kCodec);
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString s = dec.decode(QByteArrayView(&byte, 1));
            // A byte that does not give exactly one unit is read as U+FFFD.
            t[b] = s.size() == 1 ? s.at(0).unicode() : char16_t(QChar::ReplacementCharacter);
            dec.resetState();
        }
        return t;
    }();
    return table;
}

// Names the first character of `text` that Windows-1251 has no code for. The
// table lookup avoids probing a stateful encoder character by character.
[[noreturn]] void unencodable(const QString &text)
{
    const std::array<unsigned char, 65536> &table = encodeTable();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        // A unit passes when it has a code or is U+0000, which lineSlow() also writes as byte 0; a
        // valid surrogate pair always stops here and is reported with its full code point, for
        // example U+1F600 rather than its two halves.
        if (!pair && (table[c.unicode()] != 0 || c.unicode() == 0))
            continue;
        const QString ch = text.mid(i, pair ? 2 : 1);
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        throw Error(QStringLiteral("Символ «%1» (U+%2) в тексте «%3» нельзя сохранить в кодировке Windows-1251")
                        .arg(ch)
                        .arg(uint(code), 4, 16, QLatin1Char('0'))
                        .arg(text));
    }
    // Reached only when every unit has a code yet the encoder still reported an error, so the
    // message can name only the whole text.
    throw Error(QStringLiteral("Текст «%1» нельзя сохранить в кодировке Windows-1251").arg(text));
}

// The encoder's error flag is read right after encode(), so a caller's encoder must not carry an
// error from an earlier call.
QByteArray encodeWith(QStringEncoder &enc, const QString &text)
{
    QByteArray out = enc.encode(text);
    if (enc.hasError())
        unencodable(text);
    return out;
}

} // namespace

// Stops once `max` characters are gathered and adds "…" only if text remains: 40 characters with
// max 40 come out whole, 41 give 40 plus "…"; each non-printable unit, U+FFFD and each half of a
// surrogate pair becomes one "?".
QString printableExcerpt(const QString &text, int max)
{
    QString out;
    for (QChar c : text) {
        if (out.size() >= max) {
            out += QChar(0x2026);
            break;
        }
        const bool printable = c.isPrint() && !c.isSurrogate() && c != QChar::ReplacementCharacter;
        out += printable ? c : QLatin1Char('?');
    }
    return out;
}

QString decode1251(const QByteArray &bytes)
{
    const std::array<char16_t, 256> &table = decodeTable();
    // One unit per byte, so the text is exactly as long as the byte array and is written straight
    // into the uninitialised buffer.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = table[static_cast<unsigned char>(bytes[i])];
    return text;
}

QByteArray encode1251(const QString &text)
{
    QStringEncoder enc(kCodec);
    return encodeWith(enc, text);
}

QByteArray readWholeFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    // The isFile() test refuses a directory or missing path before open() is tried.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось открыть файл %1").arg(shown));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Не удалось прочитать файл %1: %2").arg(shown, file.errorString()));
    return bytes;
}

void saveFileAtomically(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit(), so every failure
    // below leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Не удалось создать файл %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // A short write counts as failure; cancelWriting() makes sure the later commit does not happen
    // and the partial temporary file is dropped.
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(path), why));
    }
    if (!file.commit())
        throw Error(QStringLiteral("Не удалось сохранить файл %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

TextReader::TextReader(const QString &path)
    : m_name(QDir::toNativeSeparators(path))
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось открыть файл %1").arg(m_name));
    m_data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Не удалось прочитать файл %1: %2").arg(m_name, file.errorString()));
    // Must run before any read: it moves m_pos past a UTF-8 mark and chooses the line-end byte.
    start();
}

TextReader::TextReader(QByteArray data, QString displayName)
    : m_data(std::move(data)), m_name(std::move(displayName))
{
    start();
}

void TextReader::start()
{
    // An editor may have saved the file again in another form. UTF-16 would
    // read as lines of NUL bytes; a UTF-8 mark says how the rest is encoded,
    // and no file of ours starts with the characters it would otherwise be.
    if (m_data.startsWith("\xff\xfe") || m_data.startsWith("\xfe\xff"))
        throw Error(QStringLiteral("Файл %1 записан в кодировке UTF-16: ожидается Windows-1251 (или UTF-8)").arg(m_name));
    if (m_data.startsWith("\xef\xbb\xbf")) {
        // The three mark bytes are skipped; the UTF-8 decoder exists only for such a file.
        m_pos = 3;
        m_utf8 = true;
        m_utf8Decoder = QStringDecoder(QStringDecoder::Utf8);
    }
    // CR alone ends lines only in a file with no LF at all: "1\r2\r" reads as "1" and "2", while a
    // file mixing both keeps LF and then fails on the lone CR.
    if (!m_data.contains('\n') && m_data.contains('\r'))
        m_lineEnd = '\r';
}

bool TextReader::nextRaw(const char *&begin, qsizetype &len)
{
    // Gives a view into m_data and counts each line, empty ones too; at the end it returns false
    // without counting, so m_line stays at the file's last line. "A\n" holds one line, "A\nB" two.
    if (m_pos >= m_data.size()) {
        begin = nullptr;
        len = 0;
        return false;
    }
    const char *data = m_data.constData();
    const qsizetype size = m_data.size();
    const void *nl = std::memchr(data + m_pos, m_lineEnd, static_cast<size_t>(size - m_pos));
    const qsizetype end = nl ? static_cast<const char *>(nl) - data : size;
    begin = data + m_pos;
    len = end - m_pos;
    // With LF ends, one CR right before the LF is dropped, so "12\r\n" yields "12".
    if (m_lineEnd == '\n' && len > 0 && begin[len - 1] == '\r')
        --len;
    // A last line without a terminator runs to the end of the data and m_pos jumps to the size.
    m_pos = nl ? end + 1 : size;
    ++m_line;
    // No text of ours holds a line break: a CR inside a line is damage (line
    // ends converted twice, or two files run together).
    if (len > 0 && std::memchr(begin, '\r', static_cast<size_t>(len)))
        fail(QStringLiteral("Строка содержит знак возврата каретки (CR) не в конце строки"));
    return true;
}

QString TextReader::decodeLine(const char *b, qsizetype n)
{
    // A line below 0x80 gives the same text under both encodings, so it skips the table and the
    // decoder.
    bool ascii = true;
    for (qsizetype i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(b[i]) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(b, n);
    if (!m_utf8) {
        // Same per-byte lookup as decode1251(), working on the view without copying the line.
        const std::array<char16_t, 256> &table = decodeTable();
        QString text(n, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < n; ++i)
            out[i] = table[static_cast<unsigned char>(b[i])];
        return text;
    }
    // Reset so a bad or unfinished sequence in an earlier line cannot affect this one.
    m_utf8Decoder.resetState();
    QString text = m_utf8Decoder.decode(QByteArrayView(b, n));
    if (m_utf8Decoder.hasError())
        fail(QStringLiteral("Строка «%1» не является текстом в кодировке UTF-8, хотя файл начинается с метки UTF-8")
                 .arg(printableExcerpt(text)));
    return text;
}

QString TextReader::readLine()
{
    const char *b;
    qsizetype n;
    // An empty line also yields an empty string; only atEnd() tells it apart from the end of the
    // file.
    if (!nextRaw(b, n))
        return QString();
    return decodeLine(b, n);
}

QString TextReader::requireLine(const QString &expected)
{
    const char *b;
    qsizetype n;
    if (!nextRaw(b, n))
        truncated(expected);
    return decodeLine(b, n);
}

bool TextReader::nextNumber(int &value)
{
    const char *b;
    qsizetype n;
    for (;;) {
        if (!nextRaw(b, n))
            return false;
        qsizetype i = 0;
        // Blank lines skipped here still count in m_line, so an error names the line that held the
        // bad text.
        while (i < n && isBlank(b[i]))
            ++i;
        if (i == n)
            continue; // a blank line before a number line
        bool negative = false;
        if (b[i] == '-' || b[i] == '+') {
            negative = b[i] == '-';
            ++i;
        }
        const qsizetype digits = i;
        long long v = 0;
        while (i < n && b[i] >= '0' && b[i] <= '9') {
            // Accumulation stops once v exceeds INT_MAX + 1, which keeps long digit runs from
            // overflowing; the digit left unread then makes endsWell false.
            v = v * 10 + (b[i] - '0');
            if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
                break;
            ++i;
        }
        if (negative)
            v = -v;
        const bool endsWell = i == n || isBlank(b[i]);
        // "-2147483648" reaches exactly INT_MAX + 1 and is accepted after negation; "2147483648"
        // is refused as above INT_MAX, "12abc" for its tail, "+" alone for having no digits; "12
        // abc" reads as 12.
        if (i == digits || !endsWell || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
            fail(QStringLiteral("Строка «%1» не является целым числом").arg(printableExcerpt(decode1251(QByteArray(b, qMin<qsizetype>(n, 200))))));
        value = static_cast<int>(v);
        return true;
    }
}

int TextReader::readInt()
{
    int v = 0;
    // Past the end it gives 0, the same as a line reading "0".
    return nextNumber(v) ? v : 0;
}

int TextReader::requireInt(const QString &expected)
{
    int v = 0;
    if (!nextNumber(v))
        truncated(expected);
    return v;
}

bool TextReader::requireBool(const QString &expected)
{
    const QString line = requireLine(expected);
    // Matching is exact: "true" or " TRUE" is refused.
    if (line == QLatin1String("TRUE"))
        return true;
    if (line == QLatin1String("FALSE"))
        return false;
    fail(QStringLiteral("Ожидалось TRUE или FALSE (%1), прочитано «%2»").arg(expected, printableExcerpt(line)));
}

void TextReader::requireKeyword(const char *keyword)
{
    const QString expected = QLatin1String(keyword);
    // The keyword is quoted in guillemets for the message truncated() builds.
    const QString line = requireLine(QStringLiteral("«%1»").arg(expected));
    if (line != expected)
        fail(QStringLiteral("Ожидалось «%1», прочитано «%2»").arg(expected, printableExcerpt(line)));
}

QString TextReader::where() const
{
    return QStringLiteral("файл %1, строка %2").arg(m_name).arg(m_line);
}

void TextReader::fail(const QString &what) const
{
    throw Error(QStringLiteral("%1 (%2)").arg(what, where()));
}

void TextReader::truncated(const QString &expected) const
{
    // Called after nextRaw() returned false, so m_line is the number of lines the file holds.
    throw Error(QStringLiteral("Чтение прервано: файл обрывается на строке %1: ожидалось %2 (%3)")
                    .arg(m_line)
                    .arg(expected, where()));
}

char *TextWriter::grow(qsizetype n)
{
    // The returned pointer is valid only until m_bytes is resized again.
    const size_t start = m_bytes.size();
    m_bytes.resize(start + size_t(n));
    return m_bytes.data() + start;
}

void TextWriter::appendLineEnd()
{
    m_bytes += "\r\n";
}

void TextWriter::line(const QString &text)
{
    // One pass for the common case: plain ASCII without line breaks.
    const size_t start = m_bytes.size();
    const QChar *in = text.constData();
    const qsizetype n = text.size();
    m_bytes.resize(start + size_t(n));
    char *out = m_bytes.data() + start;
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = in[i].unicode();
        // U+0000 passes this test and is written as byte 0.
        if (c >= 0x80 || c == u'\n' || c == u'\r')
            break;
        out[i] = static_cast<char>(c);
    }
    if (i < n) {
        m_bytes.resize(start);
        lineSlow(text);
        return;
    }
    appendLineEnd();
}

void TextWriter::lineSlow(const QString &text)
{
    for (QChar c : text) {
        // Line breaks are checked before encoding, so such a text reports the break rather than a
        // missing code; the message shows breaks as spaces.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            throw Error(QStringLiteral("Текст «%1» содержит перевод строки и не может быть сохранён в одной строке файла")
                            .arg(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    }
    // Characters of one UTF-16 unit go through the table; anything else
    // (surrogate pairs) has no Windows-1251 code and gets the full report.
    const std::array<unsigned char, 65536> &table = encodeTable();
    const size_t start = m_bytes.size();
    char *out = grow(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const unsigned char b = table[c];
        // Entry 0 means no code except for U+0000; the partial line is removed before throwing, so
        // m_bytes keeps only whole lines.
        if (b == 0 && c != 0) {
            m_bytes.resize(start);
            unencodable(text);
        }
        out[i] = static_cast<char>(b);
    }
    appendLineEnd();
}

void TextWriter::line(int value)
{
    char buf[16];
    // 16 bytes hold any int: the longest, "-2147483648", has 11.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::memcpy(grow(r.ptr - buf), buf, size_t(r.ptr - buf));
    appendLineEnd();
}

void TextWriter::line(bool value)
{
    // The line end is part of the literal: "TRUE\r\n" is 6 bytes and "FALSE\r\n" 7.
    const char *t = value ? "TRUE\r\n" : "FALSE\r\n";
    const qsizetype n = value ? 6 : 7;
    std::memcpy(grow(n), t, size_t(n));
}

void TextWriter::rawLine(const QByteArray &ascii)
{
    // Bytes are copied as they are, with no encoding or line-break check.
    std::memcpy(grow(ascii.size()), ascii.constData(), size_t(ascii.size()));
    appendLineEnd();
}

void TextWriter::save(const QString &path) const
{
    // bytes() copies m_bytes into a QByteArray for the save.
    saveFileAtomically(path, bytes());
}

} // namespace torvane
