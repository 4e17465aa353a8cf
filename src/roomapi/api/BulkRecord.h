#pragma once

#include "platform/amf/Value.h"

#include <QString>

namespace roomapi {

// The fields of one record of an "UpdateEventBulk", read in place: a key frame brings tens of
// thousands of them, and copying each field out costs more than finding it. Valid while the
// record lives and is not changed.
class BulkRecord {
public:
    explicit BulkRecord(const platform::amf::Value& record);
    BulkRecord(const BulkRecord&) = delete; // points into itself
    BulkRecord& operator=(const BulkRecord&) = delete;

    int eventID() const { return m_eventID; }
    QString tableName() const { return m_tableName->toString(); }
    const platform::amf::Value& id() const { return *m_id; }
    const platform::amf::Value& key() const { return *m_key; }
    const platform::amf::Value& value() const { return *m_value; }
    const platform::amf::Value& timeStamp() const { return *m_timeStamp; }
    // The event of a clear: no ID, key or value.
    bool isClear() const {
        return m_id->isNullOrUndefined() && m_key->isNullOrUndefined() && m_value->isNullOrUndefined();
    }

private:
    enum Field { TableNameField, IDField, KeyField, ValueField, TimeStampField, FieldCount };
    const platform::amf::Value* read(const platform::amf::Value& record, const QString& name, Field field);

    platform::amf::Value
        m_held[FieldCount]; // a field held weakly, made strong; an absent one stays undefined
    int m_eventID = 0;
    const platform::amf::Value* m_tableName;
    const platform::amf::Value* m_id;
    const platform::amf::Value* m_key;
    const platform::amf::Value* m_value;
    const platform::amf::Value* m_timeStamp;
};

} // namespace roomapi
