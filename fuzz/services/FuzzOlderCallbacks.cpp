// The older client's callback object on whatever a server sends: a callback name picked by the
// first byte, then arguments decoded as AMF0. A callback may refuse them with an error, but never
// crash, hang or leak.

#include "platform/amf/Amf0Reader.h"
#include "platform/core/Error.h"
#include "services/boundary/MyClient.h"

#include <QStringList>
#include <cstdint>

using namespace platform::amf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QStringList names = [] {
        QStringList n = {"setHistory",         "chatDisable",
                         "chatAdmin",          "chatAdminClose",
                         "redirectToLobby",    "disableSpeakBtn",
                         "resetStream",        "clearViewers",
                         "updateFiles",        "setScaling",
                         "handInput",          "onBWCheck",
                         "onBWDone",           "selectText",
                         "showCursor",         "setVideoVolume",
                         "setSpeakerVolume",   "loadVideo",
                         "loadFile",           "loadWebpage",
                         "startPlaying",       "close",
                         "muteUser",           "ejectUser",
                         "updateUser",         "updateServerInterface_01",
                         "updateAdmins_01",    "updateModerators_01",
                         "updateObservers_01", "loadVideo_01",
                         "updateRoom",         "speakersFromSrvr",
                         "msgFromSrvr",        "msgFromSrvrPrivate",
                         "startSpeaking",      "stopSpeaking"};
        return n;
    }();
    if (size == 0)
        return 0;
    const QString name = names[data[0] % names.size()];
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QList<Value> args;
    try {
        Amf0Reader reader(bytes);
        while (!reader.atEnd() && args.size() < 8)
            args << reader.read();
    } catch (const platform::FormatError&) {
    }
    // Without a session: what needs one refuses with an error.
    services::boundary::MyClient client(nullptr);
    try {
        (void)client.invoke(name, args);
        (void)services::boundary::MyClient::traceOf(name, args);
    } catch (const platform::Error&) {
    }
    return 0;
}
