#include "core/build/phonebuild.h"

#include "core/build/compilemap.h"
#include "core/build/jarfile.h"
#include "core/model/error.h"
#include "core/model/filenames.h"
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

QByteArray readWhole(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось открыть файл %1").arg(native(path)));
    return f.readAll();
}

// Files below `dir` (relative paths with '/'), sorted.
QStringList filesBelow(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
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
    if (image.width() > 32 || image.height() > 32)
        image = image.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return png(image.convertToFormat(QImage::Format_ARGB32));
}

QString problemList(const QList<Problem> &problems)
{
    QStringList lines;
    for (const Problem &p : problems)
        lines << (p.place == Problem::Place::Event || p.text.startsWith(QLatin1String("Этап"))
                      ? p.text
                      : problemPlace(p) + QStringLiteral(": ") + p.text);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

GameSettings effectiveGameSettings(const Project &project)
{
    GameSettings s = project.game;
    if (s.name.trimmed().isEmpty()) {
        s.name = QFileInfo(QDir::cleanPath(project.projectDir)).fileName();
        if (s.name.isEmpty())
            s.name = QStringLiteral("Игра");
    }
    if (s.vendor.trimmed().isEmpty())
        s.vendor = QStringLiteral("Torvane");
    if (s.version.trimmed().isEmpty())
        s.version = QStringLiteral("1.0.0");
    s.name = s.name.trimmed();
    s.vendor = s.vendor.trimmed();
    s.version = s.version.trimmed();
    return s;
}

QString gameSettingsError(const GameSettings &s)
{
    auto badText = [](const QString &v) {
        for (QChar c : v) {
            if (c.unicode() < 32 || c.unicode() == 127)
                return true;
        }
        return false;
    };
    if (s.name.trimmed().isEmpty() || badText(s.name))
        return QStringLiteral("Недопустимое название игры «%1»: нужен текст в одну строку").arg(s.name);
    if (s.name.contains(QLatin1Char(',')))
        return QStringLiteral("Название игры «%1» не должно содержать запятую").arg(s.name);
    if (s.vendor.trimmed().isEmpty() || badText(s.vendor))
        return QStringLiteral("Недопустимый автор игры «%1»: нужен текст в одну строку").arg(s.vendor);
    static const QRegularExpression version(QStringLiteral("^\\d{1,2}\\.\\d{1,2}(\\.\\d{1,2})?$"));
    if (!version.match(s.version.trimmed()).hasMatch())
        return QStringLiteral("Недопустимая версия игры «%1»: нужны два или три числа от 0 до 99 через точку, "
                              "например 1.0.0")
            .arg(s.version);
    if (!s.icon.isEmpty() && !isBareFileName(s.icon))
        return QStringLiteral("Недопустимое имя файла значка «%1»").arg(s.icon);
    return {};
}

QString gameFileBase(const QString &gameName)
{
    QString base;
    for (QChar c : gameName.trimmed())
        base += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')
                    ? c
                    : QLatin1Char('_');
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

BuildReport buildGame(const Project &project, const QString &programDir, const QString &outDir,
                      QList<Problem> *compileProblems)
{
    if (!project.isOpen())
        throw Error(QStringLiteral("Сначала создайте или откройте проект"));
    const GameSettings settings = effectiveGameSettings(project);
    if (const QString why = gameSettingsError(settings); !why.isEmpty())
        throw Error(why + QStringLiteral(" (Файл > Настройки игры)"));

    BuildReport report;
    QList<Problem> errors;
    for (const Problem &p : checkProject(project))
        (p.severity == Problem::Severity::Error ? errors : report.warnings).append(p);
    if (!errors.isEmpty())
        throw Error(QStringLiteral("Игру нельзя собрать:\n") + problemList(errors));

    const QString ecj = findEcj();
    if (ecj.isEmpty())
        throw Error(QStringLiteral("Не найден компилятор ecj: установите пакет ecj (scripts/setup)"));
    const QString library = phoneLibraryDir(programDir);
    if (!QFileInfo(joinPath(library, QStringLiteral("java/lang"), QStringLiteral("Object.class"))).isFile())
        throw Error(QStringLiteral("Нет библиотеки CLDC 1.1 / MIDP 2.0 в папке %1: соберите программу заново")
                        .arg(native(library)));

    report.conversion = convertProject(project, programDir);

    // The sources: the classes of the levels, the fixed classes and any class
    // of the designer's own, but no level class left over from more levels.
    const QString src = joinPath(project.projectDir, QStringLiteral("src"));
    static const QRegularExpression levelFile(QStringLiteral("^Etap(\\d+)(data)?\\.java$"));
    QStringList sources;
    for (const QString &name : QDir(src).entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = levelFile.match(name);
        if (!m.hasMatch() || m.captured(1).toInt() < project.levelCount)
            sources << joinPath(src, name);
    }

    QTemporaryDir work;
    if (!work.isValid())
        throw Error(QStringLiteral("Не удалось создать временную папку: %1").arg(work.errorString()));
    const QString classes = work.filePath(QStringLiteral("classes"));
    QDir().mkpath(classes);
    QProcess compiler;
    compiler.setWorkingDirectory(work.path());
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    compiler.start(ecj, QStringList{QStringLiteral("-source"), QStringLiteral("1.3"), QStringLiteral("-target"),
                                    QStringLiteral("cldc1.1"), QStringLiteral("-nowarn"), QStringLiteral("-encoding"),
                                    QStringLiteral("windows-1251"), QStringLiteral("-bootclasspath"), library,
                                    QStringLiteral("-d"), classes}
                            + sources);
    if (!compiler.waitForStarted(60000))
        throw Error(QStringLiteral("Не удалось запустить компилятор %1").arg(native(ecj)));
    compiler.closeWriteChannel();
    if (!compiler.waitForFinished(600000)) {
        compiler.kill();
        compiler.waitForFinished();
        throw Error(QStringLiteral("Компилятор %1 не закончил работу за 10 минут").arg(native(ecj)));
    }
    const QString output = QString::fromLocal8Bit(compiler.readAll());
    if (compiler.exitStatus() != QProcess::NormalExit || compiler.exitCode() != 0) {
        const QString templatePath = joinPath(programDir, QStringLiteral("draft"), QString::fromLatin1(kLevelTemplate));
        const QByteArray templ = readWhole(templatePath);
        QList<Problem> mapped;
        for (const CompilerMessage &m : parseCompilerOutput(output)) {
            if (m.error)
                mapped << mapCompilerMessage(project, templ, templatePath, m);
        }
        if (compileProblems)
            *compileProblems = mapped;
        if (mapped.isEmpty())
            throw Error(QStringLiteral("Компилятор ecj завершился с ошибкой:\n%1").arg(output.trimmed()));
        throw Error(QStringLiteral("Игру не удалось скомпилировать:\n") + problemList(mapped));
    }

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
    QList<JarEntry> entries;
    entries.append({QStringLiteral("META-INF/MANIFEST.MF"),
                    manifestText(QList<QPair<QString, QString>>{{QStringLiteral("Manifest-Version"), QStringLiteral("1.0")}}
                                 + attributes)});
    for (const QString &name : filesBelow(classes))
        entries.append({name, readWhole(joinPath(classes, name))});
    const QString res = joinPath(project.projectDir, QStringLiteral("res"));
    bool ownIcon = false;
    for (const QString &name : QDir(res).entryList(QDir::Files, QDir::Name)) {
        ownIcon = ownIcon || name == iconName;
        entries.append({name, readWhole(joinPath(res, name))});
    }
    if (!ownIcon)
        entries.append({iconName, iconBytes(project, programDir, settings)});

    report.jar = joinPath(out, jarName);
    writeJar(report.jar, entries);
    report.jarSize = QFileInfo(report.jar).size();

    QByteArray jad;
    for (const auto &[name, value] : attributes)
        jad += (name + QStringLiteral(": ") + value).toUtf8() + "\r\n";
    jad += "MIDlet-Jar-URL: " + QUrl::toPercentEncoding(jarName) + "\r\n";
    jad += "MIDlet-Jar-Size: " + QByteArray::number(report.jarSize) + "\r\n";
    report.jad = joinPath(out, fileBase + QStringLiteral(".jad"));
    saveFileAtomically(report.jad, jad);

    if (report.jarSize > kJarSizeLimit) {
        Problem p;
        p.text = QStringLiteral("архив %1 занимает %2 КБ, больше %3 КБ: на старые телефоны он может не установиться")
                     .arg(jarName)
                     .arg(report.jarSize / 1024)
                     .arg(kJarSizeLimit / 1024);
        report.warnings.append(p);
    }
    return report;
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
    if (screenWidth <= 0 || screenHeight <= 0) {
        screenWidth = 176;
        screenHeight = 208;
    }
    c.arguments = {QStringLiteral("-cp"), classes, QStringLiteral("torvane.player.PhonePlayer"), jar,
                   QStringLiteral("--scale"), QString::number(qBound(1, scale, 4)), QStringLiteral("--screen"),
                   QStringLiteral("%1x%2").arg(screenWidth).arg(screenHeight)};
    if (startLevel > 0)
        c.arguments << QStringLiteral("--level") << QString::number(startLevel);
    return c;
}

} // namespace torvane
