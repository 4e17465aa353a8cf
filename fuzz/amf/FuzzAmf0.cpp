// AMF0 reader (with its AMF3 switch) on arbitrary bytes: it may refuse them, but never crash, hang
// or leak; whatever it accepts can be written by our writer and read back.

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/core/Error.h"

#include <cstdint>
#include <cstdlib>

using namespace platform::amf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<Value> values;
    try {
        Amf0Reader reader(bytes);
        while (!reader.atEnd())
            values << reader.read();
    } catch (const platform::FormatError&) {
    }
    for (const Value& v : values) {
        (void)v.toDebugString();
        (void)v.toVariant();
    }
    for (bool references : {false, true}) {
        Amf0Writer writer({.references = references});
        try {
            for (const Value& v : values)
                writer.write(v);
        } catch (const platform::ArgumentError&) {
            continue; // a cycle without references, or a name too long for AMF0
        }
        // Kinds AMF0 lacks change on the way (an AMF3 array becomes an ECMA array), but what we
        // write must always read back.
        try {
            if (Amf0Reader::decodeAll(writer.data()).size() != values.size())
                std::abort();
        } catch (const platform::FormatError&) {
            std::abort();
        }
    }
    return 0;
}
