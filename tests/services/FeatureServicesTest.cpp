/*
 * Drives the room, chat, camera and queue sound services against an in-memory room and checks the
 * events, errors and sounds that come out. Rows reach the room through addRow; a service then gets
 * the session through Initialize, and listeners append what they hear to a list that is compared
 * in order. The sound tests hand in SmallOutput through a factory, so written bytes and volume can
 * be read back. They also depend on when the key frame is marked loaded: a speaker added before
 * that makes no sound.
 */
#include "platform/core/Error.h"
#include "platform/core/ErrorEvents.h"
#include "platform/core/PropertyChangeEvent.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/FakeCameraProvider.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"
#include "services/Logger.h"
#include "services/MicCamServices.h"
#include "services/QueueChime.h"
#include "services/RoomServices.h"
#include "services/Session.h"
#include "services/SpeakersQueueAudio.h"
#include "services/TextChatServices.h"
#include "services/events/RoomMemberEvent.h"
#include "services/events/TextMessageEvent.h"

#include <gtest/gtest.h>

namespace {

using platform::amf::Value;
using services::events::RoomMemberEvent;

// Passes null as the old value and the whole record as the new one. The row's key is the text form
// of its own ID field, so ID 11 is stored under "11", the key a later removal has to use.
void addRow(roomapi::RoomState& room, const QString& table, std::initializer_list<Value::Member> fields) {
    const Value record = Value::object(fields);
    room.UpdateState(0, table, record[QStringLiteral("ID")].toString(), Value::null(), record);
}

// A session with a room API and nothing else, for services that only read API.
struct BareSession {
    BareSession() { session.setAPI(std::make_shared<roomapi::HalvexAPI>()); }
    roomapi::RoomState& room() { return *session.API()->Room(); }
    services::Session session;
};

TEST(RoomServices, SelectionChangesAreReportedAndClearingAlwaysAnnounced) {
    BareSession bare;
    addRow(bare.room(), "RoomMember", {{"ID", 11}, {"Name", "Bea"}, {"RoomStatus", "Vacant"}});
    auto* bea = qobject_cast<roomapi::RoomMember*>(bare.room().RoomMemberList()->GetEntityByID(11));
    services::RoomServices rooms;
    rooms.Initialize(bare.session);
    QStringList seen;
    for (const QString& type :
         {RoomMemberEvent::SELECTED_ROOMMEMBER_CHANGE, RoomMemberEvent::CLEAR_SELECTED_ROOMMEMBER})
        rooms.addEventListener(type, {&seen, "event"}, [&seen](platform::Event& e) {
            auto* member = static_cast<RoomMemberEvent&>(e).SelectedRoomMember;
            seen.append(e.type + ":" + (member ? member->Name() : QStringLiteral("none")));
        });
    rooms.addEventListener(
        platform::PropertyChangeEvent::PROPERTY_CHANGE, {&seen, "change"}, [&seen](platform::Event& e) {
            seen.append(QStringLiteral("change:") + static_cast<platform::PropertyChangeEvent&>(e).property);
        });

    rooms.SetSelectedRoomMember(bea); // a member whose room status says "Vacant" is still selected
    rooms.SetSelectedRoomMember(nullptr);
    rooms.ClearRoomMemberSelection(); // nothing selected: announced all the same
    // Two entries for each of the two changes, property change first, and a single one for the
    // clearing: with the selection already null, ClearRoomMemberSelection reports neither a
    // property change nor a selection change.
    EXPECT_EQ(seen, (QStringList{"change:SelectedRoomMember", "selectedRoomMemberChange:Bea",
                                 "change:SelectedRoomMember", "selectedRoomMemberChange:none",
                                 "clearSelectedRoomMember:none"}));

    // The selection outlives the row's removal from the room.
    rooms.SetSelectedRoomMember(bea);
    bare.room().UpdateState(0, "RoomMember", QStringLiteral("11"), Value::null(), Value::null());
    ASSERT_NE(rooms.SelectedRoomMember(), nullptr);
    EXPECT_EQ(rooms.SelectedRoomMember()->Name(), "Bea");
}

// Unlike the member with "RoomStatus" set to "Vacant", this one has both the field name and the
// value in lower case, and the selection is refused. The change event is still raised, carrying
// null.
TEST(RoomServices, AMemberMarkedVacantInLowerCaseIsNoSelection) {
    BareSession bare;
    addRow(bare.room(), "RoomMember", {{"ID", 12}, {"Name", "Cy"}, {"roomStatus", "vacant"}});
    auto* cy = qobject_cast<roomapi::RoomMember*>(bare.room().RoomMemberList()->GetEntityByID(12));
    ASSERT_EQ(cy->field(QStringLiteral("roomStatus")).toString(), "vacant");
    services::RoomServices rooms;
    rooms.Initialize(bare.session);
    // Starts as the member itself, so that null at the end proves the listener ran.
    roomapi::RoomMember* announced = cy;
    rooms.addEventListener(
        RoomMemberEvent::SELECTED_ROOMMEMBER_CHANGE, {&announced, "e"},
        [&](platform::Event& e) { announced = static_cast<RoomMemberEvent&>(e).SelectedRoomMember; });
    rooms.SetSelectedRoomMember(cy);
    EXPECT_EQ(rooms.SelectedRoomMember(), nullptr);
    EXPECT_EQ(announced, nullptr);
}

TEST(TextChatServices, WithoutADefaultChatChannelSendingIsAClearError) {
    BareSession bare;
    services::TextChatServices chat;
    EXPECT_THROW(chat.SendPublicTextMessage(QStringLiteral("hi")), platform::Error); // not initialised
    chat.Initialize(bare.session);
    // A try block instead of EXPECT_THROW, because the message text is checked too; FAIL leaves
    // the test if nothing is thrown.
    try {
        chat.SendPublicTextMessage(QStringLiteral("hi"));
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), "The room has no default chat channel yet.");
    }
    EXPECT_THROW(chat.SendPrivateTextMessage(QStringLiteral("hi"), nullptr), platform::ArgumentError);
}

TEST(TextChatServices, TheTwoRequestEventsCarryWhatTheyAreGiven) {
    BareSession bare;
    addRow(bare.room(), "ChatChannel", {{"ID", 3}, {"Name", "Main"}});
    services::TextChatServices chat;
    chat.Initialize(bare.session);
    QStringList seen;
    roomapi::ChatChannel* channel = nullptr;
    chat.addEventListener(services::TextChatServices::SEND_PUBLIC_MESSAGE, {&seen, "pub"},
                          [&](platform::Event& e) { seen.append(e.type); });
    chat.addEventListener(services::TextChatServices::SEND_PRIVATE_MESSAGE, {&seen, "priv"},
                          [&](platform::Event& e) {
                              seen.append(e.type);
                              channel = static_cast<services::events::TextMessageEvent&>(e).Channel;
                          });
    chat.SendPublicMessage();
    chat.SendPrivateMessage(bare.room().DefaultChatChannel());
    EXPECT_EQ(seen, (QStringList{"sendPublicMessage", "sendPrivateMessage"}));
    EXPECT_EQ(channel, bare.room().DefaultChatChannel());
}

TEST(MicCamServices, BeforeInitializeEveryCameraQueryIsAnError) {
    services::MicCamServices micCam;
    EXPECT_THROW(micCam.getCamera(), platform::IllegalOperationError);
    EXPECT_THROW(micCam.getCameraCount(), platform::IllegalOperationError);
    EXPECT_THROW(micCam.isDefaultCamera(), platform::IllegalOperationError);
    EXPECT_EQ(micCam.SelectedCameraInfo(), nullptr);
    EXPECT_EQ(micCam.SelectedMicrophoneInfo(), nullptr);
}

// Calls getCamera once per entry in turns. The first call already moves on from camera 0: with
// three cameras the names run 1, 2, 0, 1, and with two they run 1, 0, 1. A single camera comes
// back each time, and with no cameras the result is null, not an error.
TEST(MicCamServices, CountsAndCyclesTheDevicesCameras) {
    struct Case {
        int cameras;
        QStringList turns; // names given by successive getCamera calls ("-" for none)
    };
    for (const Case& c : {Case{0, {"-", "-"}}, Case{1, {"0", "0"}}, Case{2, {"1", "0", "1"}},
                          Case{3, {"1", "2", "0", "1"}}}) {
        SCOPED_TRACE(c.cameras);
        platform::FakeCameraProvider provider(c.cameras);
        BareSession bare;
        services::MicCamServices micCam(&provider);
        micCam.Initialize(bare.session);
        EXPECT_EQ(micCam.getCameraCount(), c.cameras);
        QStringList turns;
        for (int i = 0; i < c.turns.size(); ++i) {
            auto camera = micCam.getCamera();
            turns.append(camera ? camera->name() : QStringLiteral("-"));
        }
        EXPECT_EQ(turns, c.turns);
    }
}

// A sound output that takes at most `room` bytes.
class SmallOutput : public platform::media::AudioOutput {
public:
    explicit SmallOutput(qint64 room, int rate = 22050, int channels = 1)
        : m_room(room), m_rate(rate), m_channels(channels) {}
    int sampleRate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    // Returns the smaller of the data size and the room, so a chime learns of a short write from
    // the result: 5000 bytes offered to a room of 100 give 100. The room is not used up between
    // calls.
    qint64 write(const QByteArray& pcm) override {
        written = std::min<qint64>(pcm.size(), m_room);
        return written;
    }
    void setVolume(double v) override { volume = v; }
    qint64 written = 0;
    double volume = 1;

private:
    qint64 m_room;
    int m_rate;
    int m_channels;
};

TEST(QueueChime, IsShortAndQuietAndReportsWhatTheOutputCouldNotTake) {
    const QByteArray pcm = services::QueueChime::samples(48000, 2);
    // Frames times two channels times two bytes per sample. A duration of 100 ms, for example,
    // would give 4800 frames and 19200 bytes.
    EXPECT_EQ(pcm.size(), 48000 * services::QueueChime::kDurationMs / 1000 * 2 * 2);
    const auto* s = reinterpret_cast<const qint16*>(pcm.constData());
    // Held as int, because the absolute value of -32768 does not fit in a qint16.
    int peak = 0;
    for (qsizetype i = 0; i < pcm.size() / 2; ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    EXPECT_GT(peak, 1000);
    EXPECT_LE(peak, 32767 / 2);

    // The chime owns the output and this only points at it. It is read after play() has failed, so
    // the chime must still hold its output then.
    SmallOutput* output = nullptr;
    services::QueueChime chime([&] {
        auto o = std::make_unique<SmallOutput>(100);
        output = o.get();
        return o;
    });
    QStringList errors;
    chime.addEventListener(platform::IOErrorEvent::IO_ERROR, {&errors, "e"}, [&](platform::Event& e) {
        errors.append(static_cast<platform::IOErrorEvent&>(e).text);
    });
    EXPECT_FALSE(chime.play());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("100 of"));
    EXPECT_LT(output->volume, 0.5);

    // A factory may return null. The listener adds to the same list as before, so the total of 2
    // is one error from each chime.
    services::QueueChime none([] { return nullptr; });
    none.addEventListener(platform::IOErrorEvent::IO_ERROR, {&errors, "e"}, [&](platform::Event& e) {
        errors.append(static_cast<platform::IOErrorEvent&>(e).text);
    });
    EXPECT_FALSE(none.play());
    EXPECT_EQ(errors.size(), 2);
}

// A room whose default queue gets speakers; the chimes go to outputs that take everything.
class QueueAudioTest : public ::testing::Test {
protected:
    // Two nested factories: the outer one makes a chime when the service asks for it, the inner
    // one makes that chime's output and notes its address in outputs. The body then adds a queue
    // tied to its chat channel and stream by ID 1, and three members, before a test calls
    // Initialize.
    QueueAudioTest()
        : audio([this] {
              return std::make_unique<services::QueueChime>([this] {
                  auto o = std::make_unique<SmallOutput>(1 << 20);
                  outputs.push_back(o.get());
                  return o;
              });
          }) {
        addRow(room(), "ChatChannel", {{"ID", 1}, {"Name", "Main"}});
        addRow(room(), "FMSStream", {{"ID", 1}, {"Name", "main"}});
        addRow(room(), "SpeakersQueue", {{"ID", 1}, {"ChatChannelID", 1}, {"FMSStreamID", 1}});
        for (int id : {11, 12, 13})
            addRow(room(), "RoomMember", {{"ID", id}, {"Name", QStringLiteral("M%1").arg(id)}});
    }
    roomapi::RoomState& room() { return bare.room(); }
    void speak(int speakerId, int memberId, int position) {
        addRow(room(), "Speaker",
               {{"ID", speakerId},
                {"RoomMemberID", memberId},
                {"SpeakersQueueID", 1},
                {"SpeakerPosition", position}});
    }

    // The order of these members matters: audio comes last, so it is built after the session and
    // the list its factory fills, and destroyed before them.
    BareSession bare;
    // Not owned: an entry is good only as long as the chime that holds the output.
    std::vector<SmallOutput*> outputs;
    services::SpeakersQueueAudio audio;
};

// Follows the chime count as the queue changes. What matters is who stands first, not the position
// number: member 12 becomes current at position 2 once 11 has gone, and 13 becomes current at
// position 3 in an empty queue.
TEST_F(QueueAudioTest, OnlyANewCurrentSpeakerAfterTheKeyFrameChimes) {
    audio.Initialize(bare.session);
    speak(101, 11, 1); // part of the key frame
    room().setKeyFrameLoaded(true);
    EXPECT_EQ(audio.chimesCreated(), 0);
    speak(102, 12, 2); // a next speaker, not a current one
    EXPECT_EQ(audio.chimesCreated(), 0);
    room().UpdateState(0, "Speaker", QStringLiteral("101"), Value::null(), Value::null());
    EXPECT_EQ(audio.chimesCreated(), 1); // 12 is current now
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_GT(outputs[0]->written, 0);
    EXPECT_LT(outputs[0]->volume, 0.5);
    room().UpdateState(0, "Speaker", QStringLiteral("102"), Value::null(), Value::null());
    EXPECT_EQ(audio.chimesCreated(), 1); // nobody
    speak(103, 13, 3);
    EXPECT_EQ(audio.chimesCreated(), 2);
}

// The failure goes the whole way: the output takes 10 bytes, the chime reports an error, and one
// entry lands in the Logger's error queue. The chime still counts as created.
TEST(SpeakersQueueAudio, ASoundThatCannotBePlayedIsRecordedAndNothingElse) {
    // The Logger is reached through static calls and outlives a test, so it is reset before the
    // count and again at the end.
    services::Logger::resetForTests();
    BareSession bare;
    addRow(bare.room(), "ChatChannel", {{"ID", 1}, {"Name", "Main"}});
    addRow(bare.room(), "FMSStream", {{"ID", 1}, {"Name", "main"}});
    addRow(bare.room(), "SpeakersQueue", {{"ID", 1}, {"ChatChannelID", 1}, {"FMSStreamID", 1}});
    addRow(bare.room(), "RoomMember", {{"ID", 11}, {"Name", "M11"}});
    services::SpeakersQueueAudio audio([] {
        return std::make_unique<services::QueueChime>([] { return std::make_unique<SmallOutput>(10); });
    });
    audio.Initialize(bare.session);
    bare.room().setKeyFrameLoaded(true);
    addRow(bare.room(), "Speaker",
           {{"ID", 101}, {"RoomMemberID", 11}, {"SpeakersQueueID", 1}, {"SpeakerPosition", 1}});
    EXPECT_EQ(audio.chimesCreated(), 1);
    EXPECT_EQ(services::Logger::queued(services::Logger::Queue::ErrorEvents), 1);
    services::Logger::resetForTests();
}

// The first speaker chimes, the room is cleared, and the same rows return ahead of the second key
// frame. The count staying at 1 shows that neither the returning Speaker row nor the key frame
// itself sounds another chime.
TEST_F(QueueAudioTest, TheSpeakerOfAKeyFrameAfterAReconnectIsNoNews) {
    audio.Initialize(bare.session);
    room().setKeyFrameLoaded(true);
    speak(101, 11, 1);
    EXPECT_EQ(audio.chimesCreated(), 1);
    // A lost connection clears the copy; the next key frame brings the same room back.
    room().Clear();
    addRow(room(), "ChatChannel", {{"ID", 1}, {"Name", "Main"}});
    addRow(room(), "FMSStream", {{"ID", 1}, {"Name", "main"}});
    addRow(room(), "SpeakersQueue", {{"ID", 1}, {"ChatChannelID", 1}, {"FMSStreamID", 1}});
    addRow(room(), "RoomMember", {{"ID", 11}, {"Name", "M11"}});
    speak(101, 11, 1);
    room().setKeyFrameLoaded(true);
    EXPECT_EQ(audio.chimesCreated(), 1);
}

} // namespace
