#pragma once

#include "BoundedLog.h"
#include "platform/amf/Value.h"

#include <QList>
#include <QString>

namespace standin::gateways {

namespace amf = platform::amf;

// One remoting call as the gateway received it.
struct CallRecord {
    QString operation;           // "AssetsService.GetFiles"
    QList<amf::Value> arguments; // as decoded
    quint16 envelopeVersion = 0; // 0: AMF0 client, 3: AMF3 client
    bool truncated = false;      // arguments were cut to keep the log's bound
    qint64 cost = 0;             // what the record holds, as valueCost() counts
};

// Every call received so far, oldest first, bounded as BoundedLog says.
class CallLog : public BoundedLog<CallRecord> {
public:
    QList<CallRecord> matching(const QString& operation) const {
        return where([&](const CallRecord& r) { return r.operation == operation; });
    }
};

} // namespace standin::gateways
