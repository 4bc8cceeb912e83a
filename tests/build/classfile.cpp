/*
 * Parses a Java class file held in a byte array into a Class: its version and, for each method,
 * whether it has a Code attribute, whether that code needs stack-map frames, and whether StackMap
 * or StackMapTable attributes are present. Reader is a big-endian cursor whose bad flag, once set
 * by any overrun, stops every parsing loop. parse keeps only UTF-8 constants, indexed by pool
 * slot, so names can be resolved. It skips interfaces, fields and non-Code attributes by their
 * declared lengths, and calls branches on each method's bytecode. Errors are written through the
 * error pointer, and whatever was parsed so far is still returned.
 */
#include "tests/build/classfile.h"

#include <QStringList>

namespace classfile {

namespace {

// Once bad is set it stays set, and every later u call returns 0.
struct Reader {
    const QByteArray &b;
    qsizetype at = 0;
    bool bad = false;
    // Reads n bytes as one big-endian value; for example, bytes 0x01 0x02 with n = 2 give 0x0102.
    quint32 u(int n)
    {
        quint32 v = 0;
        for (int i = 0; i < n; ++i) {
            if (at >= b.size()) {
                bad = true;
                return 0;
            }
            v = (v << 8) | static_cast<unsigned char>(b[at++]);
        }
        return v;
    }
    // The position may move past the end; only bad records that overrun.
    void skip(qint64 n)
    {
        at += n;
        if (at > b.size())
            bad = true;
    }
};

// Whether the bytecode holds a jump (or a switch); walks instruction by instruction.
bool branches(const QByteArray &code)
{
    qsizetype pc = 0;
    auto u1 = [&](qsizetype i) { return i < code.size() ? static_cast<unsigned char>(code[i]) : 0; };
    // Jumps and switches return before their length matters, so the padded variable-length switch
    // encodings never need decoding here.
    while (pc < code.size()) {
        const int op = u1(pc);
        if ((op >= 0x99 && op <= 0xA8) || op == 0xC6 || op == 0xC7 || op == 0xC8 || op == 0xC9)
            return true;   // if*, goto, jsr, ifnull, ifnonnull, goto_w, jsr_w
        if (op == 0xAA || op == 0xAB)
            return true;   // tableswitch, lookupswitch
        // The length is the opcode byte plus its operand bytes; any opcode not listed counts as
        // one byte.
        int len = 1;
        switch (op) {
        case 0x10: case 0x12: case 0x15: case 0x16: case 0x17: case 0x18: case 0x19:
        case 0x36: case 0x37: case 0x38: case 0x39: case 0x3A: case 0xA9: case 0xBC:
            len = 2; break;
        case 0x11: case 0x13: case 0x14: case 0x84: case 0xB2: case 0xB3: case 0xB4: case 0xB5:
        case 0xB6: case 0xB7: case 0xB8: case 0xBB: case 0xBD: case 0xC0: case 0xC1:
            len = 3; break;
        case 0xC5: len = 4; break;
        case 0xB9: case 0xBA: len = 5; break;
        // wide widens iinc (0x84) to 6 bytes and any other wrapped opcode to 4.
        case 0xC4: len = u1(pc + 1) == 0x84 ? 6 : 4; break;   // wide
        default: break;
        }
        pc += len;
    }
    return false;
}

} // namespace

Class parse(const QByteArray &bytes, QString *error)
{
    Class c;
    Reader r{bytes};
    if (r.u(4) != 0xCAFEBABE) {
        *error = QStringLiteral("not a class file");
        return c;
    }
    c.minor = static_cast<int>(r.u(2));
    c.major = static_cast<int>(r.u(2));
    const int count = static_cast<int>(r.u(2));
    // Slots are constant-pool indices; slot 0 and every non-UTF-8 entry stay empty.
    QStringList utf8(count);
    for (int i = 1; i < count && !r.bad; ++i) {
        const int tag = static_cast<int>(r.u(1));
        switch (tag) {
        case 1: {
            const int n = static_cast<int>(r.u(2));
            utf8[i] = QString::fromUtf8(bytes.mid(r.at, n));
            r.skip(n);
            break;
        }
        case 3: case 4: case 9: case 10: case 11: case 12: case 18: r.skip(4); break;
        // long and double constants occupy two pool slots, so i skips the next one.
        case 5: case 6: r.skip(8); ++i; break;
        case 7: case 8: case 16: r.skip(2); break;
        case 15: r.skip(3); break;
        // An unknown tag leaves the entry's size unknown, so parsing cannot continue.
        default: *error = QStringLiteral("constant tag %1").arg(tag); return c;
        }
    }
    r.skip(6);   // access, this, super
    r.skip(2 * static_cast<qint64>(r.u(2)));   // interfaces
    // An index outside the pool resolves to an empty name instead of failing.
    auto name = [&](quint32 i) { return i < static_cast<quint32>(utf8.size()) ? utf8[static_cast<int>(i)] : QString(); };
    const int fields = static_cast<int>(r.u(2));
    for (int f = 0; f < fields && !r.bad; ++f) {
        // Skips the access flags, name index and descriptor index.
        r.skip(6);
        const int attrs = static_cast<int>(r.u(2));
        for (int a = 0; a < attrs && !r.bad; ++a) {
            r.skip(2);
            r.skip(r.u(4));
        }
    }
    const int methods = static_cast<int>(r.u(2));
    for (int m = 0; m < methods && !r.bad; ++m) {
        Method method;
        r.skip(2);
        method.name = name(r.u(2));
        r.skip(2);
        const int attrs = static_cast<int>(r.u(2));
        for (int a = 0; a < attrs && !r.bad; ++a) {
            const QString attr = name(r.u(2));
            const quint32 len = r.u(4);
            // Taking the end before decoding lets the loop resume at the attribute's declared end
            // even when Code is only partly read.
            const qsizetype end = r.at + len;
            if (attr == QLatin1String("Code")) {
                method.hasCode = true;
                r.skip(4);
                const quint32 codeLength = r.u(4);
                method.needsStackMap = branches(bytes.mid(r.at, codeLength));
                r.skip(codeLength);
                const quint32 handlers = r.u(2);
                // Exception handlers also require frames even when the code itself has no jumps.
                method.needsStackMap = method.needsStackMap || handlers > 0;
                // Each exception-table entry is 8 bytes long.
                r.skip(8 * static_cast<qint64>(handlers));
                const int codeAttrs = static_cast<int>(r.u(2));
                for (int k = 0; k < codeAttrs && !r.bad; ++k) {
                    const QString ca = name(r.u(2));
                    method.hasStackMap = method.hasStackMap || ca == QLatin1String("StackMap");
                    method.hasStackMapTable = method.hasStackMapTable || ca == QLatin1String("StackMapTable");
                    r.skip(r.u(4));
                }
            }
            r.at = end;
        }
        c.methods.append(method);
    }
    // A truncated file is reported, but the methods parsed so far are still returned.
    if (r.bad)
        *error = QStringLiteral("truncated class file");
    return c;
}

} // namespace classfile
