#include "RoomTables.h"

#include "platform/core/Error.h"

#include <cmath>

namespace standin::media {

using platform::ArgumentError;
using platform::amf::Value;

RoomTables::RoomTables(std::function<double()> now) : m_now(std::move(now)) {
    m_nextId.fill(1);
}

Value RoomTables::defaultValue(FieldType type) {
    switch (type) {
    case FieldType::Int:
        return 0;
    case FieldType::Number:
        return 0.0;
    case FieldType::Bool:
        return false;
    case FieldType::String:
        return QString();
    case FieldType::Date:
        return Value::date(0);
    case FieldType::Any:
        return Value::null();
    case FieldType::KeyText:
        return QStringLiteral("0");
    }
    return Value::null();
}

Value RoomTables::convert(FieldType type, const Value& v) {
    switch (type) {
    case FieldType::Int:
        if (v.isNumber() && std::isfinite(v.toDouble()) && std::abs(v.toDouble()) < 2147483648.0)
            return v.toInt();
        return {};
    case FieldType::Number:
        if (v.isNumber())
            return v.toDouble();
        return {};
    case FieldType::Bool:
        return v.isBool() ? v : Value();
    case FieldType::String:
        return v.isString() ? v : Value();
    case FieldType::Date:
        if (v.isDate())
            return v;
        if (v.isNumber() && std::isfinite(v.toDouble()))
            return Value::date(v.toDouble());
        return {};
    case FieldType::Any:
        return v.isUndefined() ? Value::null() : v;
    case FieldType::KeyText: {
        bool ok = false;
        const int n = v.isString() ? v.toString().toInt(&ok) : v.toInt(&ok);
        return ok && (!v.isDouble() || v.toDouble() == double(n)) ? Value(QString::number(n)) : Value();
    }
    }
    return {};
}

int RoomTables::keyOf(const Value& v) {
    return v.isString() ? v.toString().toInt() : v.toInt();
}

void RoomTables::checkParent(int t, const FieldSpec& f, const Value& v) const {
    const int parentId = keyOf(v);
    if (parentId > 0 && !contains(f.parent, parentId))
        throw ArgumentError(QStringLiteral("No %1 row %2 for %3.%4")
                                .arg(tableName(f.parent))
                                .arg(parentId)
                                .arg(tableName(t), f.name));
}

RowEvent RoomTables::event(RowEvent::Kind kind, int t, int id, int eventId) const {
    RowEvent e;
    e.kind = kind;
    e.eventId = eventId;
    e.table = t;
    e.id = id;
    e.timeStamp = m_now();
    return e;
}

int RoomTables::add(int t, const Fields& fields) {
    const TableSpec& spec = roomSchema()[size_t(t)];
    QList<Value> values;
    for (const FieldSpec& f : spec.fields)
        values.append(defaultValue(f.type));
    for (const auto& [name, given] : fields) {
        const int i = spec.fieldIndex(name);
        if (i < 0)
            throw ArgumentError(QStringLiteral("%1 has no field %2").arg(spec.name, name));
        const Value v = convert(spec.fields[i].type, given);
        if (v.isUndefined())
            throw ArgumentError(QStringLiteral("Bad value for %1.%2").arg(spec.name, name));
        if (spec.fields[i].isForeignKey())
            checkParent(t, spec.fields[i], v);
        values[i] = v;
    }
    const int id = m_nextId[size_t(t)]++;
    QList<Value::Member> members{{QStringLiteral("ID"), id}};
    for (int i = 0; i < spec.fields.size(); ++i)
        members.append({spec.fields[i].name, values[i]});
    const Value row = Value::object(members);
    m_tables[size_t(t)].emplace(id, row);
    RowEvent e = event(RowEvent::Kind::Add, t, id, m_nextEventId++);
    e.value = row;
    m_changes.append(std::move(e));
    return id;
}

bool RoomTables::update(int t, int id, const QString& field, const Value& given) {
    const TableSpec& spec = roomSchema()[size_t(t)];
    auto it = m_tables[size_t(t)].find(id);
    if (it == m_tables[size_t(t)].end())
        throw ArgumentError(QStringLiteral("No %1 row %2").arg(spec.name).arg(id));
    const FieldSpec* f = spec.field(field);
    if (!f)
        throw ArgumentError(QStringLiteral("%1 has no field %2").arg(spec.name, field));
    const Value v = convert(f->type, given);
    if (v.isUndefined() || v.isNull())
        throw ArgumentError(QStringLiteral("Bad value for %1.%2").arg(spec.name, field));
    if (f->isForeignKey())
        checkParent(t, *f, v);
    if (it->second[field] == v)
        return false;
    // A new object: events already made keep the row as it was.
    QList<Value::Member> members = it->second.members();
    for (auto& m : members)
        if (m.first == field)
            m.second = v;
    it->second = Value::object(members);
    RowEvent e = event(RowEvent::Kind::Update, t, id, m_nextEventId++);
    e.key = field;
    e.value = v;
    m_changes.append(std::move(e));
    return true;
}

void RoomTables::remove(int t, int id) {
    if (!contains(t, id))
        return;
    const auto& schema = roomSchema();
    // Children sit in later tables; the latest first, so grandchildren go before their parents.
    for (int c = table::Count - 1; c > t; --c) {
        for (const FieldSpec& f : schema[size_t(c)].fields) {
            if (f.parent != t)
                continue;
            const QList<int> children = find(c, f.name, convert(f.type, Value(id)));
            for (auto child = children.crbegin(); child != children.crend(); ++child) {
                if (f.onParentRemoved == OnParentRemoved::SetZero)
                    update(c, *child, f.name, 0);
                else
                    remove(c, *child);
            }
        }
    }
    m_tables[size_t(t)].erase(id);
    m_changes.append(event(RowEvent::Kind::Remove, t, id, m_nextEventId++));
}

void RoomTables::clearAll() {
    for (int t = table::Count - 1; t >= 0; --t) {
        m_tables[size_t(t)].clear();
        m_changes.append(event(RowEvent::Kind::Clear, t, 0, m_nextEventId++));
    }
}

Value RoomTables::row(int t, int id) const {
    auto it = m_tables[size_t(t)].find(id);
    return it == m_tables[size_t(t)].end() ? Value() : it->second;
}

bool RoomTables::contains(int t, int id) const {
    return m_tables[size_t(t)].count(id) != 0;
}

QList<int> RoomTables::find(int t, const QString& field, const Value& value) const {
    QList<int> out;
    for (const auto& [id, row] : m_tables[size_t(t)])
        if (row[field] == value)
            out.append(id);
    return out;
}

QList<RowEvent> RoomTables::takeChanges() {
    QList<RowEvent> out;
    out.swap(m_changes);
    return out;
}

QList<RowEvent> RoomTables::keyFrame() const {
    // Its records stand for the state after the last change made.
    const int at = lastEventId();
    QList<RowEvent> out;
    for (int t = table::Count - 1; t >= 0; --t)
        out.append(event(RowEvent::Kind::Clear, t, 0, at));
    for (int t = 0; t < table::Count; ++t) {
        for (const auto& [id, row] : m_tables[size_t(t)]) {
            RowEvent e = event(RowEvent::Kind::Add, t, id, at);
            e.value = row;
            out.append(std::move(e));
        }
    }
    return out;
}

} // namespace standin::media
