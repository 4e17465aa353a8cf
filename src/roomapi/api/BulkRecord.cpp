#include "roomapi/api/BulkRecord.h"

namespace roomapi {

using platform::amf::Value;

namespace {

const QString kEventID = QStringLiteral("EventID");
const QString kTableName = QStringLiteral("TableName");
const QString kID = QStringLiteral("ID");
const QString kKey = QStringLiteral("Key");
const QString kValue = QStringLiteral("Value");
const QString kTimeStamp = QStringLiteral("TimeStamp");

} // namespace

BulkRecord::BulkRecord(const Value& record)
    : m_tableName(read(record, kTableName, TableNameField)), m_id(read(record, kID, IDField)),
      m_key(read(record, kKey, KeyField)), m_value(read(record, kValue, ValueField)),
      m_timeStamp(read(record, kTimeStamp, TimeStampField)) {
    if (const Value* eventID = record.find(kEventID))
        m_eventID = eventID->isWeak() ? eventID->strong().toInt() : eventID->toInt();
}

const Value* BulkRecord::read(const Value& record, const QString& name, Field field) {
    const Value* stored = record.find(name);
    if (stored && !stored->isWeak())
        return stored;
    // Only a record that refers back to a container holding it has a weak field.
    if (stored)
        m_held[field] = stored->strong();
    return &m_held[field];
}

} // namespace roomapi
