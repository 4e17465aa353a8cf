#pragma once

#include "platform/core/ChainWatcher.h"
#include "platform/core/Timer.h"
#include "ui/room/ControllerStart.h"
#include "ui/room/NetStreamSizeInfo.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QVideoSink;

namespace platform::media {
class Camera;
}

namespace roomapi {
class QueueNetStream;
class RoomMember;
class SpeakersQueue;
} // namespace roomapi

namespace ui::room {

// The state of the speaker box: which view shows (the user's camera preview while the user speaks,
// the queue's played stream while someone else does, else the no-speaker picture), the speaker's
// name, the time left, the next speaker and the switch-camera button. While the user publishes it
// sends the "onVideoInfo" description of its picture on entering "Publishing" and once a second,
// so viewers (and members who join later) can lay out a speaker without a time limit too.
class SpeakerStage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(View view READ view NOTIFY viewChanged)
    Q_PROPERTY(QString speakerName READ speakerName NOTIFY speakerNameChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeTextChanged)
    Q_PROPERTY(QString nextSpeaker READ nextSpeaker WRITE setNextSpeaker NOTIFY nextSpeakerChanged)
    Q_PROPERTY(QString nextSpeakerText READ nextSpeakerText NOTIFY nextSpeakerChanged)
    Q_PROPERTY(bool switchCameraVisible READ switchCameraVisible NOTIFY switchCameraVisibleChanged)
    Q_PROPERTY(QObject* playStream READ playStream NOTIFY playStreamChanged)
    Q_PROPERTY(QObject* camera READ camera NOTIFY cameraChanged)
    Q_PROPERTY(ui::room::NetStreamSizeInfo* streamSizing READ streamSizing CONSTANT)
    Q_PROPERTY(QObject* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(QObject* previewSink READ previewSink WRITE setPreviewSink NOTIFY previewSinkChanged)
    Q_PROPERTY(QSizeF streamArea READ streamArea WRITE setStreamArea NOTIFY streamAreaChanged)
    Q_PROPERTY(QVariantMap previewLayout READ previewLayout NOTIFY previewLayoutChanged)
public:
    enum class View { NoSpeaker, Preview, Stream };
    Q_ENUM(View)
    static constexpr int METADATA_INTERVAL_MS = 1000;
    // The capture mode and quality the preview sets on the camera it shows.
    static constexpr double PREVIEW_FPS = 11;
    static constexpr int PREVIEW_QUALITY = 80;

    explicit SpeakerStage(QObject* parent = nullptr);
    ~SpeakerStage() override;

    QObject* controller() const { return m_controller; }
    void setController(QObject* controller);
    View view() const { return m_view; }
    QString speakerName() const { return m_speakerName; }
    QString timeText() const { return m_timeText; }
    QString nextSpeaker() const { return m_nextSpeaker; }
    void setNextSpeaker(const QString& name);
    QString nextSpeakerText() const;
    bool switchCameraVisible() const { return m_switchCameraVisible; }
    QObject* playStream() const { return m_playStream; }
    QObject* camera() const { return m_camera; }
    // Where the played stream's pictures go (the stream display's video sink).
    QObject* videoSink() const;
    void setVideoSink(QObject* sink);
    // Where the user's own camera is drawn while the user speaks (the preview's video sink).
    QObject* previewSink() const;
    void setPreviewSink(QObject* sink);
    // The room the played stream may take; its layout is fitted inside (see layoutStream).
    QSizeF streamArea() const { return m_streamArea; }
    void setStreamArea(QSizeF area);
    // The last preview layout (layoutPreview's answer), for the preview display to follow.
    QVariantMap previewLayout() const { return m_previewLayout; }
    // The layout of the played stream, fed by its "onVideoInfo" messages.
    NetStreamSizeInfo* streamSizing() const { return m_streamSizing.get(); }
    // The description of the user's own picture that goes out as "onVideoInfo" (null before the
    // first preview layout).
    const NetStreamSizeInfo* previewSizing() const { return m_previewSizing.get(); }

    // "1:05 left", "No limit", "" (no speaker); at and below 0 "0:00 left".
    static QString timeLeftText(int secondsLeft, int timeRemaining);

    // Lays the preview out in a parent of the given size on a stage of the given size: returns
    // width, height, rotation, x, y and the parent's new extent ("parentWidth" or "parentHeight"),
    // and keeps the description for the metadata. Desktops take the landscape layout also in a
    // window taller than wide.
    Q_INVOKABLE QVariantMap layoutPreview(double parentWidth, double parentHeight, double stageWidth,
                                          double stageHeight);
    // Lays the played stream out from its description, the width given to calculate being the
    // area's width, or less where the picture would be taller than the area (the box has a fixed
    // height, so the picture is fitted into it whole instead of cut off). Nothing before the first
    // description.
    Q_INVOKABLE void layoutStream();
    // Takes the user out of the default queue when in it.
    Q_INVOKABLE void exit();
    // The switch-camera button.
    Q_INVOKABLE void switchCamera();

signals:
    void controllerChanged();
    void viewChanged();
    void speakerNameChanged();
    void timeTextChanged();
    void nextSpeakerChanged();
    void switchCameraVisibleChanged();
    void playStreamChanged();
    void cameraChanged();
    void videoSinkChanged();
    void previewSinkChanged();
    void streamAreaChanged();
    void previewLayoutChanged();
    // The preview needs a new layout (the camera changed, the user became the speaker).
    void previewLayoutRequested();

private:
    void componentStart();
    void setSpeakersQueue(roomapi::SpeakersQueue* queue);
    void onSpeaker(roomapi::RoomMember* member);
    void onCamera(QObject* camera);
    void onPublishingState(const QString& state);
    void refreshTimeLabel();
    void updateView();
    void sendMetaData();
    void updateMetaDataTimer();
    void setBroadcasting(bool on);
    // The played stream's "onVideoInfo" messages go to streamSizing and its pictures to the sink
    // while the stage shows it; the stream's own receiver is given back when it stops.
    void attachStream(QObject* stream);
    void detachStream();
    // The camera is shown on the preview sink only while the preview shows.
    void updatePreviewAttachment();
    bool broadcasting() const;
    template <class T> void write(T& field, const T& value, void (SpeakerStage::*notify)());

    QPointer<QObject> m_controller;
    ControllerStart m_start;
    std::unique_ptr<platform::ChainWatcher> m_queueWatch;
    std::unique_ptr<platform::ChainWatcher> m_publishingWatch;
    platform::WatcherList m_bindings;
    QPointer<roomapi::SpeakersQueue> m_queue;
    View m_view = View::NoSpeaker;
    QString m_speakerName;
    QString m_timeText;
    QString m_nextSpeaker;
    bool m_switchCameraVisible = false;
    QPointer<QObject> m_playStream;
    QPointer<QObject> m_camera;
    QPointer<roomapi::QueueNetStream> m_attached;
    QPointer<QVideoSink> m_sink;
    QPointer<QVideoSink> m_previewSink;
    QPointer<platform::media::Camera> m_previewing; // the camera shown on m_previewSink
    QSizeF m_streamArea;
    QVariantMap m_previewLayout;
    std::unique_ptr<platform::ChainWatcher> m_orientationWatch;
    int m_secondsLeft = 0;
    bool m_publishing = false;
    std::unique_ptr<NetStreamSizeInfo> m_streamSizing;
    std::unique_ptr<NetStreamSizeInfo> m_previewSizing;
    platform::Timer m_metaDataTimer{METADATA_INTERVAL_MS};
};

} // namespace ui::room
