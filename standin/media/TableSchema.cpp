/*
 * Spells out the room's tables as one array of specs, built on first use and then shared. The
 * index of a table is its slot in the array and also the value a foreign key stores as its parent,
 * so the enum and the definitions must stay in step. The lookups search the finished array by name
 * or reach into it by index.
 */
#include "TableSchema.h"

namespace standin::media {

namespace {

using T = FieldType;

// The parent of -1 is what makes isForeignKey() false; the removal policy says nothing for such a
// field.
FieldSpec plain(const char* name, FieldType type) {
    return {QString::fromLatin1(name), type, -1, OnParentRemoved::Remove};
}
FieldSpec key(const char* name, int parent, OnParentRemoved policy = OnParentRemoved::Remove) {
    return {QString::fromLatin1(name), T::Int, parent, policy};
}

// Each index below table::Count needs its def() call. A table left out would keep an empty name
// and no fields, and tableIndex() would not find it.
std::array<TableSpec, table::Count> build() {
    std::array<TableSpec, table::Count> s;
    // Specs are stored by index, so the order of the calls below does not decide where a table
    // ends up.
    auto def = [&](int index, const char* name, QList<FieldSpec> fields) {
        s[size_t(index)] = TableSpec{QString::fromLatin1(name), std::move(fields)};
    };
    def(table::Settings, "Settings",
        {plain("DefaultSpeakerTime", T::Int), plain("SpeakerOutOfTimePollInterval", T::Int),
         plain("TraceLevel", T::Int), plain("DelaySend", T::Bool), plain("DelaySendInterval", T::Int)});
    // PermissionsID is a plain number here and in the other tables that have it: the schema has no
    // table for it to name, so it takes no part in removals.
    def(table::Room, "Room",
        {plain("HandPollEnabled", T::Bool), key("SettingsID", table::Settings),
         plain("PermissionsID", T::Int), plain("WhiteboardVisible", T::Bool)});
    def(table::Group, "Group", {plain("Name", T::String), key("RoomID", table::Room)});
    def(table::RoomMember, "RoomMember",
        {plain("Name", T::String), plain("RoomPosition", T::Int), plain("RoomStatus", T::String),
         plain("FMSStreamName", T::String), plain("Type", T::String), plain("HandRaised", T::Bool),
         plain("Volume", T::Int), plain("NeedsLiveSupport", T::Bool), key("RoomID", table::Room),
         plain("PermissionsID", T::Int), plain("Muted", T::Bool), plain("Bandwidth", T::Int),
         plain("Ticket", T::String)});
    // The one key held as text. key() gives T::Int, so the type is changed afterwards while the
    // parent and the policy stay as they are.
    FieldSpec groupKey = key("GroupID", table::Group);
    groupKey.type = T::KeyText;
    def(table::Group_RoomMember, "Group_RoomMember", {groupKey, key("RoomMemberID", table::RoomMember)});
    def(table::ChatChannel, "ChatChannel",
        {plain("Name", T::String), plain("Type", T::String), key("RoomID", table::Room),
         plain("PermissionsID", T::Int), plain("TextChatEnabled", T::Bool)});
    def(table::FMSStream, "FMSStream", {plain("Name", T::String), plain("Type", T::String)});
    // A queue has two parents, and the removal of either its channel or its stream takes it away,
    // followed by the Speaker rows that name it.
    def(table::SpeakersQueue, "SpeakersQueue",
        {plain("Name", T::String), plain("DefaultSpeakerTime", T::Int),
         key("ChatChannelID", table::ChatChannel), key("FMSStreamID", table::FMSStream),
         plain("Enabled", T::Bool)});
    def(table::Recording, "Recording",
        {plain("Name", T::String), plain("EventFileName", T::String), key("RoomID", table::Room),
         plain("StartTime", T::Number), plain("StopTime", T::Number)});
    def(table::FMSStreamRecording, "FMSStreamRecording",
        {plain("Name", T::String), plain("StartTime", T::Number), plain("StopTime", T::Number),
         key("FMSStreamID", table::FMSStream), key("RecordingID", table::Recording)});
    // Mic and Cam have the same fields, so one definition serves both and only the name is chosen
    // by index.
    for (int t : {int(table::Mic), int(table::Cam)})
        def(t, t == table::Mic ? "Mic" : "Cam",
            {plain("Name", T::String), plain("Selected", T::Bool), key("RoomMemberID", table::RoomMember)});
    def(table::Asset, "Asset",
        {plain("Name", T::String), plain("Type", T::String), plain("Url", T::String),
         plain("OpenTimeStamp", T::Number), plain("ScreenPosition", T::Any), key("RoomID", table::Room)});
    def(table::Cursor, "Cursor",
        {plain("Name", T::String), plain("X", T::Int), plain("Y", T::Int),
         key("RoomMemberID", table::RoomMember), key("RoomID", table::Room)});
    // Chat lines outlive their sender: the line keeps its name, its key is cleared.
    def(table::TextMessage, "TextMessage",
        {plain("Name", T::String), plain("Time", T::Date), plain("Message", T::String),
         key("ChatChannelID", table::ChatChannel),
         key("RoomMemberID", table::RoomMember, OnParentRemoved::SetZero)});
    def(table::Speaker, "Speaker",
        {plain("SpeakerPosition", T::Int), key("SpeakersQueueID", table::SpeakersQueue),
         key("RoomMemberID", table::RoomMember), plain("StartedSpeakingTime", T::Number),
         plain("TimeRemaining", T::Int)});
    def(table::RoomMember_ChatChannel, "RoomMember_ChatChannel",
        {key("RoomMemberID", table::RoomMember), key("ChatChannelID", table::ChatChannel),
         plain("Type", T::String)});
    def(table::Whiteboard, "Whiteboard",
        {plain("X", T::Int), plain("Y", T::Int), key("RoomID", table::Room), plain("Color", T::Int),
         plain("StartDrawing", T::Bool)});
    return s;
}

} // namespace

// Names must match exactly, including case. In Group, "RoomID" gives 1, its place in the
// declaration; an unknown name gives -1.
int TableSpec::fieldIndex(const QString& f) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == f)
            return i;
    return -1;
}

// The pointer leads into this spec's own list, so it holds as long as the spec is neither changed
// nor destroyed; for specs from roomSchema() that is until the program ends.
const FieldSpec* TableSpec::field(const QString& f) const {
    const int i = fieldIndex(f);
    return i < 0 ? nullptr : &fields[i];
}

// The local static is built once even when several threads make the first call together, and is
// const afterwards, so the reference can be kept and read from any thread.
const std::array<TableSpec, table::Count>& roomSchema() {
    static const std::array<TableSpec, table::Count> schema = build();
    return schema;
}

int tableIndex(const QString& name) {
    const auto& s = roomSchema();
    for (int i = 0; i < table::Count; ++i)
        if (s[size_t(i)].name == name)
            return i;
    return -1;
}

// The index must lie between 0 and table::Count - 1, as the array access does no check. A -1 from
// tableIndex() has to be caught by the caller.
const QString& tableName(int index) {
    return roomSchema()[size_t(index)].name;
}

} // namespace standin::media
