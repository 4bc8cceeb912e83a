/*
 * Holds the test fixture and helpers for small games made in code. Game's constructor copies the
 * draft templates into the program folder. build converts the project, lets a caller edit the
 * generated sources, then compiles them against the shared API from api(). play runs the result on
 * both the phone runner and the web build. The free functions build catalogue conditions and
 * actions and place them in event rows.
 */
#include "tests/game/smallgame.h"
#include "tests/game/webgame.h"

#include "core/codegen/converter.h"
#include "core/events/valueexpr.h"

#include <QTemporaryDir>

using namespace torvane;

namespace smallgame {

Game::Game()
{
    const QString draft = javagame::sourcePath(QStringLiteral("assets/draft"));
    // Templates go under draft/ of the program folder, where the conversion in build reads them.
    for (const QString &f : QDir(draft).entryList(QDir::Files))
        program.write(QStringLiteral("draft/") + f, readAll(QDir(draft).filePath(f)));
}

QString Game::classes() const
{
    return joinPath(project.projectDir, QStringLiteral("classes"));
}

void Game::build(const std::function<void(Game &)> &edit)
{
    convertProject(project, program.path());
    // Conversion comes first so that edit sees the generated sources before they are compiled.
    if (edit)
        edit(*this);
    compile = javagame::compileGame(api(), src(), classes());
    // A failed ASSERT returns from build only; callers carry on unless they check compile
    // themselves.
    ASSERT_EQ(compile.exitCode, 0) << compile.all().toStdString();
}

javagame::Run Game::play(const QStringList &commands, const QStringList &options) const
{
    // Every game played here is also played by its web build, which must print the same.
    webgame::expectSameOnWeb(classes(), res(), options + commands);
    return javagame::play(api(), classes(), res(), options + commands);
}

void Game::solid(const QString &name, QRgb color, int w, int h) const
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(joinPath(objects(), name), "PNG")) << name.toStdString();
}

QString api()
{
    // Static, so the API is compiled once per test program into a folder removed at exit. A failed
    // compile leaves built false, and the next call compiles again.
    static QTemporaryDir dir;
    static bool built = false;
    if (!built) {
        const javagame::Run r = javagame::compileApi(dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
        built = r.exitCode == 0;
    }
    return dir.path();
}

namespace {

EventText build(const QList<EventEntry> &catalogue, const char *menu, const QStringList &path, const EventInput &in)
{
    const EventEntry *e = findEntry(catalogue, QLatin1String(menu), path);
    if (!e)
        throw Error(QStringLiteral("no entry %1 > %2").arg(QLatin1String(menu), path.join(QStringLiteral(" > "))));
    return e->build(in);
}

} // namespace

EventText condition(const char *menu, const QStringList &path, const EventInput &in)
{
    return build(conditionCatalogue(), menu, path, in);
}

EventText action(const char *menu, const QStringList &path, const EventInput &in)
{
    return build(actionCatalogue(), menu, path, in);
}

QStringList path(std::initializer_list<const char *> utf8)
{
    QStringList l;
    for (const char *c : utf8)
        l << QString::fromUtf8(c);
    return l;
}

void addEvent(Level &level, const EventText &cond, int column, const EventText &act)
{
    placeAction(level, addConditionRow(level, cond), column, act);
}

EventInput value(const char *utf8)
{
    EventInput in;
    in.value = enterValue(QString::fromUtf8(utf8));
    return in;
}

EventInput key(const char *name)
{
    EventInput in;
    in.keyName = QString::fromUtf8(name);
    in.level = 1;
    return in;
}

QImage shot(const QString &file)
{
    QImage image(file, "PNG");
    EXPECT_FALSE(image.isNull()) << file.toStdString();
    // Dropping alpha lets tests compare pixels as plain RGB values.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace smallgame
