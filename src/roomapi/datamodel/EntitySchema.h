#pragma once

#include "platform/amf/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace roomapi {

class EntityBase;
class EntityCollection;

enum class FieldType : quint8 {
    Int,
    Number,
    Boolean,
    String,
    Date,
    Any,      // stored as given
    Parent,   // the row its key names, set by linking
    Ref,      // a row the row's own code picks
    List,     // child list
    Stream,   // a speakers queue's played stream
    Reserved, // HXAPI and DynamicObj: no record sets them
};

enum class FieldAccess : quint8 {
    Replicated, // written by row events only
    Derived,    // written by the row's own code
    Client,     // written by the room's services
};

const char* fieldTypeName(FieldType type);

// One declared field of a row class, with the functions that reach it by name. The generated
// classes fill these in; a null function means the field cannot be reached that way.
struct FieldInfo {
    QString name;
    FieldType type = FieldType::Any;
    FieldAccess access = FieldAccess::Replicated;
    QString table;     // Parent, Ref, List: the table of the rows it holds
    QString sortField; // List: kept ascending by this field of its rows
    // Converts a record's value to the field's type and writes it; throws what the conversion raises.
    void (*assign)(EntityBase&, const platform::amf::Value&) = nullptr;
    // The field as an AMF value (scalar fields).
    platform::amf::Value (*read)(const EntityBase&) = nullptr;
    EntityBase* (*row)(const EntityBase&) = nullptr;
    void (*link)(EntityBase&, std::shared_ptr<EntityBase>) = nullptr;
    void (*release)(EntityBase&) = nullptr;                 // drops the row reference without a report
    EntityCollection* (*list)(const EntityBase&) = nullptr; // made on first use
    EntityCollection* (*existingList)(const EntityBase&) = nullptr; // null until then
};

// The declared fields of one table's row class.
class TableSchema {
public:
    using Factory = std::shared_ptr<EntityBase> (*)();

    TableSchema(QString name, int index, bool sealed, std::vector<FieldInfo> fields, Factory create);

    const QString& name() const { return m_name; }
    int index() const { return m_index; }
    bool sealed() const { return m_sealed; }
    const std::vector<FieldInfo>& fields() const { return m_fields; }
    const FieldInfo* field(const QString& name) const;
    std::shared_ptr<EntityBase> create() const { return m_create(); }
    // The declared fields that the key rule links to a parent.
    QStringList foreignKeys() const;

private:
    QString m_name;
    int m_index;
    bool m_sealed;
    std::vector<FieldInfo> m_fields;
    // Looked up for every field of every record: a small table keyed on the name's length and
    // ends, cheaper than hashing the whole text.
    static constexpr std::size_t kBuckets = 64;
    static std::size_t bucketOf(QStringView name);
    std::array<std::vector<const FieldInfo*>, kBuckets> m_buckets;
    Factory m_create;
};

// The 18 tables in top-down order (generated).
const std::vector<const TableSchema*>& roomTableSchemas();
const TableSchema* tableSchema(const QString& tableName);
bool isRoomTableName(QStringView name);

// The key rule, on whatever field name arrives: ends in "ID", is longer than 2 characters, and the
// name without the final "ID" is one of the 18 tables ("PermissionsID" is not).
bool isForeignKey(QStringView fieldName);
// The table a foreign key names: the name without "ID".
inline QString parentTableOf(const QString& key) {
    return key.left(key.size() - 2);
}

} // namespace roomapi
