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
    QString tableName() const { return field(TableNameField).toString(); }
    const platform::amf::Value& id() const { return field(IDField); }
    const platform::amf::Value& key() const { return field(KeyField); }
    const platform::amf::Value& value() const { return field(ValueField); }
    const platform::amf::Value& timeStamp() const { return field(TimeStampField); }
    // The event of a clear: no ID, key or value.
    bool isClear() const {
        return id().isNullOrUndefined() && key().isNullOrUndefined() && value().isNullOrUndefined();
    }

private:
    enum Field { EventIDField, TableNameField, IDField, KeyField, ValueField, TimeStampField, FieldCount };
    // Which of the fields a member's name is, or FieldCount for any other name.
    static Field fieldOf(const QString& name);
    const platform::amf::Value& field(Field f) const;

    // Strong handles for members held weakly, so every field reads as a normal value.
    platform::amf::MemberView m_members;
    const platform::amf::Value* m_fields[FieldCount] = {}; // the first member of each name
    int m_eventID = 0;
};

} // namespace roomapi
