/*
 * Pins the type strings of the service events and the values their constructors store or leave at
 * defaults. Listeners are registered under a type string, so changing a text would cut off
 * anything that uses the literal instead of the constant. The payload checks build events with few
 * or many arguments and read the public fields back.
 */
#include "services/events/BandwidthEvent.h"
#include "services/events/CursorEvent.h"
#include "services/events/LoadAssetEvent.h"
#include "services/events/LoginEvent.h"
#include "services/events/MessageEvent.h"
#include "services/events/PollingEvent.h"
#include "services/events/RecordingEvent.h"
#include "services/events/ResourceEvent.h"
#include "services/events/RoomMembersEvent.h"
#include "services/events/SpeakersQueueEvent.h"
#include "services/events/TimerEvent.h"
#include "services/events/VolumeEvent.h"

#include "roomapi/events/BandwidthEvent.h"

#include <gtest/gtest.h>

using namespace services::events;

// Unqualified names here mean the service events; the room API's BandwidthEvent has to be written
// with its namespace.
TEST(LibraryEvents, TypeStrings) {
    // The texts do not follow one pattern and cannot be derived from the constants: some start in
    // lower case ("loginFail"), others in upper case ("TimerUpdate"), and the constants ending in
    // _01 have texts without that ending.
    const std::pair<QString, const char*> types[] = {
        {VolumeEvent::SET_SPEAKER_VOLUME, "setSpeakerVolume"},
        {VolumeEvent::SET_VIDEO_VOLUME, "setVideoVolume"},
        {LoginEvent::LOGIN_SUCCESS, "loginSuccess"},
        {LoginEvent::PLAYBACK_LOGIN_SUCCESS, "playbackLoginSuccess"},
        {LoginEvent::LOGIN_FAIL, "loginFail"},
        {LoginEvent::CONNECTION_CLOSED, "connectionClosed"},
        {SpeakersQueueEvent::UPDATE_SPEAKERS_QUEUE, "UpdateSpeakersQueue"},
        {TimerEvent::TIMER_UPDATE, "TimerUpdate"},
        {RecordingEvent::RECORDING_SESSION_CHANGED, "RecordingSessionChanged"},
        {CursorEvent::VISIBLE_CHANGE, "visibleChange"},
        {CursorEvent::POSITION_CHANGE, "positionChange"},
        {PollingEvent::POLLING_ENABLED_CHANGED, "PollingEnabledChanged"},
        {BandwidthEvent::DONE, "done"},
        {RoomMembersEvent::UPDATE_ROOM_MEMBERS, "UpdateRoomMembers"},
        {RoomMembersEvent::UPDATE_ADMIN_ROOM_MEMBERS_01, "UpdateAdminRoomMembers"},
        {RoomMembersEvent::UPDATE_MODERATOR_ROOM_MEMBERS_01, "UpdateModeratorRoomMembers"},
        {RoomMembersEvent::UPDATE_OBSERVER_ROOM_MEMBERS_01, "UpdateObserverRoomMembers"},
        {MessageEvent::ALL_MESSAGE_UPDATE, "AllMessageUpdate"},
        {MessageEvent::PUBLIC_MESSAGE_UPDATE, "PublicMessageUpdate"},
        {MessageEvent::PRIVATE_MESSAGE_UPDATE, "PrivateMessageUpdate"},
        {MessageEvent::CHAT_DISABLE, "ChatDisable"},
        {MessageEvent::ADMIN_CHAT_OPEN, "AdminChatOpen"},
        {MessageEvent::ADMIN_CHAT_CLOSE, "AdminChatClose"},
        {LoadAssetEvent::LOAD_VIDEO, "loadVideo"},
        {LoadAssetEvent::LOAD_FILE, "loadFile"},
        {LoadAssetEvent::LOAD_WEBPAGE, "loadWebPage"},
        {ResourceEvent::LOADED, "loaded"},
    };
    // The comparison is exact, letter case included.
    for (const auto& [constant, text] : types)
        EXPECT_EQ(constant, QString::fromLatin1(text));
    // The room API's event of the same simple name keeps its own type.
    EXPECT_NE(BandwidthEvent::DONE, roomapi::BandwidthEvent::DONE);
}

TEST(LibraryEvents, PayloadDefaultsAndFlags) {
    // With just a type given, the event neither bubbles nor can be cancelled, and it does not
    // count as playback.
    const LoginEvent login(LoginEvent::LOGIN_SUCCESS);
    EXPECT_FALSE(login.IsPlayback);
    EXPECT_FALSE(login.bubbles);
    EXPECT_FALSE(login.cancelable);

    // The omitted screen name is a null string, which Qt tells apart from an empty one, so a
    // receiver can see that no name was given.
    const MessageEvent message(MessageEvent::PUBLIC_MESSAGE_UPDATE, "hello");
    EXPECT_EQ(message.Message, "hello");
    EXPECT_TRUE(message.ScreenName.isNull());
    EXPECT_FALSE(message.ChatEnabled);

    // Three different texts follow the type, so a mix-up in their order would show: the last one
    // has to arrive as WebPageUrl. The position was left out and starts at 0.
    const LoadAssetEvent asset(LoadAssetEvent::LOAD_VIDEO, "stream", "file", "url");
    EXPECT_EQ(asset.PlayPosition, 0);
    EXPECT_EQ(asset.WebPageUrl, "url");

    // Both flags are switched on here, against the defaults seen above. The coordinates differ and
    // have fractions, so swapping them or cutting them to whole numbers would make Y something
    // other than 2.5.
    const CursorEvent cursor(CursorEvent::POSITION_CHANGE, true, 1.5, 2.5, true, true);
    EXPECT_TRUE(cursor.bubbles);
    EXPECT_TRUE(cursor.cancelable);
    EXPECT_EQ(cursor.Y, 2.5);

    // The braces make a list with one speaker, hence the size of 1.
    const SpeakersQueueEvent queue(SpeakersQueueEvent::UPDATE_SPEAKERS_QUEUE, {QStringLiteral("a")}, true);
    EXPECT_EQ(queue.Speakers.size(), 1);
    EXPECT_TRUE(queue.IsChanged);
    const TimerEvent timer(TimerEvent::TIMER_UPDATE, "Ann", 30);
    EXPECT_EQ(timer.SecondsLeft, 30);
}
