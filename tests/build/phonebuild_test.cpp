// The phone build: torvane-build of the demo gives a JAR and JAD a phone
// accepts; the check finds each kind of problem with its place; compile
// errors and calls outside CLDC 1.1 / MIDP 2.0 are named by what the designer
// made; the built JAR plays in the player.

#include "tests/build/classfile.h"
#include "tests/game/javagame.h"
#include "tests/support/testsupport.h"

#include "core/build/compilemap.h"
#include "core/build/jarfile.h"
#include "core/build/phonebuild.h"
#include "core/build/projectcheck.h"
#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/projectfile.h"
#include "core/model/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace torvane;
using javagame::Transcript;
using javagame::number;

namespace {

// Every test hands this same folder to the build as its program folder, or copies templates and
// the phone class library out of it, so it must already hold what the build step produced.
QString binDir()
{
    return QStringLiteral(TORVANE_BIN_DIR);
}

// Checks, in this order, for Java, then ecj, then the phone class library, and returns the first
// reason found. An empty string means all three are present. The order decides which reason a
// skipped test reports when more than one is missing.
QString missingTools()
{
    // A missing Java reason wins over the ecj and library checks. The library under the bin folder
    // can only exist if Java and ecj were present when the program was built.
    if (const QString why = javagame::missingJava(); !why.isEmpty())
        return why;
    if (findEcj().isEmpty())
        return QStringLiteral("ecj is missing: install ecj (scripts/setup does)");
    // The tests that compile read the class library from phoneLibraryDir of the bin folder, or of
    // a copy of it. Without that directory no compile can succeed, so those tests are skipped
    // rather than failed.
    if (!QFileInfo(phoneLibraryDir(binDir())).isDir())
        return QStringLiteral("the phone class library was not built (javac, java or ecj missing at build time)");
    return {};
}

// GTEST_SKIP returns from the enclosing function, so this macro must sit directly in a TEST body
// and not in a helper. The do/while(0) wrapper makes it act as one statement after an unbraced if.
#define SKIP_WITHOUT_TOOLS()                                                                           \
    do {                                                                                               \
        const QString why = missingTools();                                                            \
        if (!why.isEmpty())                                                                            \
            GTEST_SKIP() << why.toStdString();                                                         \
    } while (0)

// A copy of the demo project in `dir`/demo.
QString copyDemo(const QString &dir)
{
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // A failed copy is recorded, but the path is still returned, so later steps fail with their
    // own messages.
    const QString to = joinPath(dir, QStringLiteral("demo"));
    EXPECT_TRUE(javagame::copyDemo(to));
    return to;
}

// A program folder in `dir`/program: the templates of the source tree (with
// `editTemplate` applied to Etap0.java), the icon and the phone class library.
QString makeProgramFolder(const QString &dir, const std::function<QByteArray(QByteArray)> &editTemplate = {})
{
    // The layout mirrors the bin folder: draft templates, the images folder that holds the icon,
    // the class library at the path phoneLibraryDir gives for this folder, and an empty src.
    const QString program = joinPath(dir, QStringLiteral("program"));
    copyTree(javagame::sourcePath(QStringLiteral("assets/draft")), joinPath(program, QStringLiteral("draft")));
    copyTree(javagame::sourcePath(QStringLiteral("assets/images")), joinPath(program, QStringLiteral("images")));
    // The library goes to the path phoneLibraryDir computes for the new folder, so the build finds
    // it the same way it does under the bin folder.
    copyTree(phoneLibraryDir(binDir()), phoneLibraryDir(program));
    QDir().mkpath(joinPath(program, QStringLiteral("src")));
    // The edit is a read-modify-write of the copied Etap0.java only. The source tree's template
    // stays as it is, and each test case gets its own edited copy.
    if (editTemplate) {
        const QString templ = joinPath(program, QStringLiteral("draft"), QStringLiteral("Etap0.java"));
        const QByteArray edited = editTemplate(readAll(templ));
        QFile f(templ);
        // Truncate is needed because an edit that shortens the text would otherwise leave the tail
        // of the old file after the new bytes.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(edited);
    }
    return program;
}

// Opens the project file named kProjectFileName in demoDir, with programDir as the folder holding
// templates and the library. The result of openProject is not checked here, so a failed open shows
// up later as missing levels or rows.
Project openDemo(const QString &demoDir, const QString &programDir)
{
    Project p;
    openProject(p, joinPath(demoDir, QString::fromLatin1(kProjectFileName)), programDir);
    return p;
}

// Manifest or JAD attributes (continuation lines joined).
QMap<QString, QString> attributes(const QByteArray &text)
{
    // Builds a map of "Key: value" lines. A line that starts with one space continues the previous
    // key, and its text, without that space, is appended. For example, "MIDlet-1: demo, /ic"
    // followed by " on.png" gives "demo, /icon.png". Lines without ": " after at least one
    // character are ignored, and so is a continuation that comes before any key. A repeated key
    // keeps its last value.
    QMap<QString, QString> out;
    QString last;
    for (QByteArray line : text.split('\n')) {
        // The manifest uses CRLF line ends. Splitting on '\n' leaves the '\r', which would
        // otherwise end up inside values.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith(' ') && !last.isEmpty()) {
            out[last] += QString::fromUtf8(line.mid(1));
            continue;
        }
        // Requiring the colon at a position above 0 skips blank lines and lines that begin with ":
        // ". A continuation line has already been handled above, so it never reaches this split.
        const qsizetype colon = line.indexOf(": ");
        if (colon > 0) {
            last = QString::fromUtf8(line.left(colon));
            out[last] = QString::fromUtf8(line.mid(colon + 2));
        }
    }
    return out;
}

// Runs the command-line build on a fresh copy of the demo. It then checks the archive and
// descriptor, the class files, the resources, that two builds give the same bytes, the debug flag,
// and headless play of the built JAR with its command-line forms.
TEST(PhoneBuild, DemoGivesAJarAndJadThatAPhoneAccepts)
{
    SKIP_WITHOUT_TOOLS();
    QTemporaryDir root;
    const QString demo = copyDemo(root.path());
    const QString out = joinPath(root.path(), QStringLiteral("out"));
    const javagame::Run r = javagame::run(QStringLiteral(TORVANE_BUILD),
                                          {demo, QStringLiteral("--out"), out, QStringLiteral("--program-dir"), binDir()});
    // Each failure streams r.all(), so the build's whole output appears in the test log.
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString jar = joinPath(out, QStringLiteral("demo.jar"));
    const QString jad = joinPath(out, QStringLiteral("demo.jad"));
    // The build reports the JAR path in native separators, so on Windows the check has to compare
    // against the backslash form.
    EXPECT_TRUE(r.out.contains(QDir::toNativeSeparators(jar))) << r.out.toStdString();

    const QList<JarEntry> entries = readJar(jar);
    ASSERT_FALSE(entries.isEmpty());
    // attributes() below reads the manifest from entries.first(), so the manifest must be the
    // archive's first entry. Phone installers also look for it there.
    EXPECT_EQ(entries.first().name, QStringLiteral("META-INF/MANIFEST.MF"));
    const QMap<QString, QString> manifest = attributes(entries.first().data);
    const QMap<QString, QString> descriptor = attributes(readAll(jad));
    // Each of these attributes must have the same value in the manifest and in the JAD. A phone
    // can refuse a JAD whose MIDlet attributes disagree with the JAR's manifest.
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("MIDlet-1"), QStringLiteral("demo, /icon.png, qnmk")},
        {QStringLiteral("MIDlet-Name"), QStringLiteral("demo")},
        {QStringLiteral("MIDlet-Vendor"), QStringLiteral("Torvane")},
        {QStringLiteral("MIDlet-Version"), QStringLiteral("1.0.0")},
        {QStringLiteral("MicroEdition-Profile"), QStringLiteral("MIDP-2.0")},
        {QStringLiteral("MicroEdition-Configuration"), QStringLiteral("CLDC-1.1")},
    };
    for (const auto &[key, value] : expected) {
        EXPECT_EQ(manifest.value(key), value) << key.toStdString();
        EXPECT_EQ(descriptor.value(key), value) << key.toStdString();
    }
    EXPECT_EQ(descriptor.value(QStringLiteral("MIDlet-Jar-URL")), QStringLiteral("demo.jar"));
    // The size is compared with the file on disk in bytes. Any change to the JAR after the JAD was
    // written would break this equality.
    EXPECT_EQ(descriptor.value(QStringLiteral("MIDlet-Jar-Size")), QString::number(QFileInfo(jar).size()));

    QStringList names;
    int classes = 0;
    for (const JarEntry &e : entries) {
        names << e.name;
        if (!e.name.endsWith(QLatin1String(".class")))
            continue;
        ++classes;
        QString error;
        const classfile::Class c = classfile::parse(e.data, &error);
        // ASSERT, because the method checks below would read an unparsed Class if the parse
        // failed.
        ASSERT_TRUE(error.isEmpty()) << e.name.toStdString() << ": " << error.toStdString();
        // Major version 45 is the oldest class file format. A class of a newer format, or one
        // carrying StackMapTable, is what the phone verifier described in classfile.h rejects.
        // Methods with branches or exception handlers must carry the CLDC StackMap attribute
        // instead.
        EXPECT_EQ(c.major, 45) << e.name.toStdString();
        for (const classfile::Method &m : c.methods) {
            EXPECT_FALSE(m.hasStackMapTable) << e.name.toStdString() << "." << m.name.toStdString();
            if (m.needsStackMap) {
                EXPECT_TRUE(m.hasStackMap) << e.name.toStdString() << "." << m.name.toStdString();
            }
        }
    }
    // The icon MIDlet class, the canvas, both level classes and the level data class must all be
    // at the archive root, since entries are compared by bare name.
    for (const char *cls : {"qnmk.class", "MyGameCanvas.class", "Etap0.class", "Etap1.class", "Etap0data.class"})
        EXPECT_TRUE(names.contains(QLatin1String(cls))) << cls;
    // Every picture the build placed in the demo's res folder must be in the JAR under its bare
    // file name.
    for (const QString &pic : QDir(joinPath(demo, QStringLiteral("res"))).entryList(QDir::Files))
        EXPECT_TRUE(names.contains(pic)) << pic.toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("demo_hero.png")));
    EXPECT_TRUE(names.contains(QStringLiteral("icon.png")));
    // The icon entry must hold bytes that decode as an image, not just a file with the right name.
    EXPECT_FALSE(QImage::fromData(entries[names.indexOf(QStringLiteral("icon.png"))].data).isNull());

    // The same project gives the same bytes.
    const QString again = joinPath(root.path(), QStringLiteral("again"));
    // The same project is built again into a second folder, and the JAR bytes are compared.
    // Anything that varies between runs, such as a time stamp written into the archive, would fail
    // this comparison.
    ASSERT_EQ(javagame::run(QStringLiteral(TORVANE_BUILD),
                            {demo, QStringLiteral("--out"), again, QStringLiteral("--program-dir"), binDir()})
                  .exitCode,
              0);
    EXPECT_EQ(readAll(joinPath(again, QStringLiteral("demo.jar"))), readAll(jar));

    // --debug: the game learns from its manifest and JAD that it is a debug build.
    EXPECT_FALSE(manifest.contains(QStringLiteral("Torvane-Debug")));
    EXPECT_FALSE(descriptor.contains(QStringLiteral("Torvane-Debug")));
    const QString debugOut = joinPath(root.path(), QStringLiteral("debug"));
    const javagame::Run debugBuild = javagame::run(
        QStringLiteral(TORVANE_BUILD),
        {demo, QStringLiteral("--debug"), QStringLiteral("--out"), debugOut, QStringLiteral("--program-dir"), binDir()});
    ASSERT_EQ(debugBuild.exitCode, 0) << debugBuild.all().toStdString();
    // ASSERT on a non-empty archive, because debugEntries.first() on the next line would be
    // invalid on an empty list.
    const QList<JarEntry> debugEntries = readJar(joinPath(debugOut, QStringLiteral("demo.jar")));
    ASSERT_FALSE(debugEntries.isEmpty());
    EXPECT_EQ(attributes(debugEntries.first().data).value(QStringLiteral("Torvane-Debug")), QStringLiteral("true"));
    EXPECT_EQ(attributes(readAll(joinPath(debugOut, QStringLiteral("demo.jad")))).value(QStringLiteral("Torvane-Debug")),
              QStringLiteral("true"));

    // The built JAR (not loose classes) plays in the player, headless, from
    // the first level and from the second (after the title screen and the
    // level's banner). Key 6 walks the hero right.
    const javagame::Run play = javagame::run(
        QStringLiteral(TORVANE_PLAY), {jar, QStringLiteral("--headless"), QStringLiteral("start"), QStringLiteral("run:1"),
                                       QStringLiteral("press:54"), QStringLiteral("run:50"), QStringLiteral("release:54"),
                                       QStringLiteral("run:10")});
    // The state indices 1, 51 and 61 are the running frame totals of run:1, run:50 and run:10. So
    // the hero's x is read after one frame, after fifty frames with key code 54 held, and ten
    // frames after the key is released.
    ASSERT_EQ(play.exitCode, 0) << play.all().toStdString();
    const Transcript t(play.out);
    EXPECT_EQ(number(t.state(1), QStringLiteral("level")), 1);
    const int startX = number(t.state(1), QStringLiteral("x"));
    const int walkedX = number(t.state(51), QStringLiteral("x"));
    EXPECT_GT(walkedX, startX);
    // The hero must stop once the key is released, and "over" must still be 0, so the game has not
    // ended during the walk.
    EXPECT_EQ(number(t.state(61), QStringLiteral("x")), walkedX) << "the hero stops when the key is released";
    EXPECT_EQ(number(t.state(61), QStringLiteral("over")), 0);

    // Reading the screen before the first frame is a misuse of the commands,
    // named as such, not a failed game with a stack trace.
    for (const QString &early : {QStringLiteral("shot:") + joinPath(out, QStringLiteral("early.png")), QStringLiteral("pixel:0,0")}) {
        // Each screen-reading command is sent with no prior "start" or "run". Exit code 2 marks a
        // misuse of the commands. A Java stack trace would contain lines starting with a tab and
        // "at ", so their absence shows the game did not crash.
        const javagame::Run misuse = javagame::run(QStringLiteral(TORVANE_PLAY), {jar, QStringLiteral("--headless"), early});
        EXPECT_EQ(misuse.exitCode, 2) << misuse.all().toStdString();
        EXPECT_TRUE(misuse.err.contains(early + QStringLiteral(" reads the screen, but nothing has been drawn yet")))
            << misuse.err.toStdString();
        EXPECT_FALSE(misuse.err.contains(QStringLiteral("\tat "))) << misuse.err.toStdString();
    }

    // The level as a value apart or after "=", and before or after --headless.
    for (const QStringList &level : {QStringList{QStringLiteral("--headless"), QStringLiteral("--level"), QStringLiteral("2")},
                                     QStringList{QStringLiteral("--level=2"), QStringLiteral("--headless")}}) {
        // Both spellings of the level option, in both orders relative to --headless, must start
        // play on level 2. Otherwise one parse path could quietly fall back to level 1.
        const javagame::Run second =
            javagame::run(QStringLiteral(TORVANE_PLAY), QStringList{jar} + level + QStringList{QStringLiteral("start"), QStringLiteral("run:1")});
        ASSERT_EQ(second.exitCode, 0) << level.join(' ').toStdString() << "\n" << second.all().toStdString();
        EXPECT_EQ(number(Transcript(second.out).state(1), QStringLiteral("level")), 2) << level.join(' ').toStdString();
    }
}

// A project converted by an earlier version keeps an old MyGameCanvas.java the
// new level classes do not compile against: it is replaced and kept beside,
// while a copy of the current template keeps the designer's edits.
TEST(PhoneBuild, FixedClassesOfAnotherTemplateAreReplacedAndKeptBeside)
{
    SKIP_WITHOUT_TOOLS();
    // Reads the canvas template from the bin folder's draft, the same file the build compares the
    // project's copy against.
    const QByteArray templ = readAll(joinPath(binDir(), QStringLiteral("draft"), QStringLiteral("MyGameCanvas.java")));
    // The hand-edit case below depends on this exact text. Without it, replace() would change
    // nothing, and the "edited" copy would equal the current one.
    ASSERT_TRUE(templ.contains("static final int START_LIVES = 3;"));
    // The file the build is expected to write when it replaces a copy: the template's stamp line,
    // a newline, then the template itself.
    const QByteArray current = templateStamp(templ) + "\n" + templ;
    // Same stamp as the current template but different bytes. The build must treat this as the
    // designer's edit and leave it alone, not as another template.
    const QByteArray edited = QByteArray(current).replace("static final int START_LIVES = 3;",
                                                          "static final int START_LIVES = 3; // mine");
    struct Case {
        const char *what;
        QByteArray copy;          // src/MyGameCanvas.java before the build
        QByteArray earlierOld;    // src/MyGameCanvas.java.old before the build, when not empty
        const char *keptAs;       // where the copy goes; nullptr: it stays
    } cases[] = {
        {"an old copy without a stamp", "public class MyGameCanvas {}\n", {}, "MyGameCanvas.java.old"},
        {"another template's stamp, an earlier .old beside",
         "// torvane-template 0123456789abcdef\n" + QByteArray(templ).replace("START_LIVES = 3", "START_LIVES = 4"),
         "class Earlier {}\n", "MyGameCanvas.java.2.old"},
        {"the current stamp and a hand edit", edited, {}, nullptr},
    };
    // Each case gets a fresh demo in its own temporary folder, so a copy kept aside by one case
    // cannot affect the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        const QString demo = copyDemo(root.path());
        const QString src = joinPath(demo, QStringLiteral("src"));
        const QString canvas = joinPath(src, QStringLiteral("MyGameCanvas.java"));
        QDir().mkpath(src);
        saveFileAtomically(canvas, c.copy);
        // When an earlier MyGameCanvas.java.old exists, the new kept copy must go to
        // MyGameCanvas.java.2.old, and the earlier one must stay byte for byte.
        if (!c.earlierOld.isEmpty())
            saveFileAtomically(canvas + QStringLiteral(".old"), c.earlierOld);

        const QString out = joinPath(root.path(), QStringLiteral("out"));
        const javagame::Run r = javagame::run(QStringLiteral(TORVANE_BUILD),
                                              {demo, QStringLiteral("--out"), out, QStringLiteral("--program-dir"), binDir()});
        ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();

        // The exact set of files src must hold afterwards: the generated classes for the demo's
        // two levels, the canvas, the MIDlet class, and any kept copies. A leftover or missing
        // file fails the listing comparison below.
        QStringList expectedFiles = {QStringLiteral("Etap0.java"),        QStringLiteral("Etap0data.java"),
                                     QStringLiteral("Etap1.java"),        QStringLiteral("Etap1data.java"),
                                     QStringLiteral("MyGameCanvas.java"), QStringLiteral("qnmk.java")};
        if (!c.earlierOld.isEmpty())
            expectedFiles << QStringLiteral("MyGameCanvas.java.old");
        // When the copy is replaced, the canvas must equal the stamped current template exactly,
        // the kept file must equal the old copy, and the output must contain the message
        // replacementMessage builds for that pair of paths.
        if (c.keptAs) {
            const QString keptAs = joinPath(src, QString::fromLatin1(c.keptAs));
            expectedFiles << QString::fromLatin1(c.keptAs);
            EXPECT_EQ(readAll(canvas), current);
            EXPECT_EQ(readAll(keptAs), c.copy);
            EXPECT_TRUE(r.out.contains(replacementMessage({canvas, keptAs}))) << r.out.toStdString();
        } else {
            EXPECT_EQ(readAll(canvas), c.copy) << "kept byte for byte";
            // "заменён" is a word of the replacement message. Its absence shows the build reported
            // no replacement when it kept the file.
            EXPECT_FALSE(r.out.contains(QStringLiteral("заменён"))) << r.out.toStdString();
        }
        if (!c.earlierOld.isEmpty()) {
            EXPECT_EQ(readAll(canvas + QStringLiteral(".old")), c.earlierOld);
        }
        // Sorted so the list can be compared with entryList, which is sorted by name.
        expectedFiles.sort();
        EXPECT_EQ(QDir(src).entryList(QDir::Files, QDir::Name), expectedFiles);

        // Only classes and pictures go into the JAR: no source, no kept copy.
        for (const JarEntry &e : readJar(joinPath(out, QStringLiteral("demo.jar"))))
            EXPECT_TRUE(e.name.endsWith(QLatin1String(".class")) || e.name.endsWith(QLatin1String(".png"))
                        || e.name == QLatin1String("META-INF/MANIFEST.MF"))
                << e.name.toStdString();
    }
}

// A row with one action, appended to level 1 of `p`; returns its row number.
int addEventRow(Project &p, const QString &actionCaption, const QString &actionCode)
{
    // The row's condition "(obtime>=0)" holds on every frame, so the action is compiled and
    // reached without depending on game state.
    EventRow row;
    row.kind = QStringLiteral("event");
    row.caption = QStringLiteral("всегда");
    row.condition = QStringLiteral("(obtime>=0)");
    // Action columns start at 1. Index 1 is the row's first action, the one the tests refer to as
    // column 1.
    row.actionCaptions[1] = actionCaption;
    row.actionCode[1] = actionCode;
    Level &level = p.level(1);
    level.events.append(row, QStringLiteral("события"));
    // Rows are numbered from 1, so the count after appending is the new row's number. Callers use
    // it directly as an index into events and as Problem::eventRow.
    return level.events.count();
}

struct CompileCase {
    const char *what;
    std::function<QByteArray(QByteArray)> editTemplate;
    const char *actionCode;       // of a row added to level 1
    QStringList expected;         // parts of the message
    bool atEvent;                 // the problem's place is the added row's action
};

// Each case builds a program folder, with Etap0.java edited when the case asks for it, adds one
// event row, and expects buildGame to throw. The message must name the designer's row or the
// template line, never a raw compiler location.
TEST(PhoneBuild, CompileErrorsNameWhatTheDesignerMade)
{
    SKIP_WITHOUT_TOOLS();
    // The line of the template that holds setKeyCode, as the designer's editor shows it.
    const QByteArray templ = readAll(javagame::sourcePath(QStringLiteral("assets/draft/Etap0.java")));
    const int setKeyCodeLine = static_cast<int>(templ.left(templ.indexOf("void setKeyCode(")).count('\n')) + 1;
    const std::vector<CompileCase> cases = {
        {"a hand-edited template declares life as a boolean: the event line breaks",
         [](QByteArray t) { return t.replace("    void events() {", "    boolean life;\n    void events() {"); },
         "{life=life+1;}", {QStringLiteral("Этап 1, событие "), QStringLiteral("действие 1"),
                            QStringLiteral("«прибавить жизнь»"), QStringLiteral("«{life=life+1;}»")},
         true},
        {"a broken line in the template is named by its line in Etap0.java",
         [](QByteArray t) { return t.replace("    void setKeyCode(int keyCode) {", "    void setKeyCode(int keyCode) { int x = ;"); },
         "{life=life+1;}", {QStringLiteral("Этап 1: шаблон"), QStringLiteral("Etap0.java, строка %1"),
                            QStringLiteral("синтаксическая ошибка")},
         false},
        // Calls the check lets through (it knows the game's names, not the
        // class library); the compiler finds them missing from CLDC 1.1.
        {"String.format is not in CLDC 1.1", {}, "{String.format(\"%d\",life);}",
         {QStringLiteral("Этап 1, событие "), QStringLiteral("format"), QStringLiteral("CLDC 1.1 / MIDP 2.0")},
         true},
        {"java.util.Collections is not in CLDC 1.1", {}, "{java.util.Collections.emptyList();}",
         {QStringLiteral("Этап 1, событие "), QStringLiteral("java.util.Collections"),
          QStringLiteral("CLDC 1.1 / MIDP 2.0")},
         true},
        {"StringBuilder is not in CLDC 1.1", {}, "{life=StringBuilder.class.hashCode();}",
         {QStringLiteral("StringBuilder"), QStringLiteral("CLDC 1.1 / MIDP 2.0")}, true},
    };
    for (const CompileCase &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        // The edited template is applied per case, so each case compiles against its own copy of
        // Etap0.java.
        const QString program = makeProgramFolder(root.path(), c.editTemplate);
        const QString demo = copyDemo(root.path());
        Project p = openDemo(demo, program);
        const int row = addEventRow(p, QStringLiteral("прибавить жизнь"), QString::fromUtf8(c.actionCode));
        QList<Problem> problems;
        try {
            // The build must throw. Reaching the next line means it succeeded, and continue skips
            // the problem checks, which rely on the exception.
            buildGame(p, program, {}, &problems);
            ADD_FAILURE() << "the build succeeded";
            continue;
        } catch (const Error &e) {
            // part is taken by copy so that "%1" can be replaced by the template line number
            // without changing the case table.
            for (QString part : c.expected) {
                if (part.contains(QLatin1String("%1")))
                    part = part.arg(setKeyCodeLine);
                EXPECT_TRUE(e.message().contains(part)) << e.message().toStdString() << "\n  expected: " << part.toStdString();
            }
            // Neither "Etap0.java:" nor ecj's "Etap0.java (at line" may appear. The generated
            // file's line numbers mean nothing to the designer and must be mapped to a row or a
            // template line.
            EXPECT_FALSE(e.message().contains(QLatin1String("Etap0.java:"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QLatin1String("Etap0.java (at line"))) << e.message().toStdString();
        }
        ASSERT_FALSE(problems.isEmpty());
        EXPECT_EQ(problems.first().level, 1);
        if (c.atEvent) {
            // The added row's action is among the places (other rows of the
            // demo may break too when the template changes a name they use).
            bool found = false;
            // Looks for any problem at the added row's first action, not only the first problem,
            // because a template that redeclares a name can break other demo rows too.
            for (const Problem &q : problems)
                found = found || (q.place == Problem::Place::Event && q.level == 1 && q.eventRow == row && q.column == 1);
            EXPECT_TRUE(found) << problems.first().text.toStdString();
        } else {
            EXPECT_EQ(problems.first().place, Problem::Place::Level);
        }
        // A build that fails to compile must not leave a JAR in the project folder.
        EXPECT_FALSE(QFileInfo::exists(joinPath(demo, QStringLiteral("demo.jar"))));
    }
}

// Calls mapCompilerMessage directly, with a three-line template, so no compiler is needed. It then
// checks parseCompilerOutput on a sample of ecj's text.
TEST(PhoneBuild, ErrorsOfTheCompilerOutsideEventsNameTheFileLine)
{
    // A condition's own error names the condition; a line of a class of the
    // project's own names that file.
    Project p;
    p.levelCount = 1;
    EventRow row;
    row.kind = QStringLiteral("event");
    row.caption = QStringLiteral("нажата клавиша");
    row.condition = QStringLiteral("(keyz==1)");
    row.actionCaptions[1] = QStringLiteral("жизни");
    row.actionCode[1] = QStringLiteral("{life=1;}");
    p.level(1).events.append(row, QStringLiteral("события"));
    // A three-line template whose second line is blank, with CRLF ends. The expansion's line
    // numbers in the comments below follow from it.
    const QByteArray templ = "class Etap0 {\r\n\r\n  void events() {\r\n";
    CompilerMessage m;
    m.file = QStringLiteral("/p/src/Etap0.java");
    m.line = 4;   // the expansion has two lines, then "try{" and the event line
    m.column = 4; // inside "(keyz==1)" after "if("
    m.message = QStringLiteral("keyz cannot be resolved to a variable");
    Problem cond = mapCompilerMessage(p, templ, QStringLiteral("/prog/draft/Etap0.java"), m);
    EXPECT_EQ(cond.place, Problem::Place::Event);
    EXPECT_EQ(cond.eventRow, 1);
    // Column 0 is the condition. A column inside "if(" and the condition text places the error
    // there, not on an action.
    EXPECT_EQ(cond.column, 0);
    EXPECT_TRUE(cond.text.contains(QStringLiteral("условие «нажата клавиша», текст «(keyz==1)»: неизвестное имя keyz")))
        << cond.text.toStdString();

    m.file = QStringLiteral("/p/src/MyGameCanvas.java");
    m.line = 120;
    m.sourceLine = QStringLiteral("foo();");
    m.message = QStringLiteral("The method foo() is undefined for the type MyGameCanvas");
    const Problem other = mapCompilerMessage(p, templ, QStringLiteral("/prog/draft/Etap0.java"), m);
    // A message from a file other than Etap0.java belongs to no level (level 0). Its text starts
    // with that file's bare name and line, followed by the compiler message put into the
    // designer's words.
    EXPECT_EQ(other.level, 0);
    EXPECT_TRUE(other.text.startsWith(QStringLiteral("MyGameCanvas.java, строка 120: у MyGameCanvas нет метода foo()")))
        << other.text.toStdString();

    // ecj's own output format.
    const QList<CompilerMessage> parsed = parseCompilerOutput(QStringLiteral(
        "----------\n1. ERROR in /p/src/Etap1.java (at line 47)\n\tif(a){b};\n\t   ^\nSyntax error, insert \";\"\n"
        "----------\n2. WARNING in /p/src/X.java (at line 2)\n\tint y;\n\t    ^\nunused\n----------\n2 problems\n"));
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_EQ(parsed[0].file, QStringLiteral("/p/src/Etap1.java"));
    EXPECT_EQ(parsed[0].line, 47);
    EXPECT_EQ(parsed[0].column, 4);
    EXPECT_EQ(parsed[0].message, QStringLiteral("Syntax error, insert \";\""));
    EXPECT_TRUE(parsed[0].error);
    EXPECT_FALSE(parsed[1].error);
    EXPECT_EQ(parsed[1].column, 5);
}

// One damaged fragment of the demo's level 1. The row number, and column 0 or 1, say where it
// goes, and the last two fields say what the message must contain and whether the check or the
// compiler finds it.
struct DamageCase {
    int row;                      // of level 1 of the demo
    int column;                   // 0 the condition, 1 the row's first action
    const char *text;             // the damaged fragment
    const char *why;              // what the message says is wrong
    bool compiled;                // only the compiler can tell (an unknown name)
};

// For each case one fragment of a demo row is damaged and the build is run. The message must name
// that row and fragment only, in the same words whether the check or the compiler found the fault.
// Nothing may be written into the project.
TEST(PhoneBuild, ADamagedFragmentIsNamedAndNothingElse)
{
    SKIP_WITHOUT_TOOLS();
    const std::vector<DamageCase> cases = {
        {1, 0, "((obtime>=0)&(obtime<10)", "не закрыта скобка «(»", false},
        {5, 0, "(life==0", "не закрыта скобка «(»", false},
        {1, 0, "((obtime>=0)&(obtime<10)))", "лишняя закрывающая скобка «)»", false},
        {5, 0, "(life==0))", "лишняя закрывающая скобка «)»", false},
        {1, 0, "((obtime>=0)&(obtime<10))}", "знак «}» здесь лишний", false},
        {5, 0, "(life==0)}", "знак «}» здесь лишний", false},
        {5, 0, "(life==0);", "знак «;» здесь лишний", false},
        {5, 0, "(raspxobd[1==0)", "перед «)» ожидается «]»", false},
        {1, 0, "(lifes==0)", "неизвестное имя lifes", true},
        {5, 0, "(lifes==0)", "неизвестное имя lifes", true},
        {1, 1, "{life=life+1;", "не закрыта скобка «{»", false},
        {5, 1, "{life=life+1;", "не закрыта скобка «{»", false},
        {1, 1, "{life=life+1;}}", "знак «}» здесь лишний", false},
        {5, 1, "{life=life+1;}}", "знак «}» здесь лишний", false},
        {1, 1, "{life=life+1}", "«;»", false},
        {5, 1, "{life=life+1}", "«;»", false},
        {5, 1, "{life=(life+1;}", "«)»", false},
        {5, 1, "{life=life+1);}", "после действия не хватает «;»", false},
        {1, 1, "{lifes=1;}", "неизвестное имя lifes", true},
        {5, 1, "{lifes=1;}", "неизвестное имя lifes", true},
    };
    QTemporaryDir root;
    const QString program = makeProgramFolder(root.path());
    const QString demo = copyDemo(root.path());
    Project p = openDemo(demo, program);
    // The cases use rows 1 and 5 of level 1, so the demo must have at least five rows.
    const int rows = p.level(1).events.count();
    ASSERT_GE(rows, 5);
    for (const DamageCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(QStringLiteral("row %1, column %2: %3").arg(c.row).arg(c.column).arg(text).toStdString());
        // A reference into the project, edited in place. The copy kept on the next line restores
        // the row after each case, so damage never carries over into the next case.
        EventRow &row = p.level(1).events[c.row];
        const EventRow kept = row;
        ASSERT_EQ(row.kind, QStringLiteral("event"));
        // Finds the row's first action column, counting up from 1. A case with column 1 damages
        // that action, whichever index it has.
        int a = 1;
        while (a < limits::actionColumns && !row.hasAction(a))
            ++a;
        ASSERT_TRUE(row.hasAction(a));
        const int column = c.column == 0 ? 0 : a;
        (column == 0 ? row.condition : row.actionCode[a]) = text;
        // The exact prefix the message must contain. A condition is named by the row's caption and
        // the damaged text; an action by its column, its caption and the damaged text.
        const QString place = column == 0
            ? QStringLiteral("Этап 1, событие %1, условие: условие «%2», текст «%3»: ").arg(c.row).arg(row.caption, text)
            : QStringLiteral("Этап 1, событие %1, действие %2: «%3», текст «%4»: ").arg(c.row).arg(a).arg(row.actionCaptions[a], text);
        QList<Problem> problems;
        QString message;
        try {
            buildGame(p, program, {}, &problems);
            ADD_FAILURE() << "the build succeeded";
            // Restored here too, because continue skips the restore after the try block.
            row = kept;
            continue;
        } catch (const Error &e) {
            message = e.message();
        }
        // Restored before any check, so a failed expectation cannot leave the damage in place for
        // later cases.
        row = kept;
        // The check refuses what it can see before the compiler runs, in the
        // same words as a mapped compiler message.
        EXPECT_TRUE(message.contains(place)) << message.toStdString();
        // The prefix "Игру нельзя собрать:" plus a newline must start the message exactly when the
        // check refused the build. A fault only the compiler sees, such as an unknown name, must
        // have no such prefix.
        EXPECT_EQ(message.startsWith(QStringLiteral("Игру нельзя собрать:\n")), !c.compiled) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.why))) << message.toStdString();
        // The comma after the number keeps "событие 1," from matching the text for rows 10 to 19,
        // so only a real mention of another row fails.
        for (int other = 1; other <= rows; ++other) {
            if (other != c.row) {
                EXPECT_FALSE(message.contains(QStringLiteral("событие %1,").arg(other))) << message.toStdString();
            }
        }
        // The template and a doubled level prefix must not appear. Either one would mean the fault
        // was attributed to the template line around the fragment rather than to the fragment.
        EXPECT_FALSE(message.contains(QStringLiteral("шаблон"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("Этап 1: Этап"))) << message.toStdString();
        // A compiled case must put every problem at this row and column. A fragment the check
        // refused leaves the list empty, because only mapped compiler messages fill it.
        if (c.compiled) {
            ASSERT_FALSE(problems.isEmpty());
            for (const Problem &q : problems) {
                EXPECT_EQ(q.place, Problem::Place::Event) << q.text.toStdString();
                EXPECT_EQ(q.level, 1);
                EXPECT_EQ(q.eventRow, c.row) << q.text.toStdString();
                EXPECT_EQ(q.column, column) << q.text.toStdString();
            }
        } else {
            EXPECT_TRUE(problems.isEmpty()) << "refused before the compiler: " << problems.first().text.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(joinPath(demo, QStringLiteral("demo.jar"))));
        // No generated Etap0.java in src shows the refused build wrote nothing into the project.
        EXPECT_FALSE(QFileInfo::exists(joinPath(demo, QStringLiteral("src"), QStringLiteral("Etap0.java"))));
    }
}

// Messages on lines that neither an event nor a template line produced are reported as
// unattributed. A template line maps back to its own line number, and an event line with no column
// names the whole row.
TEST(PhoneBuild, CompilerMessagesNoEventOrTemplateLineMadeAreSaidToBeUnattributed)
{
    Project p;
    p.levelCount = 1;
    EventRow row;
    row.kind = QStringLiteral("event");
    row.caption = QStringLiteral("всегда");
    row.condition = QStringLiteral("(keyz==1)");
    row.actionCaptions[1] = QStringLiteral("жизни");
    row.actionCode[1] = QStringLiteral("{life=1;}");
    p.level(1).events.append(row, QStringLiteral("события"));
    // Expanded: two template lines, "try{", the event line, the catch line, "}}".
    const QByteArray templ = "class Etap0 {\r\n\r\n  void events() {\r\n";
    const QString templatePath = QStringLiteral("/prog/draft/Etap0.java");
    CompilerMessage m;
    m.file = QStringLiteral("/p/src/Etap0.java");
    m.message = QStringLiteral("Syntax error, insert \"}\" to complete ClassBody");
    m.sourceLine = QStringLiteral("}}");
    for (int line : {3, 5, 6, 40}) {
        SCOPED_TRACE(line);
        m.line = line;
        const Problem q = mapCompilerMessage(p, templ, templatePath, m);
        EXPECT_EQ(q.place, Problem::Place::Level);
        EXPECT_EQ(q.level, 1);
        EXPECT_TRUE(q.text.startsWith(QStringLiteral("ошибку компилятора не удалось отнести ни к событию, ни к строке шаблона")))
            << q.text.toStdString();
        EXPECT_TRUE(q.text.contains(QStringLiteral("строка %1); компилятор пишет: %2").arg(line).arg(m.message)))
            << q.text.toStdString();
        // The text must not pair "шаблон" with the template's path. An unattributed line has no
        // template line to name.
        EXPECT_FALSE(q.text.contains(QStringLiteral("шаблон /"))) << q.text.toStdString();
    }

    // A template line names the template's own line (blank lines count there), without the level again.
    m.line = 2;
    m.sourceLine = QStringLiteral("void events() {");
    const Problem t = mapCompilerMessage(p, templ, templatePath, m);
    EXPECT_EQ(t.place, Problem::Place::Level);
    EXPECT_TRUE(t.text.startsWith(QStringLiteral("шаблон %1, строка 3: синтаксическая ошибка")
                                      .arg(QDir::toNativeSeparators(templatePath))))
        << t.text.toStdString();

    // The event line without a column: the row, with both of its parts.
    m.line = 4;
    m.column = 0;
    m.message = QStringLiteral("keyz cannot be resolved to a variable");
    const Problem e = mapCompilerMessage(p, templ, templatePath, m);
    EXPECT_EQ(e.place, Problem::Place::Event);
    EXPECT_EQ(e.eventRow, 1);
    EXPECT_EQ(e.column, -1);
    EXPECT_EQ(e.text, QStringLiteral("условие «всегда», текст «(keyz==1)», действие 1 «жизни», текст «{life=1;}»: "
                                     "неизвестное имя keyz"));
}

// Damages the demo in several ways at once, then checks that checkProject reports each fault with
// its severity, level, row and column. An error must also stop buildGame before src is created.
TEST(PhoneBuild, CheckFindsEachKindOfProblemWithItsPlace)
{
    QTemporaryDir root;
    ProgramFolder program;
    const QString demo = copyDemo(root.path());
    Project p = openDemo(demo, program.path());
    // The baseline must be clean, so each problem found later comes from the damage made below.
    EXPECT_TRUE(checkProject(p).isEmpty()) << checkProject(p).first().text.toStdString();

    // A missing picture, a picture over the size limit, an empty level, a level
    // without a player and an event naming a group the level lacks.
    ASSERT_TRUE(QFile::remove(joinPath(demo, QStringLiteral("objects"), QStringLiteral("demo_slime.png"))));
    ASSERT_TRUE(QFile::remove(joinPath(demo, QStringLiteral("objects"), QStringLiteral("demo_heart.bmp"))));
    // Random pixels barely compress, so this 700 x 700 PNG, saved over demo_grass.png, pushes the
    // total size of the game's pictures over the check's limit.
    QImage noise(700, 700, QImage::Format_ARGB32);
    auto *rng = QRandomGenerator::global();
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, rng->generate());
    ASSERT_TRUE(noise.save(joinPath(demo, QStringLiteral("objects"), QStringLiteral("demo_grass.png"))));
    // Raising the count to 3 adds a level 3 with no objects. Setting every movement type of level
    // 2's active state to 0 leaves level 2 without a player.
    p.levelCount = 3;
    Level &two = p.level(2);
    for (int k = 1; k <= limits::kinds; ++k)
        two.activeState.movementType[k] = 0;
    const int row = addEventRow(p, QStringLiteral("уничтожить"), QStringLiteral("{vis_obj[gr_obj[9][kr9]]=false;}"));
    // The action refers to group 9, which level 1 has no object of, so the check reports the
    // missing group at this row's first action.
    p.level(1).events[row].actionRefs[1][1] = QStringLiteral("9");
    // A row whose condition and action are both broken: the check lists each.
    const int broken = addEventRow(p, QStringLiteral("жизни"), QStringLiteral("{life=1;"));
    p.level(1).events[broken].condition = QStringLiteral("(life==0");

    const QList<Problem> problems = checkProject(p);
    // Returns the first problem whose text contains part. If none does, it records a failure and
    // returns a default Problem, so the field checks after it fail as well instead of crashing.
    auto find = [&](const QString &part) -> Problem {
        for (const Problem &q : problems)
            if (q.text.contains(part))
                return q;
        ADD_FAILURE() << "no problem mentions " << part.toStdString();
        return {};
    };
    const Problem missing = find(QStringLiteral("нет рисунка demo_slime.png"));
    EXPECT_EQ(missing.severity, Problem::Severity::Error);
    EXPECT_EQ(missing.level, 1);
    EXPECT_EQ(missing.text, QStringLiteral("нет рисунка demo_slime.png в папке objects проекта (активный объект demo_slime.oba)"));
    // The palette's bitmap: the game does without it, the level editor shows a placeholder.
    const Problem palette = find(QStringLiteral("нет рисунка demo_heart.bmp"));
    EXPECT_EQ(palette.severity, Problem::Severity::Warning);
    EXPECT_EQ(palette.level, 1);
    EXPECT_EQ(palette.text,
              QStringLiteral("нет рисунка demo_heart.bmp в папке objects проекта (активный объект demo_heart.oba, палитра)"));
    const Problem big = find(QStringLiteral("рисунки игры занимают"));
    EXPECT_EQ(big.severity, Problem::Severity::Warning);
    EXPECT_EQ(big.place, Problem::Place::Project);
    const Problem empty = find(QStringLiteral("нет ни одного объекта"));
    EXPECT_EQ(empty.level, 3);
    const Problem noPlayer = find(QStringLiteral("нет игрока"));
    EXPECT_EQ(noPlayer.level, 2);
    const Problem group = find(QStringLiteral("группы 9"));
    EXPECT_EQ(group.place, Problem::Place::Event);
    EXPECT_EQ(group.level, 1);
    EXPECT_EQ(group.eventRow, row);
    EXPECT_EQ(group.column, 1);
    EXPECT_TRUE(group.text.contains(QStringLiteral("«уничтожить»")));
    EXPECT_EQ(problemPlace(group), QStringLiteral("Этап 1, событие %1, действие 1").arg(row));
    QList<Problem> fragments;
    for (const Problem &q : problems)
        if (q.place == Problem::Place::Event && q.eventRow == broken)
            fragments.append(q);
    // Exactly two problems for the broken row: the condition first (column 0) and the action
    // second (column 1), each with its own unclosed bracket.
    ASSERT_EQ(fragments.size(), 2);
    EXPECT_EQ(fragments[0].severity, Problem::Severity::Error);
    EXPECT_EQ(fragments[0].column, 0);
    EXPECT_EQ(fragments[0].text, QStringLiteral("условие «всегда», текст «(life==0»: не закрыта скобка «(»"));
    EXPECT_EQ(fragments[1].severity, Problem::Severity::Error);
    EXPECT_EQ(fragments[1].column, 1);
    EXPECT_EQ(fragments[1].text, QStringLiteral("«жизни», текст «{life=1;»: не закрыта скобка «{»"));

    // An error of the check stops the build before anything is written.
    EXPECT_ERROR_CONTAINS(buildGame(p, program.path()), QStringLiteral("нет рисунка demo_slime.png"));
    // No src folder shows the check stopped the build before the conversion wrote anything.
    EXPECT_FALSE(QFileInfo::exists(joinPath(demo, QStringLiteral("src"))));
}

// The first painted cell of the level's wall background (the obstacle), in
// level pixels, and that background's kind.
struct Wall {
    int kind = 0;
    QPoint cell;
};

// Scans placed backgrounds in order, skipping kinds whose obstacle is not 1, and within each kind
// scans rows then columns for the first nonzero tile. For example, a background placed at x 0 with
// 16-pixel tiles and its first brick in column 3 gives x = 0 + 2·16 = 32. With no such tile it
// returns kind 0 at (0,0).
Wall firstWall(const Level &level)
{
    for (const PlacedBackground &b : level.placedBackgrounds) {
        const BackgroundKind &k = level.backgroundKinds[b.kind];
        if (k.obstacle != 1)
            continue;
        for (int r = 1; r <= k.rows; ++r)
            for (int c = 1; c <= k.columns; ++c)
                if (k.cell(r, c) != 0)
                    return {b.kind, QPoint(b.x + (c - 1) * k.tileWidth, b.y + (r - 1) * k.tileHeight)};
    }
    return {};
}

// Each case makes one change to the opened demo that should draw a warning. It checks that the
// warning names the right object or level and that no problem of the project rises to an error.
TEST(PhoneBuild, CheckWarnsOfWhatFreezesOrBlocksAGame)
{
    QTemporaryDir root;
    ProgramFolder program;
    const QString demo = copyDemo(root.path());
    // Level 1 of the demo: the hero (placed active 1) moves by the keys, the
    // slime (placed active 2) along a path; the walls are one obstacle background.
    const struct {
        const char *what;
        std::function<void(Project &)> change;
        QString named;
        Problem::Place place;
        int level, object;
    } cases[] = {
        {"the player starts inside a wall",
         [](Project &p) {
             // The hero is moved 3 pixels into the first wall tile, inside it rather than on its
             // edge.
             const QPoint wall = firstWall(p.level(1)).cell;
             p.level(1).placedActives[1].x = wall.x() + 3;
             p.level(1).placedActives[1].y = wall.y() + 3;
         },
         QStringLiteral("игрок (активный объект 1, demo_hero.oba) начинает"), Problem::Place::Object, 1, 1},
        {"... where the walls are solid tiles of a background that is no obstacle",
         [](Project &p) {
             const Wall wall = firstWall(p.level(1));
             BackgroundKind &k = p.level(1).backgroundKinds[wall.kind];
             k.obstacle = 0;
             // Every nonzero tile number of the kind becomes a solid tile once obstacle is turned
             // off. The walls stay impassable through the tile list alone. The list is kept in
             // ascending order.
             for (int t : k.cells)
                 if (t != 0 && !k.solidTiles.contains(t))
                     k.solidTiles.append(t);
             std::sort(k.solidTiles.begin(), k.solidTiles.end());
             p.level(1).placedActives[1].x = wall.cell.x() + 3;
             p.level(1).placedActives[1].y = wall.cell.y() + 3;
         },
         QStringLiteral("начинает этап на непроходимой клетке"), Problem::Place::Object, 1, 1},
        {"the player walled in on every side",
         [](Project &p) {
             Level &l = p.level(1);
             const Wall wall = firstWall(l);
             BackgroundKind &k = l.backgroundKinds[wall.kind];
             // Converts the wall's level pixels to 1-based cell indices. A wall at (32, 48) with
             // 16-pixel tiles reads cell(4, 3). That tile number is the brick used to fill the
             // grid.
             const int brick = k.cell(wall.cell.y() / k.tileHeight + 1, wall.cell.x() / k.tileWidth + 1);
             const PlacedActive &hero = l.placedActives[1];
             // Fills every cell with the brick except the one whose top-left corner is the hero's
             // position. That cell is cleared to 0, leaving the hero in a one-cell hole.
             for (int r = 1; r <= k.rows; ++r)
                 for (int c = 1; c <= k.columns; ++c)
                     k.cells[(r - 1) * k.columns + c - 1]
                         = QPoint((c - 1) * k.tileWidth, (r - 1) * k.tileHeight) == QPoint(hero.x, hero.y) ? 0 : brick;
         },
         QStringLiteral("игрок (активный объект 1, demo_hero.oba) не может сдвинуться"), Problem::Place::Object, 1, 1},
        {"a path into a wall",
         [](Project &p) {
             Level &l = p.level(1);
             const QPoint wall = firstWall(l).cell;
             PlacedActive &slime = l.placedActives[2];
             // The slime's path becomes two points: 8 pixels in from its own position, then 8
             // pixels into the wall tile. The way to point 2 crosses impassable cells.
             slime.path.clear();
             slime.path.append(QPoint(slime.x + 8, slime.y + 8), {});
             slime.path.append(wall + QPoint(8, 8), {});
         },
         QStringLiteral("упирается в непроходимые клетки на пути к точке 2"), Problem::Place::Object, 1, 2},
        {"a pursuer whose target group has no object",
         [](Project &p) {
             const int row = addEventRow(p, QStringLiteral("режим: преследование"),
                                         QStringLiteral("{objtip[gr_obj[2][kr2]]=2;kd=kr9;tar_obj[gr_obj[2][kr2]]=gr_obj[9][kr9];}"));
             // Both references point the pursuit at group 9, which has no object on level 1. The
             // warning belongs to the event row, so the object index is 0.
             p.level(1).events[row].actionRefs[1][1] = QStringLiteral("2");
             p.level(1).events[row].actionRefs[1][2] = QStringLiteral("9");
         },
         QStringLiteral("«режим: преследование объект 9»: цель — группа 9, а на этапе нет ни одного её объекта"),
         Problem::Place::Event, 1, 0},
        {"a level no event leaves",
         [](Project &p) {
             Level &l = p.level(2);
             // Clears only the captions of level 2 actions whose code mentions "etap" or "life".
             // The check is expected to warn from that change alone.
             for (EventRow &row : l.events)
                 for (int a = 1; a <= limits::actionColumns; ++a)
                     if (row.actionCode[a].contains(QLatin1String("etap")) || row.actionCode[a].contains(QLatin1String("life")))
                         row.actionCaptions[a].clear();
         },
         QStringLiteral("ни одно событие не уводит с этапа"), Problem::Place::Level, 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The project is reopened and checked clean for each case, so one case's change never
        // reaches another.
        Project p = openDemo(demo, program.path());
        ASSERT_TRUE(checkProject(p).isEmpty());
        c.change(p);
        const QList<Problem> problems = checkProject(p);
        const auto found = std::find_if(problems.begin(), problems.end(),
                                        [&](const Problem &q) { return q.text.contains(c.named); });
        ASSERT_NE(found, problems.end()) << (problems.isEmpty() ? std::string("no problem") : problems[0].text.toStdString());
        EXPECT_EQ(found->severity, Problem::Severity::Warning);
        EXPECT_EQ(found->place, c.place);
        EXPECT_EQ(found->level, c.level);
        EXPECT_EQ(found->object, c.object);
        // Faults that freeze or block a game are warnings: the build still goes ahead, so none of
        // them may come out as an error.
        for (const Problem &q : problems)
            EXPECT_EQ(q.severity, Problem::Severity::Warning) << q.text.toStdString();
    }
}

// The interface layout: a picture it names that is missing is an error of
// the project naming the indicator (or the title) and the file; an indicator
// that leaves the 128 x 160 screen, even by a pixel, is a warning naming it
// and where it lies. Inside the screen, at its very edges, nothing is said.
TEST(PhoneBuild, CheckExaminesTheInterfaceLayout)
{
    QTemporaryDir root;
    const QString program = makeProgramFolder(root.path());
    const QString demo = copyDemo(root.path());
    auto layout = [] {
        hud::HudLayout l;
        l.band = 12;
        l.title.picture = QStringLiteral("demo_door.png");
        // At the bottom right, a 48 x 8 bar covers x 80..127 and y 152..159 of the 128 x 160
        // screen, because 128 − 48 = 80 and 160 − 8 = 152. That is flush with two edges, which the
        // check accepts.
        hud::Indicator bar;                 // demo_bar.png is 48 x 8
        bar.kind = hud::IndicatorKind::Lives;
        bar.style = hud::IndicatorStyle::Bar;
        bar.anchor = hud::Anchor::BottomRight;
        bar.picture = QStringLiteral("demo_bar.png");
        hud::Indicator hearts;
        hearts.kind = hud::IndicatorKind::Lives;
        hearts.style = hud::IndicatorStyle::Pictures;
        hearts.anchor = hud::Anchor::TopLeft;
        hearts.picture = QStringLiteral("demo_heart.png");
        hud::Indicator score;
        score.kind = hud::IndicatorKind::Score;
        score.style = hud::IndicatorStyle::Number;
        score.anchor = hud::Anchor::Top;
        score.dy = 2;
        l.indicators = {bar, hearts, score};
        return l;
    };
    {
        Project p = openDemo(demo, program);
        p.hud = layout();
        const QList<Problem> problems = checkProject(p);
        EXPECT_TRUE(problems.isEmpty()) << problems.first().text.toStdString();
    }
    const struct {
        const char *what;
        std::function<void(hud::HudLayout &)> change;
        Problem::Severity severity;
        QString named;
    } cases[] = {
        {"a missing picture", [](hud::HudLayout &l) { l.indicators[1].picture = QStringLiteral("gone.png"); },
         Problem::Severity::Error,
         QStringLiteral("нет рисунка gone.png в папке objects проекта (интерфейс, индикатор 2 «Жизни»)")},
        {"a missing title picture", [](hud::HudLayout &l) { l.title.picture = QStringLiteral("title.png"); },
         Problem::Severity::Error, QStringLiteral("нет рисунка title.png в папке objects проекта (интерфейс, рисунок заставки)")},
        {"a bar a pixel past the right edge", [](hud::HudLayout &l) { l.indicators[0].dx = -1; },
         Problem::Severity::Warning,
         QStringLiteral("интерфейс: индикатор 1 «Жизни» (полоса, внизу справа) выходит за край экрана 128 x 160: "
                        "занимает x 81..128, y 152..159")},
        {"a bar a pixel past the bottom", [](hud::HudLayout &l) { l.indicators[0].dy = -1; },
         Problem::Severity::Warning, QStringLiteral("занимает x 80..127, y 153..160")},
        {"a number above the top", [](hud::HudLayout &l) { l.indicators[2].dy = -3; },
         Problem::Severity::Warning, QStringLiteral("индикатор 3 «Очки» (число, вверху) выходит за край экрана 128 x 160")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Project p = openDemo(demo, program);
        hud::HudLayout l = layout();
        c.change(l);
        p.hud = l;
        const QList<Problem> problems = checkProject(p);
        // Exactly one problem, so a changed picture or offset draws nothing beyond the fault it
        // causes.
        ASSERT_EQ(problems.size(), 1) << (problems.isEmpty() ? std::string("no problem") : problems[0].text.toStdString());
        EXPECT_TRUE(problems[0].text.contains(c.named)) << problems[0].text.toStdString();
        EXPECT_EQ(problems[0].severity, c.severity);
        EXPECT_EQ(problems[0].place, Problem::Place::Project);
        EXPECT_EQ(problems[0].level, 0);
    }
}

// The build works on a staged copy of the project: the layout opened with the
// project must reach the game built from it, not only the check.
TEST(PhoneBuild, ABuiltGameDrawsTheLayoutOpenedWithTheProject)
{
    QTemporaryDir root;
    const QString program = makeProgramFolder(root.path());
    const QString demo = copyDemo(root.path());
    hud::HudLayout layout;
    layout.band = 14;
    hud::Indicator score;
    score.kind = hud::IndicatorKind::Score;
    score.style = hud::IndicatorStyle::Number;
    layout.indicators = {score};
    // The layout is saved into the project folder before the build. buildProjectFile must read it
    // along with the project and carry it into the staged copy it builds from.
    hud::saveLayout(layout, joinPath(demo, QString::fromLatin1(hud::kLayoutFileName)));
    const BuildReport report = buildProjectFile(joinPath(demo, QStringLiteral("project.prg")), program);
    EXPECT_TRUE(QFileInfo(report.jar).isFile());
    // The band value written in the generated level data shows the saved layout, not a default
    // one, reached the game.
    EXPECT_TRUE(readAll(joinPath(demo, QStringLiteral("src/Etap0data.java"))).contains("hud_band=14"));
}

// Long values must be folded into continuation lines of at most 72 bytes each, never splitting a
// multi-byte UTF-8 character. Reading them back must give the value unchanged.
TEST(PhoneBuild, ManifestLinesStayWithin72BytesAndKeepEveryCharacter)
{
    const QString longName = QStringLiteral("Приключения героя в подземелье дракона, часть вторая и последняя");
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("MIDlet-Name"), QStringLiteral("Demo")},
        {QStringLiteral("MIDlet-Name"), QString(66, QLatin1Char('x'))},   // exactly 72 bytes with "MIDlet-Name: "
        {QStringLiteral("MIDlet-1"), longName + QStringLiteral(", /icon.png, qnmk")},
    };
    for (const auto &[key, value] : cases) {
        const QByteArray text = manifestText({{key, value}});
        // The manifest ends with an empty line, so the last attribute is terminated by CRLF
        // followed by a bare CRLF.
        EXPECT_TRUE(text.endsWith("\r\n\r\n"));
        for (const QByteArray &line : text.split('\n')) {
            // The 72-byte limit counts bytes without the line end, so a trailing '\r' is
            // subtracted.
            EXPECT_LE(line.size() - (line.endsWith('\r') ? 1 : 0), 72) << line.toStdString();
            // A line that ends or starts inside a UTF-8 sequence does not survive a round trip
            // through QString, since the broken bytes decode to replacement characters, so the
            // bytes differ.
            EXPECT_EQ(QString::fromUtf8(line).toUtf8(), line) << "a UTF-8 character was split: " << line.toStdString();
        }
        // attributes() joins the continuation lines again, so the folded value must read back
        // exactly as given.
        EXPECT_EQ(attributes(text).value(key), value);
    }
}

TEST(PhoneBuild, GameSettingsDefaultsAndRefusals)
{
    Project p;
    // With no settings saved, the name comes from the project folder's last component, and vendor
    // and version take fixed defaults that gameSettingsError accepts.
    p.projectDir = QStringLiteral("/home/user/проекты/Космос");
    const GameSettings d = effectiveGameSettings(p);
    EXPECT_EQ(d.name, QStringLiteral("Космос"));
    EXPECT_EQ(d.vendor, QStringLiteral("Torvane"));
    EXPECT_EQ(d.version, QStringLiteral("1.0.0"));
    EXPECT_TRUE(gameSettingsError(d).isEmpty());
    // The colon, the space and the slash each become '_', so "Мой: игра/2" gives "Мой__igра_2"
    // with two underscores where ": " stood.
    EXPECT_EQ(gameFileBase(QStringLiteral("Мой: игра/2")), QStringLiteral("Мой__игра_2"));

    // The settings are given in the order name, vendor, version, icon, as the expected parts show.
    // Each bad value must produce a message containing the listed part, which often quotes the
    // value itself.
    const struct {
        GameSettings s;
        QString part;
    } bad[] = {
        {{QStringLiteral("a, b"), QStringLiteral("v"), QStringLiteral("1.0"), {}}, QStringLiteral("запятую")},
        {{QStringLiteral("a\nb"), QStringLiteral("v"), QStringLiteral("1.0"), {}}, QStringLiteral("«a\nb»")},
        {{QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("1.0"), {}}, QStringLiteral("автор")},
        {{QStringLiteral("a"), QStringLiteral("v"), QStringLiteral("1.0.0.0"), {}}, QStringLiteral("«1.0.0.0»")},
        {{QStringLiteral("a"), QStringLiteral("v"), QStringLiteral("1.x"), {}}, QStringLiteral("версия")},
        {{QStringLiteral("a"), QStringLiteral("v"), QStringLiteral("1.0"), QStringLiteral("../i.png")},
         QStringLiteral("«../i.png»")},
        // The name names the JAR and JAD files: 65 letters of two bytes each.
        {{QString(65, QChar(0x0436)), QStringLiteral("v"), QStringLiteral("1.0"), {}}, QStringLiteral("длиннее 64 знаков (65)")},
        // Half of a surrogate pair has no UTF-8 form; U+FFFF is no character.
        {{QStringLiteral("a") + QChar(0xD800), QStringLiteral("v"), QStringLiteral("1.0"), {}}, QStringLiteral("U+d800")},
        {{QStringLiteral("a"), QStringLiteral("v") + QChar(0xFFFF), QStringLiteral("1.0"), {}},
         QStringLiteral("Автор игры «v?» содержит символ U+ffff")},
    };
    for (const auto &b : bad) {
        EXPECT_TRUE(gameSettingsError(b.s).contains(b.part)) << gameSettingsError(b.s).toStdString();
    }

    // 64 letters and a whole surrogate pair are fine.
    EXPECT_TRUE(gameSettingsError({QString(64, QChar(0x0436)), QStringLiteral("v"), QStringLiteral("1.0"), {}}).isEmpty());
    EXPECT_TRUE(gameSettingsError({QString::fromUcs4(U"игра 😀"), QStringLiteral("v"), QStringLiteral("1.0"), {}}).isEmpty());
}

// What would only fail after the compiler ran is an error of the check, named
// with its value, and the build stops before it writes anything.
TEST(PhoneBuild, CheckRefusesSettingsAndSizesThatWouldFailLater)
{
    QTemporaryDir root;
    ProgramFolder program;
    const QString demo = copyDemo(root.path());
    const QString objects = joinPath(demo, QStringLiteral("objects"));
    // A file with a picture's name but bytes that are no image, for the case where it is chosen as
    // the icon.
    saveFileAtomically(joinPath(objects, QStringLiteral("text.png")), "no picture");
    // The real picture sizes are read so the expected messages can be formed as one more than each
    // size against the size itself.
    const QSize hero = QImage(joinPath(objects, QStringLiteral("demo_hero.png"))).size();
    const QSize grass = QImage(joinPath(objects, QStringLiteral("demo_grass.png"))).size();
    ASSERT_FALSE(hero.isEmpty());
    ASSERT_FALSE(grass.isEmpty());

    const struct {
        const char *what;
        std::function<void(Project &)> change;
        QString named;
        Problem::Place place;
    } cases[] = {
        {"an icon missing from objects", [](Project &p) { p.game.icon = QStringLiteral("нет.png"); },
         QStringLiteral("нет значка игры нет.png"), Problem::Place::Project},
        {"an icon that is no picture", [](Project &p) { p.game.icon = QStringLiteral("text.png"); },
         QStringLiteral("значок игры text.png не является рисунком"), Problem::Place::Project},
        {"a name too long for the JAR's file name", [](Project &p) { p.game.name = QString(200, QLatin1Char('x')); },
         QStringLiteral("длиннее 64 знаков (200)"), Problem::Place::Project},
        {"a name a manifest cannot hold", [](Project &p) { p.game.name = QStringLiteral("a") + QChar(0xDC00); },
         QStringLiteral("содержит символ U+dc00"), Problem::Place::Project},
        {"frames wider than their strip",
         [&](Project &p) { p.level(1).activeKinds[1].frameWidth = hero.width() + 1; },
         QStringLiteral("активный объект demo_hero.oba: ширина кадра %1 больше ширины рисунка demo_hero.png (%2)")
             .arg(hero.width() + 1)
             .arg(hero.width()),
         Problem::Place::Object},
        {"tiles taller than their picture",
         [&](Project &p) { p.level(1).backgroundKinds[1].tileHeight = grass.height() + 1; },
         QStringLiteral("фоновый объект demo_grass.obf: высота плитки %1 больше высоты рисунка demo_grass.png (%2)")
             .arg(grass.height() + 1)
             .arg(grass.height()),
         Problem::Place::Level},
        {"a bar of no width", [](Project &p) { p.level(1).barItems[1].barWidth = 0; },
         QStringLiteral("полоса demo_bar.png: размер полосы 0 x "), Problem::Place::Level},
    };
    // Each case starts from a freshly opened project that must check clean. The bar case needs at
    // least one bar item on level 1, reached at index 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Project p = openDemo(demo, program.path());
        ASSERT_TRUE(checkProject(p).isEmpty());
        ASSERT_GE(p.level(1).barItems.count(), 1);
        c.change(p);
        // (A name the manifest cannot hold cannot stand in the levels' Java either.)
        const QList<Problem> problems = checkProject(p);
        ASSERT_FALSE(problems.isEmpty());
        // Each of these faults would only surface after compiling. So the check must report it as
        // an error, list only errors, and stop buildGame with the same text before src or res
        // exists.
        EXPECT_EQ(problems[0].severity, Problem::Severity::Error);
        EXPECT_EQ(problems[0].place, c.place);
        EXPECT_TRUE(problems[0].text.contains(c.named)) << problems[0].text.toStdString();
        for (const Problem &other : problems)
            EXPECT_EQ(other.severity, Problem::Severity::Error) << other.text.toStdString();
        EXPECT_ERROR_CONTAINS(buildGame(p, program.path()), c.named);
        EXPECT_FALSE(QFileInfo::exists(joinPath(demo, QStringLiteral("src"))));
        EXPECT_FALSE(QFileInfo::exists(joinPath(demo, QStringLiteral("res"))));
    }
}

// Every file below `dir`, by relative path.
QMap<QString, QByteArray> filesOf(const QString &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(QDir(dir).relativeFilePath(file), readAll(file));
    }
    return files;
}

// A build that the check or the compiler refuses leaves every file of the
// project as it was: no source or picture rewritten, no stale class removed,
// no fixed class replaced, no object file copied in.
TEST(PhoneBuild, ARefusedBuildLeavesTheProjectAsItWas)
{
    SKIP_WITHOUT_TOOLS();
    QTemporaryDir root;
    const QString program = makeProgramFolder(root.path());
    const QString demo = copyDemo(root.path());
    const QString src = joinPath(demo, QStringLiteral("src"));
    const QString canvas = joinPath(src, QStringLiteral("MyGameCanvas.java"));
    Project p = openDemo(demo, program);
    // A first good build creates src and res, so the files planted below have something to be
    // changed by the next conversion.
    buildGame(p, program);
    // What the next conversion would change: a class of a level the project
    // no longer has, a fixed class of another template, a picture of "res".
    saveFileAtomically(joinPath(src, QStringLiteral("Etap7.java")), "class Etap7 {}\n");
    saveFileAtomically(canvas, "public class MyGameCanvas {}\n");
    saveFileAtomically(joinPath(demo, QStringLiteral("res"), QStringLiteral("demo_hero.png")), "old picture");

    const struct {
        const char *what;
        std::function<void(Project &)> change;
        QString message;
    } cases[] = {
        {"a compile error in an event", [](Project &q) { addEventRow(q, QStringLiteral("сломано"), QStringLiteral("{life=life+;}")); },
         QStringLiteral("«сломано»")},
        {"an error of the check", [](Project &q) { q.game.icon = QStringLiteral("нет.png"); }, QStringLiteral("нет.png")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The snapshot is taken per case, from the planted state, and the broken project is opened
        // fresh so both cases start from the same files.
        const QMap<QString, QByteArray> before = filesOf(demo);
        Project broken = openDemo(demo, program);
        c.change(broken);
        EXPECT_ERROR_CONTAINS(buildGame(broken, program), c.message);
        EXPECT_EQ(filesOf(demo), before);
    }

    // The same project built: the conversion's changes arrive.
    buildGame(p, program);
    EXPECT_FALSE(QFileInfo::exists(joinPath(src, QStringLiteral("Etap7.java"))));
    EXPECT_EQ(readAll(canvas + QStringLiteral(".old")), QByteArray("public class MyGameCanvas {}\n"));
    EXPECT_TRUE(readAll(canvas).startsWith("// torvane-template "));
    EXPECT_FALSE(QImage(joinPath(demo, QStringLiteral("res"), QStringLiteral("demo_hero.png"))).isNull());
}

// torvane-build opens the project file as the editor does, which copies the
// object files it reads from the program folder into the project: only once
// the build succeeded.
TEST(PhoneBuild, ObjectFilesReachTheProjectOnlyWithASuccessfulBuild)
{
    SKIP_WITHOUT_TOOLS();
    QTemporaryDir root;
    const QString program = makeProgramFolder(root.path());
    const QString demo = copyDemo(root.path());
    const QString objects = joinPath(demo, QStringLiteral("objects"));
    // The program folder gets its own copy of the object files. Opening the project file can then
    // copy them back into the project's objects folder.
    copyTree(objects, joinPath(program, QStringLiteral("objects")));
    const QString file = joinPath(demo, QString::fromLatin1(kProjectFileName));
    const QByteArray good = readAll(file);
    Project p = openDemo(demo, program);
    addEventRow(p, QStringLiteral("сломано"), QStringLiteral("{life=life+;}"));
    // The broken row is saved to the project file, so buildProjectFile reads it and must fail to
    // compile.
    saveProject(p);
    // Kinds come back from their object files; a bar's picture and the
    // pictures of the interface layout are the project's own (no object file
    // is read for them).
    for (const QString &name : QDir(objects).entryList(QDir::Files)) {
        // Only the bar pictures and the title picture stay, because no object file is read for
        // them. Everything else must come back from the program folder.
        if (!name.startsWith(QLatin1String("demo_bar.")) && name != QLatin1String("demo_title.png")) {
            ASSERT_TRUE(QFile::remove(joinPath(objects, name)));
        }
    }

    const QMap<QString, QByteArray> before = filesOf(demo);
    // The failed build must leave the project folder exactly as it was, so none of the object
    // files the open would copy may appear.
    EXPECT_ERROR_CONTAINS(buildProjectFile(file, program), QStringLiteral("«сломано»"));
    EXPECT_EQ(filesOf(demo), before);

    // Restores the file saved before the broken row was added, so the same open now leads to a
    // successful build.
    saveFileAtomically(file, good);
    const BuildReport report = buildProjectFile(file, program);
    EXPECT_TRUE(QFileInfo(report.jar).isFile());
    // After a successful build, each object file in the project equals its copy in the program
    // folder. These are only some of the files the open copies in.
    for (const char *name : {"demo_hero.oba", "demo_hero.png", "demo_hero.bmp", "demo_grass.obf"})
        EXPECT_EQ(readAll(joinPath(objects, QLatin1String(name))),
                  readAll(joinPath(program, QStringLiteral("objects"), QLatin1String(name))))
            << name;
    EXPECT_TRUE(QFileInfo(joinPath(demo, QStringLiteral("src/Etap0.java"))).isFile());
}

} // namespace
