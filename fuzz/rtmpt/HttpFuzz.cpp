// The RTMPT tunnel's HTTP parser on hostile bytes, as requests (server side) and as responses
// (client side), fed in two pieces split where the input says so.
#include "platform/rtmp/rtmpt/HttpParser.h"

#include <cstddef>
#include <cstdint>

using platform::rtmp::HttpParser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype split = bytes.isEmpty() ? 0 : qsizetype(data[0]) % (bytes.size() + 1);
    for (auto kind : {HttpParser::Kind::Request, HttpParser::Kind::Response}) {
        HttpParser parser(kind, 64 * 1024);
        if (parser.feed(bytes.left(split)))
            parser.feed(bytes.mid(split));
        while (auto message = parser.take())
            (void)message->body.size();
    }
    return 0;
}
