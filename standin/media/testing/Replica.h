#pragma once

#include "platform/amf/Value.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <map>

namespace standin::media::testing {

// A member's copy of the room as a plain client keeps it, written apart from the server's tables
// so that the two can disagree: row events applied by their null patterns, foreign keys found by
// their names (a field ending in "ID" whose stem is a table), every inconsistency noted.
class Replica {
public:
    using Rows = std::map<int, platform::amf::Value>;

    static const QStringList& tableNames(); // the 18, top-down

    // One record of a bulk: {EventID, TableName, ID, Key, Value[, TimeStamp]}.
    void apply(const platform::amf::Value& record);
    // The five arguments of "UpdateEvent".
    void applyCall(const QList<platform::amf::Value>& args);
    void applyBulk(const platform::amf::Value& records);

    const QMap<QString, Rows>& tables() const { return m_tables; }
    Rows rows(const QString& table) const { return m_tables.value(table); }
    // Every problem met: a missing parent, an update of a missing row, a malformed record.
    const QStringList& errors() const { return m_errors; }
    int applied() const { return m_applied; }
    bool keyFrameSeen() const { return m_keyFrames > 0; }

    // Differences from another replica, as readable lines; empty when equal.
    QStringList differences(const Replica& other) const;

private:
    void checkParents(const QString& table, const platform::amf::Value& row);

    QMap<QString, Rows> m_tables;
    QStringList m_errors;
    int m_applied = 0;
    int m_keyFrames = 0;
};

// The records of a key frame that break "each parent row before the rows that name it", or that
// leave a table uncleared; empty when it is sound.
QStringList parentBeforeChildViolations(const QList<platform::amf::Value>& records);

} // namespace standin::media::testing
