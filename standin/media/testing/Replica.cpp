/*
 * Keeps a client-side copy of the room's tables from row records and notes what does not fit.
 * Single calls and bulks both end in apply(), which tells clear, add, remove and field update
 * apart by which of ID, Key and Value are null. Adds and foreign key updates are checked against
 * the rows held at that moment, so the order of the records matters. Problems are collected as
 * text and never stop the processing. A separate function checks the order of a key frame's
 * records without building a replica.
 */
#include "Replica.h"

#include <QSet>

namespace standin::media::testing {

using platform::amf::Value;

namespace {

bool isNull(const Value& v) {
    return v.isNullOrUndefined();
}

// The parent table a field names, by the client's rule, or empty.
QString parentTableOf(const QString& field) {
    // "RoomMemberID" loses its last two characters and gives "RoomMember", a known table.
    // "SessionID" gives "Session", which is not one, so the field counts as plain data. The length
    // check keeps a row's own "ID" from being taken for a foreign key.
    if (field.size() <= 2 || !field.endsWith(QLatin1String("ID")))
        return {};
    const QString stem = field.left(field.size() - 2);
    return Replica::tableNames().contains(stem) ? stem : QString();
}

int keyValue(const Value& v) {
    // Keys may come as text or as numbers. Text that is not a number gives 0, which the callers
    // treat as naming no parent.
    return v.isString() ? v.toString().toInt() : v.toInt();
}

} // namespace

const QStringList& Replica::tableNames() {
    static const QStringList names{"Settings",
                                   "Room",
                                   "Group",
                                   "RoomMember",
                                   "Group_RoomMember",
                                   "ChatChannel",
                                   "FMSStream",
                                   "SpeakersQueue",
                                   "Recording",
                                   "FMSStreamRecording",
                                   "Mic",
                                   "Cam",
                                   "Asset",
                                   "Cursor",
                                   "TextMessage",
                                   "Speaker",
                                   "RoomMember_ChatChannel",
                                   "Whiteboard"};
    return names;
}

// Only notes missing parents; the row is kept either way. A TextMessage row 7 with RoomMemberID 3,
// while no RoomMember 3 is held, adds "TextMessage row 7: no RoomMemberID 3".
void Replica::checkParents(const QString& table, const Value& row) {
    for (const auto& [field, value] : row.members()) {
        const QString parent = parentTableOf(field);
        const int id = keyValue(value);
        if (parent.isEmpty() || id <= 0)
            continue;
        // Looked up in place: a copy of the parent table for every row made the load run time
        // its own copying.
        const auto rows = m_tables.constFind(parent);
        if (rows == m_tables.constEnd() || !rows->count(id))
            m_errors.append(
                QStringLiteral("%1 row %2: no %3 %4").arg(table).arg(row["ID"].toInt()).arg(field).arg(id));
    }
}

void Replica::apply(const Value& record) {
    ++m_applied;
    const QString table = record["TableName"].toString();
    // Records for unknown tables are counted in m_applied but otherwise ignored.
    if (!tableNames().contains(table))
        return;
    const Value id = record["ID"];
    const Value key = record["Key"];
    const Value value = record["Value"];
    // This reference stays valid through checkParents(), which looks tables up with constFind and
    // so neither inserts into the map nor detaches it.
    Rows& rows = m_tables[table];
    if (isNull(id) && isNull(key) && isNull(value)) {
        rows.clear();
        return;
    }
    if (isNull(id))
        return;
    const int rowId = id.toString().toInt();
    if (isNull(key) && !isNull(value)) {
        if (!value.hasMembers()) {
            m_errors.append(QStringLiteral("%1 add without a row").arg(table));
            return;
        }
        // Checked before the row is stored, so a new row cannot serve as its own parent.
        checkParents(table, value);
        // A copy of its own, so that nothing the sender keeps changes it.
        rows[value["ID"].toInt()] = Value::object(value.members());
        return;
    }
    if (isNull(key) && isNull(value)) {
        // Removing an absent row does nothing, and rows that still name the removed one are not
        // looked for.
        rows.erase(rowId);
        return;
    }
    if (isNull(value))
        return;
    auto it = rows.find(rowId);
    if (it == rows.end()) {
        m_errors.append(QStringLiteral("%1 row %2 missing for %3").arg(table).arg(rowId).arg(key.toString()));
        return;
    }
    QList<Value::Member> fields = it->second.members();
    bool found = false;
    for (auto& f : fields)
        if (f.first == key.toString()) {
            f.second = value;
            found = true;
        }
    if (!found)
        fields.append({key.toString(), value});
    it->second = Value::object(fields);
    // Only a changed foreign key calls for a new check, but that check covers the whole row, so
    // another parent still missing from it is noted again.
    if (!parentTableOf(key.toString()).isEmpty())
        checkParents(table, it->second);
}

void Replica::applyCall(const QList<Value>& args) {
    apply(Value::object({{"EventID", args.value(0)},
                         {"TableName", args.value(1)},
                         {"ID", args.value(2)},
                         {"Key", args.value(3)},
                         {"Value", args.value(4)}}));
}

void Replica::applyBulk(const Value& records) {
    // One clear record is enough to make the bulk a key frame, and a bulk counts once however many
    // tables it clears: 18 clears add 1. A clear that comes through applyCall() does not count.
    bool keyFrame = false;
    for (const Value& r : records.elements()) {
        keyFrame = keyFrame || (isNull(r["ID"]) && isNull(r["Key"]) && isNull(r["Value"]));
        apply(r);
    }
    if (keyFrame)
        ++m_keyFrames;
}

QStringList Replica::differences(const Replica& other) const {
    QStringList out;
    for (const QString& t : tableNames()) {
        const Rows mine = rows(t);
        const Rows theirs = other.rows(t);
        for (const auto& [id, row] : mine) {
            auto it = theirs.find(id);
            if (it == theirs.end())
                out.append(QStringLiteral("%1 %2 only here").arg(t).arg(id));
            else if (!(it->second == row))
                out.append(QStringLiteral("%1 %2: %3 vs %4")
                               .arg(t)
                               .arg(id)
                               .arg(row.toDebugString(), it->second.toDebugString()));
        }
        for (const auto& [id, row] : theirs)
            if (!mine.count(id))
                out.append(QStringLiteral("%1 %2 only there").arg(t).arg(id));
    }
    return out;
}

// Walks the records once, in order. A table has to be cleared before its own first row, but clears
// and rows of different tables may alternate. If a TextMessage naming RoomMember 3 precedes that
// member's row, the message is reported even though the member follows. An empty list reports each
// of the 18 tables as not cleared.
QStringList parentBeforeChildViolations(const QList<Value>& records) {
    QStringList out;
    QSet<QString> cleared;
    QSet<QPair<QString, int>> present;
    for (const Value& r : records) {
        const QString table = r["TableName"].toString();
        const Value value = r["Value"];
        if (isNull(r["ID"]) && isNull(r["Key"]) && isNull(value)) {
            cleared.insert(table);
            continue;
        }
        if (!isNull(r["Key"]) || !value.hasMembers())
            continue;
        if (!cleared.contains(table))
            out.append(QStringLiteral("%1 row %2 added before its table was cleared")
                           .arg(table)
                           .arg(value["ID"].toInt()));
        for (const auto& [field, v] : value.members()) {
            const QString parent = parentTableOf(field);
            const int id = keyValue(v);
            if (!parent.isEmpty() && id > 0 && !present.contains({parent, id}))
                out.append(QStringLiteral("%1 row %2 names %3 %4 before it came")
                               .arg(table)
                               .arg(value["ID"].toInt())
                               .arg(field)
                               .arg(id));
        }
        // Added after the fields are checked, so a row does not count as its own parent.
        present.insert({table, value["ID"].toInt()});
    }
    for (const QString& t : Replica::tableNames())
        if (!cleared.contains(t))
            out.append(QStringLiteral("%1 is not cleared").arg(t));
    return out;
}

} // namespace standin::media::testing
