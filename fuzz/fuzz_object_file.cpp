// Any bytes read as an object file end in an object or an Error; the result
// is written back to make sure what was read can always be saved.
#include "core/model/error.h"
#include "core/model/textfile.h"
#include "core/model/objectfiles.h"

#include <cstdint>

using namespace torvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        TextReader in(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), QStringLiteral("fuzz.ob"));
        auto obj = readObjectFile(in);
        if (!obj)
            return 0;
        if (auto *o = std::get_if<BackgroundObject>(&*obj))
            (void)backgroundObjectBytes(QStringLiteral("f.obf"), *o);
        else if (auto *o = std::get_if<ActiveObject>(&*obj))
            (void)activeObjectBytes(QStringLiteral("f.oba"), *o);
        else if (auto *o = std::get_if<BarObject>(&*obj))
            (void)barObjectBytes(QStringLiteral("f.obl"), *o);
        else if (auto *o = std::get_if<TextObject>(&*obj))
            (void)textObjectBytes(*o);
    } catch (const Error &) {
    }
    return 0;
}
