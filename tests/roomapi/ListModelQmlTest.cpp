// The tables and child lists seen from QML: rows as the "entity" role and each declared field as
// a role, following row events in place.
#include "RoomFixture.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace roomapi;
using namespace roomtest;

namespace {

// Each model falls back to null because the scene is created before any row is fed, when the
// derived rows are still null; a Repeater without a model has a count of 0. The chat delegate
// reads fields as roles, the members delegate goes through entity, and the queue delegate follows
// a link to another row. Each line is a binding, so it changes when the role or property behind it
// reports a change.
const char* kScene = R"qml(
import QtQuick
Item {
    property string me: room.Me ? room.Me.Name : ""
    Repeater {
        objectName: "chat"
        model: room.DefaultChatChannel ? room.DefaultChatChannel.TextMessageList : null
        delegate: Item { property string line: Name + ": " + Message }
    }
    Repeater {
        objectName: "members"
        model: room.DefaultRoom ? room.DefaultRoom.RoomMemberList : null
        delegate: Item { property string line: entity.Name + (entity.HandRaised ? " (hand)" : "") }
    }
    Repeater {
        objectName: "queue"
        model: room.DefaultSpeakersQueue ? room.DefaultSpeakersQueue.SpeakerList : null
        delegate: Item { property string line: (RoomMember ? RoomMember.Name : "") + "@" + SpeakerPosition }
    }
}
)qml";

// Reads the delegates and not the model, so a change that never reached the items shows up as a
// difference. A delegate that does not exist is written as "?", which keeps the later lines at
// their own index.
QStringList lines(QQuickItem* scene, const char* repeater) {
    auto* r = scene->findChild<QObject*>(QString::fromLatin1(repeater));
    QStringList out;
    const int count = r->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(r, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        out << (item ? item->property("line").toString() : QStringLiteral("?"));
    }
    return out;
}

TEST(ListModelInQml, ListsFollowRowEventsInPlace) {
    FakeOwner owner;
    RoomState db(&owner);
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("room", &db);
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* scene = qobject_cast<QQuickItem*>(object.get());

    owner.setRoomMemberID(10);
    feed(db, smallRoomKeyFrame());
    EXPECT_EQ(scene->property("me").toString(), "Ann");
    EXPECT_EQ(lines(scene, "chat"), (QStringList{"Bob: hello", "Cid: hi"}));
    EXPECT_EQ(lines(scene, "members"), (QStringList{"Dee", "Bob", "Cid", "Ann"}));
    EXPECT_EQ(lines(scene, "queue"), (QStringList{"Bob@0", "Cid@2"}));

    // The first nine events end once both places are renumbered after Bob's is removed: Ann goes
    // from 1 to 0 and Cid from 2 to 1.
    const std::vector<RowEvent> events = smallRoomEvents();
    for (std::size_t i = 0; i < 9; ++i)
        feed(db, events[i]);
    EXPECT_EQ(lines(scene, "chat"), (QStringList{"Bob: hello", "Cid: hi", "Eve: hey"}));
    EXPECT_EQ(lines(scene, "members"), (QStringList{"Dee", "Bob (hand)", "Eve", "Cid", "Ann"}));
    EXPECT_EQ(lines(scene, "queue"), (QStringList{"Ann@0", "Cid@1"}));

    for (std::size_t i = 9; i < events.size(); ++i)
        feed(db, events[i]);
    EXPECT_EQ(lines(scene, "chat"),
              (QStringList{"Bob: hello", "Cid: hi", "Eve: hey all", "Cid: go Ann", "Ann: thanks"}));
    EXPECT_EQ(lines(scene, "members"), (QStringList{"Bob", "Eve", "Cid (hand)", "Ann"}));
    EXPECT_EQ(lines(scene, "queue"), (QStringList{"Cid@0"}));

    // The ID is reset as well because Clear leaves Me alone; -1 matches no member, so Me becomes
    // null and the text empties.
    owner.setRoomMemberID(-1);
    db.Clear();
    EXPECT_EQ(scene->property("me").toString(), "");
    EXPECT_TRUE(lines(scene, "chat").isEmpty());
    EXPECT_TRUE(lines(scene, "members").isEmpty());
}

} // namespace
