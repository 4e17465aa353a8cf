// The readers of the site web service's replies on hostile bytes: each may only give its record or
// refuse with a message, never crash or grow without bound. The first byte picks the reader.
#include "app/FeedReader.h"
#include "app/FormVariables.h"
#include "app/Hero.h"
#include "app/Sites.h"
#include "app/XmlTree.h"

#include <cstddef>
#include <cstdint>

using namespace app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QString error;
    switch (data[0] % 3) {
    case 0:
        if (auto sites = Sites::fromJson(bytes, &error)) {
            sites->setSearchText(QStringLiteral("a"));
            sites->filterList();
        }
        break;
    case 1:
        if (auto hero = Hero::fromReply(bytes, &error))
            FormVariables::encode(*FormVariables::decode(bytes));
        break;
    default:
        if (auto root = XmlTree::parse(bytes, &error))
            FeedReader::entries(*root);
        break;
    }
    return 0;
}
