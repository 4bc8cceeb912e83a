// torvane-make-demo <folder>: writes the demo project (examples/demo) into a
// new folder. To refresh the committed demo after a change of the formats or
// of the demo itself:
//
//     rm -r examples/demo/objects examples/demo/project.prg examples/demo/interface.cfg
//     build/bin/torvane-make-demo examples/demo

#include "tests/game/demoproject.h"
#include "core/model/error.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fputs("usage: torvane-make-demo <new project folder>\n", stderr);
        return 2;
    }
    try {
        demo::writeProject(args.first());
    } catch (const torvane::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
