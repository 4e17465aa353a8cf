#include "roomapi/api/BulkRecord.h"

#include <cstddef>

namespace roomapi {

using platform::amf::Value;

namespace {

// Whether a name of the field's length is the field's: a few characters, compared in place.
template <std::size_t N> bool sameText(const QString& name, const char16_t (&field)[N]) {
    const QChar* text = name.constData();
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (text[i].unicode() != field[i])
            return false;
    return true;
}

} // namespace

BulkRecord::BulkRecord(const Value& record) : m_members(record) {
    // One pass over the members instead of a search per field: every record of a key frame is read.
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        const Field f = fieldOf(m_members.name(i));
        if (f != FieldCount && !m_fields[f])
            m_fields[f] = &m_members.value(i); // the first of a name, as a lookup by name finds
    }
    if (m_fields[EventIDField])
        m_eventID = m_fields[EventIDField]->toInt();
}

BulkRecord::Field BulkRecord::fieldOf(const QString& name) {
    // The names differ in length but for two of them, so one comparison of text settles it.
    const auto is = [&name](const auto& field) { return sameText(name, field); };
    switch (name.size()) {
    case 2:
        return is(u"ID") ? IDField : FieldCount;
    case 3:
        return is(u"Key") ? KeyField : FieldCount;
    case 5:
        return is(u"Value") ? ValueField : FieldCount;
    case 7:
        return is(u"EventID") ? EventIDField : FieldCount;
    case 9:
        if (is(u"TableName"))
            return TableNameField;
        return is(u"TimeStamp") ? TimeStampField : FieldCount;
    default:
        return FieldCount;
    }
}

const Value& BulkRecord::field(Field f) const {
    static const Value absent;
    return m_fields[f] ? *m_fields[f] : absent;
}

} // namespace roomapi
