#pragma once

#include <QList>
#include <QString>
#include <array>

namespace standin::media {

// The room's 18 tables as data: their names in top-down order (every foreign key names a table
// that comes earlier), the replicated fields of their rows in declaration order, and which fields
// are foreign keys. The server builds, checks and cascades rows from this description alone.
enum class FieldType {
    Int,
    Number,
    Bool,
    String,
    Date,
    Any,
    KeyText, // a foreign key held as text ("3" names row 3)
};

// What becomes of a child row when the row its key names is removed.
enum class OnParentRemoved { Remove, SetZero };

struct FieldSpec {
    QString name;
    FieldType type = FieldType::Int;
    int parent = -1; // table index of the row a foreign key names; -1 for a plain field
    OnParentRemoved onParentRemoved = OnParentRemoved::Remove;

    bool isForeignKey() const { return parent >= 0; }
};

struct TableSpec {
    QString name;
    QList<FieldSpec> fields;

    int fieldIndex(const QString& field) const;
    const FieldSpec* field(const QString& field) const;
};

namespace table {
enum : int {
    Settings,
    Room,
    Group,
    RoomMember,
    Group_RoomMember,
    ChatChannel,
    FMSStream,
    SpeakersQueue,
    Recording,
    FMSStreamRecording,
    Mic,
    Cam,
    Asset,
    Cursor,
    TextMessage,
    Speaker,
    RoomMember_ChatChannel,
    Whiteboard,
    Count
};
} // namespace table

const std::array<TableSpec, table::Count>& roomSchema();
// -1 for a name that is none of the 18.
int tableIndex(const QString& name);
const QString& tableName(int index);

} // namespace standin::media
