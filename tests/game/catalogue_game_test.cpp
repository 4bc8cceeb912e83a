// Every condition and every action of the events catalogue, built the way the
// events editor builds them, saved, reopened, converted and compiled into a
// game that runs.

#include "tests/game/demoproject.h"
#include "tests/game/javagame.h"
#include "tests/support/testsupport.h"

#include "core/codegen/converter.h"
#include "core/events/catalogue.h"
#include "core/events/phonekeys.h"
#include "core/events/valueexpr.h"
#include "core/model/filenames.h"
#include "core/model/objectimport.h"
#include "core/model/projectfile.h"
#include "core/model/textfile.h"
#include "core/shell/scenario.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace torvane;

namespace {

QString u8(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Group numbers of each level: two active kinds, then the text, then the bar.
constexpr int kFirst = 1, kSecond = 2, kTextGroup = 3, kBarGroup = 4;

// Every value word of the translation in one expression, positions included.
QString allWords()
{
    return u8("часы+минуты+секунды+сотые+скорость+жизни+высота+ширина+сум_объекты+уровень+число"
              "+Х[объект1]-Y[объект2]+(Xn[объект1]*Yn[объект2])/2");
}

// What the chooser asks for each entry, filled with working values. `variant`
// picks one of the relations so that every operator gets compiled.
EventInput inputFor(const EventEntry &e, int variant)
{
    EventInput in;
    if (e.menu == QLatin1String("PopupMenu9"))
        in.object = kTextGroup;
    else if (e.menu == QLatin1String("PopupMenu10"))
        in.object = kBarGroup;
    else
        in.object = variant % 2 ? kSecond : kFirst;
    const Relation relation = relations()[variant % relations().size()].relation;
    switch (e.value) {
    case ValueKind::OneValue:
        in.value = compareOneValue(relation, QStringLiteral("3"));
        break;
    case ValueKind::TwoValue:
        in.value = compareTwoValues(allWords(), relation, u8("(жизни+1)*2"));
        break;
    case ValueKind::ActionValue:
        in.value = enterValue(e.path.contains(u8("переход на уровень")) ? u8("уровень+1") : allWords());
        break;
    case ValueKind::Time:
        in.time = timerValue(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("50"));
        break;
    case ValueKind::Detection:
        in.detection = {10, 50, in.object == kFirst ? kSecond : kFirst};
        break;
    case ValueKind::ObjectNumber:
    case ValueKind::TargetObject:
        in.otherObject = in.object == kFirst ? kSecond : kFirst;
        break;
    case ValueKind::None:
    case ValueKind::Key:
        break;
    }
    return in;
}

// A condition row waiting for the level it will stand in.
using RowMaker = std::function<EventText(int level)>;

QList<RowMaker> everyCondition()
{
    QList<RowMaker> rows;
    int variant = 0;
    for (const EventEntry &e : conditionCatalogue()) {
        if (!e.builds())
            continue;
        if (e.value == ValueKind::Key) {
            for (const PhoneKey &k : phoneKeys()) {
                rows << [&e, k](int level) {
                    EventInput in;
                    in.keyName = k.keyName;
                    in.level = level;
                    return e.build(in);
                };
            }
            continue;
        }
        const EventInput in = inputFor(e, variant++);
        rows << [&e, in](int) { return e.build(in); };
    }
    return rows;
}

struct ActionCell {
    int column;
    EventText action;
};

// Each action in a column whose menu offers it: the fixed menus in their
// columns, the object actions in the column of the object they act on.
QList<ActionCell> everyAction()
{
    QList<ActionCell> cells;
    int variant = 0;
    for (const EventEntry &e : actionCatalogue()) {
        if (!e.builds())
            continue;
        const EventInput in = inputFor(e, variant++);
        int column = 0;
        for (int c = 1; c <= limits::actionColumns && !column; ++c) {
            if (actionMenuOfColumn(c, true) == e.menu && (c < 8 || c - 7 == in.object))
                column = c;
        }
        EXPECT_GT(column, 0) << e.menu.toStdString();
        cells.append({column, e.build(in)});
    }
    return cells;
}

void importInto(Project &project, const QString &programDir, const QString &file)
{
    project.importFile = file;
    importObject(project, programDir);
}

// A level with the objects the groups name: two placed actives of kind 1, one
// of kind 2, the text, the bar and a wall background.
void furnish(Project &project, const QString &programDir)
{
    importInto(project, programDir, demo::kBackgrounds[1]);
    importInto(project, programDir, demo::kActives[0]);
    importInto(project, programDir, demo::kActives[1]);
    importInto(project, programDir, demo::kText);
    importInto(project, programDir, demo::kBar);
    Level &level = project.current();
    level.backgroundKinds[1].obstacle = 1;
    PlacedBackground walls;
    walls.kindRef = QStringLiteral("1");
    walls.kind = 1;
    walls.layer = level.backgroundKinds[1].paletteIndex;
    walls.picture = level.backgroundKinds[1].bmpName;
    walls.visible = true;
    level.placedBackgrounds.append(walls, QStringLiteral("full"));
    const int at[][3] = {{1, 32, 48}, {1, 64, 48}, {2, 96, 80}};
    for (const auto &a : at) {
        PlacedActive p;
        p.kindRef = QString::number(a[0]);
        p.kind = a[0];
        p.layer = level.activeKinds[a[0]].paletteIndex;
        p.picture = level.activeKinds[a[0]].bmpName;
        p.x = a[1];
        p.y = a[2];
        p.visible = true;
        level.placedActives.append(p, QStringLiteral("full"));
    }
    level.activeState.movementType[1] = 1;
    level.activeState.movementType[2] = 2;
}

TEST(CatalogueGame, EveryConditionAndActionCompilesAndRuns)
{
    SKIP_WITHOUT_JAVA();
    QTemporaryDir root;
    const QString program = joinPath(root.path(), QStringLiteral("program"));
    const QString projectDir = joinPath(root.path(), QStringLiteral("catalogue"));
    demo::writeObjects(program);
    QDir().mkpath(joinPath(program, QStringLiteral("draft")));
    const QString draft = javagame::sourcePath(QStringLiteral("assets/draft"));
    for (const QString &f : QDir(draft).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(joinPath(draft, f), joinPath(program, QStringLiteral("draft"), f)));

    // One row per condition (per key for the key conditions), as many levels as
    // the rows need; each row gets one action, taking the actions in turn.
    Project project;
    newProject(project, joinPath(projectDir, QString::fromLatin1(kProjectFileName)));
    const QList<RowMaker> rows = everyCondition();
    const QList<ActionCell> actions = everyAction();
    ASSERT_GE(rows.size(), actions.size());
    for (int r = 0; r < rows.size(); ++r) {
        const int level = r / limits::eventRows + 1;
        if (level > project.levelCount)
            scenario::addLevel(project);
        if (r % limits::eventRows == 0) {
            scenario::selectLevel(project, level);
            furnish(project, program);
        }
        const int row = addConditionRow(project.current(), rows[r](level));
        const ActionCell &cell = actions[r % actions.size()];
        placeAction(project.current(), row, cell.column, cell.action);
    }
    ASSERT_GE(project.levelCount, 2);
    saveProject(project);

    // Converted as torvane-convert does: reopened from the file.
    Project reopened;
    openProject(reopened, joinPath(projectDir, QString::fromLatin1(kProjectFileName)), program);
    convertProject(reopened, program);

    // Each action is a line of its level's class, with its row's condition.
    for (int n = 1; n <= project.levelCount; ++n) {
        TextReader in(joinPath(projectDir, QStringLiteral("src"), QStringLiteral("Etap%1.java").arg(n - 1)));
        QString java;
        while (!in.atEnd())
            java += in.readLine() + QLatin1Char('\n');
        for (const EventRow &row : project.level(n).events) {
            for (int c = 1; c <= limits::actionColumns; ++c) {
                if (!row.hasAction(c))
                    continue;
                EXPECT_TRUE(java.contains(QStringLiteral("if(%1){%2};").arg(row.condition, row.actionCode[c])))
                    << "level " << n << ": " << row.actionCode[c].toStdString();
            }
        }
    }

    const QString api = joinPath(root.path(), QStringLiteral("api"));
    const QString classes = joinPath(root.path(), QStringLiteral("classes"));
    const javagame::Run compiledApi = javagame::compileApi(api);
    ASSERT_EQ(compiledApi.exitCode, 0) << compiledApi.all().toStdString();
    const javagame::Run compiled = javagame::compileGame(api, joinPath(projectDir, QStringLiteral("src")), classes);
    ASSERT_EQ(compiled.exitCode, 0) << compiled.all().toStdString();
    EXPECT_EQ(compiled.all(), QString()) << compiled.all().toStdString();
    const javagame::Run cldc = javagame::checkCldc(classes);
    EXPECT_EQ(cldc.exitCode, 0) << cldc.all().toStdString();

    // It also runs: keys pressed, every level's events evaluated, nothing thrown.
    const javagame::Run game = javagame::play(api, classes, joinPath(projectDir, QStringLiteral("res")),
                                              {QStringLiteral("press:54"), QStringLiteral("tap:49"), QStringLiteral("tap:55"),
                                               QStringLiteral("tap:55"), QStringLiteral("tap:42"), QStringLiteral("tap:42"),
                                               QStringLiteral("run:200"), QStringLiteral("objects")});
    EXPECT_EQ(game.exitCode, 0) << game.all().toStdString();
}

} // namespace
