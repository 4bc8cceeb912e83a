/*
 * Builds the browser edition of a phone game from the JAR that the phone build produced.
 * writeWebGame reads that JAR and runs unsupportedUses against members.txt. If any reference is
 * left over, it maps each one to the designer's place and throws. Otherwise writeWebFolder copies
 * the page scripts from the program folder, packs the web MIDP classes and the game JAR as base64
 * scripts, and has Java draw a font atlas of the game's characters. It also zips the same files.
 * Both public build functions run the phone build first, then writeWebGame, so the JAR must exist
 * before any of the web steps run.
 */
#include "core/build/webbuild.h"

#include "core/build/compilemap.h"
#include "core/codegen/converter.h"
#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/projectfile.h"
#include "core/model/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace torvane {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}


// The scripts of the page, in the order it loads them; the engine's are
// copied from the program folder, the game's are written by the build.
const char *const kEngineFiles[] = {"index.html", "page.js", "jvm.js", "runtime.js", "files.js", "midp.js"};

// "java/lang/String" -> "java.lang.String"; a member keeps its descriptor.
QString javaName(const ClassReference &r)
{
    // Example: owner "java/lang/String" with member "length()I" gives
    // "java.lang.String.length()I"; an empty member gives just "java.lang.String".
    QString owner = r.owner;
    owner.replace(QLatin1Char('/'), QLatin1Char('.'));
    return r.member.isEmpty() ? owner : owner + QLatin1Char('.') + r.member;
}

// An array class "[[Ljava/lang/String;" stands for its element class; a
// primitive array for nothing (null).
QString elementClass(const QString &owner)
{
    // Counts the leading '[' marks. For "[[Ljava/lang/String;" i becomes 2 and owner[2] is 'L', so
    // mid(3, 20 - 2 - 2) returns "java/lang/String". For "[I" owner[1] is 'I', so the result is
    // empty. A name with no '[' comes back unchanged.
    qsizetype i = 0;
    while (i < owner.size() && owner[i] == QLatin1Char('['))
        ++i;
    if (i == 0)
        return owner;
    if (i < owner.size() && owner[i] == QLatin1Char('L') && owner.endsWith(QLatin1Char(';')))
        return owner.mid(i + 1, owner.size() - i - 2);
    return {};
}

// The problem of an unsupported use, at the place of the designer's that its line is.
Problem problemOf(const Project &project, const QString &programDir, const UnsupportedUse &use)
{
    // The message points at the generated source in the project's "src" folder, at the reference's
    // line, so mapCompilerMessage can relate it to a level, event row and action.
    CompilerMessage m;
    m.file = joinPath(project.projectDir, QStringLiteral("src"), use.sourceFile);
    m.line = use.reference.line;
    m.message = QStringLiteral("в браузере не выполняется %1").arg(javaName(use.reference));
    // The source line, and the column of the member's name in it, tell the action.
    QFile source(m.file);
    if (m.line > 0 && source.open(QIODevice::ReadOnly)) {
        // The source is decoded with decode1251 and split on CR LF only. m.line is 1-based, hence
        // lines[m.line - 1]; lines past the end leave sourceLine and column unset.
        const QStringList lines = decode1251(source.readAll()).split(QStringLiteral("\r\n"));
        if (m.line <= lines.size()) {
            const QString line = lines[m.line - 1];
            m.sourceLine = line;
            const QString name = use.reference.member.section(QLatin1Char('('), 0, 0);
            if (!name.isEmpty()) {
                // Searches the line for the simple member name as a whole word; the column is
                // 1-based. A constructor "<init>" has no name in the source, so the last segment
                // of the owner is searched instead: "javax/microedition/lcdui/Image" gives
                // "Image".
                const qsizetype at = line.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(
                    QRegularExpression::escape(name == QLatin1String("<init>") ? use.reference.owner.section(QLatin1Char('/'), -1)
                                                                               : name))));
                if (at >= 0)
                    m.column = static_cast<int>(at) + 1;
            }
        }
    }
    // The level template is read so the message can be mapped against it. If it cannot be opened,
    // an empty template is passed on. The severity is forced to Error because such a use refuses
    // the web build.
    const QString templatePath = joinPath(programDir, QStringLiteral("draft"), QString::fromLatin1(kLevelTemplate));
    QByteArray templ;
    QFile t(templatePath);
    if (t.open(QIODevice::ReadOnly))
        templ = t.readAll();
    Problem p = mapCompilerMessage(project, templ, templatePath, m);
    p.severity = Problem::Severity::Error;
    return p;
}

// With assignment "torvane.library" this gives the line torvane.library = "<base64 of bytes>";
// ending in a newline.
QByteArray base64Script(const QByteArray &assignment, const QByteArray &bytes)
{
    return assignment + " = \"" + bytes.toBase64() + "\";\n";
}

// The JAR of the web MIDP classes in the program folder.
QByteArray libraryJar(const QString &programDir)
{
    // Collects every .class file under web/classes by its relative path. The names are sorted so
    // the JAR's entry order does not depend on directory iteration order. An empty folder throws.
    const QString classes = joinPath(webFilesDir(programDir), QStringLiteral("classes"));
    QList<JarEntry> entries;
    QStringList names;
    QDirIterator it(classes, {QStringLiteral("*.class")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(classes).relativeFilePath(it.next());
    names.sort();
    if (names.isEmpty())
        throw Error(QStringLiteral("Нет классов MIDP для браузера в папке %1: соберите программу заново").arg(native(classes)));
    for (const QString &name : names)
        entries.append({name, readWholeFile(joinPath(classes, name))});
    // The JAR is written to a temporary folder and read back into memory, because the folder and
    // its file are removed when `work` goes out of scope.
    QTemporaryDir work;
    if (!work.isValid())
        throw Error(QStringLiteral("Не удалось создать временную папку: %1").arg(work.errorString()));
    const QString path = work.filePath(QStringLiteral("library.jar"));
    writeJar(path, entries);
    return readWholeFile(path);
}

// fonts.js: the letters of every character the game's classes and manifest
// hold, drawn by the desktop player's Font (its FontAtlas tool).
QByteArray fontAtlas(const QString &programDir, const QString &characters)
{
    // Runs FontAtlas from player/classes in headless Java, passing a UTF-8 file of the characters
    // and the path to write fonts.js to. Java must be on the PATH and FontAtlas.class must be
    // present, or it throws.
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    if (java.isEmpty())
        throw Error(QStringLiteral("Не найдена программа java: установите пакет default-jre (scripts/setup)"));
    const QString classes = joinPath(programDir, QStringLiteral("player"), QStringLiteral("classes"));
    if (!QFileInfo(joinPath(classes, QStringLiteral("FontAtlas.class"))).isFile())
        throw Error(QStringLiteral("Нет плеера в папке %1: соберите программу заново").arg(native(classes)));
    QTemporaryDir work;
    if (!work.isValid())
        throw Error(QStringLiteral("Не удалось создать временную папку: %1").arg(work.errorString()));
    const QString chars = work.filePath(QStringLiteral("chars.txt"));
    const QString out = work.filePath(QStringLiteral("fonts.js"));
    saveFileAtomically(chars, characters.toUtf8());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("-Djava.awt.headless=true"), QStringLiteral("-cp"), classes,
                     QStringLiteral("FontAtlas"), chars, out};
    p.start(java, args);
    // Allows 60 s to start and 300 s to finish. Any failure, non-normal exit or nonzero code kills
    // the process and throws with its merged stdout and stderr as the reason.
    if (!p.waitForStarted(60000) || !p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0) {
        p.kill();
        throw Error(QStringLiteral("Не удалось нарисовать буквы для браузера (%1 FontAtlas): %2")
                        .arg(native(java), QString::fromLocal8Bit(p.readAll()).trimmed()));
    }
    return readWholeFile(out);
}

void writeWebGame(const Project &project, const QString &programDir, WebBuildReport &report, QList<Problem> *problems)
{
    // When uses are found, `problems` is replaced, not appended to, by the mapped problems. The
    // thrown message lists one "place: text" line for each.
    const QList<JarEntry> jar = readJar(report.phone.jar);
    const QList<UnsupportedUse> uses = unsupportedUses(jar, webOfferedMembers(programDir));
    if (!uses.isEmpty()) {
        QList<Problem> mapped;
        QStringList lines;
        for (const UnsupportedUse &u : uses) {
            mapped << problemOf(project, programDir, u);
            lines << problemPlace(mapped.last()) + QStringLiteral(": ") + mapped.last().text;
        }
        if (problems)
            *problems = mapped;
        throw Error(QStringLiteral("Игру нельзя собрать для браузера:\n") + lines.join(QLatin1Char('\n')));
    }

    const QFileInfo jarInfo(report.phone.jar);
    // completeBaseName drops only the last suffix: "/out/Game.jar" gives the folder
    // "/out/Game-web" and the archive "/out/Game-web.zip".
    report.folder = joinPath(jarInfo.absolutePath(), jarInfo.completeBaseName() + QStringLiteral("-web"));
    report.zip = report.folder + QStringLiteral(".zip");
    // The project's screen size is used only when both sides are positive; otherwise 176×208. For
    // example, 240×0 gives 176×208.
    const int width = project.screenWidth > 0 && project.screenHeight > 0 ? project.screenWidth : 176;
    const int height = project.screenWidth > 0 && project.screenHeight > 0 ? project.screenHeight : 208;
    writeWebFolder(report.phone.jar, programDir, width, height, report.folder, report.zip);
    report.zipSize = QFileInfo(report.zip).size();
}

} // namespace

QString webFilesDir(const QString &programDir)
{
    return joinPath(programDir, QStringLiteral("web"));
}

void writeWebFolder(const QString &jarPath, const QString &programDir, int screenWidth, int screenHeight,
                    const QString &folder, const QString &zip)
{
    const QList<JarEntry> jar = readJar(jarPath);
    // The characters the game may write: its string constants and manifest.
    QString characters;
    // Every string constant of every class plus the manifest text is concatenated, repeats
    // included, and handed to FontAtlas as the set of characters to draw.
    for (const JarEntry &e : jar) {
        if (e.name.endsWith(QLatin1String(".class"))) {
            for (const QString &s : readClassFile(e.data, e.name).strings)
                characters += s;
        } else if (e.name == QLatin1String("META-INF/MANIFEST.MF")) {
            characters += QString::fromUtf8(e.data);
        }
    }
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Не удалось создать папку %1").arg(native(folder)));
    QList<JarEntry> files;
    // The engine files are stored first and in kEngineFiles order, which is also their order in
    // the zip. A missing one surfaces from readWholeFile.
    for (const char *name : kEngineFiles)
        files.append({QString::fromLatin1(name), readWholeFile(joinPath(webFilesDir(programDir), QString::fromLatin1(name)))});
    files.append({QStringLiteral("library.js"), base64Script("torvane.library", libraryJar(programDir))});
    files.append({QStringLiteral("fonts.js"), fontAtlas(programDir, characters)});
    // game.js assigns an object holding the screen size and the whole JAR as base64, e.g.
    // {"screen": [176, 208], "jar": "..."}.
    files.append({QStringLiteral("game.js"),
                  QStringLiteral("torvane.game = {\"screen\": [%1, %2], \"jar\": \"").arg(screenWidth).arg(screenHeight).toUtf8()
                      + readWholeFile(jarPath).toBase64() + "\"};\n"});
    // Each file is saved atomically into the folder. The zip, when asked for, holds the same
    // entries at its top level.
    for (const JarEntry &f : files)
        saveFileAtomically(joinPath(folder, f.name), f.data);
    if (!zip.isEmpty())
        writeJar(zip, files);
}

QSet<QString> webOfferedMembers(const QString &programDir)
{
    const QString path = joinPath(webFilesDir(programDir), QStringLiteral("members.txt"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Нет списка того, что игра может вызывать в браузере (%1): соберите программу заново")
                        .arg(native(path)));
    QSet<QString> out;
    // Lines are trimmed, so CR LF files read the same as LF ones; blank lines are skipped.
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            out.insert(QString::fromUtf8(line.trimmed()));
    }
    return out;
}

QList<UnsupportedUse> unsupportedUses(const QList<JarEntry> &jar, const QSet<QString> &offered)
{
    // Classes are keyed by their internal name; a second class file with the same name replaces
    // the first.
    QHash<QString, ClassFileInfo> game;
    for (const JarEntry &e : jar) {
        if (e.name.endsWith(QLatin1String(".class"))) {
            ClassFileInfo info = readClassFile(e.data, e.name);
            game.insert(info.name, info);
        }
    }
    // Is `member` of class `owner` there: declared by a game class on the way
    // up, or offered by the first library class above the game's.
    std::function<bool(const QString &, const QString &)> found = [&](const QString &owner, const QString &member) {
        QString c = owner;
        for (int depth = 0; depth < 100 && game.contains(c); ++depth) {
            const ClassFileInfo &info = game[c];
            if (member.isEmpty() || info.declared.contains(member))
                return true;
            for (const QString &i : info.interfaces) {
                if (found(i, member))
                    return true;
            }
            c = info.superName;
        }
        if (c.isEmpty())
            return false;
        return offered.contains(member.isEmpty() ? c : c + QLatin1Char('.') + member);
    };
    QList<UnsupportedUse> out;
    // Classes are visited in sorted name order, so the reported uses come out in the same order on
    // every build.
    QStringList names = game.keys();
    names.sort();
    for (const QString &name : names) {
        const ClassFileInfo &info = game[name];
        for (const ClassReference &r : info.references) {
            const QString owner = elementClass(r.owner);
            // References to primitive arrays name no class and are skipped.
            if (owner.isEmpty())
                continue;
            if (!found(owner, r.member))
                out.append({r, info.sourceFile});
        }
    }
    return out;
}

WebBuildReport buildWebGame(const Project &project, const QString &programDir, const QString &outDir,
                            QList<Problem> *problems, BuildKind kind)
{
    WebBuildReport report;
    // The phone build's problems go to the same `problems` list, which writeWebGame may then
    // overwrite with the web refusals.
    report.phone = buildGame(project, programDir, outDir, problems, kind);
    writeWebGame(project, programDir, report, problems);
    return report;
}

WebBuildReport buildWebProjectFile(const QString &projectFile, const QString &programDir, const QString &outDir,
                                   QList<Problem> *problems, BuildKind kind)
{
    WebBuildReport report;
    // The phone build runs from the project file first; the web step then needs the project itself
    // to map refusals to places.
    report.phone = buildProjectFile(projectFile, programDir, outDir, problems, kind);
    // The build put the object files it was opened from into the project:
    // opened again, the project is the one that was built.
    const Project project = readProjectFile(projectFile, programDir);
    writeWebGame(project, programDir, report, problems);
    return report;
}

} // namespace torvane
