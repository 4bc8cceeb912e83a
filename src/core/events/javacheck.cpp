/*
 * Checks a fragment of Java typed by the designer: an integer value, a condition or a braced
 * action block. Checker first splits the text into tokens. It then parses them by recursive
 * descent, from statement() or expression() down to primary(), and gives each expression a Type
 * taken from the table of game names. It rejects what Java would not compile and names the game
 * does not declare. Any problem throws a Fault carrying a message in the designer's words;
 * javaFault() returns that message as text, and checkJava() wraps it in an Error naming the kind
 * of fragment.
 */
#include "core/events/javacheck.h"

#include "core/model/error.h"
#include "core/model/textfile.h"

#include <QHash>
#include <QList>

#include <limits>

namespace torvane {

namespace {

// ---- Types -------------------------------------------------------------

enum class Base { Int, Bool, Str, Sprite, Void, Any };

// A computed type. Any stands for a type the checker cannot know (an unknown name, or a field
// after a dot) and is accepted wherever a plain value is required. dims counts array levels, so
// gr_obj (Int, 2) indexed twice gives a plain Int.
struct Type {
    Base base = Base::Any;
    int dims = 0; // array dimensions

    // Even Any passes only as a plain value: an array never satisfies is(), whatever its element
    // type.
    bool is(Base b) const { return dims == 0 && (base == b || base == Base::Any); }
    bool any() const { return base == Base::Any; }
};

QString typeName(const Type &t)
{
    // Every array is named "таблица" whatever its elements.
    if (t.dims > 0)
        return QStringLiteral("таблица");
    switch (t.base) {
    case Base::Int:
        return QStringLiteral("число");
    case Base::Bool:
        return QStringLiteral("логическое значение");
    case Base::Str:
        return QStringLiteral("текст");
    case Base::Sprite:
        return QStringLiteral("объект");
    case Base::Void:
        return QStringLiteral("действие без значения");
    case Base::Any:
        break;
    }
    return QStringLiteral("значение");
}

// Names the game declares, with their types. Loop variables "kr" + N are ints.
const QHash<QString, Type> &knownNames()
{
    // Built once on first use. dims 1 marks the per-object tables; gr_obj is the one two-level
    // table.
    static const QHash<QString, Type> names = [] {
        QHash<QString, Type> h;
        for (const char *n : {"obtime", "obtime_hour", "obtime_minute", "obtime_second", "obtime_hundred", "speed",
                              "life", "height", "width", "nobject", "level", "number", "score", "etap", "delraspx",
                              "delraspy", "dbkey", "kd", "hud_points", "hud_ammo", "hud_weapon", "hud_countdown"})
            h.insert(QLatin1String(n), {Base::Int, 0});
        for (const char *n : {"control", "anykey", "hud_timeout"})
            h.insert(QLatin1String(n), {Base::Bool, 0});
        for (const char *n : {"etap_level", "etap_game"})
            h.insert(QLatin1String(n), {Base::Str, 0});
        for (const char *n : {"raspxobd", "raspyobd", "objtip", "kol_obj", "tar_obj"})
            h.insert(QLatin1String(n), {Base::Int, 1});
        for (const char *n : {"vis_obj", "vis_text", "vis_bar"})
            h.insert(QLatin1String(n), {Base::Bool, 1});
        h.insert(QStringLiteral("obj"), {Base::Sprite, 1});
        h.insert(QStringLiteral("gr_obj"), {Base::Int, 2});
        return h;
    }();
    return names;
}

// The game's tests of objects that conditions call, with their number of
// arguments (object or group numbers); each gives a boolean.
const QHash<QString, int> &gameTests()
{
    // primary() accepts only these names before "(". It checks that each argument is an integer
    // and that their count matches: "touches(1, 2)" passes, "present(1, 2)" fails.
    static const QHash<QString, int> tests = {
        {QStringLiteral("present"), 1},
        {QStringLiteral("touches"), 2},
        {QStringLiteral("touchesGroup"), 2},
    };
    return tests;
}

// How the designer writes the game quantities, for messages.
QString designerName(const QString &java)
{
    static const QHash<QString, QString> words = {
        {QStringLiteral("obtime_hour"), QStringLiteral("часы")},
        {QStringLiteral("obtime_minute"), QStringLiteral("минуты")},
        {QStringLiteral("obtime_second"), QStringLiteral("секунды")},
        {QStringLiteral("obtime_hundred"), QStringLiteral("сотые")},
        {QStringLiteral("speed"), QStringLiteral("скорость")},
        {QStringLiteral("life"), QStringLiteral("жизни")},
        {QStringLiteral("height"), QStringLiteral("высота")},
        {QStringLiteral("width"), QStringLiteral("ширина")},
        {QStringLiteral("nobject"), QStringLiteral("сум_объекты")},
        {QStringLiteral("level"), QStringLiteral("уровень")},
        {QStringLiteral("number"), QStringLiteral("число")},
        {QStringLiteral("hud_points"), QStringLiteral("очки")},
        {QStringLiteral("hud_ammo"), QStringLiteral("патроны")},
        {QStringLiteral("hud_weapon"), QStringLiteral("оружие")},
        {QStringLiteral("raspxobd"), QStringLiteral("Xn[объект]")},
        {QStringLiteral("raspyobd"), QStringLiteral("Yn[объект]")},
    };
    // Names without a designer word are shown as written.
    return words.value(java, java);
}

bool isJavaKeyword(const QString &w)
{
    // "true" and "false" are absent because primary() turns them into booleans before consulting
    // this list.
    static const QStringList words = {
        QStringLiteral("abstract"), QStringLiteral("assert"), QStringLiteral("boolean"), QStringLiteral("break"),
        QStringLiteral("byte"), QStringLiteral("case"), QStringLiteral("catch"), QStringLiteral("char"),
        QStringLiteral("class"), QStringLiteral("const"), QStringLiteral("continue"), QStringLiteral("default"),
        QStringLiteral("do"), QStringLiteral("double"), QStringLiteral("else"), QStringLiteral("enum"),
        QStringLiteral("extends"), QStringLiteral("final"), QStringLiteral("finally"), QStringLiteral("float"),
        QStringLiteral("for"), QStringLiteral("goto"), QStringLiteral("if"), QStringLiteral("implements"),
        QStringLiteral("import"), QStringLiteral("instanceof"), QStringLiteral("int"), QStringLiteral("interface"),
        QStringLiteral("long"), QStringLiteral("native"), QStringLiteral("new"), QStringLiteral("package"),
        QStringLiteral("private"), QStringLiteral("protected"), QStringLiteral("public"), QStringLiteral("return"),
        QStringLiteral("short"), QStringLiteral("static"), QStringLiteral("strictfp"), QStringLiteral("super"),
        QStringLiteral("switch"), QStringLiteral("synchronized"), QStringLiteral("this"), QStringLiteral("throw"),
        QStringLiteral("throws"), QStringLiteral("transient"), QStringLiteral("try"), QStringLiteral("void"),
        QStringLiteral("volatile"), QStringLiteral("while"), QStringLiteral("null"),
    };
    return words.contains(w);
}

// ---- Tokens ------------------------------------------------------------

enum class Tok { Number, Name, String, Op, End };

struct Token {
    Tok kind = Tok::End;
    QString text;
};

// QChar::isLetter() is true for Cyrillic letters as well, so a Russian word is read as a single
// name.
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
bool isNamePart(QChar c) { return isNameStart(c) || c.isDigit(); }

// What is wrong with a fragment, thrown inside the checker and put into words by its callers.
struct Fault {
    QString why;
};

// run() fills m_tokens and advances m_pos from 0, and neither is ever reset, so each instance
// serves one run().
class Checker {
public:
    explicit Checker(const QString &java) : m_java(java) {}

    void run(JavaForm form)
    {
        // m_form is stored first because primary() reads it to decide how to treat unknown names.
        m_form = form;
        tokenize();
        // One token means only End was produced: the text was empty or all white space.
        if (m_tokens.size() == 1) // only the end
            fail(QStringLiteral("значение не введено"));
        switch (form) {
        case JavaForm::Integer: {
            const Type t = expression();
            expectEnd();
            if (!t.is(Base::Int))
                fail(QStringLiteral("нужно число, а здесь %1").arg(typeName(t)));
            break;
        }
        case JavaForm::Condition: {
            const Type t = expression();
            expectEnd();
            if (!t.is(Base::Bool))
                fail(QStringLiteral("условие должно быть истинным или ложным, а здесь %1").arg(typeName(t)));
            break;
        }
        case JavaForm::Block:
            // The block form takes a single statement, which must be a braced block; expectEnd()
            // then refuses anything after its closing brace.
            if (!peekOp("{"))
                fail(QStringLiteral("действие должно начинаться с «{»"));
            statement();
            expectEnd();
            break;
        }
    }

private:
    [[noreturn]] void fail(const QString &why) const { throw Fault{why}; }

    // --- tokenizer
    void tokenize()
    {
        // Two-character operators are tried before single characters, so "<=" is not read as "<"
        // followed by "=".
        static const QStringList ops = {
            QStringLiteral("++"), QStringLiteral("--"), QStringLiteral("&&"), QStringLiteral("||"),
            QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<="), QStringLiteral(">="),
            QStringLiteral("+="), QStringLiteral("-="), QStringLiteral("*="), QStringLiteral("/="),
        };
        const QString &s = m_java;
        qsizetype i = 0;
        while (i < s.size()) {
            const QChar c = s[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            if (c.isDigit()) {
                qsizetype j = i;
                while (j < s.size() && s[j].isDigit())
                    ++j;
                const QString digits = s.mid(i, j - i);
                // Digits that run straight into a name, as in "5speed", make adjacent() throw,
                // here naming "5" and "скорость".
                if (j < s.size() && isNameStart(s[j])) {
                    qsizetype k = j;
                    while (k < s.size() && isNamePart(s[k]))
                        ++k;
                    adjacent(digits, designerName(s.mid(j, k - j)));
                }
                // This catches what can follow a number that is neither a name start nor a sign: a
                // decimal point, as in "2.5", or another number character.
                if (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('.')))
                    fail(QStringLiteral("после числа «%1» не хватает знака действия").arg(digits));
                // A lone "0" is fine, but "07" is refused because Java reads it as octal.
                if (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
                    fail(QStringLiteral("число «%1» начинается с нуля (в Java это восьмеричная запись): уберите нули впереди")
                             .arg(digits));
                m_tokens.append({Tok::Number, digits});
                i = j;
                continue;
            }
            if (isNameStart(c)) {
                qsizetype j = i;
                while (j < s.size() && isNamePart(s[j]))
                    ++j;
                m_tokens.append({Tok::Name, s.mid(i, j - i)});
                i = j;
                continue;
            }
            if (c == QLatin1Char('"')) {
                qsizetype j = i + 1;
                // A backslash also ends the scan, so a string holding an escape is reported as
                // unclosed. The token keeps its quotes.
                while (j < s.size() && s[j] != QLatin1Char('"') && s[j] != QLatin1Char('\\'))
                    ++j;
                if (j >= s.size() || s[j] != QLatin1Char('"'))
                    fail(QStringLiteral("не закрыты кавычки"));
                m_tokens.append({Tok::String, s.mid(i, j + 1 - i)});
                i = j + 1;
                continue;
            }
            const QString two = s.mid(i, 2);
            if (ops.contains(two)) {
                // "++" and "--" are refused wherever they stand, so "5--3" fails; for "--" the
                // message suggests 5-(-3).
                if (two == QLatin1String("--") || two == QLatin1String("++"))
                    fail(QStringLiteral("знаки «%1» подряд читаются в Java как одна операция; отрицательное число "
                                        "возьмите в скобки, например 5%2(%23)")
                             .arg(two, two.left(1)));
                m_tokens.append({Tok::Op, two});
                i += 2;
                continue;
            }
            // Every other accepted sign is a single character; any other character stops the check
            // and is shown in the message.
            if (QStringLiteral("+-*/%()[]{}.,;=<>!&|^~").contains(c)) {
                m_tokens.append({Tok::Op, QString(c)});
                ++i;
                continue;
            }
            fail(QStringLiteral("знак «%1» здесь непонятен").arg(printableExcerpt(QString(c), 4)));
        }
        // The closing End token means peek() always has a token to look at, and no parsing step
        // ever consumes it.
        m_tokens.append({Tok::End, QString()});
    }

    // Two values with no sign between them: quoted when the designer would
    // recognise both.
    [[noreturn]] void adjacent(const QString &a, const QString &b) const
    {
        // Plain means made only of digits, Cyrillic letters (U+0400..U+04FF) and underscores, such
        // as a number or a word like "скорость". "5" beside "скорость" is quoted in the message;
        // "5" beside "foo" gets the general message.
        auto plain = [](const QString &t) {
            if (t.isEmpty())
                return false;
            for (QChar c : t) {
                if (!(c.isDigit() || (c.unicode() >= 0x400 && c.unicode() < 0x500) || c == QLatin1Char('_')))
                    return false;
            }
            return true;
        };
        if (plain(a) && plain(b))
            fail(QStringLiteral("между «%1» и «%2» не хватает знака действия (+, -, *, /)").arg(a, b));
        fail(QStringLiteral("два значения стоят рядом без знака действия (+, -, *, /) между ними"));
    }

    const Token &peek() const { return m_tokens[m_pos]; }
    // Clamped to the first token, so a message at the very start needs no special case.
    const Token &previous() const { return m_tokens[std::max<qsizetype>(0, m_pos - 1)]; }
    bool peekOp(const char *op) const { return peek().kind == Tok::Op && peek().text == QLatin1String(op); }
    bool takeOp(const char *op)
    {
        if (!peekOp(op))
            return false;
        ++m_pos;
        return true;
    }
    bool peekName(const char *name) const { return peek().kind == Tok::Name && peek().text == QLatin1String(name); }

    // Names are shown in the designer's words, and End as an empty text.
    static QString shown(const Token &t)
    {
        switch (t.kind) {
        case Tok::Number:
        case Tok::Op:
        case Tok::String:
            return t.text;
        case Tok::Name:
            return designerName(t.text);
        case Tok::End:
            break;
        }
        return QString();
    }

    // A token that can begin a value. Met where a sign or a closer was expected, it means two
    // values stand side by side.
    static bool startsOperand(const Token &t)
    {
        return t.kind == Tok::Number || t.kind == Tok::Name || t.kind == Tok::String
            || (t.kind == Tok::Op && t.text == QLatin1String("("));
    }

    // Called after the inside of a bracket; `opening` is used only in the message. At End the
    // bracket was never closed. Before a value a sign is missing, as in "(1 2)".
    void expectOp(const char *op, const char *opening)
    {
        if (takeOp(op))
            return;
        const Token &t = peek();
        if (t.kind == Tok::End)
            fail(QStringLiteral("не закрыта скобка «%1»").arg(QLatin1String(opening)));
        if (startsOperand(t))
            adjacent(shown(previous()), shown(t));
        fail(QStringLiteral("перед «%1» ожидается «%2»").arg(shown(t), QLatin1String(op)));
    }

    void expectEnd()
    {
        const Token &t = peek();
        if (t.kind == Tok::End)
            return;
        // A stray ")" or "]" is reported as extra: in "1 + 2)" the expression ends before ")".
        if (t.kind == Tok::Op && (t.text == QLatin1String(")") || t.text == QLatin1String("]")))
            fail(QStringLiteral("лишняя закрывающая скобка «%1»").arg(t.text));
        if (startsOperand(t))
            adjacent(shown(previous()), shown(t));
        fail(QStringLiteral("знак «%1» здесь лишний").arg(shown(t)));
    }

    // --- statements
    void statement()
    {
        // Statements inside the braces are parsed up to "}", which is consumed at the end;
        // reaching End first means the brace was never closed.
        if (takeOp("{")) {
            while (!peekOp("}")) {
                if (peek().kind == Tok::End)
                    fail(QStringLiteral("не закрыта скобка «{»"));
                statement();
            }
            ++m_pos;
            return;
        }
        // A lone ";" is an empty statement.
        if (takeOp(";"))
            return;
        // else binds to the nearest if, because the inner statement() call takes it first.
        if (peekName("if")) {
            ++m_pos;
            if (!takeOp("("))
                fail(QStringLiteral("после if ожидается «(»"));
            const Type c = expression();
            expectOp(")", "(");
            if (!c.is(Base::Bool))
                fail(QStringLiteral("условие if должно быть логическим, а здесь %1").arg(typeName(c)));
            statement();
            if (peekName("else")) {
                ++m_pos;
                statement();
            }
            return;
        }
        // An expression statement: an assignment or a method call.
        const qsizetype start = m_pos;
        bool call = false, assignable = false;
        // postfix() is used rather than expression(): the left side may be a name, an indexed
        // table or a call, but not arithmetic, so "a + b;" is rejected as no action.
        const Type target = postfix(&call, &assignable);
        if (peek().kind == Tok::Op
            && (peek().text == QLatin1String("=") || peek().text == QLatin1String("+=") || peek().text == QLatin1String("-=")
                || peek().text == QLatin1String("*=") || peek().text == QLatin1String("/="))) {
            const QString op = peek().text;
            // Names, indexed tables and fields are assignable; calls, numbers and strings are not,
            // so "5 = 3;" fails.
            if (!assignable)
                fail(QStringLiteral("«%1» нельзя присвоить значение").arg(shown(m_tokens[start])));
            ++m_pos;
            const Type value = expression();
            // Compound assignment needs numbers on both sides: "life += 1;" passes, "etap_level +=
            // 1;" fails.
            if (op != QLatin1String("=") && !(target.is(Base::Int) && value.is(Base::Int)))
                fail(QStringLiteral("знак «%1» применим только к числам").arg(op));
            if (!compatible(target, value))
                fail(QStringLiteral("%1 нельзя присвоить %2").arg(typeName(value), typeName(target)));
        } else if (!call) {
            // Without an assignment, only a method call can stand as a statement, such as
            // "obj[1].nextFrame();".
            fail(QStringLiteral("«%1» не является действием").arg(shown(m_tokens[start])));
        }
        // Every statement that is not a block, an empty ";" or an if must end with ";".
        if (!takeOp(";"))
            fail(QStringLiteral("после действия не хватает «;»"));
    }

    static bool compatible(const Type &a, const Type &b)
    {
        // An unknown type matches anything. Otherwise base and dimensions must agree, and a call
        // without a value is never compatible.
        if (a.any() || b.any())
            return true;
        return a.base == b.base && a.dims == b.dims && a.base != Base::Void;
    }

    // --- expressions, from the loosest operator to the tightest
    using Level = Type (Checker::*)();

    Type binary(Level next, std::initializer_list<const char *> ops)
    {
        // Operands of the next tighter level, joined by any of `ops`, are read left to right: "10
        // - 3 - 2" is (10 - 3) - 2. combine() gives the type after each step.
        Type left = (this->*next)();
        for (;;) {
            QString op;
            for (const char *o : ops) {
                if (peekOp(o))
                    op = QLatin1String(o);
            }
            if (op.isEmpty())
                return left;
            ++m_pos;
            // A sign with nothing after it, as in "5 +", is reported here rather than in
            // primary().
            if (peek().kind == Tok::End)
                fail(QStringLiteral("после знака «%1» не хватает значения").arg(op));
            const Type right = (this->*next)();
            left = combine(op, left, right);
        }
    }

    Type combine(const QString &op, const Type &l, const Type &r)
    {
        auto both = [&](Base b) { return l.is(b) && r.is(b); };
        // wrong() never returns, because fail() throws.
        auto wrong = [&]() -> Type {
            fail(QStringLiteral("знак «%1» нельзя применить: слева %2, справа %3").arg(op, typeName(l), typeName(r)));
        };
        if (op == QLatin1String("||") || op == QLatin1String("&&"))
            return both(Base::Bool) ? Type{Base::Bool, 0} : wrong();
        if (op == QLatin1String("|") || op == QLatin1String("&") || op == QLatin1String("^")) {
            // Bitwise signs on two unknowns stay unknown, since the operands may be either logical
            // values or integers.
            if (l.any() && r.any())
                return {};
            if (both(Base::Bool))
                return {Base::Bool, 0};
            if (both(Base::Int))
                return {Base::Int, 0};
            return wrong();
        }
        // == and != need compatible types, so comparing a number with a text fails, while anything
        // can be compared with an unknown.
        if (op == QLatin1String("==") || op == QLatin1String("!="))
            return compatible(l, r) ? Type{Base::Bool, 0} : wrong();
        if (op == QLatin1String("<") || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">="))
            return both(Base::Int) ? Type{Base::Bool, 0} : wrong();
        // Text joins with any value except one from a call that returns nothing, as in Java string
        // concatenation: a quoted text + score gives text.
        if (op == QLatin1String("+") && ((l.dims == 0 && l.base == Base::Str) || (r.dims == 0 && r.base == Base::Str))) {
            if (l.base == Base::Void || r.base == Base::Void)
                return wrong();
            return {Base::Str, 0};
        }
        // + - * / %
        if (!both(Base::Int))
            return wrong();
        // Arithmetic on two unknowns keeps the result unknown; if one side is a known integer, the
        // result is an integer.
        return l.any() && r.any() ? Type{} : Type{Base::Int, 0};
    }

    // The chain follows Java's precedence from loosest to tightest: ||, &&, |, ^, &, equality,
    // relational, additive, multiplicative, unary. So "a || b && c" groups as a || (b && c).
    Type expression() { return orOr(); }
    Type orOr() { return binary(&Checker::andAnd, {"||"}); }
    Type andAnd() { return binary(&Checker::bitOr, {"&&"}); }
    Type bitOr() { return binary(&Checker::bitXor, {"|"}); }
    Type bitXor() { return binary(&Checker::bitAnd, {"^"}); }
    Type bitAnd() { return binary(&Checker::equality, {"&"}); }
    Type equality() { return binary(&Checker::relational, {"==", "!="}); }
    Type relational() { return binary(&Checker::additive, {"<", ">", "<=", ">="}); }
    Type additive() { return binary(&Checker::multiplicative, {"+", "-"}); }
    Type multiplicative() { return binary(&Checker::unary, {"*", "/", "%"}); }

    Type unary()
    {
        // Prefix signs recurse, so "- -5" (with a space) and "!!control" both parse; "--" without
        // a space never reaches here because the tokenizer refuses it.
        for (const char *op : {"-", "+", "!", "~"}) {
            if (!peekOp(op))
                continue;
            ++m_pos;
            if (peek().kind == Tok::End)
                fail(QStringLiteral("после знака «%1» не хватает значения").arg(QLatin1String(op)));
            // The one number that fits only with a minus in front.
            if (*op == '-' && peek().kind == Tok::Number && peek().text == QLatin1String("2147483648")) {
                // -2147483648 is taken whole as the lowest int, because primary() refuses
                // 2147483648 on its own; "-(2147483648)" still fails.
                ++m_pos;
                return {Base::Int, 0};
            }
            const Type t = unary();
            // "!" needs a boolean and the other three signs an integer; an unknown operand takes
            // that type.
            const Base need = *op == '!' ? Base::Bool : Base::Int;
            if (!t.is(need))
                fail(QStringLiteral("знак «%1» нельзя применить к значению типа «%2»").arg(QLatin1String(op), typeName(t)));
            return t.any() ? Type{need, 0} : t;
        }
        bool call = false, assignable = false;
        const Type t = postfix(&call, &assignable);
        // A call to a method that returns nothing, such as nextFrame(), cannot be used inside an
        // expression.
        if (t.dims == 0 && t.base == Base::Void)
            fail(QStringLiteral("«%1» ничего не возвращает").arg(shown(previous())));
        return t;
    }

    Type postfix(bool *call, bool *assignable)
    {
        // Suffixes are read left to right: in "obj[1].getX()" the type goes from a table of Sprite
        // to Sprite to Int.
        Type t = primary(assignable);
        for (;;) {
            if (takeOp("[")) {
                if (t.dims == 0 && !t.any())
                    fail(QStringLiteral("«%1» не таблица: после него не может стоять «[»").arg(shown(m_tokens[m_pos - 2])));
                const Type index = expression();
                expectOp("]", "[");
                if (!index.is(Base::Int))
                    fail(QStringLiteral("номер в скобках «[ ]» должен быть числом, а здесь %1").arg(typeName(index)));
                // Indexing an unknown keeps it unknown, while a known table loses one dimension.
                // An indexed element can be assigned to but is not a call.
                if (!t.any())
                    --t.dims;
                *assignable = true;
                *call = false;
                continue;
            }
            if (takeOp(".")) {
                if (peek().kind != Tok::Name)
                    fail(QStringLiteral("после точки ожидается имя"));
                const QString member = peek().text;
                ++m_pos;
                // A method call collects its argument types, which method() checks against the
                // receiver.
                if (takeOp("(")) {
                    QList<Type> args;
                    if (!takeOp(")")) {
                        do
                            args.append(expression());
                        while (takeOp(","));
                        expectOp(")", "(");
                    }
                    t = method(t, member, args);
                    *call = true;
                    *assignable = false;
                } else {
                    // A field after a dot has an unknown type and can be assigned to; its name is
                    // never checked.
                    t = Type{};
                    *call = false;
                    *assignable = true;
                }
                continue;
            }
            return t;
        }
    }

    Type method(const Type &on, const QString &name, const QList<Type> &args)
    {
        // Only objects (Sprite) have known methods. getX, getY and getFrame give numbers;
        // nextFrame and prevFrame give nothing; collidesWith(object, boolean) gives a boolean. Any
        // other method name on an object is accepted with an unknown result.
        if (on.dims == 0 && on.base == Base::Sprite) {
            auto need = [&](int n) {
                if (args.size() != n)
                    fail(QStringLiteral("«%1» ожидает %2 значений, дано %3").arg(name).arg(n).arg(args.size()));
            };
            if (name == QLatin1String("getX") || name == QLatin1String("getY") || name == QLatin1String("getFrame")) {
                need(0);
                return {Base::Int, 0};
            }
            if (name == QLatin1String("nextFrame") || name == QLatin1String("prevFrame")) {
                need(0);
                return {Base::Void, 0};
            }
            if (name == QLatin1String("collidesWith")) {
                need(2);
                if (!args[0].is(Base::Sprite) || !args[1].is(Base::Bool))
                    fail(QStringLiteral("«collidesWith» ожидает объект и логическое значение"));
                return {Base::Bool, 0};
            }
            return {};
        }
        // Any other known type, arrays included, has no methods. A receiver of unknown type gives
        // an unknown result.
        if (on.dims > 0 || (on.dims == 0 && on.base != Base::Any))
            fail(QStringLiteral("у значения типа «%1» нет действия «%2»").arg(typeName(on), name));
        return {};
    }

    Type primary(bool *assignable)
    {
        *assignable = false;
        const Token t = peek();
        switch (t.kind) {
        case Tok::End:
            // At the very start the value is missing altogether; later, the message names the
            // token before the gap.
            fail(m_pos == 0 ? QStringLiteral("значение не введено")
                            : QStringLiteral("после «%1» не хватает значения").arg(shown(previous())));
        case Tok::Number: {
            ++m_pos;
            bool ok = false;
            // Texts longer than 12 digits are not parsed, so toLongLong() cannot overflow, and
            // they fail as too big; "2147483648" parses but exceeds the int range.
            const qlonglong v = t.text.size() <= 12 ? t.text.toLongLong(&ok) : 0;
            if (!ok || v > std::numeric_limits<int>::max())
                fail(QStringLiteral("число «%1» слишком велико: наибольшее %2")
                         .arg(printableExcerpt(t.text, 20))
                         .arg(std::numeric_limits<int>::max()));
            return {Base::Int, 0};
        }
        case Tok::String:
            ++m_pos;
            return {Base::Str, 0};
        case Tok::Name: {
            ++m_pos;
            if (t.text == QLatin1String("true") || t.text == QLatin1String("false"))
                return {Base::Bool, 0};
            if (isJavaKeyword(t.text))
                fail(QStringLiteral("«%1» — служебное слово Java, здесь оно не может стоять").arg(t.text));
            // A name followed by "(" is a call only for the game tests; "speed(2)" is reported as
            // a missing sign between the name and the bracket.
            if (peekOp("(")) {
                if (const auto f = gameTests().constFind(t.text); f != gameTests().constEnd()) {
                    takeOp("(");
                    int given = 0;
                    if (!takeOp(")")) {
                        do {
                            if (!expression().is(Base::Int))
                                fail(QStringLiteral("«%1» ожидает номера объектов").arg(t.text));
                            ++given;
                        } while (takeOp(","));
                        expectOp(")", "(");
                    }
                    if (given != *f)
                        fail(QStringLiteral("«%1» ожидает %2 значений, дано %3").arg(t.text).arg(*f).arg(given));
                    return {Base::Bool, 0};
                }
                fail(QStringLiteral("между «%1» и «(» не хватает знака действия").arg(shown(t)));
            }
            *assignable = true;
            // Known names keep their declared type, and "kr" followed by digits is an int loop
            // variable. In an integer value any other name is an error; elsewhere it passes with
            // an unknown type.
            const auto it = knownNames().constFind(t.text);
            if (it != knownNames().constEnd())
                return *it;
            if (isLoopVariable(t.text))
                return {Base::Int, 0};
            if (m_form == JavaForm::Integer)
                unknownName(t.text);
            return {};
        }
        case Tok::Op:
            break;
        }
        if (takeOp("(")) {
            // Empty brackets "()" hold no value.
            if (peekOp(")"))
                fail(QStringLiteral("в скобках «()» нет значения"));
            const Type inner = expression();
            expectOp(")", "(");
            return inner;
        }
        // A closer right after a sign other than ")" means a missing operand, as in "(1 +)";
        // otherwise the closer is extra.
        if (t.text == QLatin1String(")") || t.text == QLatin1String("]"))
            fail(m_pos > 0 && previous().kind == Tok::Op && previous().text != QLatin1String(")")
                     ? QStringLiteral("после «%1» не хватает значения").arg(shown(previous()))
                     : QStringLiteral("лишняя закрывающая скобка «%1»").arg(t.text));
        // A sign at the very start, as in "* 5", has no value before it.
        if (m_pos == 0)
            fail(QStringLiteral("перед знаком «%1» не хватает значения").arg(t.text));
        fail(QStringLiteral("после «%1» не хватает значения: стоит знак «%2»").arg(shown(previous()), t.text));
    }

    // A value names only the game's quantities; anything else is words run
    // together ("speed5", "lifespeed"), which Java reads as one unknown name.
    [[noreturn]] void unknownName(const QString &name) const
    {
        // The longest declared name the text starts with is chosen: "obtime_hour5" starts with
        // both "obtime" and "obtime_hour" and takes the longer one. "lifespeed" is shown as
        // "жизни" beside "скорость".
        QString best;
        for (auto it = knownNames().constBegin(); it != knownNames().constEnd(); ++it) {
            if (name.startsWith(it.key()) && it.key().size() > best.size())
                best = it.key();
        }
        if (!best.isEmpty())
            adjacent(designerName(best), designerName(name.mid(best.size())));
        fail(QStringLiteral("«%1» не входит в словарь значений").arg(printableExcerpt(name, 20)));
    }

    static bool isLoopVariable(const QString &name)
    {
        // True for "kr" followed by one or more digits: "kr12" qualifies, "kr" and "kr1a" do not.
        if (name.size() < 3 || !name.startsWith(QLatin1String("kr")))
            return false;
        for (qsizetype i = 2; i < name.size(); ++i) {
            if (!name[i].isDigit())
                return false;
        }
        return true;
    }

    // The text under check, the form being checked, its tokens ending in End, and the index of the
    // next token to read.
    QString m_java;
    JavaForm m_form = JavaForm::Integer;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
};

} // namespace

void checkJava(const QString &java, JavaForm form, const QString &shown)
{
    // An empty reason means the fragment passed.
    const QString why = javaFault(java, form);
    if (why.isEmpty())
        return;
    // The message opens with the kind of fragment and quotes `shown` when it is given, or else the
    // Java, passed through printableExcerpt with a limit of 60.
    const QString what = form == JavaForm::Integer ? QStringLiteral("Значение")
        : form == JavaForm::Condition                ? QStringLiteral("Условие")
                                                     : QStringLiteral("Действие");
    throw Error(QStringLiteral("%1 «%2» не подходит: %3")
                    .arg(what, printableExcerpt(shown.isEmpty() ? java : shown, 60), why));
}

QString javaFault(const QString &java, JavaForm form)
{
    // Only Fault is caught: a problem in the fragment becomes the returned reason, and an empty
    // text means there is none.
    try {
        Checker(java).run(form);
    } catch (const Fault &f) {
        return f.why;
    }
    return QString();
}

} // namespace torvane
