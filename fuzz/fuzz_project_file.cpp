// Any bytes read as a project file end in a model or an Error. The program
// folder given in FUZZ_PROGRAM_DIR (set by scripts/fuzz) holds object files, so
// the re-imports are exercised too; they are read once and kept across inputs,
// as an editor keeps its objects. The model is then written out again.
#include "core/model/error.h"
#include "core/model/objectimport.h"
#include "core/model/projectfile.h"
#include "core/model/textfile.h"

#include <cstdint>
#include <cstdlib>

using namespace torvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString programDir = QString::fromLocal8Bit(std::getenv("FUZZ_PROGRAM_DIR"));
    static const QString projectDir = programDir + QStringLiteral("/none");
    static ObjectLibrary library(programDir, projectDir);
    try {
        TextReader in(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), QStringLiteral("project.prg"));
        Project p = readProjectFile(in, projectDir, library, nullptr);
        (void)projectFileBytes(p, QStringLiteral("fdgdf"));
    } catch (const Error &) {
    }
    return 0;
}
