#pragma once

#include "platform/media/MediaPlayer.h"

#include "platform/core/Observable.h"
#include "platform/core/Timer.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QVideoSink;

namespace platform::rtmp {
class NetConnection;
class NetStream;
} // namespace platform::rtmp
namespace roomapi {
class BandwidthEvent;
}

namespace ui::assets {

class AssetEnvironment;
class NetStreamDim;

// Loads one video asset: asks the room for a bandwidth check, picks the file of the matching
// bitrate, connects to the video-assets server on a connection of its own and plays the file into
// its player. Dispatches "metaData" once, at the first metadata message, and "firstPicture" once,
// at the first decoded picture (a file without metadata still shows).
class VideoController : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(platform::media::MediaPlayer* video READ video CONSTANT)
    Q_PROPERTY(int videoWidth READ videoWidth NOTIFY videoWidthChanged)
    Q_PROPERTY(int videoHeight READ videoHeight NOTIFY videoHeightChanged)
    Q_PROPERTY(int bitrate READ bitrate NOTIFY bitrateChanged)
public:
    static inline const QString META_DATA = QStringLiteral("metaData");
    static inline const QString FIRST_PICTURE = QStringLiteral("firstPicture");
    static constexpr int DEFAULT_BITRATE = 256;
    static constexpr int LOWEST_BITRATE = 112;
    // A bandwidth check that has not answered by then plays the lowest bitrate.
    static constexpr int kBandwidthCheckTimeoutMs = 10000;

    struct Choice {
        int bitrate;
        int bars;
        bool operator==(const Choice&) const = default;
    };
    // The playback bitrate (kbps) and the meter's level for a measured bandwidth (kbps).
    static Choice getVideoBitrate(int bandwidthKbps, bool phone);

    // The level of the last bitrate choice of any loader, 0 before the first.
    static int bandWidthBars();
    static platform::Observable& sharedState();
    static void resetForTests();

    enum class Stage { Idle, CheckingBandwidth, Connecting, Playing, Stopped, Failed };

    explicit VideoController(AssetEnvironment& env, QObject* parent = nullptr);
    ~VideoController() override;

    // Starts the load; returns the player at once (the stream comes later). An empty file name or
    // server address fails the load: the error is logged and errorText says why.
    platform::media::MediaPlayer* load(const QString& fileName);
    void seek(double seconds);
    // Pauses the stream; before the stream exists it cancels the load for good.
    void stop();
    // Closes the stream and the connection.
    void close();

    platform::media::MediaPlayer* video() const { return m_player.get(); }
    int videoWidth() const;
    int videoHeight() const;
    int bitrate() const { return m_bitrate; }
    double initialVideoFPS() const;
    double videoDuration() const;
    Stage stage() const { return m_stage; }
    QString errorText() const { return m_error; }
    QString streamName() const;
    platform::rtmp::NetConnection* connection() const { return m_connection.get(); }
    platform::rtmp::NetStream* netStream() const { return m_stream.get(); }

signals:
    void videoWidthChanged();
    void videoHeightChanged();
    void bitrateChanged();

private:
    void onBandwidth(roomapi::BandwidthEvent& e);
    void choose(int bitrate);
    void connectToServer();
    void onConnectionStatus(const QString& code, const QString& description);
    void startStream();
    void fail(const QString& text);
    void stopListening();

    AssetEnvironment& m_env;
    std::unique_ptr<platform::media::MediaPlayer> m_player;
    std::unique_ptr<platform::rtmp::NetConnection> m_connection;
    std::unique_ptr<platform::rtmp::NetStream> m_stream;
    std::unique_ptr<NetStreamDim> m_dim;
    platform::Timer m_bandwidthTimeout{kBandwidthCheckTimeoutMs, true};
    QString m_fileName;
    QString m_serverUrl;
    int m_bitrate = 0;
    bool m_retrying = false;
    bool m_listening = false;
    bool m_metaDataSent = false;
    bool m_pictureSent = false;
    Stage m_stage = Stage::Idle;
    QString m_error;
};

} // namespace ui::assets
