#pragma once

#include "RowEvent.h"
#include "TableSchema.h"

#include "platform/amf/Value.h"

#include <QList>
#include <array>
#include <functional>
#include <map>

namespace standin::media {

// The server's copy of one room: 18 tables of rows, each row an ordered AMF object (ID first, then
// every declared field). It is the only writer: each change is checked against the schema (known
// fields, convertible values, parents that exist) and recorded as a RowEvent, to be sent to the
// members in the order made. Rows are never changed in place, so an event once made keeps its
// value however the row changes later.
class RoomTables {
public:
    using Fields = QList<platform::amf::Value::Member>;
    using Rows = std::map<int, platform::amf::Value>; // by ID; IDs only grow, so also arrival order

    // `now`: the server clock in seconds, stamped on every event.
    explicit RoomTables(std::function<double()> now);

    // Adds a row from the fields given (the others take their defaults) and returns its ID.
    // Raises ArgumentError for an unknown field, a value its field cannot take, or a foreign key
    // naming no row; nothing changes then.
    int add(int table, const Fields& fields);
    // Sets one field; false (and no event) when it already holds that value. Raises ArgumentError
    // for a missing row, an unknown field, a bad value or a missing parent.
    bool update(int table, int id, const QString& field, const platform::amf::Value& value);
    // Removes a row and first what hangs on it: child rows are removed, or have their key set to 0
    // where the schema keeps them. Nothing when there is no such row.
    void remove(int table, int id);
    // Empties every table, children first, as clear events.
    void clearAll();

    platform::amf::Value row(int table, int id) const; // undefined when there is none
    bool contains(int table, int id) const;
    const Rows& rows(int table) const { return m_tables[size_t(table)]; }
    // IDs of the rows of `table` whose `field` equals `value`, ascending.
    QList<int> find(int table, const QString& field, const platform::amf::Value& value) const;

    bool hasChanges() const { return !m_changes.isEmpty(); }
    QList<RowEvent> takeChanges();
    // What makes a replica equal to these tables from any state: every table cleared (children
    // first), then every row added, tables top-down and rows by ID, so parents come first.
    QList<RowEvent> keyFrame() const;
    int lastEventId() const { return m_nextEventId - 1; }

    // The value as the field's type holds it, or undefined when it cannot be converted.
    static platform::amf::Value convert(FieldType type, const platform::amf::Value& value);
    // The value a field takes when an add does not give it.
    static platform::amf::Value defaultValue(FieldType type);

private:
    RowEvent event(RowEvent::Kind kind, int table, int id, int eventId) const;
    void checkParent(int table, const FieldSpec& field, const platform::amf::Value& value) const;
    static int keyOf(const platform::amf::Value& value);

    std::function<double()> m_now;
    std::array<Rows, table::Count> m_tables;
    std::array<int, table::Count> m_nextId{};
    int m_nextEventId = 1;
    QList<RowEvent> m_changes;
};

} // namespace standin::media
