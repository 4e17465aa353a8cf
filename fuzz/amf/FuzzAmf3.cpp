// AMF3 reader on arbitrary bytes: it may refuse them, but never crash, hang or leak; whatever it
// accepts survives the rest of the library and comes back equal after our own writer.

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/core/Error.h"

#include <cstdint>
#include <cstdlib>

using namespace platform::amf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<Value> values;
    try {
        Amf3Reader reader(bytes);
        while (!reader.atEnd())
            values << reader.read();
    } catch (const platform::FormatError&) {
    }
    for (const Value& v : values) {
        (void)v.toDebugString();
        (void)v.toVariant();
        (void)v.toString();
    }
    Amf3Writer writer({.references = true});
    for (const Value& v : values)
        writer.write(v);
    const QList<Value> again = Amf3Reader::decodeAll(writer.data());
    if (again.size() != values.size())
        std::abort();
    for (qsizetype i = 0; i < values.size(); ++i)
        if (!(again[i] == values[i]))
            std::abort();
    return 0;
}
