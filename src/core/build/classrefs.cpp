/*
 * Parses a compiled Java class from its bytes into a ClassFileInfo: its name, superclass,
 * interfaces, declared fields and methods, source file, string constants, and the class, field and
 * method entries of its constant pool, each with the source line where code first uses it. A
 * Reader walks the bytes big-endian and throws Error on any read past the end. The constant pool
 * is read first into a vector, and lookup lambdas check each index for range and tag. Method
 * bodies are then stepped through with instructionLength to fill a map from pool index to first
 * line, and that map is joined to the pool's entries at the end.
 */
#include "core/build/classrefs.h"

#include "core/model/error.h"

#include <QHash>
#include <QVector>

namespace torvane {

namespace {

// Cursor over a class file's bytes. It holds a reference to `bytes`, so the caller's array must
// outlive it, and every read goes through need() before it touches the array.
class Reader {
public:
    Reader(const QByteArray &bytes, const QString &fileName) : m_bytes(bytes), m_fileName(fileName) {}

    int u1()
    {
        need(1);
        return static_cast<unsigned char>(m_bytes[m_at++]);
    }
    int u2()
    {
        const int a = u1();
        // Big-endian: `a` is stored first so that the high byte is read before the low one. For
        // example, bytes 0x01 0x02 give 258.
        return (a << 8) | u1();
    }
    quint32 u4()
    {
        const quint32 a = static_cast<quint32>(u2());
        return (a << 16) | static_cast<quint32>(u2());
    }
    QByteArray take(qsizetype n)
    {
        need(n);
        const QByteArray out = m_bytes.mid(m_at, n);
        m_at += n;
        return out;
    }
    void skip(qsizetype n)
    {
        need(n);
        m_at += n;
    }
    qsizetype at() const { return m_at; }
    // There is no range check here; the next read's need() throws if the position lies past the
    // end.
    void seek(qsizetype at) { m_at = at; }
    [[noreturn]] void fail(const QString &why) const
    {
        throw Error(QStringLiteral("Файл %1 не похож на класс Java: %2").arg(m_fileName, why));
    }

private:
    void need(qsizetype n) const
    {
        // A negative `n`, as a corrupt length can give, fails just like one that reaches past the
        // end.
        if (n < 0 || m_at + n > m_bytes.size())
            fail(QStringLiteral("файл обрывается"));
    }
    const QByteArray &m_bytes;
    const QString m_fileName;
    qsizetype m_at = 0;
};

// Java's modified UTF-8 (a zero as two bytes, characters beyond the BMP as
// surrogate pairs) decodes as UTF-8 for everything a game's classes hold.
QString modifiedUtf8(const QByteArray &b)
{
    return QString::fromUtf8(b);
}

// Length of the instruction at `pc` of `code` (with its operands).
int instructionLength(const QByteArray &code, int pc)
{
    // Counts the opcode plus its operand bytes from a fixed table. The two variable-length forms
    // pad their operands to a 4-byte boundary, measured from the start of `code`.
    const int op = static_cast<unsigned char>(code[pc]);
    auto u4at = [&](int p) {
        return static_cast<qint32>((static_cast<quint32>(static_cast<unsigned char>(code[p])) << 24)
                                   | (static_cast<unsigned char>(code[p + 1]) << 16)
                                   | (static_cast<unsigned char>(code[p + 2]) << 8) | static_cast<unsigned char>(code[p + 3]));
    };
    switch (op) {
    case 0x10: case 0x12: case 0x15: case 0x16: case 0x17: case 0x18: case 0x19: case 0x36: case 0x37: case 0x38:
    case 0x39: case 0x3a: case 0xa9: case 0xbc:
        return 2;
    case 0x11: case 0x13: case 0x14: case 0x84: case 0x99: case 0x9a: case 0x9b: case 0x9c: case 0x9d: case 0x9e:
    case 0x9f: case 0xa0: case 0xa1: case 0xa2: case 0xa3: case 0xa4: case 0xa5: case 0xa6: case 0xa7: case 0xa8:
    case 0xb2: case 0xb3: case 0xb4: case 0xb5: case 0xb6: case 0xb7: case 0xb8: case 0xbb: case 0xbd: case 0xc0:
    case 0xc1: case 0xc6: case 0xc7:
        return 3;
    case 0xc5:
        return 4;
    case 0xb9: case 0xba: case 0xc8: case 0xc9:
        return 5;
    case 0xc4:
        // This prefix's length depends on the opcode that follows it: 6 bytes when that opcode is
        // 0x84, otherwise 4.
        return static_cast<unsigned char>(code[pc + 1]) == 0x84 ? 6 : 4;
    case 0xaa: {
        // Operands start at the next multiple of 4 after the opcode byte. For pc 5, p is 8, which
        // leaves two padding bytes. With low 0 and high 2, the length is 3 + 12 + 4 × 3 = 27.
        const int p = (pc + 4) & ~3;
        const qint32 low = u4at(p + 4), high = u4at(p + 8);
        return p - pc + 12 + 4 * (high - low + 1);
    }
    case 0xab: {
        const int p = (pc + 4) & ~3;
        // Here the word at p + 4 is a count of 8-byte pairs that follow the 8 header bytes. For pc
        // 0, p is 4, so a count of 2 gives 4 + 8 + 16 = 28.
        return p - pc + 8 + 8 * u4at(p + 4);
    }
    default:
        return 1;
    }
}

} // namespace

ClassFileInfo readClassFile(const QByteArray &bytes, const QString &fileName)
{
    Reader r(bytes, fileName);
    if (r.u4() != 0xCAFEBABE)
        r.fail(QStringLiteral("нет подписи класса"));
    // The minor version is read and ignored; only major versions 45 to 52 are accepted.
    r.u2();
    const int major = r.u2();
    if (major < 45 || major > 52)
        r.fail(QStringLiteral("версия %1").arg(major));

    struct Constant {
        int tag = 0;
        int a = 0;
        int b = 0;
        QString text;
    };
    const int count = r.u2();
    QVector<Constant> cp(count);
    // Pool index 0 is unused, so reading starts at 1. cp[0] keeps tag 0, which no lookup accepts.
    for (int i = 1; i < count; ++i) {
        Constant &c = cp[i];
        c.tag = r.u1();
        switch (c.tag) {
        case 1: c.text = modifiedUtf8(r.take(r.u2())); break;
        case 3: case 4: r.skip(4); break;
        // Eight-byte constants take two pool slots. The ++i leaves the second slot at tag 0.
        case 5: case 6: r.skip(8); ++i; break;
        case 7: case 8: case 16: c.a = r.u2(); break;
        // Tags 9 to 12 keep two indices. For 9 to 11, `a` names a class entry and `b` a tag-12
        // entry, whose own `a` and `b` are text indices.
        case 9: case 10: case 11: case 12: c.a = r.u2(); c.b = r.u2(); break;
        case 15: r.skip(3); break;
        case 18: r.skip(4); break;
        default: r.fail(QStringLiteral("неизвестная константа %1").arg(c.tag));
        }
    }
    // Both lookups throw unless the index lies in 1..count-1 and has the expected tag, so a bad
    // index never reads outside `cp`.
    auto utf = [&](int i) -> QString {
        if (i <= 0 || i >= count || cp[i].tag != 1)
            r.fail(QStringLiteral("константа %1 не текст").arg(i));
        return cp[i].text;
    };
    auto className = [&](int i) -> QString {
        if (i <= 0 || i >= count || cp[i].tag != 7)
            r.fail(QStringLiteral("константа %1 не класс").arg(i));
        return utf(cp[i].a);
    };

    ClassFileInfo info;
    // Skips the access flags. A superclass index of 0 leaves superName empty.
    r.u2();
    info.name = className(r.u2());
    if (const int s = r.u2())
        info.superName = className(s);
    for (int n = r.u2(); n > 0; --n)
        info.interfaces << className(r.u2());

    // Constant pool index -> (owner, member); the class entries name themselves.
    auto referenceOf = [&](int i) -> ClassReference {
        ClassReference ref;
        const Constant &c = cp[i];
        if (c.tag == 7) {
            ref.owner = utf(c.a);
        } else {
            ref.owner = className(c.a);
            if (c.b <= 0 || c.b >= count || cp[c.b].tag != 12)
                r.fail(QStringLiteral("константа %1 без имени и типа").arg(i));
            const QString name = utf(cp[c.b].a);
            // Tag 9 entries keep only the name; the others append the descriptor. For example,
            // "substring" with "(II)Ljava/lang/String;" gives "substring(II)Ljava/lang/String;".
            ref.member = c.tag == 9 ? name : name + utf(cp[c.b].b);
        }
        return ref;
    };
    QHash<int, int> firstLine;   // constant index -> line of its first use

    auto skipAttributes = [&] {
        for (int n = r.u2(); n > 0; --n) {
            r.u2();
            r.skip(r.u4());
        }
    };
    // For fields, the access flags and descriptor are skipped, so `declared` gets the bare name.
    for (int n = r.u2(); n > 0; --n) {
        r.u2();
        info.declared.insert(utf(r.u2()));
        r.u2();
        skipAttributes();
    }
    // Methods go into `declared` as name plus descriptor, the same form a method reference's
    // member takes.
    for (int n = r.u2(); n > 0; --n) {
        r.u2();
        const QString name = utf(r.u2());
        info.declared.insert(name + utf(r.u2()));
        for (int a = r.u2(); a > 0; --a) {
            const QString attribute = utf(r.u2());
            const quint32 length = r.u4();
            // `end` is taken before any parsing, so seek(end) lands after the attribute however
            // much of it was read, including the exception table and any trailing bytes.
            const qsizetype end = r.at() + length;
            if (attribute == QLatin1String("Code")) {
                // Skips the two u2 values before the code length, then the exception table, whose
                // entries are 8 bytes each.
                r.u2();
                r.u2();
                const QByteArray code = r.take(r.u4());
                r.skip(r.u2() * 8);
                QList<QPair<int, int>> lines;   // (start pc, line)
                for (int k = r.u2(); k > 0; --k) {
                    const QString inner = utf(r.u2());
                    const quint32 innerLength = r.u4();
                    if (inner == QLatin1String("LineNumberTable")) {
                        for (int l = r.u2(); l > 0; --l) {
                            const int pc = r.u2();
                            lines.append({pc, r.u2()});
                        }
                    } else {
                        r.skip(innerLength);
                    }
                }
                // Picks the table entry with the greatest start not after `pc`. With (0, 10) and
                // (4, 12), pc 6 gives 12; a pc before every start gives 0.
                auto lineAt = [&](int pc) {
                    int line = 0, best = -1;
                    for (const auto &[start, l] : lines) {
                        if (start <= pc && start > best) {
                            best = start;
                            line = l;
                        }
                    }
                    return line;
                };
                for (int pc = 0; pc < code.size();) {
                    const int op = static_cast<unsigned char>(code[pc]);
                    const int length = instructionLength(code, pc);
                    // Checked before the operand bytes are read, so a truncated instruction throws
                    // rather than reading past `code`.
                    if (pc + length > code.size())
                        r.fail(QStringLiteral("код метода %1 обрывается").arg(name));
                    int index = 0;
                    // These opcodes carry a two-byte pool index right after the opcode, and 0x12
                    // carries a one-byte index. Every other instruction leaves `index` at 0 and
                    // records nothing.
                    if ((op >= 0xb2 && op <= 0xb9) || op == 0xbb || op == 0xbd || op == 0xc0 || op == 0xc1 || op == 0xc5
                        || op == 0x13)
                        index = (static_cast<unsigned char>(code[pc + 1]) << 8) | static_cast<unsigned char>(code[pc + 2]);
                    else if (op == 0x12)
                        index = static_cast<unsigned char>(code[pc + 1]);
                    // Only the first use is kept, across methods in file order. Pool entries other
                    // than class, field or method entries are ignored.
                    if (index > 0 && index < count && (cp[index].tag == 7 || cp[index].tag == 9 || cp[index].tag == 10
                                                       || cp[index].tag == 11)
                        && !firstLine.contains(index))
                        firstLine.insert(index, lineAt(pc));
                    pc += length;
                }
            }
            r.seek(end);
        }
    }
    for (int n = r.u2(); n > 0; --n) {
        const QString attribute = utf(r.u2());
        const quint32 length = r.u4();
        const qsizetype end = r.at() + length;
        // Of the class attributes, only SourceFile is read; seek(end) passes over the rest.
        if (attribute == QLatin1String("SourceFile"))
            info.sourceFile = utf(r.u2());
        r.seek(end);
    }

    for (int i = 1; i < count; ++i) {
        const int tag = cp[i].tag;
        if (tag == 8) {
            info.strings << utf(cp[i].a);
        } else if (tag == 7 || tag == 9 || tag == 10 || tag == 11) {
            ClassReference ref = referenceOf(i);
            ref.line = firstLine.value(i, 0);
            info.references << ref;
        }
    }
    return info;
}

} // namespace torvane
