/*
 * Takes one video from a file name to a playing stream, with m_stage deciding which late answers
 * still count. load() requests a bandwidth check, onBandwidth() or the timeout picks a bitrate
 * through choose(), connectToServer() opens the connection, and its success status leads to
 * startStream(). From there media goes straight to the player, while metadata and the first
 * decoded picture are each announced once. stop() and close() end the sequence, and a loader that
 * has left Idle does not load again.
 */
#include "ui/assets/VideoController.h"

#include "platform/core/Logging.h"
#include "platform/media/MediaPlayer.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStream.h"
#include "roomapi/events/BandwidthEvent.h"
#include "ui/assets/AssetEnvironment.h"
#include "ui/assets/NetStreamDim.h"

#include <cmath>

namespace ui::assets {

namespace rtmp = platform::rtmp;

namespace {
// Shared by every loader: the meter of every video window shows the last choice.
class SharedBars : public QObject, public platform::Observable {
public:
    int bars = 0;
    // Goes through writeProperty() so that listeners on sharedState(), such as AssetsController,
    // hear of the change.
    void set(int v) { writeProperty(this, bars, v, "bandWidthBars"); }
};
SharedBars& shared() {
    static SharedBars s;
    return s;
}
} // namespace

// Walks the limits upward, so the first match wins. At 600 kbps a phone gets 384 kbps with 3 bars,
// and another device gets 384 kbps with 2 bars.
VideoController::Choice VideoController::getVideoBitrate(int bw, bool phone) {
    if (bw < 384)
        return {112, 1};
    if (bw < 512)
        return {256, 1};
    // Placed after the two lowest steps, so a slow phone still gets 112 or 256, while a faster one
    // stays at 384 whatever its bandwidth.
    if (phone)
        return {384, 3};
    if (bw < 768)
        return {384, 2};
    if (bw < 1440)
        return {512, 3};
    if (bw < 1696)
        return {768, 4};
    return {1440, 5};
}

int VideoController::bandWidthBars() {
    return shared().bars;
}
platform::Observable& VideoController::sharedState() {
    return shared();
}
void VideoController::resetForTests() {
    shared().bars = 0;
}

VideoController::VideoController(AssetEnvironment& env, QObject* parent)
    : QObject(parent), m_env(env), m_player(std::make_unique<platform::media::MediaPlayer>()) {
    m_bandwidthTimeout.onTimeout([this] {
        if (m_stage != Stage::CheckingBandwidth)
            return;
        qCInfo(lcAssetWindows) << "bandwidth check unanswered, playing" << LOWEST_BITRATE << "kbps";
        stopListening();
        // No bandwidth was measured, so the shared bar level keeps its previous value.
        choose(LOWEST_BITRATE);
    });
    QObject::connect(m_player.get(), &platform::media::MediaPlayer::videoSizeChanged, this, [this] {
        emit videoWidthChanged();
        emit videoHeightChanged();
        // The player may change size again later, but the flag limits FIRST_PICTURE to the first
        // time a height is known.
        if (!m_pictureSent && m_player->videoHeight() > 0) {
            m_pictureSent = true;
            platform::Event e(FIRST_PICTURE);
            dispatchEvent(e);
        }
    });
}

VideoController::~VideoController() {
    stopListening();
    close();
}

platform::media::MediaPlayer* VideoController::load(const QString& fileName) {
    // A repeated call, or one after a failure or stop, changes nothing and hands back the same
    // player.
    if (m_stage != Stage::Idle)
        return m_player.get();
    if (m_env.videoAssetsUrl().isEmpty()) {
        fail(QStringLiteral("_controller.session._Settings.VideoAssetsUrl is empty or does not exist!"));
        return m_player.get();
    }
    if (fileName.isEmpty()) {
        fail(QStringLiteral("'fileName' is empty or does not exist!"));
        return m_player.get();
    }
    m_fileName = fileName;
    m_serverUrl = m_env.videoAssetsUrl();
    // The stage, listener and timer are in place before checkBandwidth() is called, because
    // onBandwidth() drops results that arrive in another stage.
    m_stage = Stage::CheckingBandwidth;
    if (auto* events = m_env.bandwidthEvents()) {
        events->addEventListener(roomapi::BandwidthEvent::DONE, this, &VideoController::onBandwidth);
        m_listening = true;
    }
    m_bandwidthTimeout.start();
    m_env.checkBandwidth();
    return m_player.get();
}

// Can be called repeatedly: m_listening makes sure the listener is removed once, and the
// destructor relies on this when close() calls it again.
void VideoController::stopListening() {
    m_bandwidthTimeout.stop();
    if (m_listening) {
        if (auto* events = m_env.bandwidthEvents())
            events->removeEventListener(roomapi::BandwidthEvent::DONE, this, &VideoController::onBandwidth);
        m_listening = false;
    }
}

void VideoController::onBandwidth(roomapi::BandwidthEvent& e) {
    if (m_stage != Stage::CheckingBandwidth)
        return;
    // A first result of 0 is asked for once more. If 0 is followed by 900 on a device that is not
    // a phone, the choice is 512 kbps with 3 bars; a second 0 falls through to DEFAULT_BITRATE and
    // leaves the bars alone.
    if (e.Bandwidth == 0 && !m_retrying) {
        m_retrying = true;
        m_bandwidthTimeout.start(); // the retry gets its own time
        m_env.checkBandwidth();
        return;
    }
    m_retrying = false;
    stopListening();
    if (e.Bandwidth > 0) {
        const Choice c = getVideoBitrate(e.Bandwidth, m_env.isPhone());
        shared().set(c.bars);
        choose(c.bitrate);
    } else {
        choose(DEFAULT_BITRATE);
    }
}

void VideoController::choose(int bitrate) {
    writeProperty(this, m_bitrate, bitrate, "bitrate", &VideoController::bitrateChanged);
    connectToServer();
}

void VideoController::connectToServer() {
    // Set before connect(), since a success status is acted on in this stage only.
    m_stage = Stage::Connecting;
    m_connection = std::make_unique<rtmp::NetConnection>();
    m_connection->addEventListener(rtmp::NetStatusEvent::NET_STATUS, platform::ListenerKey{this, "nc"},
                                   [this](platform::Event& e) {
                                       auto& s = static_cast<rtmp::NetStatusEvent&>(e);
                                       onConnectionStatus(s.code(), s.description());
                                   });
    m_connection->connect(m_serverUrl);
}

// Receives the status of both the connection and the stream. A close or shutdown counts as a
// failure just while connecting; once playing, it leaves the stage unchanged.
void VideoController::onConnectionStatus(const QString& code, const QString& description) {
    if (m_stage == Stage::Stopped)
        return;
    if (code == rtmp::status::ConnectSuccess) {
        // Keeps a repeated success status from starting a second stream.
        if (m_stage == Stage::Connecting)
            startStream();
    } else if (code == rtmp::status::ConnectRejected || code == rtmp::status::ConnectFailed ||
               code == rtmp::status::ConnectInvalidApp) {
        fail(QStringLiteral("The connection to was rejected"));
    } else if (code == rtmp::status::ConnectClosed || code == rtmp::status::ConnectAppShutdown) {
        if (m_stage == Stage::Connecting)
            fail(QStringLiteral("Failed to connect to FMS Server: ") + description);
    } else {
        // Play.Stop, Play.StreamNotFound, ...: the window keeps what it shows.
        qCDebug(lcAssetWindows) << "video asset status" << code << description;
    }
}

void VideoController::startStream() {
    m_stage = Stage::Playing;
    m_stream = std::make_unique<rtmp::NetStream>(m_connection.get());
    m_dim = std::make_unique<NetStreamDim>();
    // The client is attached before play(), so metadata sent at the start of the stream is not
    // missed.
    m_stream->setClient(m_dim.get());
    m_dim->addEventListener(NetStreamDim::META_DATA, platform::ListenerKey{this, "dim"},
                            [this](platform::Event&) {
                                // Later metadata still updates m_dim, but the event that lets the
                                // popup size itself goes out once.
                                if (m_metaDataSent)
                                    return;
                                m_metaDataSent = true;
                                emit videoWidthChanged();
                                emit videoHeightChanged();
                                platform::Event e(META_DATA);
                                dispatchEvent(e);
                            });
    m_stream->addEventListener(rtmp::NetStatusEvent::NET_STATUS, platform::ListenerKey{this, "ns"},
                               [this](platform::Event& e) {
                                   auto& s = static_cast<rtmp::NetStatusEvent&>(e);
                                   onConnectionStatus(s.code(), s.description());
                               });
    platform::media::MediaPlayer* player = m_player.get();
    // Captures the player itself, which this object owns for its whole life; close() clears the
    // callback before the player is reset.
    m_stream->onMedia = [player](const rtmp::MediaMessage& m) {
        if (m.kind == rtmp::MediaMessage::Video)
            player->pushVideo(m.timestamp, m.body);
        else
            player->pushAudio(m.timestamp, m.body);
    };
    m_stream->play(streamName(), 0);
}

// File "intro" at 512 kbps becomes "intro512K". The name is empty until a bitrate has been chosen.
QString VideoController::streamName() const {
    return m_bitrate > 0 ? m_fileName + QString::number(m_bitrate) + QLatin1Char('K') : QString();
}

// Records the failure but releases nothing; a connection that exists stays until stop() or
// close().
void VideoController::fail(const QString& text) {
    m_stage = Stage::Failed;
    m_error = text;
    qCWarning(lcAssetWindows).noquote() << text;
}

void VideoController::seek(double seconds) {
    // Ignored before the stream exists and for NaN or infinity.
    if (m_stream && std::isfinite(seconds))
        m_stream->seek(seconds);
}

void VideoController::stop() {
    if (m_stream) {
        m_stream->pause();
        return;
    }
    // Nothing started yet: a late bandwidth result or connection success starts nothing.
    stopListening();
    m_stage = Stage::Stopped;
    if (m_connection) {
        m_connection->removeListenersOf(this);
        m_connection->close();
        m_connection.reset();
    }
}

// Safe to repeat, as happens when a popup closes its loader and the destructor follows. Listeners
// go first so that closing cannot call back into this object, and the stream goes before the
// connection it was built on.
void VideoController::close() {
    stopListening();
    m_stage = Stage::Stopped;
    if (m_stream) {
        m_stream->removeListenersOf(this);
        m_stream->onMedia = nullptr;
        m_stream->setClient(nullptr);
        m_stream->close();
        m_stream.reset();
    }
    // Released after the stream has dropped its client pointer, which refers to this object.
    m_dim.reset();
    if (m_connection) {
        m_connection->removeListenersOf(this);
        m_connection->close();
        m_connection.reset();
    }
    // The player is emptied rather than destroyed, so pointers handed out by load() and video()
    // remain valid.
    m_player->reset();
}

int VideoController::videoWidth() const {
    return m_player->videoWidth() > 0 ? m_player->videoWidth() : (m_dim ? m_dim->width() : 0);
}
int VideoController::videoHeight() const {
    return m_player->videoHeight() > 0 ? m_player->videoHeight() : (m_dim ? m_dim->height() : 0);
}
double VideoController::initialVideoFPS() const {
    return m_dim ? m_dim->frameRate() : 0;
}
double VideoController::videoDuration() const {
    return m_dim ? m_dim->duration() : 0;
}

} // namespace ui::assets
