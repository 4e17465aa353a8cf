#pragma once

#include "platform/amf/Value.h"

#include <QList>
#include <QString>

namespace standin::media {

// One change of the room's tables as members receive it. Which of ID, Key and Value are null says
// what it does: all three null clears the table; ID and Value an added row (Value is the row);
// ID alone a removed row; all three the new value of one field.
struct RowEvent {
    enum class Kind { Clear, Add, Remove, Update };

    Kind kind = Kind::Clear;
    int eventId = 0;
    int table = 0;
    int id = 0;
    QString key;
    platform::amf::Value value = platform::amf::Value::null();
    double timeStamp = 0; // server clock, seconds

    // {EventID, TableName, ID, Key, Value, TimeStamp}: an element of a bulk.
    platform::amf::Value toRecord() const;
    // The five arguments of a single "UpdateEvent" call.
    QList<platform::amf::Value> toCallArgs() const;
};

} // namespace standin::media
