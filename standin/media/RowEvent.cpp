#include "RowEvent.h"

#include "TableSchema.h"

namespace standin::media {

using platform::amf::Value;

namespace {
Value idText(const RowEvent& e) {
    return e.kind == RowEvent::Kind::Clear ? Value::null() : Value(QString::number(e.id));
}
Value keyText(const RowEvent& e) {
    return e.kind == RowEvent::Kind::Update ? Value(e.key) : Value::null();
}
Value valueOf(const RowEvent& e) {
    return e.kind == RowEvent::Kind::Add || e.kind == RowEvent::Kind::Update ? e.value : Value::null();
}
} // namespace

Value RowEvent::toRecord() const {
    return Value::object({{"EventID", eventId},
                          {"TableName", tableName(table)},
                          {"ID", idText(*this)},
                          {"Key", keyText(*this)},
                          {"Value", valueOf(*this)},
                          {"TimeStamp", timeStamp}});
}

QList<Value> RowEvent::toCallArgs() const {
    return {eventId, tableName(table), idText(*this), keyText(*this), valueOf(*this)};
}

} // namespace standin::media
