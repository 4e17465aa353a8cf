/*
 * Answers questions about tables and fields by name: which schema a table has, which field a
 * schema declares, and whether a field name is a key to a parent row. The table lookups all draw
 * on roomTableSchemas(), so a name that passes isForeignKey also finds a schema.
 */
#include "roomapi/datamodel/EntitySchema.h"

namespace roomapi {

const char* fieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Int:
        return "int";
    case FieldType::Number:
        return "Number";
    case FieldType::Boolean:
        return "Boolean";
    case FieldType::String:
        return "String";
    case FieldType::Date:
        return "Date";
    case FieldType::Any:
        return "Object";
    case FieldType::Parent:
    case FieldType::Ref:
        return "row";
    case FieldType::List:
        return "EntityCollection";
    case FieldType::Stream:
        return "stream";
    case FieldType::Reserved:
        return "reserved field";
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn about an
    // unhandled new type.
    return "?";
}

TableSchema::TableSchema(QString name, int index, bool sealed, std::vector<FieldInfo> fields, Factory create)
    : m_name(std::move(name)), m_index(index), m_sealed(sealed), m_fields(std::move(fields)),
      m_create(create) {
    // Buckets point into m_fields, so that vector must not change afterwards.
    for (const FieldInfo& f : m_fields)
        m_buckets[bucketOf(f.name)].push_back(&f);
}

std::size_t TableSchema::bucketOf(QStringView name) {
    if (name.isEmpty())
        return 0;
    // "ID" gives 2*131 + 73*31 + 68 = 2593, bucket 33. Names alike in length and both ends
    // collide, hence the full comparison in field().
    return (std::size_t(name.size()) * 131 + name.front().unicode() * 31 + name.back().unicode()) % kBuckets;
}

const FieldInfo* TableSchema::field(const QString& name) const {
    for (const FieldInfo* f : m_buckets[bucketOf(name)])
        if (f->name == name)
            return f;
    return nullptr;
}

QStringList TableSchema::foreignKeys() const {
    QStringList keys;
    for (const FieldInfo& f : m_fields)
        if (isForeignKey(f.name))
            keys.append(f.name);
    return keys;
}

const TableSchema* tableSchema(const QString& tableName) {
    // Built once, on the first call; later lookups only read it.
    static const QHash<QString, const TableSchema*> byName = [] {
        QHash<QString, const TableSchema*> map;
        for (const TableSchema* s : roomTableSchemas())
            map.insert(s->name(), s);
        return map;
    }();
    return byName.value(tableName, nullptr);
}

bool isRoomTableName(QStringView name) {
    // Linear over 18 short names with the length tested first: no allocation on the hot path of
    // every record field.
    for (const TableSchema* s : roomTableSchemas())
        if (s->name().size() == name.size() && s->name() == name)
            return true;
    return false;
}

bool isForeignKey(QStringView fieldName) {
    // The length test runs first, so plain "ID" is no key.
    return fieldName.size() > 2 && fieldName.endsWith(u"ID") && isRoomTableName(fieldName.chopped(2));
}

} // namespace roomapi
