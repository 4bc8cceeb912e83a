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

constexpr auto kCodec = "windows-1251";

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Windows-1251 code of every UTF-16 unit (0 where there is none), made once
// from the platform's codec.
const std::array<unsigned char, 65536> &encodeTable()
{
    static const auto table = [] {
        auto t = std::make_unique<std::array<unsigned char, 65536>>();
        t->fill(0);
        QStringDecoder dec(kCodec);
        for (int b = 1; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString s = dec.decode(QByteArrayView(&byte, 1));
            if (s.size() == 1 && !dec.hasError() && s.at(0) != QChar::ReplacementCharacter)
                (*t)[s.at(0).unicode()] = static_cast<unsigned char>(b);
            dec.resetState();
        }
        return t;
    }();
    return *table;
}

// Names the first character of `text` that Windows-1251 has no code for. The
// table lookup avoids probing a stateful encoder character by character.
[[noreturn]] void unencodable(const QString &text)
{
    const std::array<unsigned char, 65536> &table = encodeTable();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (!pair && (table[c.unicode()] != 0 || c.unicode() == 0))
            continue;
        const QString ch = text.mid(i, pair ? 2 : 1);
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        throw Error(QStringLiteral("Символ «%1» (U+%2) в тексте «%3» нельзя сохранить в кодировке Windows-1251")
                        .arg(ch)
                        .arg(uint(code), 4, 16, QLatin1Char('0'))
                        .arg(text));
    }
    throw Error(QStringLiteral("Текст «%1» нельзя сохранить в кодировке Windows-1251").arg(text));
}

QByteArray encodeWith(QStringEncoder &enc, const QString &text)
{
    QByteArray out = enc.encode(text);
    if (enc.hasError())
        unencodable(text);
    return out;
}

} // namespace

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
    QStringDecoder dec(kCodec);
    return dec.decode(bytes);
}

QByteArray encode1251(const QString &text)
{
    QStringEncoder enc(kCodec);
    return encodeWith(enc, text);
}

void saveFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Не удалось создать файл %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(path), why));
    }
    if (!file.commit())
        throw Error(QStringLiteral("Не удалось сохранить файл %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

TextReader::TextReader(const QString &path)
    : m_name(QDir::toNativeSeparators(path)), m_decoder(kCodec)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось открыть файл %1").arg(m_name));
    m_data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Не удалось прочитать файл %1: %2").arg(m_name, file.errorString()));
}

TextReader::TextReader(QByteArray data, QString displayName)
    : m_data(std::move(data)), m_name(std::move(displayName)), m_decoder(kCodec)
{
}

bool TextReader::nextRaw(const char *&begin, qsizetype &len)
{
    if (m_pos >= m_data.size()) {
        begin = nullptr;
        len = 0;
        return false;
    }
    const char *data = m_data.constData();
    const qsizetype size = m_data.size();
    const void *nl = std::memchr(data + m_pos, '\n', static_cast<size_t>(size - m_pos));
    const qsizetype end = nl ? static_cast<const char *>(nl) - data : size;
    begin = data + m_pos;
    len = end - m_pos;
    if (len > 0 && begin[len - 1] == '\r')
        --len;
    m_pos = nl ? end + 1 : size;
    ++m_line;
    return true;
}

QString TextReader::readLine()
{
    const char *b;
    qsizetype n;
    if (!nextRaw(b, n))
        return QString();
    bool ascii = true;
    for (qsizetype i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(b[i]) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(b, n);
    m_decoder.resetState();
    return m_decoder.decode(QByteArrayView(b, n));
}

int TextReader::readInt()
{
    const char *b;
    qsizetype n;
    for (;;) {
        if (!nextRaw(b, n))
            return 0;
        qsizetype i = 0;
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
            v = v * 10 + (b[i] - '0');
            if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
                break;
            ++i;
        }
        if (negative)
            v = -v;
        const bool endsWell = i == n || isBlank(b[i]);
        if (i == digits || !endsWell || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
            fail(QStringLiteral("Строка «%1» не является целым числом").arg(printableExcerpt(decode1251(QByteArray(b, qMin<qsizetype>(n, 200))))));
        return static_cast<int>(v);
    }
}

bool TextReader::readBool()
{
    const char *b;
    qsizetype n;
    if (!nextRaw(b, n))
        return false;
    return QByteArrayView(b, n) == "TRUE";
}

QString TextReader::where() const
{
    return QStringLiteral("файл %1, строка %2").arg(m_name).arg(m_line);
}

void TextReader::fail(const QString &what) const
{
    throw Error(QStringLiteral("%1 (%2)").arg(what, where()));
}

TextWriter::TextWriter() : m_encoder(kCodec) {}

char *TextWriter::grow(qsizetype n)
{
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
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::memcpy(grow(r.ptr - buf), buf, size_t(r.ptr - buf));
    appendLineEnd();
}

void TextWriter::line(bool value)
{
    const char *t = value ? "TRUE\r\n" : "FALSE\r\n";
    const qsizetype n = value ? 6 : 7;
    std::memcpy(grow(n), t, size_t(n));
}

void TextWriter::rawLine(const QByteArray &ascii)
{
    std::memcpy(grow(ascii.size()), ascii.constData(), size_t(ascii.size()));
    appendLineEnd();
}

void TextWriter::save(const QString &path) const
{
    saveFileAtomically(path, bytes());
}

} // namespace torvane
