// torvane-play <game.jar> [--scale N] [--screen WxH] [--level N]
// torvane-play <game.jar> --headless [--screen WxH] [--level N] COMMAND...
// torvane-play --help | --version
//
// Plays a MIDP 2.0 game in a window of the desktop player (Java, beside the
// program in player/classes), or without a window through the headless
// runner's commands. The command line is checked here, so that a wrong one
// gets the same kind of message as the other programs; the player's exit
// status is returned.

#include "cli/cliargs.h"
#include "core/model/project.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace cli = torvane::cli;
using cli::print;

namespace {

// The screen sizes and scales the player takes.
constexpr int kMaxScreenSide = 1000;
constexpr int kMaxScale = 4;

// A whole number from `min` to `max` in plain decimal, or nothing.
std::optional<int> numberIn(const QString &text, int min, int max)
{
    // At most nine digits keeps toInt within int range, so the range check never sees an
    // overflowed value; signs, spaces and a '+' are refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int n = text.toInt();
    // Example: "05" matches the pattern and gives 5, while "0" fails the minimum of 1 and yields
    // nothing.
    if (n < min || n > max)
        return std::nullopt;
    return n;
}

QString badValue(const QString &option, const QString &value, const QString &why)
{
    // Example: option "scale", value "9" and a reason give "неверное значение --scale «9»: …".
    return QStringLiteral("неверное значение --%1 «%2»: %3").arg(option, value, why);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    cli::CommandLine commandLine(
        QStringLiteral("torvane-play"),
        {QStringLiteral("<игра.jar> [--scale N] [--screen ШxВ] [--level N]"),
         QStringLiteral("<игра.jar> --headless [--screen ШxВ] [--level N] КОМАНДА...")},
        QStringLiteral("Играет в игру MIDP 2.0 в окне плеера или без окна, по командам. Нужна Java (пакет default-jre)."),
        {{QStringLiteral("scale"), QStringLiteral("N"), QStringLiteral("масштаб окна: 1, 2, 3 или 4 (по умолчанию 2)")},
         {QStringLiteral("screen"), QStringLiteral("ШxВ"),
          QStringLiteral("размер экрана телефона в точках, стороны от 1 до 1000 (по умолчанию 176x208)")},
         {QStringLiteral("level"), QStringLiteral("N"), QStringLiteral("начать с уровня N (от 1 до %1)").arg(torvane::limits::levels)},
         {QStringLiteral("headless"), {}, QStringLiteral("играть без окна: после игры идут команды")}},
        QStringLiteral(
            "В окне: цифры, * и # — клавиши телефона, стрелки — навигация, Enter — выбор, F1 и F2 — подэкранные\n"
            "клавиши; F3 меняет масштаб, F5 начинает заново, F12 сохраняет снимок экрана рядом с игрой.\n"
            "Команды без окна: start, run:N, press:КОД, release:КОД, tap:КОД, etap:N, objects, pixel:X,Y,\n"
            "shot:ФАЙЛ.png (коды клавиш: цифры 48..57, * 42, # 35, вверх -1, вниз -2, влево -3, вправо -4,\n"
            "выбор -5, подэкранные -6 и -7)."));
    // --help, --version and a malformed command line end here with the status parse returns.
    if (const std::optional<int> status = commandLine.parse(app.arguments().mid(1)))
        return *status;

    // The player reads the game first, then each option with its value apart.
    QStringList playerArguments;
    // onlyArgument is not used, because in headless mode the commands follow the jar as further
    // positional arguments.
    const QStringList rest = commandLine.positionalArguments();
    if (rest.isEmpty() || rest.first().isEmpty())
        return commandLine.fail(QStringLiteral("не указана игра: файл .jar"));
    const QString jar = rest.first();
    // The jar is checked before Java is looked for, so a wrong path is a usage error with status 2
    // even on a machine without Java.
    if (!QFileInfo(jar).isFile())
        return commandLine.fail(QStringLiteral("нет файла игры «%1»").arg(QDir::toNativeSeparators(jar)));
    playerArguments << QFileInfo(jar).absoluteFilePath();
    const bool headless = commandLine.isSet(QStringLiteral("headless"));
    // Without --headless, only the jar may be given.
    if (!headless && rest.size() > 1)
        return commandLine.fail(QStringLiteral("лишний аргумент «%1»: команды даются только с --headless").arg(rest[1]));

    if (commandLine.isSet(QStringLiteral("scale"))) {
        const QString v = commandLine.value(QStringLiteral("scale"));
        const std::optional<int> scale = numberIn(v, 1, kMaxScale);
        if (!scale)
            return commandLine.fail(badValue(QStringLiteral("scale"), v, QStringLiteral("масштаб бывает 1, 2, 3 или 4")));
        // The number is written again from the parsed int, so "02" reaches the player as "2".
        playerArguments << QStringLiteral("--scale") << QString::number(*scale);
    }
    if (commandLine.isSet(QStringLiteral("screen"))) {
        const QString v = commandLine.value(QStringLiteral("screen"));
        // Example: "176x208" splits into two valid sides; "176X208" stays one part and "1x2x3"
        // gives three, so both are refused.
        const QStringList sides = v.split(QLatin1Char('x'));
        std::optional<int> width, height;
        if (sides.size() == 2) {
            width = numberIn(sides[0], 1, kMaxScreenSide);
            height = numberIn(sides[1], 1, kMaxScreenSide);
        }
        if (!width || !height)
            return commandLine.fail(badValue(QStringLiteral("screen"), v,
                                             QStringLiteral("нужны ширина и высота через x, например 176x208, от 1 до %1")
                                                 .arg(kMaxScreenSide)));
        playerArguments << QStringLiteral("--screen") << QStringLiteral("%1x%2").arg(*width).arg(*height);
    }
    if (commandLine.isSet(QStringLiteral("level"))) {
        const QString v = commandLine.value(QStringLiteral("level"));
        // The upper bound is torvane::limits::levels, the same value the --help text shows.
        const std::optional<int> level = numberIn(v, 1, torvane::limits::levels);
        if (!level)
            return commandLine.fail(
                badValue(QStringLiteral("level"), v, QStringLiteral("уровни считаются от 1 до %1").arg(torvane::limits::levels)));
        playerArguments << QStringLiteral("--level") << QString::number(*level);
    }
    if (headless)
        playerArguments << QStringLiteral("--headless") << rest.mid(1);

    // The player classes are looked for beside this executable.
    const QString classes = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("player/classes"));
    // findExecutable searches PATH and returns an empty string when java is not found.
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    if (java.isEmpty()) {
        print(stderr, QStringLiteral("torvane-play: не найдена программа java: установите пакет default-jre (scripts/setup)"));
        return 1;
    }
    if (!QFileInfo(classes).isDir()) {
        print(stderr, QStringLiteral("torvane-play: нет папки плеера %1: соберите программу заново")
                          .arg(QDir::toNativeSeparators(classes)));
        return 1;
    }
    QProcess player;
    // Forwarding stdout, stderr and stdin lets headless commands and their output go straight
    // through to the caller.
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    player.setInputChannelMode(QProcess::ForwardedInputChannel);
    player.start(java, QStringList{QStringLiteral("-cp"), classes, QStringLiteral("torvane.player.PhonePlayer")} + playerArguments);
    // Waits up to 60 seconds for the process to start.
    if (!player.waitForStarted(60000)) {
        print(stderr, QStringLiteral("torvane-play: java не запустилась"));
        return 1;
    }
    // A timeout of -1 waits for the game to end, however long it runs.
    player.waitForFinished(-1);
    // A crash or kill returns 1, since the exit code is only meaningful after a normal exit.
    return player.exitStatus() == QProcess::NormalExit ? player.exitCode() : 1;
}
