// The six shared objects: the slots the older client reads, the server's writes, the clients'
// writes relayed, and "users_so" messages reaching the callback object.
#include "LegacyFixture.h"

using namespace standin::legacy;
using namespace standin::legacy::testing;

namespace {
// The tests join the six shared objects from one or two clients and follow a change from its
// source to the other side. Slots the server owns change through calls on the connection, while
// cursor and drawing slots are written directly by a client and relayed. Each client must log in
// before joinObjects(), which uses its connection, and so() throws for an object not yet joined.
class LegacySharedObjectsTest : public LegacyTest {};
} // namespace

TEST_F(LegacySharedObjectsTest, FirstSyncBringsTheRoomsSlots) {
    OldClient ann("ann.test");
    ASSERT_TRUE(ann.login("lobby", "ann", 1));
    ASSERT_TRUE(ann.joinObjects());
    // joinObjects() returns when the objects are connected, which says nothing of their slots. The
    // recording object is joined after the timer and poll objects, so its slot is awaited before
    // theirs are read.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return ann.so(protocol::RECORDING_SO).data().contains("saveRecording"); }));
    // AMF0: numbers are doubles.
    EXPECT_EQ(ann.so(protocol::TIMER_SO).get("speaker"), Value(""));
    EXPECT_EQ(ann.so(protocol::TIMER_SO).get("timer"), Value(0.0));
    EXPECT_EQ(ann.so(protocol::POLL_SO).get("pollingOn"), Value(false));
    EXPECT_EQ(ann.so(protocol::RECORDING_SO).get("saveRecording"), Value(false));
    // The objects the clients write start empty.
    EXPECT_TRUE(ann.so(protocol::CURSOR_SO).data().keys().isEmpty());
    EXPECT_TRUE(ann.so(protocol::DRAWING_SO).data().keys().isEmpty());
    EXPECT_TRUE(ann.so(protocol::USERS_SO).data().keys().isEmpty());
}

TEST_F(LegacySharedObjectsTest, ModeratorSwitchesReachEveryMembersObjects) {
    OldClient mod("mod.test");
    OldClient ann("ann.test");
    ASSERT_TRUE(mod.login("lobby", "mod", 2));
    ASSERT_TRUE(ann.login("lobby", "ann", 1));
    ASSERT_TRUE(mod.joinObjects());
    ASSERT_TRUE(ann.joinObjects());

    mod.nc.call("handInputVisible");
    mod.nc.call("startRecording");
    ASSERT_TRUE(testsupport::waitFor([&] {
        return ann.so(protocol::POLL_SO).get("pollingOn") == Value(true) &&
               ann.so(protocol::RECORDING_SO).get("saveRecording") == Value(true);
    }));
    // The switch is also announced on "users_so", which reaches the callback object.
    ASSERT_TRUE(ann.client.waitFor(protocol::callback::HAND_INPUT));
    EXPECT_EQ(ann.client.named(protocol::callback::HAND_INPUT)[0].args, QList<Value>{true});
    EXPECT_TRUE(room()->pollingOn());
    EXPECT_TRUE(room()->recording());

    // A participant may not flip them.
    EXPECT_EQ(ann.callAndWait("handInputVisible", {}), QString("handInputVisible: moderators only"));
    // The refusal has already been answered here, so a switch wrongly flipped by the call would
    // show as false.
    EXPECT_TRUE(room()->pollingOn());
}

TEST_F(LegacySharedObjectsTest, CursorAndDrawingWritesGoToTheOthers) {
    OldClient mod("mod.test");
    OldClient ann("ann.test");
    ASSERT_TRUE(mod.login("lobby", "mod", 2));
    ASSERT_TRUE(ann.login("lobby", "ann", 1));
    ASSERT_TRUE(mod.joinObjects());
    ASSERT_TRUE(ann.joinObjects());

    // The writer sets the integer 5, and the reader gets the double 5.0, since AMF0 has a single
    // number type.
    mod.so(protocol::CURSOR_SO).setProperty("x", 5);
    mod.so(protocol::CURSOR_SO).setProperty("y", 7);
    for (const char* slot : {"x", "y", "color", "startDrawing"})
        mod.so(protocol::DRAWING_SO)
            .setProperty(slot, QString(slot) == "startDrawing" ? Value(true) : Value(3));
    // The wait is for the slots written last, "y" and "startDrawing"; "x" and "color" were written
    // before them and are then read directly.
    ASSERT_TRUE(testsupport::waitFor([&] {
        return ann.so(protocol::CURSOR_SO).get("y") == Value(7.0) &&
               ann.so(protocol::DRAWING_SO).get("startDrawing") == Value(true);
    }));
    EXPECT_EQ(ann.so(protocol::CURSOR_SO).get("x"), Value(5.0));
    EXPECT_EQ(ann.so(protocol::DRAWING_SO).get("color"), Value(3.0));
}
