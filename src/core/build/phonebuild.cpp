/*
 * Builds the phone game: build() copies the project into a temporary stage, checks it, converts it
 * there and compiles the sources with ecj against the phone library. On failure, ecj's errors are
 * mapped to the designer's places. Only after success are the generated files carried back into
 * the project and the pending object copies made. Then the classes, resource files and an icon are
 * packed into a JAR with a manifest, and a JAD is written beside it. buildGame and
 * buildProjectFile are the two entry points; playerCommand assembles the java command line that
 * runs a JAR in the bundled player.
 */
#include "core/build/phonebuild.h"

#include "core/build/compilemap.h"
#include "core/build/jarfile.h"
#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/projectfile.h"
#include "core/model/textfile.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace torvane {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}


// Files below `dir` (relative paths with '/'), sorted.
QStringList filesBelow(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    // The sorted order makes the archive's entry order the same from one build to the next.
    out.sort();
    return out;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The icon: the chosen picture, or the program's own, at most 32 x 32.
QByteArray iconBytes(const Project &project, const QString &programDir, const GameSettings &settings)
{
    QImage image;
    // A chosen icon that fails to load stops the build. The program's own icon falls back to a
    // plain 32 × 32 square when its file is missing.
    if (!settings.icon.isEmpty()) {
        const QString path = joinPath(project.projectDir, QStringLiteral("objects"), settings.icon);
        if (!image.load(path))
            throw Error(QStringLiteral("Не удалось загрузить значок игры %1").arg(native(path)));
    } else {
        image.load(joinPath(programDir, QStringLiteral("images"), QStringLiteral("torvane.png")));
        if (image.isNull()) {
            image = QImage(32, 32, QImage::Format_ARGB32);
            image.fill(QColor(0x20, 0x60, 0xC0));
        }
    }
    // Only shrinks, keeping proportions: 64 × 48 becomes 32 × 24, while smaller pictures stay as
    // they are.
    if (image.width() > 32 || image.height() > 32)
        image = image.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return png(image.convertToFormat(QImage::Format_ARGB32));
}

QString problemList(const QList<Problem> &problems)
{
    QStringList lines;
    for (const Problem &p : problems)
        lines << problemPlace(p) + QStringLiteral(": ") + p.text;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString gameFileBase(const QString &gameName)
{
    QString base;
    // Every character other than a letter, digit, '-', '_' or '.' becomes '_'. For example, "  My
    // Game!" gives "My_Game_".
    for (QChar c : gameName.trimmed())
        base += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')
                    ? c
                    : QLatin1Char('_');
    // Leading dots are stripped, so a name made only of dots or blanks ends empty and becomes
    // "game".
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    return base.isEmpty() ? QStringLiteral("game") : base;
}

QString phoneLibraryDir(const QString &programDir)
{
    return joinPath(programDir, QStringLiteral("player"), QStringLiteral("phone"));
}

QString findEcj()
{
    return QStandardPaths::findExecutable(QStringLiteral("ecj"));
}

namespace {

// The project as a build sees it, in a folder of its own: copies of the
// project's "objects" (with the object files opening it would copy there),
// "src" and "res". The conversion writes into it, the compiler reads it, and
// only a build that succeeds carries its results back into the project.
struct Stage {
    QString dir;
    Project project;           // the project with `dir` as its folder
};

void copyFilesOf(const QString &from, const QString &to)
{
    // Copies only the files directly inside `from`, not its subfolders. A missing `from` lists
    // nothing, so only the empty target folder is made.
    if (!QDir().mkpath(to))
        throw Error(QStringLiteral("Не удалось создать папку %1").arg(native(to)));
    for (const QString &name : QDir(from).entryList(QDir::Files, QDir::Name)) {
        if (!QFile::copy(joinPath(from, name), joinPath(to, name)))
            throw Error(QStringLiteral("Не удалось скопировать файл %1 во временную папку %2")
                            .arg(native(joinPath(from, name)), native(to)));
    }
}

Stage stageProject(const Project &project, const QTemporaryDir &work, const std::vector<PendingCopy> &copies)
{
    Stage stage;
    // Named as the project's folder: the game's name may come from it.
    const QString folderName = QFileInfo(project.projectDir).fileName();
    stage.dir = joinPath(work.filePath(QStringLiteral("stage")), folderName.isEmpty() ? QStringLiteral("project") : folderName);
    for (const char *sub : {"objects", "src", "res"})
        copyFilesOf(joinPath(project.projectDir, QString::fromLatin1(sub)), joinPath(stage.dir, QString::fromLatin1(sub)));
    // The copies into the project's "objects", as performCopies() would make them.
    const QString stageObjects = joinPath(stage.dir, QStringLiteral("objects"));
    for (const PendingCopy &c : copies) {
        const QString to = joinPath(stageObjects, QFileInfo(c.to).fileName());
        // A file is copied only when neither the project nor the stage already has it.
        if (!QFileInfo::exists(c.to) && !QFileInfo::exists(to))
            QFile::copy(c.from, to);
    }
    Project &staged = stage.project;
    staged.projectDir = stage.dir;
    staged.currentLevel = project.currentLevel;
    staged.levelCount = project.levelCount;
    staged.selectedLevel = project.selectedLevel;
    staged.screenWidth = project.screenWidth;
    staged.screenHeight = project.screenHeight;
    staged.game = project.game;
    staged.hud = project.hud;
    // All limits::levels slots are copied, not only the first levelCount.
    for (int n = 1; n <= limits::levels; ++n)
        staged.level(n) = project.level(n);
    return stage;
}

// `path` inside the stage, as the same place inside the project; other paths as they are.
QString inProject(const Stage &stage, const QString &projectDir, const QString &path)
{
    // The prefix ends in '/' so that a sibling folder sharing the name's start is not matched.
    // With stage "/t/stage/g", "/t/stage/g/src/A.java" maps to projectDir + "/src/A.java".
    const QString prefix = stage.dir + QLatin1Char('/');
    return path.startsWith(prefix) ? joinPath(projectDir, path.mid(prefix.size())) : path;
}

// Carries what the conversion wrote and removed in the stage over into the
// project, and turns the report's paths into the project's.
void commitStage(const Stage &stage, const QString &projectDir, ConversionReport &report)
{
    for (const char *sub : {"src", "res"}) {
        const QString path = joinPath(projectDir, QString::fromLatin1(sub));
        if (!QDir().mkpath(path))
            throw Error(QStringLiteral("Не удалось создать папку %1").arg(native(path)));
    }
    // Saves the staged file's bytes at the matching project path.
    auto carry = [&](const QString &staged) {
        saveFileAtomically(inProject(stage, projectDir, staged), readWholeFile(staged));
    };
    for (Replacement &r : report.replaced) {
        // The kept copy is carried into the project, and both paths are turned into the project's.
        carry(r.keptAs);
        r.file = inProject(stage, projectDir, r.file);
        r.keptAs = inProject(stage, projectDir, r.keptAs);
    }
    for (QString &path : report.written) {
        // Only files written inside the stage are carried; any other path is reported as it
        // stands.
        if (path.startsWith(stage.dir + QLatin1Char('/')))
            carry(path);
        path = inProject(stage, projectDir, path);
    }
    for (QString &path : report.deleted) {
        const QString target = inProject(stage, projectDir, path);
        // A deletion is repeated in the project only when the path was inside the stage.
        if (target != path)
            QFile::remove(target);
        path = target;
    }
}

BuildReport build(const Project &project, const QString &programDir, const QString &outDir,
                  QList<Problem> *compileProblems, const std::vector<PendingCopy> &copies, BuildKind kind)
{
    if (!project.isOpen())
        throw Error(QStringLiteral("Сначала создайте или откройте проект"));
    const GameSettings settings = effectiveGameSettings(project);

    QTemporaryDir work;
    if (!work.isValid())
        throw Error(QStringLiteral("Не удалось создать временную папку: %1").arg(work.errorString()));
    const Stage stage = stageProject(project, work, copies);

    BuildReport report;
    QList<Problem> errors;
    // The check runs on the staged project, so object files from pending copies are already in
    // place. Errors stop the build; warnings go into the report.
    for (const Problem &p : checkProject(stage.project))
        (p.severity == Problem::Severity::Error ? errors : report.warnings).append(p);
    if (!errors.isEmpty())
        throw Error(QStringLiteral("Игру нельзя собрать:\n") + problemList(errors));

    const QString ecj = findEcj();
    if (ecj.isEmpty())
        throw Error(QStringLiteral("Не найден компилятор ecj: установите пакет ecj (scripts/setup)"));
    const QString library = phoneLibraryDir(programDir);
    // The presence of Object.class is taken as the sign that the library was built.
    if (!QFileInfo(joinPath(library, QStringLiteral("java/lang"), QStringLiteral("Object.class"))).isFile())
        throw Error(QStringLiteral("Нет библиотеки CLDC 1.1 / MIDP 2.0 в папке %1: соберите программу заново")
                        .arg(native(library)));

    report.conversion = convertProject(stage.project, programDir);

    // The sources: the classes of the levels, the fixed classes and any class
    // of the designer's own, but no level class left over from more levels.
    const QString src = joinPath(stage.dir, QStringLiteral("src"));
    static const QRegularExpression levelFile(QStringLiteral("^Etap(\\d+)(data)?\\.java$"));
    QStringList sources;
    for (const QString &name : QDir(src).entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = levelFile.match(name);
        // Level classes are numbered from 0, so with levelCount 3 Etap0 to Etap2 are compiled,
        // while Etap3.java and Etap3data.java, left from more levels, are dropped.
        if (!m.hasMatch() || m.captured(1).toInt() < project.levelCount)
            sources << joinPath(src, name);
    }

    const QString classes = work.filePath(QStringLiteral("classes"));
    QDir().mkpath(classes);
    QProcess compiler;
    compiler.setWorkingDirectory(work.path());
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    // Compiles Java 1.3 source against the phone library as boot classpath, reading the sources as
    // windows-1251.
    compiler.start(ecj, QStringList{QStringLiteral("-source"), QStringLiteral("1.3"), QStringLiteral("-target"),
                                    QStringLiteral("cldc1.1"), QStringLiteral("-nowarn"), QStringLiteral("-encoding"),
                                    QStringLiteral("windows-1251"), QStringLiteral("-bootclasspath"), library,
                                    QStringLiteral("-d"), classes}
                            + sources);
    if (!compiler.waitForStarted(60000))
        throw Error(QStringLiteral("Не удалось запустить компилятор %1").arg(native(ecj)));
    // ecj gets no input, so its stdin is closed at once.
    compiler.closeWriteChannel();
    if (!compiler.waitForFinished(600000)) {
        compiler.kill();
        compiler.waitForFinished();
        throw Error(QStringLiteral("Компилятор %1 не закончил работу за 10 минут").arg(native(ecj)));
    }
    // The compiler saw the stage; the designer knows the project's own folder.
    const QString output = QString::fromLocal8Bit(compiler.readAll())
                               .replace(native(stage.dir), native(project.projectDir))
                               .replace(stage.dir, project.projectDir);
    if (compiler.exitStatus() != QProcess::NormalExit || compiler.exitCode() != 0) {
        const QString templatePath = joinPath(programDir, QStringLiteral("draft"), QString::fromLatin1(kLevelTemplate));
        const QByteArray templ = readWholeFile(templatePath);
        QList<Problem> mapped;
        for (const CompilerMessage &m : parseCompilerOutput(output)) {
            if (m.error)
                mapped << mapCompilerMessage(project, templ, templatePath, m);
        }
        // Filled before the throw, so the caller gets the mapped problems together with the Error.
        if (compileProblems)
            *compileProblems = mapped;
        // With no parsed error, the raw output is the only thing left to show.
        if (mapped.isEmpty())
            throw Error(QStringLiteral("Компилятор ecj завершился с ошибкой:\n%1").arg(output.trimmed()));
        throw Error(QStringLiteral("Игру не удалось скомпилировать:\n") + problemList(mapped));
    }

    // The build succeeded: its sources and pictures go into the project, and
    // the object files it was opened from go into the project's "objects".
    commitStage(stage, project.projectDir, report.conversion);
    performCopies(copies);

    // The archive.
    const QString fileBase = gameFileBase(settings.name);
    const QString out = outDir.isEmpty() ? project.projectDir : outDir;
    if (!QDir().mkpath(out))
        throw Error(QStringLiteral("Не удалось создать папку %1").arg(native(out)));
    const QString jarName = fileBase + QStringLiteral(".jar");
    const QString iconName = QStringLiteral("icon.png");
    QList<QPair<QString, QString>> attributes = {
        {QStringLiteral("MIDlet-1"), QStringLiteral("%1, /%2, qnmk").arg(settings.name, iconName)},
        {QStringLiteral("MIDlet-Name"), settings.name},
        {QStringLiteral("MIDlet-Vendor"), settings.vendor},
        {QStringLiteral("MIDlet-Version"), settings.version},
        {QStringLiteral("MIDlet-Icon"), QLatin1Char('/') + iconName},
        {QStringLiteral("MicroEdition-Profile"), QStringLiteral("MIDP-2.0")},
        {QStringLiteral("MicroEdition-Configuration"), QStringLiteral("CLDC-1.1")},
    };
    if (kind == BuildKind::Debug)
        attributes.append({QString::fromLatin1(kDebugAttribute), QStringLiteral("true")});
    QList<JarEntry> entries;
    // Manifest-Version comes first, then the same attributes the JAD repeats.
    entries.append({QStringLiteral("META-INF/MANIFEST.MF"),
                    manifestText(QList<QPair<QString, QString>>{{QStringLiteral("Manifest-Version"), QStringLiteral("1.0")}}
                                 + attributes)});
    // Class files keep their package paths. Together with writeJar's fixed date, an unchanged
    // build gives the same archive.
    for (const QString &name : filesBelow(classes))
        entries.append({name, readWholeFile(joinPath(classes, name))});
    const QString res = joinPath(stage.dir, QStringLiteral("res"));
    bool ownIcon = false;
    for (const QString &name : QDir(res).entryList(QDir::Files, QDir::Name)) {
        // An "icon.png" among the resource files is used in place of the generated icon.
        ownIcon = ownIcon || name == iconName;
        entries.append({name, readWholeFile(joinPath(res, name))});
    }
    if (!ownIcon)
        entries.append({iconName, iconBytes(stage.project, programDir, settings)});

    report.jar = joinPath(out, jarName);
    writeJar(report.jar, entries);
    // The size is taken from the written archive, so MIDlet-Jar-Size matches the file.
    report.jarSize = QFileInfo(report.jar).size();

    QByteArray jad;
    for (const auto &[name, value] : attributes)
        jad += (name + QStringLiteral(": ") + value).toUtf8() + "\r\n";
    // Percent-encoded because letters outside ASCII survive gameFileBase: "Игра.jar" appears as
    // its UTF-8 bytes in %XX form.
    jad += "MIDlet-Jar-URL: " + QUrl::toPercentEncoding(jarName) + "\r\n";
    jad += "MIDlet-Jar-Size: " + QByteArray::number(report.jarSize) + "\r\n";
    report.jad = joinPath(out, fileBase + QStringLiteral(".jad"));
    saveFileAtomically(report.jad, jad);

    if (report.jarSize > kJarSizeLimit) {
        Problem p;
        // Sizes are shown in whole kilobytes, rounded down.
        p.text = QStringLiteral("архив %1 занимает %2 КБ, больше %3 КБ: на старые телефоны он может не установиться")
                     .arg(jarName)
                     .arg(report.jarSize / 1024)
                     .arg(kJarSizeLimit / 1024);
        report.warnings.append(p);
    }
    return report;
}

} // namespace

BuildReport buildGame(const Project &project, const QString &programDir, const QString &outDir,
                      QList<Problem> *compileProblems, BuildKind kind)
{
    // With no pending copies, the project's "objects" is staged as it is.
    return build(project, programDir, outDir, compileProblems, {}, kind);
}

BuildReport buildProjectFile(const QString &projectFile, const QString &programDir, const QString &outDir,
                             QList<Problem> *compileProblems, BuildKind kind)
{
    std::vector<PendingCopy> copies;
    // Reading the file collects the copies of object files that opening it would make; they are
    // staged now and carried out only if the build succeeds.
    const Project project = readProjectFile(projectFile, programDir, &copies);
    return build(project, programDir, outDir, compileProblems, copies, kind);
}

PlayerCommand playerCommand(const QString &programDir, const QString &jar, int screenWidth, int screenHeight,
                            int startLevel, int scale)
{
    PlayerCommand c;
    c.program = QStandardPaths::findExecutable(QStringLiteral("java"));
    if (c.program.isEmpty())
        throw Error(QStringLiteral("Не найдена программа java: установите пакет default-jre (scripts/setup)"));
    const QString classes = joinPath(programDir, QStringLiteral("player"), QStringLiteral("classes"));
    if (!QFileInfo(classes).isDir())
        throw Error(QStringLiteral("Нет плеера в папке %1: соберите программу заново").arg(native(classes)));
    // A non-positive width or height makes both fall back to 176 × 208.
    if (screenWidth <= 0 || screenHeight <= 0) {
        screenWidth = 176;
        screenHeight = 208;
    }
    // The scale is clamped to 1..4, so 7 gives 4 and 0 gives 1.
    c.arguments = {QStringLiteral("-cp"), classes, QStringLiteral("torvane.player.PhonePlayer"), jar,
                   QStringLiteral("--scale"), QString::number(qBound(1, scale, 4)), QStringLiteral("--screen"),
                   QStringLiteral("%1x%2").arg(screenWidth).arg(screenHeight)};
    // Without --level, the choice of start level is left to the player.
    if (startLevel > 0)
        c.arguments << QStringLiteral("--level") << QString::number(startLevel);
    return c;
}

} // namespace torvane
