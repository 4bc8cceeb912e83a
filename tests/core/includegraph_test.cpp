// The include graph of src/: inside each library no two files (a header and
// its source are one file here) and no two folders include each other in a
// loop; every project include names its library; app and cli depend on core,
// never the other way; the core includes no widget header.

#include "tests/support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// The library folders that are scanned under the root; the first segment of a path names its
// library.
const QStringList kLibraries = {QStringLiteral("core"), QStringLiteral("app"), QStringLiteral("cli")};

// The libraries each library may include.
const std::map<QString, QStringList> kMayInclude = {
    {QStringLiteral("core"), {QStringLiteral("core")}},
    {QStringLiteral("app"), {QStringLiteral("app"), QStringLiteral("core")}},
    {QStringLiteral("cli"), {QStringLiteral("cli"), QStringLiteral("core")}},
};

// One #include line of a file under the scanned root.
struct Include {
    // Path of the including file relative to the root, in the sorted order scanIncludes produces.
    QString file;    // "core/model/document.cpp", relative to the root
    // 1-based line number of the include within that file.
    int line = 0;
    // Text between the brackets or quotes, trimmed.
    QString target;  // as written: "core/model/project.h", "QWidget"
    // Whether the include used quotes rather than angle brackets; a quoted include must name a
    // project file.
    bool quoted = false;

    // Location used in every report line, prefixed with src/ because the scanned root is the src
    // folder.
    QString where() const { return QStringLiteral("src/%1:%2").arg(file).arg(line); }
    // Rebuilds the include as written, for example "core/model/project.h" with quotes or <QWidget>
    // with brackets.
    QString written() const { return quoted ? QLatin1Char('"') + target + QLatin1Char('"') : QLatin1Char('<') + target + QLatin1Char('>'); }
};

QString libraryOf(const QString &path)
{
    // First path segment: "core/model/project.h" gives "core"; a path without a slash such as
    // "QWidget" comes back whole, which isProjectInclude relies on.
    return path.section(QLatin1Char('/'), 0, 0);
}

// A header and its source are one unit: "core/model/document".
QString unitOf(const QString &path)
{
    // Strips the extension only when the last dot comes after the last slash:
    // "core/model/document.cpp" gives "core/model/document", while "QWidget", or a dot only inside
    // a folder name, leaves the path as it is.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? path.left(dot) : path;
}

QString folderOf(const QString &path)
{
    // Everything but the last segment: "core/model/document" gives "core/model", and "app/main"
    // gives "app".
    return path.section(QLatin1Char('/'), 0, -2);
}

// Every include of the .h and .cpp files of the libraries under `root` (the
// src folder), in file order.
std::vector<Include> scanIncludes(const QString &root)
{
    // Captures the opening bracket or quote and the target; the line must start with optional
    // blanks and '#', so a commented "// #include" line is not read, while "  #  include" is.
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    QStringList files;
    for (const QString &library : kLibraries) {
        // Only the three library folders are walked, so other folders of src/ are never read.
        QDirIterator it(QDir(root).filePath(library), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root).relativeFilePath(it.next());
    }
    // Sorting fixes the file order, and with it which include graphOf keeps as the first one
    // making an edge.
    files.sort();
    std::vector<Include> includes;
    for (const QString &file : files) {
        QFile f(QDir(root).filePath(file));
        // An unreadable file is reported as a test failure, but the scan goes on with the rest.
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << f.fileName().toStdString();
            continue;
        }
        // Splitting on '\n' alone leaves any '\r' at the line end, which the pattern ignores since
        // it does not anchor the end of the line.
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (int n = 0; n < lines.size(); ++n) {
            const QRegularExpressionMatch m = includeLine.match(QString::fromUtf8(lines[n]));
            if (m.hasMatch())
                includes.push_back({file, n + 1, m.captured(2).trimmed(), m.captured(1) == QLatin1String("\"")});
        }
    }
    return includes;
}

// Whether `target` names a file of one of the libraries.
bool isProjectInclude(const Include &include)
{
    // Needs both a library as first segment and a slash, so "core/model/a.h" counts while "pane.h"
    // or <QWidget> do not; an angle-bracket include of a library path counts as well.
    return kLibraries.contains(libraryOf(include.target)) && include.target.contains(QLatin1Char('/'));
}

// Includes that do not name their library, name no file under `root`, go
// against the direction of the libraries, or bring widgets into the core.
// `widgetHeaders` is the folder of Qt's widget headers (empty when unknown:
// then only <QtWidgets/...> counts).
QStringList includeProblems(const QString &root, const std::vector<Include> &includes, const QString &widgetHeaders)
{
    QStringList problems;
    for (const Include &i : includes) {
        const QString from = libraryOf(i.file);
        // A quoted include of anything but a library path is reported, and nothing more is checked
        // for it.
        if (i.quoted && !isProjectInclude(i)) {
            problems << QStringLiteral("%1: %2 does not name its library (core/, app/ or cli/)").arg(i.where(), i.written());
            continue;
        }
        if (isProjectInclude(i)) {
            // A project include must name an existing file under the root, and its library must be
            // one that the including library may use.
            if (!QFileInfo(QDir(root).filePath(i.target)).isFile())
                problems << QStringLiteral("%1: %2 is no file of src/").arg(i.where(), i.written());
            // from is always a key of kMayInclude, since scanIncludes reads only the three library
            // folders.
            const QStringList allowed = kMayInclude.at(from);
            if (!allowed.contains(libraryOf(i.target)))
                problems << QStringLiteral("%1: %2 includes %3; %2 may include only %4")
                                .arg(i.where(), from, i.written(), allowed.join(QStringLiteral("/, ")) + QLatin1Char('/'));
            continue;
        }
        // Any remaining include is a system one; it is a widget header when it names the QtWidgets
        // module or a file in it, or when a file of that name lies in widgetHeaders.
        const bool widget = i.target == QLatin1String("QtWidgets") || i.target.startsWith(QLatin1String("QtWidgets/"))
            || (!widgetHeaders.isEmpty() && QFileInfo(QDir(widgetHeaders).filePath(i.target)).isFile());
        // Widget headers are refused only in core; app and cli may include them.
        if (from == QLatin1String("core") && widget)
            problems << QStringLiteral("%1: %2 is a widget header; the core includes none").arg(i.where(), i.written());
    }
    return problems;
}

// The graph of units (or folders) by the includes between them, with the
// first include that makes each edge.
using Graph = std::map<QString, std::map<QString, Include>>;

Graph graphOf(const QString &root, const std::vector<Include> &includes, const std::function<QString(const QString &)> &node)
{
    Graph graph;
    for (const Include &i : includes) {
        const QString from = node(i.file);
        // Each including node is entered even when it has no edge, so that loopsOf can call
        // graph.at on every node.
        graph[from];
        // Non-project includes and targets that are no file make no edge; includeProblems reports
        // the latter.
        if (!isProjectInclude(i) || !QFileInfo(QDir(root).filePath(i.target)).isFile())
            continue;
        const QString to = node(i.target);
        // The target is entered too, since loopsOf and describeLoop look up the end of every edge
        // with at().
        graph[to];
        // A unit including its own header, such as document.cpp including document.h, would be an
        // edge to itself and is dropped, so no group ever comes from a single node.
        if (to != from)
            graph[from].emplace(to, i);
    }
    return graph;
}

// Groups of nodes that reach each other (Tarjan), only those of two or more.
std::vector<std::set<QString>> loopsOf(const Graph &graph)
{
    // index is the visit order of each node; low is the smallest index reachable back through
    // nodes still on the stack.
    std::map<QString, int> index, low;
    std::vector<QString> stack;
    std::set<QString> onStack;
    std::vector<std::set<QString>> groups;
    int next = 0;
    std::function<void(const QString &)> visit = [&](const QString &v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        // A node not yet visited is searched first and passes its low value up; a node still on
        // the stack closes a ring and lowers low to its index; finished nodes of other groups are
        // ignored.
        for (const auto &[w, include] : graph.at(v)) {
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.contains(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        // Only a node whose low equals its own index is the root of a group; it and the nodes
        // above it on the stack form that group.
        if (low[v] != index[v])
            return;
        std::set<QString> group;
        QString w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.insert(w);
        } while (w != v);
        // Single-node groups are no loops and are dropped.
        if (group.size() > 1)
            groups.push_back(group);
    };
    // std::map iterates the nodes in name order, so the groups and their order are the same on
    // every run.
    for (const auto &[v, edges] : graph) {
        if (!index.contains(v))
            visit(v);
    }
    return groups;
}

// One shortest ring through the first node of `group`, named node by node
// with the include that makes each step, and every node of the group when the
// ring leaves some out.
QString describeLoop(const Graph &graph, const std::set<QString> &group, const QString &what)
{
    // std::set yields the group's smallest name as start; the search stays inside the group and
    // stops at the first edge that returns to start, leaving last as the node before it.
    const QString start = *group.begin();
    std::map<QString, QString> parent;
    std::deque<QString> queue{start};
    QString last;
    while (!queue.empty() && last.isEmpty()) {
        const QString u = queue.front();
        queue.pop_front();
        for (const auto &[v, include] : graph.at(u)) {
            if (!group.contains(v))
                continue;
            if (v == start) {
                last = u;
                break;
            }
            // Breadth-first order, with the first parent kept for each node, makes the ring one of
            // the shortest back to start.
            if (!parent.contains(v)) {
                parent[v] = u;
                queue.push_back(v);
            }
        }
    }
    QStringList ring{start};
    // Walks the parents back from last, inserting each right after start. For "three files": start
    // is app/shell/dialog, the search goes dialog -> window -> pane, and pane -> dialog ends it,
    // giving dialog -> window -> pane -> dialog.
    for (QString v = last; v != start; v = parent.at(v))
        ring.insert(1, v);
    ring << start;
    QString text = QStringLiteral("loop of %1: %2").arg(what, ring.join(QStringLiteral(" -> ")));
    for (int n = 0; n + 1 < ring.size(); ++n) {
        // Each step names the include that graphOf stored on that edge.
        const Include &i = graph.at(ring[n]).at(ring[n + 1]);
        text += QStringLiteral("\n  %1 includes %2").arg(i.where(), i.written());
    }
    // The ring holds start twice, so it covers ring.size() - 1 nodes; when the group has more, all
    // of them are listed. For "two rings through one file" the group has 3 nodes, but the ring
    // events/pane -> window -> events/pane covers only 2.
    if (group.size() + 1 > std::size_t(ring.size())) {
        QStringList all;
        for (const QString &node : group)
            all << node;
        text += QStringLiteral("\n  the loop joins %1").arg(all.join(QStringLiteral(", ")));
    }
    return text;
}

QStringList loopProblems(const QString &root, const std::vector<Include> &includes)
{
    QStringList problems;
    // Loops are looked for twice: between units, and between the folders of those units, so two
    // folders that include each other through different files are reported even when no files form
    // a loop.
    const Graph files = graphOf(root, includes, unitOf);
    for (const std::set<QString> &group : loopsOf(files))
        problems << describeLoop(files, group, QStringLiteral("files"));
    const Graph folders = graphOf(root, includes, [](const QString &file) { return folderOf(unitOf(file)); });
    for (const std::set<QString> &group : loopsOf(folders))
        problems << describeLoop(folders, group, QStringLiteral("folders"));
    return problems;
}

QStringList allProblems(const QString &root, const QString &widgetHeaders)
{
    // One scan feeds both checks.
    const std::vector<Include> includes = scanIncludes(root);
    return includeProblems(root, includes, widgetHeaders) + loopProblems(root, includes);
}

} // namespace

TEST(IncludeGraph, SourcesKeepTheirLibrariesApartAndFreeOfLoops)
{
    // TORVANE_SOURCE_DIR comes from the build, so the check runs on the real src folder.
    const QString root = QStringLiteral(TORVANE_SOURCE_DIR "/src");
    const std::vector<Include> includes = scanIncludes(root);
    // The scan found the sources: each library includes its own headers.
    for (const QString &library : kLibraries) {
        EXPECT_TRUE(std::any_of(includes.begin(), includes.end(), [&](const Include &i) {
            return libraryOf(i.file) == library && libraryOf(i.target) == library;
        })) << "no include of src/" << library.toStdString() << " read under " << root.toStdString();
    }
    const QStringList problems =
        includeProblems(root, includes, QStringLiteral(TORVANE_QT_WIDGETS_DIR)) + loopProblems(root, includes);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The check itself, on small trees that each hold one fault.
TEST(IncludeGraph, NamesEachFaultWithItsPlace)
{
    // Each case writes a small src tree; expected holds parts of the report, matched as
    // substrings, and is empty for the tree that must give no report at all.
    const struct {
        const char *name;
        std::map<QString, QByteArray> files;
        QStringList expected;  // parts of the report; none for a sound tree
    } cases[] = {
        {"sound tree",
         {{"core/model/project.h", "#pragma once\n#include <QImage>\n"},
          {"core/model/project.cpp", "#include \"core/model/project.h\"\n"},
          {"core/level/renderer.h", "#include \"core/model/project.h\"\n"},
          {"app/level/pane.cpp", "#include \"core/level/renderer.h\"\n#include <QWidget>\n#include <QtWidgets/QDialog>\n"},
          {"app/main.cpp", "#include \"app/level/pane.h\"\n"},
          {"app/level/pane.h", "// #include \"app/main.h\" is only mentioned\n"},
          {"cli/main.cpp", "#include \"core/model/project.h\"\n"}},
         {}},
        {"two files",
         {{"core/model/a.h", "#pragma once\n#include \"core/model/b.h\"\n"},
          {"core/model/b.h", "#pragma once\n"},
          {"core/model/b.cpp", "#include \"core/model/b.h\"\n\n  #  include \"core/model/a.h\"\n"}},
         {"loop of files: core/model/a -> core/model/b -> core/model/a",
          "src/core/model/a.h:2 includes \"core/model/b.h\"", "src/core/model/b.cpp:3 includes \"core/model/a.h\""}},
        {"three files",
         {{"app/shell/window.cpp", "#include \"app/shell/window.h\"\n#include \"app/shell/pane.h\"\n"},
          {"app/shell/pane.cpp", "#include \"app/shell/dialog.h\"\n"},
          {"app/shell/dialog.cpp", "#include \"app/shell/window.h\"\n"},
          {"app/shell/window.h", ""}, {"app/shell/pane.h", ""}, {"app/shell/dialog.h", ""}},
         {"loop of files: app/shell/dialog -> app/shell/window -> app/shell/pane -> app/shell/dialog"}},
        {"two rings through one file",
         {{"app/shell/window.cpp", "#include \"app/level/pane.h\"\n#include \"app/events/pane.h\"\n"},
          {"app/level/pane.cpp", "#include \"app/shell/window.h\"\n"},
          {"app/events/pane.cpp", "#include \"app/shell/window.h\"\n"},
          {"app/shell/window.h", ""}, {"app/level/pane.h", ""}, {"app/events/pane.h", ""}},
         {"loop of files: app/events/pane -> app/shell/window -> app/events/pane",
          "the loop joins app/events/pane, app/level/pane, app/shell/window",
          "loop of folders: app/events -> app/shell -> app/events"}},
        {"two folders, no two files",
         {{"core/model/import.cpp", "#include \"core/objects/formats.h\"\n"},
          {"core/objects/formats.cpp", "#include \"core/model/text.h\"\n"},
          {"core/objects/formats.h", ""}, {"core/model/text.h", ""}},
         {"loop of folders: core/model -> core/objects -> core/model",
          "src/core/model/import.cpp:1 includes \"core/objects/formats.h\""}},
        {"include without its library",
         {{"app/level/pane.cpp", "#include <QLabel>\n#include \"pane.h\"\n"}, {"app/level/pane.h", ""}},
         {"src/app/level/pane.cpp:2: \"pane.h\" does not name its library"}},
        {"include of no file",
         {{"cli/main.cpp", "#include \"cli/args.h\"\n"}},
         {"src/cli/main.cpp:1: \"cli/args.h\" is no file of src/"}},
        {"core on the editor",
         {{"core/model/a.cpp", "#include \"app/common/hints.h\"\n"}, {"app/common/hints.h", ""}},
         {"src/core/model/a.cpp:1: core includes \"app/common/hints.h\"; core may include only core/"}},
        {"converter on the editor",
         {{"cli/main.cpp", "#include \"app/common/hints.h\"\n"}, {"app/common/hints.h", ""}},
         {"src/cli/main.cpp:1: cli includes \"app/common/hints.h\"; cli may include only cli/, core/"}},
        {"widgets in the core",
         {{"core/level/a.cpp", "#include <QImage>\n#include <QDialog>\n#include <QtWidgets/QWidget>\n"}},
         {"src/core/level/a.cpp:2: <QDialog> is a widget header", "src/core/level/a.cpp:3: <QtWidgets/QWidget> is a widget header"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = dir.filePath(QStringLiteral("src"));
        for (const auto &[path, text] : c.files) {
            const QString file = QDir(root).filePath(path);
            // The parent folders of each file are made before it is written.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        // Qt's widget headers, as far as these trees need them.
        const QString widgets = dir.filePath(QStringLiteral("QtWidgets"));
        ASSERT_TRUE(QDir().mkpath(widgets));
        for (const char *header : {"QWidget", "QDialog", "QLabel"}) {
            QFile f(QDir(widgets).filePath(QLatin1String(header)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }

        const QStringList problems = allProblems(root, widgets);
        const QString report = problems.join(QLatin1Char('\n'));
        // An empty expected list demands an empty report; otherwise the report may hold other
        // lines besides the expected parts.
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(problems.isEmpty()) << report.toStdString();
        }
        for (const QString &part : c.expected)
            EXPECT_TRUE(report.contains(part)) << "expected: " << part.toStdString() << "\nreport:\n" << report.toStdString();
    }
}
