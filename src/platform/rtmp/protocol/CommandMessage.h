#pragma once

#include "platform/amf/Value.h"
#include "platform/rtmp/protocol/Message.h"

#include <QList>
#include <QString>
#include <memory>

namespace platform::rtmp {

// What a connection agreed in connect: AMF0 only, or AMF3 allowed as well.
enum class ObjectEncoding : quint8 { Amf0 = 0, Amf3 = 3 };

// A command message (types 20 and 17): name, transaction id, command object, arguments.
struct Command {
    QString name;
    double transactionId = 0;
    amf::Value commandObject = amf::Value::null();
    QList<amf::Value> args;
};

// A data message (types 18 and 15): handler name and arguments, no transaction id.
struct DataMessage {
    QString handler;
    QList<amf::Value> args;
};

bool isCommand(const Message& m); // type 20 or 17
bool isData(const Message& m);    // type 18 or 15

// Decoding keeps one AMF context for the whole payload (AMF3 values behind 0x11 may refer to
// earlier ones) and skips the format selector byte of the AMF3 forms. Throws FormatError naming the
// message type and stream and what was wrong.
Command decodeCommand(const Message& m);
// The same, handing out the decoder's tables of the message (its strings, objects and class traits)
// as well: letting go of a large message's takes as long as a good part of decoding it, so a caller
// may let them go later, with the values (see NetConnection::handle()).
Command decodeCommand(const Message& m, std::shared_ptr<const void>& decoded);
DataMessage decodeData(const Message& m);

// Amf0: type 20/18, every value AMF0. Amf3: type 17/15, the selector byte 00, name and transaction
// id as AMF0, the command object as AMF0, arguments as 11 + AMF3. No references are written.
Message encodeCommand(const Command& c, ObjectEncoding encoding, quint32 streamId = 0,
                      quint32 chunkStream = csid::Connection, quint32 timestamp = 0);
// connect goes out as type 20 whatever the encoding asked; with Amf3 its extra arguments travel as
// 11 + AMF3 inside it.
Message encodeConnect(const Command& c, ObjectEncoding argsEncoding);
Message encodeData(const DataMessage& d, ObjectEncoding encoding, quint32 streamId,
                   quint32 chunkStream = csid::Stream, quint32 timestamp = 0);

// The info object of a status report: {level, code, description}.
amf::Value statusObject(const QString& level, const QString& code, const QString& description = {});

} // namespace platform::rtmp
