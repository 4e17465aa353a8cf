// A speaker's "onVideoInfo" message as any peer may send it: the message's object decoded as AMF0,
// handed to the receiver's metadata object and laid out in a box whose width is picked by the
// first byte. Whatever arrives, it never crashes, hangs or leaks.

#include "platform/amf/Amf0Reader.h"
#include "platform/core/Error.h"
#include "ui/room/NetStreamSizeInfo.h"

#include <cstdint>

using namespace platform::amf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int width = int(data[0]) * 8;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QList<Value> args;
    try {
        Amf0Reader reader(bytes);
        while (!reader.atEnd() && args.size() < 4)
            args << reader.read();
    } catch (const platform::FormatError&) {
    }
    ui::room::NetStreamSizeInfo info;
    (void)info.invoke(ui::room::NetStreamSizeInfo::ON_VIDEO_INFO, args);
    if (info.isInitialized())
        info.calculate(width);
    (void)info.createMetaDataObject();
    return 0;
}
