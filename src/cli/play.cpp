// torvane-play <game.jar> [--scale N] [--screen WxH] [--level N]
//
// Plays a MIDP 2.0 game in a window of the desktop player (Java, beside the
// program in player/classes). Every argument goes to the player; its exit
// status is returned.

#include "cli/cliargs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using torvane::cli::print;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString classes = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("player/classes"));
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
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    player.setInputChannelMode(QProcess::ForwardedInputChannel);
    player.start(java, QStringList{QStringLiteral("-cp"), classes, QStringLiteral("torvane.player.PhonePlayer")}
                           + app.arguments().mid(1));
    if (!player.waitForStarted(60000)) {
        print(stderr, QStringLiteral("torvane-play: java не запустилась"));
        return 1;
    }
    player.waitForFinished(-1);
    return player.exitStatus() == QProcess::NormalExit ? player.exitCode() : 1;
}
