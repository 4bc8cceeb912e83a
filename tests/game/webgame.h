#pragma once

// The web build of a game played under node (src/web/run-node.js) beside the
// desktop player's headless runner, line for line.

#include "tests/game/javagame.h"

#include <QString>
#include <QStringList>

namespace webgame {

// The program folder of the build (bin: draft, player, web).
QString programDir();

// Empty when node can be run, else why the web tests cannot run.
QString missingNode();

// Writes a JAR of compiled game classes and pictures as the phone build lays
// it out (manifest with the MIDlet qnmk, classes, pictures) at `jar`.
void packJar(const QString &classes, const QString &res, const QString &jar);

// Plays the web build in `webFolder` under node with runner commands
// (GameRunner's options and commands).
javagame::Run play(const QString &webFolder, const QStringList &commands);

// Plays a JAR with GameRunner.
javagame::Run playJar(const QString &jar, const QStringList &commands);

// The commands with each run:N a trace:N, so that every tick is printed.
QStringList traced(const QStringList &commands);

// Builds the web game of compiled classes and pictures and plays it under
// node and with GameRunner on the same JAR with `commands` (run:N traced,
// each shot:FILE written twice, FILE.java.png and FILE.web.png); expects the
// same lines, the same exit status and the same pictures. Skipped (no
// failure) for --loop phone, which has no stepped twin.
void expectSameOnWeb(const QString &classes, const QString &res, const QStringList &commands);

} // namespace webgame
