#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <string>

namespace torvane {

// Reads one of our line-oriented text files: Windows-1251, one value per line,
// lines ending in CR LF, LF or (in a file without any LF) CR alone. A file that
// starts with the UTF-8 byte-order mark is read as UTF-8 instead. A CR inside a
// line, bytes that are no UTF-8 after the mark, and a file in UTF-16 are refused
// naming the file and line.
//
// Two kinds of read: readLine() and readInt() yield "" and 0 past the end, for
// data a format lets end early; the require...() reads are for lines the format
// cannot do without, and past the end they throw an Error saying where the file
// ends and what was expected there.
class TextReader {
public:
    // Reads the whole file; throws Error naming the file when it cannot be opened.
    explicit TextReader(const QString &path);
    // Reads `data` as if it were a file named `displayName` (tests, fuzzing).
    TextReader(QByteArray data, QString displayName);

    // The next line as a whole, decoded; "" past the end.
    QString readLine();
    // The next number line: blank lines before it are skipped, the number is taken
    // from the start of the line and the rest of the line after a blank is ignored.
    // 0 past the end. Throws Error naming file and line when it is not an integer.
    int readInt();

    // As readLine() and readInt(), but past the end they throw the error of
    // truncated(expected); `expected` says what the line holds ("число уровней").
    QString requireLine(const QString &expected);
    int requireInt(const QString &expected);
    // A line that reads exactly "TRUE" or "FALSE"; anything else is refused
    // naming the line.
    bool requireBool(const QString &expected);
    // A line that reads exactly `keyword`; anything else is refused naming the
    // line and what it holds.
    void requireKeyword(const char *keyword);

    bool atEnd() const { return m_pos >= m_data.size(); }
    // Number of the line read last (1-based, 0 before the first read).
    int lineNumber() const { return m_line; }
    const QString &fileName() const { return m_name; }
    // "файл <name>, строка <n>" for messages.
    QString where() const;
    // Throws Error with `what` followed by the file and current line.
    [[noreturn]] void fail(const QString &what) const;
    // Throws Error "Чтение прервано: файл обрывается на строке <n>: ожидалось
    // <expected> (файл <name>, строка <n>)", n being the last line the file holds.
    [[noreturn]] void truncated(const QString &expected) const;

private:
    void start();
    bool nextRaw(const char *&begin, qsizetype &len);
    bool nextNumber(int &value);
    QString decodeLine(const char *begin, qsizetype len);

    QByteArray m_data;
    QString m_name;
    qsizetype m_pos = 0;
    int m_line = 0;
    char m_lineEnd = '\n';
    bool m_utf8 = false;
    QStringDecoder m_utf8Decoder; // made only for a file with the UTF-8 mark
};

// Collects the lines of a text file in Windows-1251 with CR LF line ends and
// saves them atomically.
class TextWriter {
public:
    // Appends a text line. Throws Error naming the character when the text holds
    // a line break or a character that Windows-1251 cannot represent.
    void line(const QString &text);
    void line(int value);
    void line(bool value);
    // Appends bytes that are already one encoded line (ASCII, without line end).
    void rawLine(const QByteArray &ascii);

    QByteArray bytes() const { return QByteArray(m_bytes.data(), qsizetype(m_bytes.size())); }

    // Writes the collected bytes to `path` through QSaveFile: a failed save leaves
    // any previous file whole. Throws Error naming the file.
    void save(const QString &path) const;

private:
    char *grow(qsizetype n);
    void appendLineEnd();
    void lineSlow(const QString &text);

    std::string m_bytes;
};

// `text` made fit to quote in a message: control characters shown as "?",
// at most `max` characters, a cut marked with "…".
QString printableExcerpt(const QString &text, int max = 40);

// Decodes Windows-1251 bytes.
QString decode1251(const QByteArray &bytes);
// Encodes to Windows-1251; throws Error naming the first character that has no code.
QByteArray encode1251(const QString &text);

// The whole file `path`; throws Error naming the file when it is no file or
// cannot be read.
QByteArray readWholeFile(const QString &path);

// Writes `bytes` to `path` atomically; throws Error naming the file.
void saveFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace torvane
