#pragma once

// Small projects made in code, converted with the real templates of
// assets/draft, compiled against the headless API and played.

#include "tests/game/javagame.h"

#include "tests/core/codegen_support.h"
#include "core/events/catalogue.h"

#include <QImage>

namespace smallgame {

// A project with the game templates of the source tree in its program folder.
struct Game : codegen_test::Fixture {
    Game();

    // Converts the project and compiles it; `edit` may change the sources
    // between the two (a debug build, a missing picture).
    void build(const std::function<void(Game &)> &edit = {});
    // Plays the built game on a 176 x 208 screen (options first, such as
    // "--missing-resource", "npe"); its web build is played alike and must
    // print the same (webgame::expectSameOnWeb).
    javagame::Run play(const QStringList &commands, const QStringList &options = {}) const;

    // A square picture of one colour (w x h) in the project's objects folder.
    void solid(const QString &name, QRgb color, int w = 16, int h = 16) const;

    QString classes() const;
    javagame::Run compile;
};

// The compiled headless API, made once per test program.
QString api();

// A condition or action of the catalogue, built as the editor builds it.
torvane::EventText condition(const char *menu, const QStringList &path, const torvane::EventInput &in = {});
torvane::EventText action(const char *menu, const QStringList &path, const torvane::EventInput &in = {});
QStringList path(std::initializer_list<const char *> utf8);
// Adds a row with `cond` and puts `act` into `column`.
void addEvent(torvane::Level &level, const torvane::EventText &cond, int column, const torvane::EventText &act);
torvane::EventInput value(const char *utf8);
torvane::EventInput key(const char *name);

// The last screen a runner's "shot:FILE" wrote.
QImage shot(const QString &file);

} // namespace smallgame
