// The block after the levels, read behind fixed level blocks: any bytes there
// end in a model or an Error, and a model read is written out and read back to
// the same bytes. The levels are those of FUZZ_PROJECT_LEVELS (set by
// scripts/fuzz: a project file without its block), so that every input is
// spent on the block.
#include "core/model/error.h"
#include "core/model/objectimport.h"
#include "core/model/projectfile.h"
#include "core/model/textfile.h"

#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace torvane;

namespace {

QByteArray levelBlocks()
{
    QFile f(QString::fromLocal8Bit(std::getenv("FUZZ_PROJECT_LEVELS")));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "FUZZ_PROJECT_LEVELS names no readable file\n");
        std::abort();
    }
    return f.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString programDir = QString::fromLocal8Bit(std::getenv("FUZZ_PROGRAM_DIR"));
    static const QString projectDir = programDir + QStringLiteral("/none");
    static ObjectLibrary library(programDir, projectDir);
    static const QByteArray levels = levelBlocks();
    QByteArray bytes = levels;
    bytes.append(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Project p;
    try {
        TextReader in(bytes, QStringLiteral("project.prg"));
        p = readProjectFile(in, projectDir, library, nullptr);
    } catch (const Error &) {
        return 0;
    }
    // What was read is what is written: writing and reading again changes nothing.
    QByteArray written;
    try {
        written = projectFileBytes(p, QStringLiteral("fdgdf"));
    } catch (const Error &) {
        return 0; // a text the file cannot hold is refused when saving
    }
    TextReader again(written, QStringLiteral("again.prg"));
    const QByteArray rewritten = projectFileBytes(readProjectFile(again, projectDir, library, nullptr), QStringLiteral("fdgdf"));
    if (rewritten != written) {
        std::fprintf(stderr, "a project written and read back is written differently\n");
        std::abort();
    }
    return 0;
}
