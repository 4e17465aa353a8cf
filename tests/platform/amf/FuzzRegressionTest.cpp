// Inputs the fuzz targets found; each must hold the targets' invariants: decoding refuses or
// succeeds cleanly, and what decodes comes back equal through our own writer.

#include "support/Hex.h"

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/DecodeError.h"

#include <gtest/gtest.h>

using testsupport::hex;

using namespace platform::amf;

namespace {

QList<Value> decodePrefix(const QByteArray& bytes, bool amf0) {
    QList<Value> values;
    try {
        if (amf0) {
            Amf0Reader r(bytes);
            while (!r.atEnd())
                values << r.read();
        } else {
            Amf3Reader r(bytes);
            while (!r.atEnd())
                values << r.read();
        }
    } catch (const platform::FormatError&) {
    }
    return values;
}

} // namespace

TEST(AmfFuzzRegressions, Amf3RoundTrip) {
    const char* inputs[] = {
        // A vector of objects whose element type name is empty, then a dictionary marker that
        // refers to it: the writer used to put "*" in place of the empty name.
        "00 00 00 10 01 0B 01 11 00 01 02 03",
        // A cycle whose only strong owner a repeated key replaced, reached again by a later
        // reference: the reference came back as undefined once the reader was gone.
        "09 03 03 61 09 03 01 09 03 01 09 02 00 03 01 09 04",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        const QList<Value> values = decodePrefix(hex(input), false);
        Amf3Writer w({.references = true});
        for (const Value& v : values)
            w.write(v);
        EXPECT_EQ(Amf3Reader::decodeAll(w.data()), values);
    }
}
